#pragma once
// A desktop built in code: over the 1920 x 1080 canvas a desktop area (everything above
// a 40-pixel taskbar) holds windows; the taskbar holds one button per window, each with
// its right-click menu. Canvas coordinates have the centre at (0, 0).
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_test_fixture.h"
#include "game/desktop/shell/animator_state_toggles.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/shell/taskbar_button.h"
#include "game/desktop/shell/window_resize_handle.h"
#include "game/desktop/shell/window_title_bar.h"

namespace desktoptest {

using namespace engine;
using namespace game;
using uitest::MakePanel;
using uitest::MakeRect;

inline Ref<Animator> AddAnimator(GameObject& go, const std::vector<std::string>& states) {
  Ref<AnimatorController> c = AnimatorController::Create();
  for (auto& s : states) c->AddState(s, 0.25f);
  Ref<Animator> a = go.AddComponent<Animator>();
  a->set_keepAnimatorStateOnDisable(true);  // they are switched off between changes
  a->set_runtimeAnimatorController(c);
  return a;
}

inline bool InState(const Ref<Animator>& a, const char* state) { return InAnimatorState(*a, state); }

struct Insets {
  float left, bottom, right, top;
};

struct TestWindow {
  Ref<AppWindow> window;
  Ref<RectTransform> rect;
  Ref<WindowTitleBar> bar;
  Ref<WindowResizeHandle> grip;
  Ref<Button> button;  // a control inside the window
  Ref<Image> plain;    // a plain image inside the window
  Ref<TaskbarButton> task;
  Ref<Button> menuOpen, menuClose, menuPin, menuUnpin;
  int onClickCount = 0;
  // Canvas point of the window's top left corner, for aiming at its parts.
  Vector2 TopLeft() const {
    auto c = rect->GetWorldCorners()[1];
    return Vector2(c.x - 960.0f, c.y - 540.0f);
  }
};

class Desktop : public uitest::UiScene {
 public:
  Desktop() : uitest::UiScene(1.0 / 60.0) {
    area = MakeRect("Desktop", root(), Vector2(0, 0), Vector2(0, 0), Vector2(0, 0), Vector2(1, 1));
    area->set_offsetMin(Vector2(0, 40));
    area->gameObject()->SetActive(false);  // woken once everything is wired
    taskbar = MakeRect("Taskbar", root(), Vector2(0, 20), Vector2(0, 40), Vector2(0, 0), Vector2(1, 0));
    taskbar->gameObject()->AddComponent<Image>();
    taskbar->gameObject()->SetActive(false);
  }

  // A window with the given insets; its taskbar button sits at `buttonX` on the taskbar.
  TestWindow& AddWindow(const std::string& name, Insets in, float buttonX) {
    TestWindow w;
    w.rect = MakeRect(name, area.get(), Vector2(0, 0), Vector2(0, 0), Vector2(0, 0), Vector2(1, 1), Vector2(0, 1));
    w.rect->set_offsetMin(Vector2(in.left, in.bottom));
    w.rect->set_offsetMax(Vector2(-in.right, -in.top));
    GameObject& go = *w.rect->gameObject();
    go.AddComponent<Image>();
    AddAnimator(go, {"Idle", AppWindow::kOpenState, AppWindow::kCloseState, AppWindow::kMinimizeState,
                     AppWindow::kMaximizeState, AppWindow::kRestoreState});
    w.window = go.AddComponent<AppWindow>();
    w.window->hasSidebar = false;

    auto bar = MakeRect("TitleBar", w.rect.get(), Vector2(0, 0), Vector2(0, 30), Vector2(0, 1), Vector2(1, 1),
                        Vector2(0.5f, 1));
    bar->gameObject()->AddComponent<Image>();
    w.bar = bar->gameObject()->AddComponent<WindowTitleBar>();
    w.bar->target = w.rect;
    w.bar->dragArea = area;
    w.window->titleBar = w.bar;

    auto grip = MakeRect("Grip", w.rect.get(), Vector2(0, 0), Vector2(20, 20), Vector2(1, 0), Vector2(1, 0),
                         Vector2(1, 0));
    grip->gameObject()->AddComponent<Image>();
    w.grip = grip->gameObject()->AddComponent<WindowResizeHandle>();
    w.grip->target = w.rect;
    w.window->resizeHandle = w.grip;

    auto button = MakeRect("Button", w.rect.get(), Vector2(60, 60), Vector2(80, 30), Vector2(0, 0), Vector2(0, 0));
    button->gameObject()->AddComponent<Image>();
    w.button = button->gameObject()->AddComponent<Button>();
    w.plain = MakePanel("Picture", w.rect.get(), Vector2(0, 0), Vector2(100, 100));
    w.plain->rectTransform()->set_anchorMin(Vector2(0, 0));
    w.plain->rectTransform()->set_anchorMax(Vector2(0, 0));
    w.plain->rectTransform()->set_anchoredPosition(Vector2(200, 60));

    auto task = MakeRect(name + "Button", taskbar.get(), Vector2(buttonX, 0), Vector2(60, 40));
    task->gameObject()->AddComponent<Image>();
    AddAnimator(*task->gameObject(),
                {TaskbarButton::States::PinnedIdle, TaskbarButton::States::ClosedPinned,
                 TaskbarButton::States::PinnedHover, TaskbarButton::States::PinnedRest, TaskbarButton::States::Hidden,
                 TaskbarButton::States::Appear, TaskbarButton::States::Opened, TaskbarButton::States::OpenHover,
                 TaskbarButton::States::OpenRest, TaskbarButton::States::Front, TaskbarButton::States::Minimized,
                 TaskbarButton::States::MinimizedHover, TaskbarButton::States::MinimizedRest});
    w.task = task->gameObject()->AddComponent<TaskbarButton>();
    w.task->appKey = name;
    w.window->taskbarButton = w.task;

    // The menu pops up above the button (beside it in the hierarchy, so hovering the menu
    // is not hovering the button).
    auto menu = MakeRect(name + "Menu", taskbar.get(), Vector2(buttonX, 100), Vector2(120, 160));
    menu->gameObject()->AddComponent<Image>();
    w.task->menuAnimator = AddAnimator(*menu->gameObject(), {"MenuIdle", TaskbarButton::States::MenuShow,
                                                             TaskbarButton::States::MenuHide});
    auto entry = [&](const char* n, float y) {
      auto r = MakeRect(n, menu.get(), Vector2(0, y), Vector2(120, 30));
      r->gameObject()->AddComponent<Image>();
      return r->gameObject()->AddComponent<Button>();
    };
    w.menuOpen = w.task->menuOpenButton = entry("OpenEntry", 60);
    w.menuClose = w.task->menuCloseButton = entry("CloseEntry", 20);
    w.menuPin = w.task->menuPinButton = entry("PinEntry", -20);
    w.menuUnpin = w.task->menuUnpinButton = entry("UnpinEntry", -60);
    menu->gameObject()->SetActive(false);
    windows.push_back(w);
    return windows.back();
  }

  // Wakes the taskbar and then the desktop (windows hide themselves as they wake).
  void Activate() {
    taskbar->gameObject()->SetActive(true);
    area->gameObject()->SetActive(true);
    for (auto& w : windows) {
      TestWindow* self = &w;
      w.task->onClick.AddListener(std::function<void()>([self] { ++self->onClickCount; }));
    }
    world.Step();
  }

  // The taskbar button's centre in canvas coordinates.
  static Vector2 At(const Ref<TaskbarButton>& b) {
    auto c = AsRect(b->transform().get())->position();
    return Vector2(c.x - 960.0f, c.y - 540.0f);
  }
  static Vector2 At(const Ref<Button>& b) {
    auto c = AsRect(b->transform().get())->position();
    return Vector2(c.x - 960.0f, c.y - 540.0f);
  }
  bool InFront(const TestWindow& w) const {
    return w.rect->GetSiblingIndex() == area->childCount() - 1;
  }

  Ref<RectTransform> area;
  Ref<RectTransform> taskbar;
  std::deque<TestWindow> windows;  // stable addresses for the listeners
};

}  // namespace desktoptest
