/*
 * Rebuilds the counter's text every frame from the round randomizer's current state, so a new
 * catch or a changed language shows without any notification.
 */
#include "game/flow/death_counter_text.h"

#include <string>

#include "engine/data/declare.h"
#include "game/flow/language_selector.h"
#include "game/threats/round_randomizer.h"

namespace game {

void DeathCounterText::Awake() { text = GetComponent<engine::Text>(); }

void DeathCounterText::Update() {
  const RoundRandomizer& counter = *RoundRandomizer::instance;
  std::string suffix;
  // Compares for equality, so counts above or below 5 get no suffix. Any language code other than
  // the first gets the second text.
  if (counter.catchCount == kWarningCount)
    suffix = LanguageSelector::instance->languageCode == LanguageSelector::kFirstCode ? kFirstSuffix : kSecondSuffix;
  // Opaque white is set every frame, so a colour given to the text elsewhere does not last.
  text->set_color(engine::Color(1, 1, 1, 1));
  text->set_text(counter.GetCatchText() + suffix);
}

void DeathCounterText::Declare(engine::Declaration<DeathCounterText>& d) { d.Field("text", &DeathCounterText::text); }

ENGINE_REGISTER(DeathCounterText)

}  // namespace game
