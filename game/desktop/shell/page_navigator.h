#pragma once
// Switches between the named pages of a window or panel: one page is current, the
// others are hidden after their out-animation. Each page may have a tab whose animator
// shows it selected and whose click shows the page.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "game/desktop/shell/animator_state_toggles.h"
#include "game/desktop/shell/app_window.h"

namespace game {

struct NavigatorPage {
  std::string name;
  engine::Ref<engine::GameObject> page;
  engine::Ref<engine::GameObject> tab;

  static void Declare(engine::Declaration<NavigatorPage>& d);
};

class PageNavigator : public engine::MonoBehaviour {
  ENGINE_OBJECT(PageNavigator, engine::MonoBehaviour)

 public:
  using PageChangedEvent = engine::UnityEvent<int>;

  static constexpr const char* kDeactivateRoutine = "DeactivateHiddenPages";
  static constexpr float kDeactivateDelay = 0.5f;

  std::vector<NavigatorPage> pages;
  bool rememberPage = false;
  int currentIndex = 0;
  int currentTabIndex = 0;
  int targetIndex = 0;
  bool deactivateHiddenPages = true;
  bool bindTabs = true;
  PageChangedEvent onPageChanged;
  engine::Ref<engine::GameObject> oldPage;
  engine::Ref<engine::GameObject> newPage;
  engine::Ref<engine::GameObject> oldTab;
  engine::Ref<engine::GameObject> newTab;
  engine::Ref<engine::Animator> oldPageAnimator;
  engine::Ref<engine::Animator> newPageAnimator;
  engine::Ref<engine::Animator> oldTabAnimator;
  engine::Ref<engine::Animator> newTabAnimator;
  std::string pageInState = AppWindow::kOpenState;
  std::string pageOutState = AppWindow::kCloseState;
  std::string tabSelectedState = AnimatorStateToggles::kOnState;
  std::string tabDeselectedState = AnimatorStateToggles::kOffState;
  bool initialised = false;

  void Start() override;
  void OnEnable() override;

  // By value: the by-name call layer cannot pass a reference.
  void ShowPage(std::string pageName);
  void ShowPageAt(int index);
  void Next();
  void Previous();
  engine::IEnumerator DeactivateHiddenPages();

  static void Declare(engine::Declaration<PageNavigator>& d);

 private:
  // Throws IndexOutOfRangeException outside the list.
  NavigatorPage& PageAt(int index);
  void HideOtherPages();
};

}  // namespace game
