/*
 * Routes a menu button to one of two level starts by its `command` number, after finding the
 * scene's MainMenu on start. The sound and the load belong to that menu; the nudge runs here as a
 * coroutine.
 */
#include "game/flow/menu_command_router.h"

#include "engine/data/declare.h"
#include "game/flow/main_menu.h"
#include "game/threats/animation_player.h"

namespace game {

void MenuCommandRouter::Start() {
  menu = engine::FindObjectOfType<MainMenu>();
  buttonTransform = transform();
}

void MenuCommandRouter::Click() {
  // Any other command number makes the click do nothing.
  if (command == 0) {
    MainMenu& m = *menu;
    m.PlayUiSound(1, 0.5f);
    Nudge();
    if (animationPlayer) animationPlayer->PlaySecond();
    // The one-second wait leaves room for the 0.1 s nudge and the clip before the scene changes.
    m.ScheduleFirst(1.0f);
  } else if (command == 1) {
    MainMenu& m = *menu;
    m.PlayUiSound(2, 0.5f);
    if (animationPlayer) animationPlayer->PlayFirst();
    m.StartGameSecondLevel();
  }
}

void MenuCommandRouter::Nudge() {
  // Without the stop, the older routine would move the button back in the middle of the new nudge.
  if (nudgeRoutine) StopCoroutine(nudgeRoutine);
  nudgeRoutine = StartCoroutine(NudgeRoutine());
}

engine::IEnumerator MenuCommandRouter::NudgeRoutine() {
  const engine::Vector3 rest = buttonTransform->position();
  // A button resting at (100, 40) goes to (110, 45) and back; z is written as 0 both times.
  buttonTransform->set_position(engine::Vector3(rest.x + kNudgeX, rest.y + kNudgeY, 0.0f));
  co_yield engine::WaitForSeconds(kNudgeSeconds);
  buttonTransform->set_position(engine::Vector3(rest.x, rest.y, 0.0f));
}

void MenuCommandRouter::Declare(engine::Declaration<MenuCommandRouter>& d) {
  d.Field("animationPlayer", &MenuCommandRouter::animationPlayer)
      .Field("command", &MenuCommandRouter::command)
      .Field("menu", &MenuCommandRouter::menu)
      .Field("buttonTransform", &MenuCommandRouter::buttonTransform)
      .Method("Click", &MenuCommandRouter::Click)
      .Method("Nudge", &MenuCommandRouter::Nudge);
}

ENGINE_REGISTER(MenuCommandRouter)

}  // namespace game
