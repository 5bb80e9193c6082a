#pragma once
// An application window of the desktop: opens, closes, minimises and maximises through
// its animator, keeps its place in the stacking order (the last sibling is in front),
// tells its taskbar button about every change, optionally fades a material, and folds a
// sidebar whose state is kept in the saved preferences.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/data/declare.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace game {

class MaterialFader;
class TaskbarButton;
class WindowTitleBar;

enum class SidebarState { Collapsed = 0, Expanded = 1 };

class AppWindow : public engine::MonoBehaviour, public engine::IPointerDownHandler {
  ENGINE_OBJECT(AppWindow, engine::MonoBehaviour)

 public:
  // Animator states; the page navigator uses the open and close names too.
  static constexpr const char* kOpenState = "Open";
  static constexpr const char* kCloseState = "Close";
  static constexpr const char* kMinimizeState = "Minimize";
  static constexpr const char* kMaximizeState = "Maximize";
  static constexpr const char* kRestoreState = "Restore";
  // Routines, started and stopped by name.
  static constexpr const char* kDeactivateLater = "DeactivateLater";
  static constexpr const char* kMaximizeRoutine = "MaximizeRoutine";
  static constexpr const char* kRestoreRoutine = "RestoreRoutine";
  // Saved preference: the window object's name followed by this.
  static constexpr const char* kSidebarKey = "_sidebar";

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::RectTransform> contentRect;
  engine::Ref<engine::RectTransform> sidebarRect;
  engine::Ref<TaskbarButton> taskbarButton;
  engine::Ref<WindowTitleBar> titleBar;
  engine::Ref<engine::Component> resizeHandle;
  engine::Ref<engine::GameObject> maximizeIcon;
  engine::Ref<engine::GameObject> restoreIcon;
  bool useMaterialFade = true;
  bool plainWindow = false;
  bool hasSidebar = true;
  float sidebarCollapsedWidth = 75.0f;
  float sidebarExpandedWidth = 300.0f;
  float sidebarSpeed = 10.0f;
  SidebarState sidebarState = SidebarState::Collapsed;
  engine::UnityEvent<> onStart;
  engine::UnityEvent<> onOpen;
  engine::UnityEvent<> onClose;
  engine::Ref<MaterialFader> fader;
  engine::Ref<engine::RectTransform> rectTransform;
  float normalLeft = 0.0f, normalRight = 0.0f, normalTop = 0.0f, normalBottom = 0.0f;
  bool sidebarExpanded = true;
  bool sidebarAnimating = false;
  bool isOpen = false;
  bool isRestored = false;
  bool isMaximized = false;
  bool startHidden = true;

  void Initialize();
  void Open();
  void Close();
  void Minimize();
  void ToggleMaximize();
  void BringToFront();
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void ToggleSidebar();

  void Awake() override;
  void Start() override;
  void Update() override;

  engine::IEnumerator DisableAnimatorLater();
  engine::IEnumerator DeactivateLater();
  engine::IEnumerator MaximizeRoutine();
  engine::IEnumerator RestoreRoutine();

  static void Declare(engine::Declaration<AppWindow>& d);

 private:
  void StoreNormalInsets();
  void ShowIcons(bool maximized);
  void SetResizeHandleShown(bool shown);
  float SidebarWidth() const;
};

}  // namespace game
