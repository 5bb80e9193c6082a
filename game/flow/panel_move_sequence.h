#pragma once
// The HUD panel sequence around the player's death and the level's end: Begin shows the
// third panel instead of the play panels and, after it has played, gives the player
// back the controls; Run starts either routine by number.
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
  static constexpr const char* kPanelState = "PanelMove";
  static constexpr float kPanelShownA = 5.6667f;
  static constexpr float kControlsBackA = 1.0f;
  static constexpr float kPanelShownB = 5.33333f;

  engine::Ref<PlayerCaptureHandler> player;

  void Start() override;
  void Begin();
  // 1 starts routine A, 2 routine B; other values do nothing.
  void Run(int which);
  engine::IEnumerator RoutineA();
  engine::IEnumerator RoutineB();

  static void Declare(engine::Declaration<PanelMoveSequence>& d);
};

}  // namespace game
