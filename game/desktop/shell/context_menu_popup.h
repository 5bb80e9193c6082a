#pragma once
// The desktop's one context-menu popup: context-menu triggers fill it with rows and open
// it at the pointer. It places its menu panel at the pointer on every kind of canvas and
// flips the panel's pivot near an edge so the menu stays on screen. A row with
// sub-entries carries a DesktopContextMenu, which builds and shows that submenu.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/data/declare.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace game {

class ContextMenuTrigger;
class MaterialFader;

class ContextMenuPopup : public engine::MonoBehaviour {
  ENGINE_OBJECT(ContextMenuPopup, engine::MonoBehaviour)

 public:
  // The icon image's child in the button and submenu rows.
  static constexpr const char* kIconChild = "Icon";
  // Pointer places at or beyond which the panel flips its pivot.
  static constexpr float kFlipX = 100.0f;
  static constexpr float kFlipY = 75.0f;

  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Camera> worldCamera;
  engine::Ref<engine::GameObject> menuPanel;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> buttonRowPrefab;
  engine::Ref<engine::GameObject> dividerRowPrefab;
  engine::Ref<engine::GameObject> submenuRowPrefab;
  bool useMaterialFade = true;
  bool flipSubmenus = true;
  // 0: submenus never open by themselves; 1: on entering the row; other: on a click.
  int submenuOpenMode = 0;
  // 0: the scene's main camera at start; other: the camera set in scene data.
  int cameraSource = 0;
  int offsetTop = 0;
  int offsetBottom = 0;
  int offsetLeft = 0;
  int offsetRight = 0;
  engine::Vector2 anchoredPosition;
  engine::Vector3 pointerPosition;
  engine::Vector3 panelOffset;
  engine::Vector3 velocity;
  engine::Ref<engine::RectTransform> rect;
  engine::Ref<engine::RectTransform> panelRect;
  engine::Ref<MaterialFader> fader;
  bool isOpen = false;
  bool pivotLeft = false;
  bool pivotRight = false;
  bool pivotBottom = false;
  bool pivotTop = false;

  void Start() override;
  void FollowPointer();
  void Show();
  void Hide();
  void HideWithFade();
  // Copies the last placement's flips onto another panel's pivot.
  void ApplyFlips(engine::RectTransform& target) const;

  static void Declare(engine::Declaration<ContextMenuPopup>& d);

 private:
  void ApplyPivotFlips();
};

class DesktopContextMenu : public engine::MonoBehaviour,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerClickHandler,
                           public engine::IPointerExitHandler {
  ENGINE_OBJECT(DesktopContextMenu, engine::MonoBehaviour)

 public:
  static constexpr const char* kLayoutRefresh = "RefreshLayout";

  engine::Ref<ContextMenuPopup> popup;
  engine::Ref<ContextMenuTrigger> trigger;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> content;
  int entryIndex = 0;
  engine::Ref<engine::GameObject> currentPrefab;
  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::Text> labelText;
  engine::Ref<engine::Sprite> iconSprite;
  std::string labelString;
  engine::Ref<engine::RectTransform> panelRect;

  void Start() override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void ClosePopup();
  engine::IEnumerator RefreshLayout(float delay);

  static void Declare(engine::Declaration<DesktopContextMenu>& d);

 private:
  void Build();
};

}  // namespace game
