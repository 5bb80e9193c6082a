/*
 * Empties both popup parents on request and plays the panel's animator state; the remaining fields
 * are scene data and shared slots that NotificationSender reads and fills.
 */
#include "game/desktop/shell/notification_area.h"

#include <vector>

using namespace engine;

namespace game {

void NotificationArea::Declare(Declaration<NotificationArea>& d) {
  d.Field("animator", &NotificationArea::animator)
      .Field("buttonPopupParent", &NotificationArea::buttonPopupParent)
      .Field("popupParent", &NotificationArea::popupParent)
      .Field("buttonPrefab", &NotificationArea::buttonPrefab)
      .Field("popupPrefab", &NotificationArea::popupPrefab)
      .Field("buttonPopupPrefab", &NotificationArea::buttonPopupPrefab)
      .Field("popupIcon", &NotificationArea::popupIcon)
      .Field("popupTitle", &NotificationArea::popupTitle)
      .Field("popupBody", &NotificationArea::popupBody)
      .Field("animatorValue", &NotificationArea::animatorValue)
      .Field("buttonPopupIcon", &NotificationArea::buttonPopupIcon)
      .Field("buttonPopupTitle", &NotificationArea::buttonPopupTitle)
      .Field("buttonPopupLabel", &NotificationArea::buttonPopupLabel)
      .Field("buttonRow", &NotificationArea::buttonRow)
      .Method("ClearAll", &NotificationArea::ClearAll)
      .Method("PlayPanelState", &NotificationArea::PlayPanelState);
}

ENGINE_REGISTER(NotificationArea)

namespace {

void DestroyChildren(const Ref<Transform>& parent) {
  // Collected first and destroyed in a second pass, so removing a child can't shift the indexes
  // still to be visited. parent must be set.
  std::vector<Ref<GameObject>> children;
  for (int i = 0; i < parent->childCount(); ++i) children.push_back(parent->GetChild(i)->gameObject());
  for (auto& c : children) Object::Destroy(c);
}

}  // namespace

// Takes away popups of both kinds at once, without playing their close state, including those that
// would otherwise stay until answered.
void NotificationArea::ClearAll() {
  DestroyChildren(buttonPopupParent);
  DestroyChildren(popupParent);
}

void NotificationArea::PlayPanelState() { animator->Play(kPanelState); }

}  // namespace game
