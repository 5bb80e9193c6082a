#pragma once
// The advertising stand-in's state for one world: every call the game made, and the
// callbacks that tests and input scripts deliver. A callback answers the oldest call of
// its kind that is still waiting (for the ad unit named, or any with "*"), and goes to the
// listener that call gave.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/advertisement.h"

namespace engine {

enum class AdsCallKind { Initialize, Load, Show, BannerSetPosition, BannerShow, BannerHide };
const char* ToString(AdsCallKind kind);

struct AdsCall {
  AdsCallKind kind = AdsCallKind::Initialize;
  std::string id;  // game id or ad unit id
  bool testMode = false;
  int frame = 0;
  double time = 0.0;  // scaled game time of the call
  bool answered = false;  // banner calls are never answered
  BannerPosition position = BannerPosition::TOP_LEFT;  // BannerSetPosition
  bool destroy = false;  // BannerHide
};

class AdsService : public EngineService {
 public:
  // The current world's service; InvalidOperationException without a world.
  static AdsService& Current();
  static AdsService* CurrentOrNull();

  // Recording (Advertisement's calls).
  void Initialize(const std::string& gameId, bool testMode, IUnityAdsInitializationListener* listener);
  void Load(const std::string& adUnitId, IUnityAdsLoadListener* listener);
  void Show(const std::string& adUnitId, IUnityAdsShowListener* listener);

  void BannerSetPosition(BannerPosition position);
  void BannerShow(const std::string& adUnitId);
  void BannerHide(bool destroy);

  const std::vector<AdsCall>& calls() const { return calls_; }
  // Calls of a kind, for one id or ("") for all.
  int Count(AdsCallKind kind, const std::string& id = "") const;
  bool initialized() const { return initialized_; }
  bool showing() const { return showing_; }
  // Advertisement.isSupported; true unless a test or the runner turns it off.
  bool supported() const { return supported_; }
  void set_supported(bool supported) { supported_ = supported; }

  // Delivering; false when no call waits for the callback (nothing is called then).
  bool CompleteInitialization();
  bool FailInitialization(UnityAdsInitializationError error, const std::string& message);
  bool AdLoaded(const std::string& adUnitId = "*");
  bool FailLoad(const std::string& adUnitId, UnityAdsLoadError error, const std::string& message);
  bool ShowStart(const std::string& adUnitId = "*");
  bool ShowClick(const std::string& adUnitId = "*");
  bool ShowComplete(const std::string& adUnitId = "*",
                    UnityAdsShowCompletionState state = UnityAdsShowCompletionState::COMPLETED);
  bool ShowFailure(const std::string& adUnitId, UnityAdsShowError error, const std::string& message);

  // A callback by its listener name with text arguments, as input scripts write it:
  //   OnInitializationComplete
  //   OnInitializationFailed <error> [message]
  //   OnUnityAdsAdLoaded <adUnitId>
  //   OnUnityAdsFailedToLoad <adUnitId> <error> [message]
  //   OnUnityAdsShowStart <adUnitId>          OnUnityAdsShowClick <adUnitId>
  //   OnUnityAdsShowComplete <adUnitId> [SKIPPED|COMPLETED|UNKNOWN]
  //   OnUnityAdsShowFailure <adUnitId> <error> [message]
  // Check only validates the form; Deliver also delivers. Both put the reason for a false
  // result in `error`.
  static bool CheckCallback(const std::string& callback, const std::vector<std::string>& args, std::string* error);
  bool Deliver(const std::string& callback, const std::vector<std::string>& args, std::string* error);

 private:
  struct Pending {
    size_t call = 0;  // index in calls_
    Ref<Object> owner;  // the listener when it is an engine object
    bool isObject = false;
    IUnityAdsInitializationListener* init = nullptr;
    IUnityAdsLoadListener* load = nullptr;
    IUnityAdsShowListener* show = nullptr;
    bool started = false;
    bool Reachable() const { return !isObject || owner.alive(); }
  };
  Pending* Oldest(AdsCallKind kind, const std::string& id);
  void Answer(Pending& p);
  template <class Listener>
  Pending Make(size_t call, Listener* listener);

  std::vector<AdsCall> calls_;
  std::vector<Pending> pending_;
  bool initialized_ = false;
  bool showing_ = false;
  bool supported_ = true;
};

}  // namespace engine
