#pragma once
// The HUD panel sequence around the player's death and the level's end: routine B shows
// the third HUD panel, plays its move state and hides it again. Begin and routine A (the
// play panels' return) belong with the level's lights and loaders.
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class PlayerCaptureHandler;

class PanelMoveSequence : public engine::MonoBehaviour {
  ENGINE_OBJECT(PanelMoveSequence, engine::MonoBehaviour)

 public:
  static constexpr const char* kMoveState = "PanelMove";
  static constexpr float kRoutineBTime = 5.33333f;

  engine::Ref<PlayerCaptureHandler> player;

  void Start() override;

  // 2 starts routine B; other values do nothing yet.
  void Run(int which);
  engine::IEnumerator RoutineB();

  static void Declare(engine::Declaration<PanelMoveSequence>& d);
};

}  // namespace game
