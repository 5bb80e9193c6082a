#pragma once
// The desktop's notification corner: holds the popup prefabs and the parents new popups
// go under. Its working fields point at the parts of the popup shown last.
#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class NotificationArea : public engine::MonoBehaviour {
  ENGINE_OBJECT(NotificationArea, engine::MonoBehaviour)

 public:
  // Child names of the popup prefabs.
  static constexpr const char* kIconChild = "Icon";
  static constexpr const char* kTitleChild = "Title";
  static constexpr const char* kBodyChild = "Body";
  static constexpr const char* kTextChild = "Text";
  static constexpr const char* kButtonRowChild = "Buttons";
  // Child names of the answer button prefab: two of each, for its two looks.
  static constexpr const char* kButtonLabelChildren[2] = {"Label", "LabelHighlighted"};
  static constexpr const char* kButtonIconChildren[2] = {"Icon", "IconHighlighted"};
  // Float parameter every new popup's animator receives.
  static constexpr const char* kAnimatorParameter = "Speed";
  static constexpr const char* kPopupCloseState = "Close";
  static constexpr const char* kPanelState = "Panel";

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> buttonPopupParent;
  engine::Ref<engine::Transform> popupParent;
  engine::Ref<engine::GameObject> buttonPrefab;
  engine::Ref<engine::GameObject> popupPrefab;
  engine::Ref<engine::GameObject> buttonPopupPrefab;
  engine::Ref<engine::Image> popupIcon;
  engine::Ref<engine::Text> popupTitle;
  engine::Ref<engine::Text> popupBody;
  float animatorValue = 0.5f;
  engine::Ref<engine::Image> buttonPopupIcon;
  engine::Ref<engine::Text> buttonPopupTitle;
  engine::Ref<engine::Text> buttonPopupLabel;
  engine::Ref<engine::Transform> buttonRow;

  void ClearAll();
  void PlayPanelState();

  static void Declare(engine::Declaration<NotificationArea>& d);
};

}  // namespace game
