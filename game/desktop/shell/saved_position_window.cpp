/*
 * Restores, shows, hides and places one widget, with PlayerPrefs holding its state word and its x
 * and y between runs. Initialize, called by Start, follows the stored word or, on a first run,
 * writes the defaults; Show and Hide then change the word, the animator and the active flag
 * together. The animator is switched off half a second after the widget is shown, so each path
 * that plays a state enables it first. Keys are built from widgetList and the object's name, so
 * widgetList must be set before anything is read or stored.
 */
#include "game/desktop/shell/saved_position_window.h"

#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/rect_transform.h"
#include "game/desktop/kit/ui_state_names.h"
#include "game/desktop/shell/widget_list.h"

using namespace engine;

namespace game {

void SavedPositionWindow::Declare(Declaration<SavedPositionWindow>& d) {
  d.Field("animator", &SavedPositionWindow::animator)
      .Field("widgetList", &SavedPositionWindow::widgetList)
      .Field("isShown", &SavedPositionWindow::isShown)
      .Field("onShown", &SavedPositionWindow::onShown)
      .Field("onHidden", &SavedPositionWindow::onHidden)
      .Field("x", &SavedPositionWindow::x)
      .Field("y", &SavedPositionWindow::y)
      .Field("initialized", &SavedPositionWindow::initialized)
      .Method("Initialize", &SavedPositionWindow::Initialize)
      .Method("Show", &SavedPositionWindow::Show)
      .Method("Hide", &SavedPositionWindow::Hide)
      .Method("SavePosition", &SavedPositionWindow::SavePosition)
      .Method("ResetPosition", &SavedPositionWindow::ResetPosition)
      .Routine(UiStateNames::kDisableAnimatorLater, &SavedPositionWindow::DisableAnimatorLater)
      .Routine(kDeactivateLater, &SavedPositionWindow::DeactivateLater);
}

ENGINE_REGISTER(SavedPositionWindow)

std::string SavedPositionWindow::StateKey(const std::string& prefix, const std::string& name) {
  // With prefix "A" and object "Clock" the state key is "AWidgetClock" and the x key
  // "AWidgetClock_x". Widgets under one prefix need different object names, or they share an
  // entry.
  return prefix + kWidgetKey + name;
}

std::string SavedPositionWindow::Key(const char* suffix) const {
  return StateKey(widgetList->keyPrefix, gameObject()->name()) + suffix;
}

// A widget root without a rect keeps its local x and y.
Vector2 SavedPositionWindow::Place() const {
  if (const RectTransform* rect = AsRect(transform().get())) return rect->anchoredPosition();
  const Vector3 p = transform()->localPosition();
  return Vector2(p.x, p.y);
}

void SavedPositionWindow::SetPlace(Vector2 p) {
  if (RectTransform* rect = AsRect(transform().get())) rect->set_anchoredPosition(p);
  else transform()->set_localPosition(Vector3(p.x, p.y, 0.0f));
  // Setting the anchored position leaves a rect's local z as it was, so z is flattened here. The
  // position is read after the move, which has changed x and y.
  Vector3 local = transform()->localPosition();
  local.z = 0.0f;
  transform()->set_localPosition(local);
}

void SavedPositionWindow::StoreXY() {
  PlayerPrefs::SetFloat(Key(kXKey), x);
  PlayerPrefs::SetFloat(Key(kYKey), y);
}

void SavedPositionWindow::LoadXY() {
  x = PlayerPrefs::GetFloat(Key(kXKey));
  y = PlayerPrefs::GetFloat(Key(kYKey));
}

void SavedPositionWindow::ShowState() {
  animator->Play(kShownState);
  onShown.Invoke();
  isShown = true;
  StartCoroutine(UiStateNames::kDisableAnimatorLater);
}

void SavedPositionWindow::Start() { Initialize(); }

void SavedPositionWindow::OnEnable() {
  // The first enable comes before Start; Initialize picks the state then.
  if (!initialized) return;
  animator->set_enabled(true);
  animator->Play(PlayerPrefs::GetString(Key()) == kShownWord ? kShownState : kHiddenState);
  StartCoroutine(UiStateNames::kDisableAnimatorLater);
}

void SavedPositionWindow::Initialize() {
  if (!animator) animator = GetComponent<Animator>();
  animator->set_enabled(true);
  const std::string key = Key();
  if (PlayerPrefs::HasKey(key)) {
    const std::string word = PlayerPrefs::GetString(key);
    if (word == kShownWord) {
      LoadXY();
      SetPlace(Vector2(x, y));
      onShown.Invoke();
      animator->Play(kShownState);
      isShown = true;
      StartCoroutine(UiStateNames::kDisableAnimatorLater);
    } else if (word == kHiddenWord) {
      // The place is not loaded for a hidden widget; Show reads it when it is needed.
      onHidden.Invoke();
      isShown = false;
      gameObject()->SetActive(false);
    }
  } else if (!isShown) {
    // Nothing is stored yet, so the isShown set in the scene data decides the first state.
    ResetPosition();
    StoreXY();
    PlayerPrefs::SetString(key, kHiddenWord);
    animator->Play(kHiddenState);
    onHidden.Invoke();
    isShown = false;
    gameObject()->SetActive(false);
  } else {
    ResetPosition();
    StoreXY();
    PlayerPrefs::SetString(key, kShownWord);
    ShowState();
  }
  // Also set after SetActive(false), so that the OnEnable set off by a later Show gets past its
  // guard.
  initialized = true;
}

void SavedPositionWindow::Show() {
  // A timer left from an earlier call would switch off the animator during the new animation, or
  // deactivate the widget just shown.
  StopCoroutine(UiStateNames::kDisableAnimatorLater);
  StopCoroutine(kDeactivateLater);
  // On an inactive widget this runs OnEnable at once, which still reads the old word and plays the
  // state for it; ShowState below then replaces that state.
  gameObject()->SetActive(true);
  animator->set_enabled(true);
  LoadXY();
  PlayerPrefs::SetString(Key(), kShownWord);
  SetPlace(Vector2(x, y));
  ShowState();
}

void SavedPositionWindow::Hide() {
  // A repeated Hide restarts the wait instead of adding a second timer. The widget must be active,
  // since a coroutine does not start on an inactive object.
  StopCoroutine(kDeactivateLater);
  StartCoroutine(kDeactivateLater);
  isShown = false;
  animator->set_enabled(true);
  PlayerPrefs::SetString(Key(), kHiddenWord);
  animator->Play(kHiddenState);
  onHidden.Invoke();
}

void SavedPositionWindow::SavePosition() {
  const Vector2 p = Place();
  x = p.x;
  y = p.y;
  StoreXY();
  // x and y are written back unchanged; the call is there to set the local z to 0.
  SetPlace(p);
}

void SavedPositionWindow::ResetPosition() {
  // Local zero need not be anchored zero, so the place is read back. For a rect anchored to the
  // top left of a 1920 by 1080 parent with a centred pivot it is (960, -540).
  transform()->set_localPosition(Vector3::zero());
  const Vector2 p = Place();
  x = p.x;
  y = p.y;
  StoreXY();
}

IEnumerator SavedPositionWindow::DisableAnimatorLater() {
  co_yield WaitForSeconds(kAnimatorTime);
  animator->set_enabled(false);
}

IEnumerator SavedPositionWindow::DeactivateLater() {
  co_yield WaitForSeconds(kAnimatorTime);
  gameObject()->SetActive(false);
}

}  // namespace game
