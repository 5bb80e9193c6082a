/*
 * Turns the menu's dropdown and toggles into the shared GameContext and then loads a level, so the
 * context has to be filled before the load is requested. Both start methods run through one
 * private path that differs just in the scene name. The mode is read afresh from the dropdown on
 * each query, so the toggles, the displayed count and the context follow the current choice. The
 * panel methods and click methods share one sound path on the menu's own audio source.
 */
#include "game/flow/main_menu.h"

#include "engine/audio/audio_source.h"
#include "engine/data/declare.h"
#include "engine/data/scene_manager.h"
#include "engine/input/cursor.h"
#include "engine/io/application.h"
#include "game/flow/game_context.h"
#include "game/flow/name_entry_list.h"
#include "game/flow/save_file_store.h"
#include "game/items/sound_library.h"

namespace game {

namespace {

// Modes 0 and 1 lock the toggles on. A negative value, such as a dropdown with nothing chosen, is
// not below two here.
bool BelowTwo(int mode) { return mode == 0 || mode == 1; }
// Modes 2 and 3 go without the noises, as does a number outside 0 to 5.
bool RandomNoises(int mode) { return mode == 0 || mode == 1 || mode == 4 || mode == 5; }

}  // namespace

void PlayClickClip(engine::AudioSource& source, const engine::Ref<engine::AudioClip>& clip, float volume) {
  source.set_clip(clip);
  source.set_volume(volume);
  source.Play();
}

void MainMenu::Start() {
  engine::Cursor::set_visible(true);
  SaveFileStore::Read(SaveFileStore::kIntKind, kStartupKey);
}

void MainMenu::StartLevel(const char* scene) {
  // Everything is read before the context is written, so a missing reference stops
  // the start with the context untouched.
  const int mode = modeDropdown->value();
  const bool belowTwo = BelowTwo(mode);
  // This start path tests the reference for presence and uses nothing else of it.
  if (!startGuard) throw engine::NullReferenceException("MainMenu.startGuard is not set");
  const bool option = optionToggle->isOn();
  const bool noises = RandomNoises(mode);
  const bool passive = mode == 5;
  const std::string name = NameEntryList::instance->chosenEntry;

  GameContext& context = *GameContext::instance;
  context.randomNoisesEnabled = noises;
  context.mode = mode;
  // Replaces what RefreshContextToggle stored: a start in mode 3 writes false here even if
  // contextToggle was on.
  context.modeBelowTwo = belowTwo;
  context.killerPassive = passive;
  context.optionEnabled = option;
  context.chosenName = name;

  // The panel goes up before the load is requested, so it is already active while the scene change
  // is under way.
  loadingPanel->SetActive(true);
  engine::SceneManager::LoadScene(scene);
}

void MainMenu::StartGame() { StartLevel(kFirstLevelScene); }
void MainMenu::StartGameSecondLevel() { StartLevel(kSecondLevelScene); }

// The count is a base per mode plus one if the option is on, so mode 3 gives 3 or 4 and mode 4
// gives 2 or 3. Modes 0 and 1 return a fixed 6 because they force the option on. An unlisted mode
// returns -1 and leaves both toggles as they were.
int MainMenu::ApplyModeToToggles() {
  const bool on = optionToggle->isOn();
  switch (GetMode()) {
    case 0:
      optionToggle->set_interactable(false);
      optionToggle->set_isOn(true);
      secondOptionToggle->set_isOn(true);
      secondOptionToggle->set_interactable(false);
      return 6;
    case 1:
      secondOptionToggle->set_isOn(true);
      secondOptionToggle->set_interactable(false);
      optionToggle->set_interactable(false);
      optionToggle->set_isOn(true);
      return 6;
    case 2:
    case 5:
      // Unlocking does not switch anything off. After mode 0, a change to mode 2 finds the option
      // still on and returns 6, until something clears it.
      optionToggle->set_interactable(true);
      secondOptionToggle->set_interactable(true);
      return 5 + (on ? 1 : 0);
    case 3:
      optionToggle->set_interactable(true);
      secondOptionToggle->set_interactable(true);
      return 3 + (on ? 1 : 0);
    case 4:
      optionToggle->set_interactable(true);
      secondOptionToggle->set_interactable(true);
      return 2 + (on ? 1 : 0);
    default: return -1;
  }
}

int MainMenu::GetMode() const { return modeDropdown->value(); }
bool MainMenu::IsModeFive() const { return GetMode() == 5; }
bool MainMenu::IsModeBelowTwo() const { return BelowTwo(GetMode()); }
bool MainMenu::HasRandomNoises() const { return RandomNoises(GetMode()); }

void MainMenu::RefreshContextToggle() {
  if (IsModeBelowTwo()) {
    contextToggle->set_interactable(false);
    contextToggle->set_isOn(true);
  } else {
    contextToggle->set_interactable(true);
  }
  // Read after the branch, so modes 0 and 1 store true and the other modes store whatever the
  // toggle shows, including an on left over from an earlier lock.
  GameContext::instance->modeBelowTwo = contextToggle->isOn();
}

void MainMenu::ShowNameEntryPanel() {
  nameEntryPanel->SetActive(true);
  PlayUiSound(1, 0.5f);
}

void MainMenu::HideNameEntryPanel() {
  nameEntryPanel->SetActive(false);
  PlayUiSound(2, 0.5f);
}

void MainMenu::ShowInfoPanel() {
  // With keepInfoPanel set, showing and hiding both leave the panel in its present state, though
  // the closing click is still heard.
  if (!keepInfoPanel) infoPanel->SetActive(true);
}

void MainMenu::HideInfoPanel() {
  PlayUiSound(2, 0.5f);
  if (!keepInfoPanel) infoPanel->SetActive(false);
}

void MainMenu::ShowSecondPanel() { secondPanel->SetActive(true); }

void MainMenu::HideSecondPanel() {
  secondPanel->SetActive(false);
  PlayUiSound(2, 0.5f);
}

void MainMenu::OpenLinkA() { engine::Application::OpenURL(kLinkA); }
void MainMenu::OpenLinkB() { engine::Application::OpenURL(kLinkB); }

void MainMenu::PlayUiSound(int which, float volume) {
  // The source is looked up on each call, so the menu's object must carry an AudioSource and the
  // SoundLibrary instance must exist before the first click.
  engine::AudioSource& source = *GetComponent<engine::AudioSource>();
  SoundLibrary& library = *SoundLibrary::instance;
  PlayClickClip(source, which == 1 ? library.uiClipA : library.uiClipB, volume);
}

void MainMenu::PlayClickSoft() { PlayUiSound(1, 0.25f); }
void MainMenu::PlayClickQuiet() { PlayUiSound(2, 0.2f); }

// The target is passed as a string, so renaming StartGame or ShowSecondPanel means changing the
// matching constant too; the compiler will not notice a mismatch.
void MainMenu::ScheduleFirst(float delay) { Invoke(kScheduledFirst, delay); }
void MainMenu::ScheduleSecond(float delay) { Invoke(kScheduledSecond, delay); }

void MainMenu::Declare(engine::Declaration<MainMenu>& d) {
  d.Field("contextToggle", &MainMenu::contextToggle)
      .Field("keepInfoPanel", &MainMenu::keepInfoPanel)
      .Field("modeDropdown", &MainMenu::modeDropdown)
      .Field("optionToggle", &MainMenu::optionToggle)
      .Field("startGuard", &MainMenu::startGuard)
      .Field("loadingPanel", &MainMenu::loadingPanel)
      .Field("infoPanel", &MainMenu::infoPanel)
      .Field("secondPanel", &MainMenu::secondPanel)
      .Field("nameEntryPanel", &MainMenu::nameEntryPanel)
      .Field("secondOptionToggle", &MainMenu::secondOptionToggle)
      .Method("StartGame", &MainMenu::StartGame)
      .Method("StartGameSecondLevel", &MainMenu::StartGameSecondLevel)
      .Method("RefreshContextToggle", &MainMenu::RefreshContextToggle)
      .Method("ShowNameEntryPanel", &MainMenu::ShowNameEntryPanel)
      .Method("HideNameEntryPanel", &MainMenu::HideNameEntryPanel)
      .Method("ShowInfoPanel", &MainMenu::ShowInfoPanel)
      .Method("HideInfoPanel", &MainMenu::HideInfoPanel)
      .Method("ShowSecondPanel", &MainMenu::ShowSecondPanel)
      .Method("HideSecondPanel", &MainMenu::HideSecondPanel)
      .Method("OpenLinkA", &MainMenu::OpenLinkA)
      .Method("OpenLinkB", &MainMenu::OpenLinkB)
      .Method("PlayClickSoft", &MainMenu::PlayClickSoft)
      .Method("PlayClickQuiet", &MainMenu::PlayClickQuiet)
      .Method("ScheduleFirst", &MainMenu::ScheduleFirst)
      .Method("ScheduleSecond", &MainMenu::ScheduleSecond);
}

ENGINE_REGISTER(MainMenu)

}  // namespace game
