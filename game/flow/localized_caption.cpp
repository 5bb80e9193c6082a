/*
 * Ties one on-screen text to the shared language selector: it takes its object's own text
 * component on waking and asks the selector to fill it on start, by which time Awake has set
 * `text`.
 */
#include "game/flow/localized_caption.h"

#include "engine/data/declare.h"
#include "game/flow/language_selector.h"

namespace game {

void LocalizedCaption::Awake() { text = GetComponent<engine::Text>(); }

void LocalizedCaption::Start() { LanguageSelector::instance->ApplyTo(*this); }

void LocalizedCaption::Declare(engine::Declaration<LocalizedCaption>& d) {
  d.Field("text", &LocalizedCaption::text)
      .Field("secondText", &LocalizedCaption::secondText)
      .Field("secondFontSize", &LocalizedCaption::secondFontSize)
      .Field("firstText", &LocalizedCaption::firstText)
      .Field("firstFontSize", &LocalizedCaption::firstFontSize);
}

ENGINE_REGISTER(LocalizedCaption)

}  // namespace game
