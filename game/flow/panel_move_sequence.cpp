/*
 * Runs timed coroutines that show and hide the third HUD panel. Begin prepares the panels and then
 * starts routine A, while Run starts a routine without that preparation. Start must have found the
 * player before routine A reaches its end, where the controls are given back.
 */
#include "game/flow/panel_move_sequence.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/flow/hud_panels.h"
#include "game/threats/player_capture_handler.h"

namespace game {

void PanelMoveSequence::Start() { player = engine::FindObjectOfType<PlayerCaptureHandler>(); }

void PanelMoveSequence::Begin() {
  HudPanels::instance->panel3->SetActive(true);
  HudPanels::instance->ShowPanel(false);
  StartCoroutine(RoutineA());
}

void PanelMoveSequence::Run(int which) {
  if (which == 1)
    StartCoroutine(RoutineA());
  else if (which == 2)
    StartCoroutine(RoutineB());
}

// The waits add up: the panel hides after 5.6667 seconds and the controls return 1 second later,
// about 6.67 seconds after the start.
engine::IEnumerator PanelMoveSequence::RoutineA() {
  co_yield engine::WaitForSeconds(kPanelShownA);
  HudPanels::instance->panel3->SetActive(false);
  co_yield engine::WaitForSeconds(kControlsBackA);
  HudPanels::instance->ShowPanel(true);
  player->SetMovementEnabled(true);
  transform()->set_localPosition(engine::Vector3::zero());
}

engine::IEnumerator PanelMoveSequence::RoutineB() {
  engine::GameObject& panel = *HudPanels::instance->panel3;
  panel.SetActive(true);
  panel.GetComponent<engine::Animator>()->Play(kPanelState);
  co_yield engine::WaitForSeconds(kPanelShownB);
  // Looked up anew after the wait, so the reference taken before it is not used once other code
  // has had time to run.
  HudPanels::instance->panel3->SetActive(false);
}

void PanelMoveSequence::Declare(engine::Declaration<PanelMoveSequence>& d) {
  d.ReadOnly("player", &PanelMoveSequence::player)
      .Method("Begin", &PanelMoveSequence::Begin)
      .Method("Run", &PanelMoveSequence::Run);
}
ENGINE_REGISTER(PanelMoveSequence)

}  // namespace game
