#pragma once
// The level exit: usable once the task count is exactly the number the game mode asks
// for. Using it freezes the player, hides the play panels, fades the ambience, records the
// mode's completion and 2.6 s later loads `nextScene`. The killer catches no one while
// it runs.
#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "game/items/interactable_item.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class LevelExitSequence : public InteractableItem {
  ENGINE_OBJECT(LevelExitSequence, InteractableItem)

 public:
  static constexpr float kExitVolume = 0.7f;
  static constexpr float kRecordDelay = 2.5f;
  static constexpr float kLoadDelay = 0.1f;
  static constexpr float kFinishedDelay = 5.0f;

  bool autoBegin = false;
  bool notBegun = true;
  engine::Ref<engine::GameObject> exitObject;
  int taskCount = 0;
  bool running = false;
  engine::Ref<engine::GameObject> carriedObject1, carriedObject2;
  engine::Ref<engine::GameObject> shownObject;
  engine::Ref<engine::GameObject> finishedHide, finishedShow;
  std::string nextScene;

  static inline engine::Ref<LevelExitSequence> instance;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Interact() override;
  // Once per level: a second call while running does nothing.
  void Begin();
  void ShowFinished();

  // By the game mode and its option: 6 in modes 0 and 1; 5, 4 and 3 in modes 2 and 5, 3
  // and 4, each one more with the option; -1 (never reached) for any other mode.
  static int RequiredTaskCount();
  static int RequiredTaskCount(int mode, bool optionEnabled);

  static void Declare(engine::Declaration<LevelExitSequence>& d);

 private:
  engine::IEnumerator ExitRoutine();
};

}  // namespace game
