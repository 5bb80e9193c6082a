/*
 * Shows a HUD panel, plays its move animation and hides it again after a fixed wait, started by
 * the player's death handling through Run(2).
 */
#include "game/threats/panel_move_sequence.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/flow/hud_panels.h"
#include "game/threats/player_capture_handler.h"

namespace game {

void PanelMoveSequence::Start() { player = engine::FindObjectOfType<PlayerCaptureHandler>(); }

void PanelMoveSequence::Run(int which) {
  if (which == 2) StartCoroutine(RoutineB());
}

engine::IEnumerator PanelMoveSequence::RoutineB() {
  const engine::Ref<engine::GameObject> panel = HudPanels::instance->panel3;
  // The panel goes active first, since an animator on an inactive object does not run its states.
  panel->SetActive(true);
  panel->GetComponent<engine::Animator>()->Play(kMoveState);
  co_yield engine::WaitForSeconds(kRoutineBTime);
  // The local reference makes sure the panel hidden is the one shown 5.33333 seconds earlier.
  panel->SetActive(false);
}

void PanelMoveSequence::Declare(engine::Declaration<PanelMoveSequence>& d) { d.Method("Run", &PanelMoveSequence::Run); }

ENGINE_REGISTER(PanelMoveSequence)

}  // namespace game
