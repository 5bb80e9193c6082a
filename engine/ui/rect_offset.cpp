/*
 * Ties the four insets to the key names under which a RectOffset is loaded and saved.
 */
#include "engine/ui/rect_offset.h"

#include "engine/data/declare.h"

namespace engine {

void RectOffset::Declare(Declaration<RectOffset>& d) {
  d.Field("left", &RectOffset::m_Left)
      .Field("right", &RectOffset::m_Right)
      .Field("top", &RectOffset::m_Top)
      .Field("bottom", &RectOffset::m_Bottom);
}

}  // namespace engine
