#include "game/ads/ads_button_panel.h"

#include <functional>

#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace game {

void AdsButtonPanel::Declare(engine::Declaration<AdsButtonPanel>& d) {
  d.Field("manager", &AdsButtonPanel::manager)
      .Field("initializeButton", &AdsButtonPanel::initializeButton)
      .Field("loadUnitBButton", &AdsButtonPanel::loadUnitBButton)
      .Field("showUnitBButton", &AdsButtonPanel::showUnitBButton)
      .Field("loadUnitAButton", &AdsButtonPanel::loadUnitAButton)
      .Field("showUnitAButton", &AdsButtonPanel::showUnitAButton)
      .Field("bannerButton", &AdsButtonPanel::bannerButton)
      .Field("statusText", &AdsButtonPanel::statusText)
      .ReadOnly("statusLog", &AdsButtonPanel::statusLog)
      .Method("FindManager", &AdsButtonPanel::FindManager)
      .Method("BindButtons", &AdsButtonPanel::BindButtons)
      .Method("AppendStatus", &AdsButtonPanel::AppendStatus)
      .Method("ClearStatus", &AdsButtonPanel::ClearStatus);
}
ENGINE_REGISTER(AdsButtonPanel)

namespace {

// A click listener on an object's method, made the way the runtime makes a delegate: an
// unset target is an argument error. It holds a handle, so a click after the target is
// destroyed is a null reference rather than a call into freed memory.
template <class T>
engine::Delegate<> Listener(const engine::Ref<T>& target, void (T::*method)()) {
  if (!target) throw engine::ArgumentException("Delegate to an instance method cannot have null 'this'.");
  engine::Ref<T> handle = target;
  return engine::Delegate<>(std::function<void()>([handle, method] { (handle.operator->()->*method)(); }),
                            target.get(), 0);
}

}  // namespace

void AdsButtonPanel::FindManager() {
  if (!manager) manager = engine::FindObjectOfType<AdsManager>();
}

void AdsButtonPanel::BindButtons() {
  const engine::Ref<AdsButtonPanel> self(this);
  // The button is read before the listener is made, as the runtime evaluates the call.
  initializeButton->onClick().AddListener(Listener(manager, &AdsManager::InitializeAds));
  initializeButton->onClick().AddListener(Listener(self, &AdsButtonPanel::ClearStatus));
  loadUnitBButton->onClick().AddListener(Listener(manager, &AdsManager::LoadAdUnitB));
  showUnitBButton->onClick().AddListener(Listener(manager, &AdsManager::ShowAdUnitB));
  loadUnitAButton->onClick().AddListener(Listener(manager, &AdsManager::LoadAdUnitA));
  showUnitAButton->onClick().AddListener(Listener(manager, &AdsManager::ShowAdUnitA));
  bannerButton->onClick().AddListener(Listener(manager, &AdsManager::ToggleBanner));
}

void AdsButtonPanel::Subscribe() { AdsManager::MessageLogged.Add(AdsLogHandler(this, &AdsButtonPanel::AppendStatus)); }

void AdsButtonPanel::Unsubscribe() {
  AdsManager::MessageLogged.Remove(AdsLogHandler(this, &AdsButtonPanel::AppendStatus));
}

void AdsButtonPanel::AppendStatus(const std::string& message) {
  statusLog.reserve(statusLog.size() + message.size() + 2 * std::char_traits<char>::length(kSeparator));
  statusLog += kSeparator;
  statusLog += message;
  statusLog += kSeparator;
  statusText->set_text(statusLog);
}

void AdsButtonPanel::ClearStatus() { statusText->set_text(kInitialStatus); }

}  // namespace game
