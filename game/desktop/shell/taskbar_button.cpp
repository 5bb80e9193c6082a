/*
 * Drives one window's taskbar entry as a state machine whose current state is read back from the
 * animator, not from a field. Register settles the pinned flag, the first look and the button
 * listeners; a left click then opens the window through onClick or raises or minimises it
 * directly, and the OnWindow methods play the look that fits what happened to the window. A named
 * coroutine switches the animator off after half a second, so pointer entry and the OnWindow
 * methods switch it on again. The right-click menu has its own animator and its own delayed hide.
 */
#include "game/desktop/shell/taskbar_button.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/io/player_prefs.h"
#include "game/desktop/shell/animator_state_toggles.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/kit/flag_words.h"
#include "game/desktop/kit/material_fader.h"
#include "game/desktop/kit/ui_sprite_switcher.h"
#include "game/desktop/kit/ui_state_names.h"

using namespace engine;

namespace game {

void TaskbarButton::Declare(Declaration<TaskbarButton>& d) {
  // The two routines are started and stopped by name elsewhere in the class, so the names given
  // here must stay the same constants.
  d.Field("icons", &TaskbarButton::icons)
      .Field("animator", &TaskbarButton::animator)
      .Field("window", &TaskbarButton::window)
      .Field("appKey", &TaskbarButton::appKey)
      .Field("startUnpinned", &TaskbarButton::startUnpinned)
      .Field("menuAnimator", &TaskbarButton::menuAnimator)
      .Field("menuFader", &TaskbarButton::menuFader)
      .Field("menuOpenButton", &TaskbarButton::menuOpenButton)
      .Field("menuCloseButton", &TaskbarButton::menuCloseButton)
      .Field("menuPinButton", &TaskbarButton::menuPinButton)
      .Field("menuUnpinButton", &TaskbarButton::menuUnpinButton)
      .Field("menuOpen", &TaskbarButton::menuOpen)
      .Field("onClick", &TaskbarButton::onClick)
      .Field("pinned", &TaskbarButton::pinned)
      .Field("registered", &TaskbarButton::registered)
      .Field("clicksSuppressed", &TaskbarButton::clicksSuppressed)
      .Method("Register", &TaskbarButton::Register)
      .Method("ToggleMenu", &TaskbarButton::ToggleMenu)
      .Method("TogglePinned", &TaskbarButton::TogglePinned)
      .Method("SuppressClicks", &TaskbarButton::SuppressClicks)
      .Method("AllowClicks", &TaskbarButton::AllowClicks)
      .Routine(UiStateNames::kDisableAnimatorLater, &TaskbarButton::DisableAnimatorLater)
      .Routine(kHideMenuLater, &TaskbarButton::HideMenuLater);
}

ENGINE_REGISTER(TaskbarButton)

bool TaskbarButton::In(const char* state) const { return InAnimatorState(*animator, state); }

void TaskbarButton::Play(const char* state) { animator->Play(state); }

// Stopping first restarts the half second; a countdown left from an earlier event would otherwise
// switch the animator off in the middle of the new state.
void TaskbarButton::RestartRelease() {
  StopCoroutine(UiStateNames::kDisableAnimatorLater);
  StartCoroutine(UiStateNames::kDisableAnimatorLater);
}

// Siblings draw in order, so the last child is on top: with three windows, index 2 is in front. A
// window without a parent has no rivals and counts as in front.
bool TaskbarButton::WindowInFront() const {
  Transform* t = window->gameObjectPtr()->transformPtr();
  Transform* parent = t->parentPtr();
  return !parent || t->GetSiblingIndex() == parent->childCount() - 1;
}

void TaskbarButton::ShowPinEntries() {
  menuPinButton->gameObject()->SetActive(!pinned);
  menuUnpinButton->gameObject()->SetActive(pinned);
}

// Can run again on the same button: the pinned flag, look and icons are set afresh, while the
// listeners stay as they are.
void TaskbarButton::Register() {
  if (!animator) animator = GetComponent<Animator>();
  // Without a saved flag the button starts pinned, and that choice is stored at once;
  // startUnpinned leaves the key unwritten. An existing flag is left alone.
  if (!startUnpinned && !PlayerPrefs::HasKey(PinnedKey())) PlayerPrefs::SetString(PinnedKey(), FlagWords::kTrue);
  pinned = FlagWords::Parse(PlayerPrefs::GetString(PinnedKey())) == true;
  Play(pinned ? States::PinnedIdle : States::Hidden);
  for (auto& icon : icons) {
    if (!icon) continue;
    icon->entryName = appKey;
    icon->SelectEntry();
    icon->Refresh();
  }
  // A window built at run time is initialized by its awake and again by its builder:
  // the listeners go on once, or one click would act twice.
  const bool addListeners = !listenersAdded_;
  listenersAdded_ = true;
  // Listeners hold handles, so a destroyed button is not called.
  Ref<TaskbarButton> self(this);
  if (menuOpenButton && addListeners)
    menuOpenButton->onClick().AddListener(std::function<void()>([self] {
      if (!self) return;
      self->window->Open();
      self->ToggleMenu();
    }));
  // The close entry starts hidden; ToggleMenu decides at each opening whether the window is open
  // and the entry belongs in the menu.
  if (menuCloseButton) {
    menuCloseButton->gameObject()->SetActive(false);
    if (addListeners)
      menuCloseButton->onClick().AddListener(std::function<void()>([self] {
        if (!self) return;
        self->window->Close();
        self->ToggleMenu();
      }));
  }
  // ShowPinEntries uses both buttons unchecked, so the pair is wired only when both exist. They
  // share one handler, and just the one that applies is visible.
  if (menuPinButton && menuUnpinButton) {
    ShowPinEntries();
    if (addListeners) {
      auto toggle = std::function<void()>([self] {
        if (self) self->TogglePinned();
      });
      menuPinButton->onClick().AddListener(toggle);
      menuUnpinButton->onClick().AddListener(toggle);
    }
  }
  // OnPointerClick opens the window by invoking onClick, so this listener is what links a left
  // click to the window.
  if (addListeners)
    onClick.AddListener(std::function<void()>([self] {
      if (self) self->window->Open();
    }));
  registered = true;
}

void TaskbarButton::Start() {
  if (!animator) animator = GetComponent<Animator>();
  // A button registered before its start gets its resting look played again here; an unregistered
  // one keeps the animator's own state.
  if (registered) Play(pinned ? States::PinnedIdle : States::Hidden);
  StartCoroutine(UiStateNames::kDisableAnimatorLater);
}

void TaskbarButton::OnPointerClick(PointerEventData& eventData) {
  if (clicksSuppressed || !window) return;
  if (eventData.button() == PointerEventData::InputButton::Right) {
    ToggleMenu();
    return;
  }
  // Read before anything below raises or minimises the window, since both tests depend on the
  // order as it was at the click.
  const bool front = WindowInFront();
  if (In(States::OpenHover) && !front) {
    window->BringToFront();
    Play(States::Front);
    return;
  }
  // At rest, an open button minimises only a window that is in front; with the window behind
  // others, the click falls through and raises it below.
  if (In(States::OpenHover) || In(States::Opened) || In(States::Front) || (In(States::OpenRest) && front)) {
    window->Minimize();
    Play(States::Minimized);
    return;
  }
  // Chosen before onClick runs, because OnWindowOpened would change the state tested here if it
  // ran during the opening. A minimised button goes to OpenRest, a hidden one to Appear, a closed
  // pinned one to Opened.
  const char* next = States::Opened;
  if (In(States::MinimizedHover) || In(States::MinimizedRest) || In(States::Minimized)) next = States::OpenRest;
  else if (In(States::Hidden)) next = States::Appear;
  onClick.Invoke();
  window->BringToFront();
  Play(next);
}

void TaskbarButton::OnPointerEnter(PointerEventData&) {
  // The pending switch-off is cancelled before the animator is enabled, or it could freeze the
  // hover look half a second later.
  StopCoroutine(UiStateNames::kDisableAnimatorLater);
  animator->set_enabled(true);
  if (In(States::PinnedRest) || In(States::ClosedPinned)) Play(States::PinnedHover);
  else if (In(States::OpenRest) || In(States::Opened) || In(States::Front) || In(States::Appear))
    Play(States::OpenHover);
  else if (In(States::Minimized) || In(States::MinimizedRest)) Play(States::MinimizedHover);
}

void TaskbarButton::OnPointerExit(PointerEventData&) {
  if (In(States::PinnedHover)) Play(States::PinnedRest);
  else if (In(States::OpenHover)) Play(States::OpenRest);
  else if (In(States::MinimizedHover)) Play(States::MinimizedRest);
  StartCoroutine(UiStateNames::kDisableAnimatorLater);
}

void TaskbarButton::OnWindowOpened() {
  animator->set_enabled(true);
  RestartRelease();
  if (In(States::MinimizedHover) || In(States::OpenHover)) Play(States::OpenRest);
  else if (In(States::Hidden)) Play(States::Appear);
  else Play(States::Opened);
}

void TaskbarButton::OnWindowClosed() {
  animator->set_enabled(true);
  RestartRelease();
  // Takes the pinned flag from the preferences, not from the field: a pinned button stays visible
  // after its window closes, an unpinned one disappears.
  Play(FlagWords::Parse(PlayerPrefs::GetString(PinnedKey())) == true ? States::ClosedPinned : States::Hidden);
}

void TaskbarButton::OnWindowMinimized() {
  animator->set_enabled(true);
  Play(States::Minimized);
  RestartRelease();
}

void TaskbarButton::ToggleMenu() {
  if (menuOpen) {
    menuOpen = false;
    // The hide animation gets half a second before HideMenuLater deactivates the menu object.
    if (menuAnimator) menuAnimator->Play(States::MenuHide);
    StopCoroutine(kHideMenuLater);
    StartCoroutine(kHideMenuLater);
    if (menuFader) menuFader->FadeOut();
    return;
  }
  // The object must be active before its animator can play, so this comes ahead of MenuShow.
  if (menuAnimator) menuAnimator->gameObject()->SetActive(true);
  menuOpen = true;
  if (menuAnimator) menuAnimator->Play(States::MenuShow);
  // Reopening within the half second would otherwise let the earlier countdown deactivate the menu
  // that was just shown.
  StopCoroutine(kHideMenuLater);
  if (menuFader) menuFader->FadeIn();
  if (menuCloseButton) menuCloseButton->gameObject()->SetActive(window && window->isOpen);
}

void TaskbarButton::TogglePinned() {
  if (pinned) {
    // An unpinned button goes away at once only if its window is closed; with an open window it
    // stays until OnWindowClosed finds the flag cleared.
    if (!window->isOpen) Play(States::Hidden);
    pinned = false;
    if (menuPinButton && menuUnpinButton) ShowPinEntries();
    PlayerPrefs::SetString(PinnedKey(), FlagWords::kFalse);
  } else {
    PlayerPrefs::SetString(PinnedKey(), FlagWords::kTrue);
    pinned = true;
    if (menuPinButton && menuUnpinButton) ShowPinEntries();
  }
  // The pin entries sit in the open menu, so toggling it here closes it after the choice.
  ToggleMenu();
}

IEnumerator TaskbarButton::DisableAnimatorLater() {
  co_yield WaitForSeconds(0.5f);
  animator->set_enabled(false);
}

IEnumerator TaskbarButton::HideMenuLater() {
  co_yield WaitForSeconds(0.5f);
  if (menuAnimator) menuAnimator->gameObject()->SetActive(false);
}

}  // namespace game
