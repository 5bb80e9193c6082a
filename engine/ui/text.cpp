/*
 * Registers the text component's string, font size and font as named fields.
 */
#include "engine/ui/text.h"

#include "engine/data/declare.h"

namespace engine {

void Text::Declare(Declaration<Text>& d) {
  d.Field("text", &Text::m_Text).Field("fontSize", &Text::m_FontSize).Field("font", &Text::m_Font);
}

ENGINE_REGISTER(Text)

}  // namespace engine
