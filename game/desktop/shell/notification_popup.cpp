/*
 * Removes a popup in two steps, starting the close state and then destroying the object, with
 * Update watching the animator because answer buttons play that state without calling Close.
 */
#include "game/desktop/shell/notification_popup.h"

#include "engine/core/game_object.h"
#include "game/desktop/shell/animator_state_toggles.h"
#include "game/desktop/shell/notification_area.h"

using namespace engine;

namespace game {

void NotificationPopup::Declare(Declaration<NotificationPopup>& d) {
  d.Field("animator", &NotificationPopup::animator)
      .Field("showTime", &NotificationPopup::showTime)
      .Field("removeDelay", &NotificationPopup::removeDelay)
      .Field("closing", &NotificationPopup::closing)
      .Method("Close", &NotificationPopup::Close);
}

ENGINE_REGISTER(NotificationPopup)

void NotificationPopup::Start() {
  if (!animator) animator = GetComponent<Animator>();
  // Invoked by name, so the Method entry in Declare must keep the text Close.
  if (showTime > 0.0f) Invoke("Close", showTime);
}

void NotificationPopup::Close() {
  if (animator) animator->Play(NotificationArea::kPopupCloseState);
}

void NotificationPopup::Update() {
  if (closing || !animator) return;
  if (InAnimatorState(*animator, NotificationArea::kPopupCloseState)) {
    // Latched so that Destroy is scheduled once, not on every later frame.
    closing = true;
    Destroy(gameObject(), removeDelay);
  }
}

}  // namespace game
