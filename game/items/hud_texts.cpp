/*
 * Four interface behaviours, in two pairs. The message and the hint each show a text from a
 * coroutine and hide it again when their waits or fades end. The language button and the dropdown
 * both pass an index to LanguageSelector, and Alternate reads the choice back to set their
 * starting display and to pick the message's wording. In that index 1 stands for the alternate
 * language and 0 for the other.
 */
#include "game/items/hud_texts.h"

#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "game/flow/language_selector.h"
#include "game/flow/main_menu.h"
#include "game/items/sound_library.h"

namespace game {

using engine::Color;

namespace {

// Without a selector the answer is false, so callers fall back to the main language.
bool Alternate() { return LanguageSelector::instance && LanguageSelector::instance->IsAlternateLanguage(); }

}  // namespace

// ---- TimedHudMessage ----

void TimedHudMessage::Show() {
  engine::Text& text = *messageText;
  text.gameObject()->SetActive(true);
  // Starts black as well as transparent; the fade blends all four channels, so the text brightens
  // while it appears.
  text.set_color(Color(0, 0, 0, 0));
  text.set_text(Alternate() ? kAlternateText : kText);
  StartCoroutine(FadeRoutine());
}

// Each step covers a share of the distance left, so alpha nears its goal ever more slowly without
// quite arriving; hence the limits of 0.9 and 0.1 instead of 1 and 0. Fading in takes about 3 s
// and fading out a little over 2 s.
engine::IEnumerator TimedHudMessage::FadeRoutine() {
  // By frame time, so a slow frame fades further in one step.
  while (messageText->color().a < 0.9f) {
    // A 0.02 s frame gives 0.015. The clamp matters for frames longer than about 1.33 s, where the
    // product would pass 1.
    const float k = engine::Mathf::Clamp01(0.75f * engine::Time::deltaTime());
    messageText->set_color(Color::Lerp(messageText->color(), Color(1, 1, 1, 1), k));
    co_yield nullptr;
  }
  co_yield engine::WaitForSeconds(1.0f);
  while (messageText->color().a > 0.1f) {
    const float k = engine::Mathf::Clamp01(engine::Time::deltaTime());
    messageText->set_color(Color::Lerp(messageText->color(), Color(1, 1, 1, 0), k));
    co_yield nullptr;
  }
  // Removes the faint tenth of alpha that the loop leaves.
  messageText->gameObject()->SetActive(false);
}

void TimedHudMessage::Declare(engine::Declaration<TimedHudMessage>& d) {
  d.Field("messageText", &TimedHudMessage::messageText)
      .Field("spare", &TimedHudMessage::spare)
      .Method("Show", &TimedHudMessage::Show);
}
ENGINE_REGISTER(TimedHudMessage)

// ---- TimedHintTrigger ----

void TimedHintTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject()->tag() != triggerTag) return;
  // Nothing in this class turns the collider back on, so the hint is given once.
  if (auto own = GetComponent<engine::Collider>()) own->set_enabled(false);
  routine_ = StartCoroutine(HintRoutine());
}

engine::IEnumerator TimedHintTrigger::HintRoutine() {
  co_yield engine::WaitForSeconds(kFirstDelay);
  hintText->gameObject()->SetActive(true);
  hintText->set_text(kLine1);
  co_yield engine::WaitForSeconds(kSecondDelay);
  hintText->set_text(kLine2);
  co_yield engine::WaitForSeconds(kHideDelay);
  hintText->gameObject()->SetActive(false);
}

// Ends the routine but leaves the text as it is; Hide takes it off the screen. Clearing the handle
// makes a repeated Stop do nothing.
void TimedHintTrigger::Stop() {
  if (routine_) StopCoroutine(routine_);
  routine_ = engine::Coroutine();
}

void TimedHintTrigger::Hide() { hintText->gameObject()->SetActive(false); }

void TimedHintTrigger::Declare(engine::Declaration<TimedHintTrigger>& d) {
  // The second field is declared as "tag", not by its member name, so scene data must use that
  // key.
  d.Field("hintText", &TimedHintTrigger::hintText)
      .Field("tag", &TimedHintTrigger::triggerTag)
      .Method("Stop", &TimedHintTrigger::Stop)
      .Method("Hide", &TimedHintTrigger::Hide);
}
ENGINE_REGISTER(TimedHintTrigger)

// ---- LanguageButton ----

void LanguageButton::Start() { menu = engine::FindObjectOfType<MainMenu>(); }

void LanguageButton::ShowSelected() {
  selectedMark->SetActive(true);
  unselectedMark->SetActive(false);
}

void LanguageButton::ShowUnselected() {
  unselectedMark->SetActive(true);
  selectedMark->SetActive(false);
}

void LanguageButton::Select() {
  LanguageSelector::instance->SetLanguage(languageIndex);
  ShowSelected();
  otherButton->ShowUnselected();
  // The click plays on the menu's audio source, so Start must have found a menu.
  PlayClickClip(*menu->GetComponent<engine::AudioSource>(), SoundLibrary::instance->uiClipA, kClickVolume);
}

// Can be called on both buttons in either order: only the one matching the current language acts,
// and it sets the marks of both. In the alternate language button 0 returns and button 1 marks
// itself selected.
void LanguageButton::Refresh() {
  if ((Alternate() ? 1 : 0) != languageIndex) return;
  ShowSelected();
  otherButton->ShowUnselected();
}

void LanguageButton::Declare(engine::Declaration<LanguageButton>& d) {
  using B = LanguageButton;
  d.Field("languageIndex", &B::languageIndex)
      .Field("selectedMark", &B::selectedMark)
      .Field("unselectedMark", &B::unselectedMark)
      .Field("otherButton", &B::otherButton)
      .Method("Select", &B::Select)
      .Method("Refresh", &B::Refresh)
      .Method("ShowSelected", &B::ShowSelected)
      .Method("ShowUnselected", &B::ShowUnselected);
}
ENGINE_REGISTER(LanguageButton)

// ---- LanguageDropdown ----

void LanguageDropdown::Start() {
  dropdown = GetComponent<engine::Dropdown>();
  // Set before the listener is added, so showing the current language does not set it again.
  dropdown->set_value(Alternate() ? 1 : 0);
  // A handle, so a destroyed component is not called.
  engine::Ref<LanguageDropdown> self(this);
  dropdown->onValueChanged().AddListener(std::function<void(int)>([self](int value) {
    if (self) self->OnValueChanged(value);
  }));
}

// The option's position is used directly as the language index, so the dropdown must list the main
// language first and the alternate one second.
void LanguageDropdown::OnValueChanged(int value) { LanguageSelector::instance->SetLanguage(value); }

void LanguageDropdown::Declare(engine::Declaration<LanguageDropdown>& d) {
  d.Method("OnValueChanged", &LanguageDropdown::OnValueChanged);
}
ENGINE_REGISTER(LanguageDropdown)

}  // namespace game
