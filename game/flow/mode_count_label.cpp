/*
 * Shows the task count that MainMenu works out for the chosen mode. Asking for the count also sets
 * the menu's toggles, so a refresh is more than a redraw. The mode handler adds a memory of
 * whether mode 0 switched the option on, which the undo method reads later.
 */
#include "game/flow/mode_count_label.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/flow/language_selector.h"

namespace game {

void ModeCountLabel::Start() {
  menu = engine::FindObjectOfType<MainMenu>(false);
  text = GetComponent<engine::Text>();
}

void ModeCountLabel::Refresh() {
  const int count = menu->ApplyModeToToggles();
  const bool second = LanguageSelector::instance->languageCode == LanguageSelector::kSecondCode;
  // Mode 3 with the option off and the first language chosen reads "3 tasks".
  text->set_text(std::to_string(count) + kSeparator + (second ? secondWord : firstWord));
  text->set_fontSize(kFontSize);
}

void ModeCountLabel::OnModeChanged() {
  engine::Toggle& option = *menu->optionToggle;
  // Refresh may switch the option on for mode 0: what counts is the state before it.
  const bool wasOff = !option.isOn();
  Refresh();
  if (menu->GetMode() != 0) {
    option.set_interactable(true);
  } else {
    // True if the option was off before mode 0 took over, so the undo leaves alone an option that
    // was already on. Handling mode 0 a second time finds it on and clears the flag.
    forcedOn = wasOff;
    option.set_isOn(true);
    option.set_interactable(false);
  }
}

void ModeCountLabel::UndoForcedOption() {
  if (forcedOn) menu->optionToggle->set_isOn(false);
}

void ModeCountLabel::RefreshOnly() { Refresh(); }

void ModeCountLabel::Declare(engine::Declaration<ModeCountLabel>& d) {
  d.Field("menu", &ModeCountLabel::menu)
      .Field("text", &ModeCountLabel::text)
      .Field("secondWord", &ModeCountLabel::secondWord)
      .Field("firstWord", &ModeCountLabel::firstWord)
      .Field("forcedOn", &ModeCountLabel::forcedOn)
      .Method("Refresh", &ModeCountLabel::Refresh)
      .Method("OnModeChanged", &ModeCountLabel::OnModeChanged)
      .Method("UndoForcedOption", &ModeCountLabel::UndoForcedOption)
      .Method("RefreshOnly", &ModeCountLabel::RefreshOnly);
}

ENGINE_REGISTER(ModeCountLabel)

}  // namespace game
