/*
 * Initialize gathers the window's parts and links it to its taskbar button and title bar, and
 * Start applies the saved sidebar setting. Open, Close, Minimize and ToggleMaximize then switch
 * the animator on, play a state and tell the taskbar button where it applies. Delayed routines
 * switch the animator off or deactivate the window, and later operations stop them by name so that
 * an old delay does not end a new state. The sidebar moves separately: ToggleSidebar sets a target
 * and Update glides towards it.
 */
#include "game/desktop/shell/app_window.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/io/player_prefs.h"
#include "engine/math/mathf.h"
#include "game/desktop/shell/animator_state_toggles.h"
#include "game/desktop/kit/flag_words.h"
#include "game/desktop/kit/material_fader.h"
#include "game/desktop/shell/taskbar_button.h"
#include "game/desktop/kit/ui_state_names.h"
#include "game/desktop/shell/window_title_bar.h"

using namespace engine;

namespace game {

// StartCoroutine and StopCoroutine are given the names registered with Routine, so a new delayed
// step needs an entry here.
void AppWindow::Declare(Declaration<AppWindow>& d) {
  d.Field("animator", &AppWindow::animator)
      .Field("contentRect", &AppWindow::contentRect)
      .Field("sidebarRect", &AppWindow::sidebarRect)
      .Field("taskbarButton", &AppWindow::taskbarButton)
      .Field("titleBar", &AppWindow::titleBar)
      .Field("resizeHandle", &AppWindow::resizeHandle)
      .Field("maximizeIcon", &AppWindow::maximizeIcon)
      .Field("restoreIcon", &AppWindow::restoreIcon)
      .Field("useMaterialFade", &AppWindow::useMaterialFade)
      .Field("plainWindow", &AppWindow::plainWindow)
      .Field("hasSidebar", &AppWindow::hasSidebar)
      .Field("sidebarCollapsedWidth", &AppWindow::sidebarCollapsedWidth)
      .Field("sidebarExpandedWidth", &AppWindow::sidebarExpandedWidth)
      .Field("sidebarSpeed", &AppWindow::sidebarSpeed)
      .Field("sidebarState", &AppWindow::sidebarState)
      .Field("onStart", &AppWindow::onStart)
      .Field("onOpen", &AppWindow::onOpen)
      .Field("onClose", &AppWindow::onClose)
      .Field("fader", &AppWindow::fader)
      .Field("rectTransform", &AppWindow::rectTransform)
      .Field("normalLeft", &AppWindow::normalLeft)
      .Field("normalRight", &AppWindow::normalRight)
      .Field("normalTop", &AppWindow::normalTop)
      .Field("normalBottom", &AppWindow::normalBottom)
      .Field("sidebarExpanded", &AppWindow::sidebarExpanded)
      .Field("sidebarAnimating", &AppWindow::sidebarAnimating)
      .Field("isOpen", &AppWindow::isOpen)
      .Field("isRestored", &AppWindow::isRestored)
      .Field("isMaximized", &AppWindow::isMaximized)
      .Field("startHidden", &AppWindow::startHidden)
      .Method("Initialize", &AppWindow::Initialize)
      .Method("Open", &AppWindow::Open)
      .Method("Close", &AppWindow::Close)
      .Method("Minimize", &AppWindow::Minimize)
      .Method("ToggleMaximize", &AppWindow::ToggleMaximize)
      .Method("BringToFront", &AppWindow::BringToFront)
      .Method("ToggleSidebar", &AppWindow::ToggleSidebar)
      .Routine(UiStateNames::kDisableAnimatorLater, &AppWindow::DisableAnimatorLater)
      .Routine(kDeactivateLater, &AppWindow::DeactivateLater)
      .Routine(kMaximizeRoutine, &AppWindow::MaximizeRoutine)
      .Routine(kRestoreRoutine, &AppWindow::RestoreRoutine);
}

ENGINE_REGISTER(AppWindow)

void AppWindow::Awake() { Initialize(); }

void AppWindow::Initialize() {
  // Placed before the plain window test so that plain windows can start hidden too; the rest of
  // the setup still runs on the inactive object.
  if (startHidden) gameObject()->SetActive(false);
  if (plainWindow) return;
  if (!animator) animator = GetComponent<Animator>();
  if (taskbarButton) {
    // Set before Register, so the button already knows its window when it registers.
    taskbarButton->window = Ref<AppWindow>(this);
    taskbarButton->Register();
  } else {
    Debug::Log("Window '" + gameObject()->name() + "' has no taskbar button", this);
  }
  if (useMaterialFade) fader = GetComponent<MaterialFader>();
  if (titleBar) titleBar->window = Ref<AppWindow>(this);
  rectTransform = Ref<RectTransform>(AsRect(transform().get()));
  StoreNormalInsets();
  if (maximizeIcon && restoreIcon) ShowIcons(false);
}

// Keeps the insets as distances inward from the anchors, so the right and top signs are turned: an
// offsetMax of (-40, -30) is stored as right 40 and top 30. RestoreRoutine turns them back.
void AppWindow::StoreNormalInsets() {
  Vector2 mn = rectTransform->offsetMin();
  Vector2 mx = rectTransform->offsetMax();
  normalLeft = mn.x;
  normalBottom = mn.y;
  normalRight = -mx.x;
  normalTop = -mx.y;
}

// Uses both icons without a test, so callers check that both are set.
void AppWindow::ShowIcons(bool maximized) {
  maximizeIcon->SetActive(!maximized);
  restoreIcon->SetActive(maximized);
}

void AppWindow::SetResizeHandleShown(bool shown) {
  if (resizeHandle) resizeHandle->gameObject()->SetActive(shown);
}

float AppWindow::SidebarWidth() const {
  return sidebarState == SidebarState::Expanded ? sidebarExpandedWidth : sidebarCollapsedWidth;
}

void AppWindow::Start() {
  // Raised for every window, before the returns below for plain windows and those without a
  // sidebar.
  onStart.Invoke();
  if (plainWindow || !hasSidebar) return;
  if (!sidebarRect || !contentRect) {
    Debug::LogError("Window '" + gameObject()->name() + "' has a sidebar setting but no sidebar or content rect",
                    this);
    return;
  }
  // The key is built from the object's name, so windows with the same name share one setting and a
  // renamed window loses its own. ToggleSidebar must build the same key.
  const std::string key = gameObject()->name() + kSidebarKey;
  if (!PlayerPrefs::HasKey(key)) {
    sidebarState = SidebarState::Collapsed;
    sidebarExpanded = false;
  } else {
    const std::optional<bool> value = FlagWords::Parse(PlayerPrefs::GetString(key));
    // An empty optional equals neither true nor false, so unreadable text passes both tests and
    // leaves the sidebar state from scene data.
    if (value == true) {
      sidebarState = SidebarState::Expanded;
      sidebarExpanded = true;
    } else if (value == false) {
      sidebarState = SidebarState::Collapsed;
      sidebarExpanded = false;
    }
  }
  // The first layout is set at once, without a glide. The sidebar's width and the content's left
  // inset get the same value so that the two stay in step.
  const float w = SidebarWidth();
  sidebarRect->set_sizeDelta(Vector2(w, sidebarRect->sizeDelta().y));
  contentRect->set_offsetMin(Vector2(w, contentRect->offsetMin().y));
}

void AppWindow::ToggleSidebar() {
  if (!sidebarRect || !contentRect) return;
  // Written before the flip below, hence the negation: the saved word is the state the sidebar is
  // about to take.
  PlayerPrefs::SetString(gameObject()->name() + kSidebarKey, FlagWords::Word(!sidebarExpanded));
  sidebarExpanded = !sidebarExpanded;
  sidebarState = sidebarExpanded ? SidebarState::Expanded : SidebarState::Collapsed;
  sidebarAnimating = true;
}

void AppWindow::Update() {
  if (!sidebarAnimating) return;
  if (sidebarState != SidebarState::Expanded && sidebarState != SidebarState::Collapsed) return;
  const float w = SidebarWidth();
  // Each frame covers this share of the distance left. With a delta of 0.02 and a speed of 10 it
  // is 0.2, so a glide from 50 to 250 passes 90 and then 122. The clamp keeps a long frame from
  // overshooting.
  const float t = Mathf::Clamp01(Time::deltaTime() * sidebarSpeed);
  Vector2 sd = sidebarRect->sizeDelta();
  sidebarRect->set_sizeDelta(Vector2::Lerp(sd, Vector2(w, sd.y), t));
  Vector2 om = contentRect->offsetMin();
  contentRect->set_offsetMin(Vector2::Lerp(om, Vector2(w, om.y), t));
  const float now = sidebarRect->sizeDelta().x;
  // Steps that shrink with the distance may never land exactly on the target, so being within 0.1
  // of it ends the glide, tested from the side the sidebar comes from.
  if (sidebarState == SidebarState::Expanded ? now >= w - 0.1f : now <= w + 0.1f) sidebarAnimating = false;
}

void AppWindow::Open() {
  // Both delays may be pending from an earlier Open or Close; left running, they would freeze the
  // opening animation or deactivate the window just opened.
  StopCoroutine(UiStateNames::kDisableAnimatorLater);
  StopCoroutine(kDeactivateLater);
  transform()->SetAsLastSibling();
  isOpen = true;
  gameObject()->SetActive(true);
  // Runs once isOpen is set and the object is active, so listeners see an open window.
  onOpen.Invoke();
  if (plainWindow) return;
  animator->set_enabled(true);
  // A window still in its maximize or restore state keeps it instead of playing the open state
  // over it.
  if (!InAnimatorState(*animator, kMaximizeState) && !InAnimatorState(*animator, kRestoreState))
    animator->Play(kOpenState);
  if (taskbarButton) taskbarButton->OnWindowOpened();
  if (fader) fader->FadeIn();
  StartCoroutine(UiStateNames::kDisableAnimatorLater);
}

void AppWindow::Close() {
  // The window stays active for another half second, which leaves time for the close state and the
  // fade to be seen.
  StartCoroutine(kDeactivateLater);
  isOpen = false;
  // DisableAnimatorLater has usually switched the animator off by now. The test is for plain
  // windows, for which Initialize does not look one up.
  if (animator) animator->set_enabled(true);
  onClose.Invoke();
  if (plainWindow) return;
  if (useMaterialFade && fader) fader->FadeOut();
  if (taskbarButton) taskbarButton->OnWindowClosed();
  animator->Play(kCloseState);
}

// Unlike Close, this leaves isOpen alone and the object active; only the animation, the fade and
// the taskbar button change.
void AppWindow::Minimize() {
  StopCoroutine(UiStateNames::kDisableAnimatorLater);
  animator->set_enabled(true);
  animator->Play(kMinimizeState);
  if (taskbarButton) taskbarButton->OnWindowMinimized();
  if (useMaterialFade && fader) fader->FadeOut();
  StartCoroutine(UiStateNames::kDisableAnimatorLater);
}

void AppWindow::ToggleMaximize() {
  // Stops the old delay so that the new state gets its full half second before the animator goes
  // off.
  StopCoroutine(UiStateNames::kDisableAnimatorLater);
  animator->set_enabled(true);
  if (isMaximized) {
    isRestored = true;
    isMaximized = false;
    if (maximizeIcon && restoreIcon) ShowIcons(false);
    StartCoroutine(kRestoreRoutine);
  } else {
    isRestored = false;
    isMaximized = true;
    if (maximizeIcon && restoreIcon) ShowIcons(true);
    StartCoroutine(kMaximizeRoutine);
  }
  StartCoroutine(UiStateNames::kDisableAnimatorLater);
}

IEnumerator AppWindow::MaximizeRoutine() {
  // Has to come before the offsets are zeroed, or the restore would bring back zeros. Storing
  // again here also picks up a move or resize made since Initialize.
  StoreNormalInsets();
  animator->Play(kMaximizeState);
  // Zero offsets put the window's edges on its anchors.
  rectTransform->set_offsetMin(Vector2::zero());
  rectTransform->set_offsetMax(Vector2::zero());
  isRestored = false;
  isMaximized = true;
  SetResizeHandleShown(false);
  // All the work is done before this single yield; it is there to make the function a coroutine.
  co_yield nullptr;
}

IEnumerator AppWindow::RestoreRoutine() {
  animator->Play(kRestoreState);
  // With right 40 and top 30 stored, offsetMax becomes (-40, -30) again.
  rectTransform->set_offsetMin(Vector2(normalLeft, normalBottom));
  rectTransform->set_offsetMax(Vector2(-normalRight, -normalTop));
  isRestored = true;
  isMaximized = false;
  SetResizeHandleShown(true);
  co_yield nullptr;
}

IEnumerator AppWindow::DisableAnimatorLater() {
  // States played by Open, Minimize and ToggleMaximize need to finish within this time, or they
  // stop partway.
  co_yield WaitForSeconds(0.5f);
  animator->set_enabled(false);
}

// AnimatedPanelToggle registers its own routine under the same name constant, so renaming the
// constant affects both classes.
IEnumerator AppWindow::DeactivateLater() {
  co_yield WaitForSeconds(0.5f);
  gameObject()->SetActive(false);
}

void AppWindow::BringToFront() { transform()->SetAsLastSibling(); }

// Acts on the press, not on a completed click, so the window is in front before a drag begins.
void AppWindow::OnPointerDown(PointerEventData&) { BringToFront(); }

}  // namespace game
