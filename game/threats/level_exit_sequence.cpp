/*
 * Ends the level once the required tasks are done. Update compares the task count with the number
 * the game mode asks for and shows the exit as available or not; Interact makes the same
 * comparison before it calls Begin. Begin takes control from the player, switches the scene's
 * objects and interface, and starts two timed paths: ExitRoutine, which records the completed mode
 * and then loads the next scene, and the delayed ShowFinished. `running` keeps the sequence from
 * starting twice.
 */
#include "game/threats/level_exit_sequence.h"

#include <exception>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/data/scene_manager.h"
#include "game/flow/game_context.h"
#include "game/flow/hud_panels.h"
#include "game/flow/music_director.h"
#include "game/flow/unlock_progress.h"
#include "game/items/held_item_views.h"
#include "game/items/sound_library.h"
#include "game/player/first_person_camera_motion.h"
#include "game/player/first_person_motor.h"
#include "game/threats/level_scripts/motion_and_audio.h"
#include "game/threats/player_capture_handler.h"

namespace game {

namespace {
// The initializer exists for its side effect: it registers a reset that clears the static
// reference, which would otherwise outlast the level object. The comma expression merely gives the
// constant a value.
[[maybe_unused]] const bool kReset =
    (engine::World::RegisterStaticReset([] { LevelExitSequence::instance = nullptr; }), true);

// Scene references may be left empty; the helper skips those, so callers need no check.
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

// Set at wake-up too: the killer looks for the exit in its own start-up.
void LevelExitSequence::Awake() { instance = engine::Ref<LevelExitSequence>(this); }

void LevelExitSequence::Start() {
  instance = engine::Ref<LevelExitSequence>(this);
  // This override replaces the base version, so the base start-up has to be called explicitly.
  InteractableItem::Start();
}

// The option adds one task in modes 2 to 5 and changes nothing in modes 0 and 1: mode 4 needs 3 or
// 4 tasks, mode 1 always 6. An unknown mode gives -1, which no count of zero or more can equal, so
// the exit stays unavailable.
int LevelExitSequence::RequiredTaskCount(int mode, bool optionEnabled) {
  const int option = optionEnabled ? 1 : 0;
  switch (mode) {
    case 0:
    case 1: return 6;
    case 2:
    case 5: return 5 + option;
    case 3: return 4 + option;
    case 4: return 3 + option;
    default: return -1;
  }
}

int LevelExitSequence::RequiredTaskCount() {
  // Without a context the result is the same -1, and the exit stays closed.
  if (!GameContext::instance) return -1;
  return RequiredTaskCount(GameContext::instance->mode, GameContext::instance->optionEnabled);
}

void LevelExitSequence::Update() {
  // The automatic start ignores the task count. `notBegun` is cleared first, so it is tried only
  // once.
  if (autoBegin && notBegun) {
    notBegun = false;
    Begin();
  }
  if (taskCount != RequiredTaskCount()) SetHoldState(static_cast<int>(HoldState::Unavailable), false);
  else SetHoldState(static_cast<int>(HoldState::Available), true);
}

void LevelExitSequence::Interact() {
  if (taskCount == RequiredTaskCount() && !running) Begin();
}

void LevelExitSequence::Begin() {
  // Begin can be reached from Update, from Interact and by its declared name. A second pass would
  // start another routine and load the scene twice.
  if (running) return;
  StartCoroutine(ExitRoutine());
  SetActive(exitObject, true);
  running = true;
  // Once parented to the exit, the carried objects move along with it.
  for (const auto& carried : {carriedObject1, carriedObject2})
    if (carried) carried->transform()->SetParent(transform());
  HeldItemViews::HideAllHeld();
  SetActive(shownObject, true);
  if (SoundLibrary::instance && SoundLibrary::instance->exitClip)
    engine::AudioSource::PlayClipAtPoint(SoundLibrary::instance->exitClip, transform()->position(), kExitVolume);
  // Motor and camera motion are disabled so the player can neither walk nor look around during the
  // sequence; the chase flag is cleared so the pursuit music does not go on.
  if (auto capture = engine::FindObjectOfType<PlayerCaptureHandler>()) {
    if (capture->motor) capture->motor->set_enabled(false);
    if (capture->cameraMotion) capture->cameraMotion->set_enabled(false);
    if (capture->music) capture->music->chase = false;
  }
  if (HudPanels::instance) {
    HudPanels::instance->ShowPanel(false);
    SetActive(HudPanels::instance->panel15, false);
  }
  if (AudioFadeTrigger::instance) AudioFadeTrigger::instance->FadeOut();
  // Scheduled by name, so the string has to match the one in Declare. This timer runs
  // independently of ExitRoutine.
  Invoke("ShowFinished", kFinishedDelay);
}

void LevelExitSequence::ShowFinished() {
  SetActive(finishedHide, false);
  SetActive(finishedShow, true);
}

engine::IEnumerator LevelExitSequence::ExitRoutine() {
  co_yield engine::WaitForSeconds(kRecordDelay);
  // A failed record (no progress component, a store fault) must not strand the player.
  try {
    // Thrown so that a missing component ends up in the same handler as a failed write; either way
    // the routine continues to the scene load.
    if (!UnlockProgress::instance) throw engine::NullReferenceException("the level has no UnlockProgress");
    UnlockProgress::instance->RecordModeCompletion();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("The completed mode could not be recorded: ") + e.what(), this);
  }
  // This wait starts after the record, so the scene loads kRecordDelay plus kLoadDelay seconds
  // after Begin.
  co_yield engine::WaitForSeconds(kLoadDelay);
  engine::SceneManager::LoadScene(nextScene);
}

void LevelExitSequence::Declare(engine::Declaration<LevelExitSequence>& d) {
  using L = LevelExitSequence;
  d.Field("autoBegin", &L::autoBegin)
      .Field("notBegun", &L::notBegun)
      .Field("exitObject", &L::exitObject)
      .Field("taskCount", &L::taskCount)
      .Field("running", &L::running)
      .Field("carriedObject1", &L::carriedObject1)
      .Field("carriedObject2", &L::carriedObject2)
      .Field("shownObject", &L::shownObject)
      .Field("finishedHide", &L::finishedHide)
      .Field("finishedShow", &L::finishedShow)
      .Field("nextScene", &L::nextScene)
      .Method("Interact", &L::Interact)
      .Method("Begin", &L::Begin)
      .Method("ShowFinished", &L::ShowFinished);
}

ENGINE_REGISTER(LevelExitSequence)

}  // namespace game
