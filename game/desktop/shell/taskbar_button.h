#pragma once
// The taskbar entry of one window. Its animator mirrors the window (hidden, pinned, open,
// minimised, each with a hover look); a left click opens, raises or minimises the window,
// a right click shows a small menu to open or close it and to pin or unpin the button.
// The pinned flag is kept per application key in the saved preferences.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/data/declare.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"

namespace game {

class AppWindow;
class MaterialFader;
class UiSpriteSwitcher;

class TaskbarButton : public engine::MonoBehaviour,
                      public engine::IPointerClickHandler,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler {
  ENGINE_OBJECT(TaskbarButton, engine::MonoBehaviour)

 public:
  static constexpr const char* kDefaultAppKey = "App";
  // Saved preference: appKey followed by this.
  static constexpr const char* kPinnedKey = "_pinned";
  static constexpr const char* kHideMenuLater = "HideMenuLater";

  struct States {
    static constexpr const char* PinnedIdle = "PinnedIdle";
    static constexpr const char* ClosedPinned = "ClosedPinned";
    static constexpr const char* PinnedHover = "PinnedHover";
    static constexpr const char* PinnedRest = "PinnedRest";
    static constexpr const char* Hidden = "Hidden";
    static constexpr const char* Appear = "Appear";
    static constexpr const char* Opened = "Opened";
    static constexpr const char* OpenHover = "OpenHover";
    static constexpr const char* OpenRest = "OpenRest";
    static constexpr const char* Front = "Front";
    static constexpr const char* Minimized = "Minimized";
    static constexpr const char* MinimizedHover = "MinimizedHover";
    static constexpr const char* MinimizedRest = "MinimizedRest";
    static constexpr const char* MenuShow = "MenuShow";
    static constexpr const char* MenuHide = "MenuHide";
    // A context submenu's rest state after hiding.
    static constexpr const char* MenuClosed = "MenuClosed";
  };

  std::vector<engine::Ref<UiSpriteSwitcher>> icons;
  engine::Ref<engine::Animator> animator;
  engine::Ref<AppWindow> window;
  std::string appKey = kDefaultAppKey;
  bool startUnpinned = false;
  engine::Ref<engine::Animator> menuAnimator;
  engine::Ref<MaterialFader> menuFader;
  engine::Ref<engine::Button> menuOpenButton;
  engine::Ref<engine::Button> menuCloseButton;
  engine::Ref<engine::Button> menuPinButton;
  engine::Ref<engine::Button> menuUnpinButton;
  bool menuOpen = false;
  engine::UnityEvent<> onClick;
  bool pinned = false;
  bool registered = false;
  bool clicksSuppressed = false;

  void Register();
  void OnWindowOpened();
  void OnWindowClosed();
  void OnWindowMinimized();
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void ToggleMenu();
  void TogglePinned();
  void SuppressClicks() { clicksSuppressed = true; }
  void AllowClicks() { clicksSuppressed = false; }

  void Start() override;

  engine::IEnumerator DisableAnimatorLater();
  engine::IEnumerator HideMenuLater();

  static void Declare(engine::Declaration<TaskbarButton>& d);

 private:
  std::string PinnedKey() const { return appKey + kPinnedKey; }
  bool In(const char* state) const;
  void Play(const char* state);
  void RestartRelease();
  bool WindowInFront() const;
  void ShowPinEntries();
  // Not a field: a copy of a registered button has no listeners yet.
  bool listenersAdded_ = false;
};

}  // namespace game
