#pragma once
// The advertising package, as the game calls it: initialise with a game id, load and show
// ad units, and listener callbacks. This stand-in records every call and answers only
// when a test or the runner's input script delivers a callback (engine/platform/
// ads_service.h), never from inside a call.
#include <string>

namespace engine {

enum class UnityAdsInitializationError { UNKNOWN, INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED };
enum class UnityAdsLoadError { INITIALIZE_FAILED, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL, TIMEOUT, UNKNOWN };
enum class UnityAdsShowError {
  NOT_INITIALIZED,
  NOT_READY,
  VIDEO_PLAYER_ERROR,
  INVALID_ARGUMENT,
  NO_CONNECTION,
  ALREADY_SHOWING,
  INTERNAL_ERROR,
  TIMEOUT,
  UNKNOWN,
};
enum class UnityAdsShowCompletionState { SKIPPED, COMPLETED, UNKNOWN };
enum class BannerPosition { TOP_LEFT, TOP_CENTER, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_CENTER, BOTTOM_RIGHT, CENTER };

// The value's name, as the runtime prints an enum.
const char* ToString(UnityAdsInitializationError e);
const char* ToString(UnityAdsLoadError e);
const char* ToString(UnityAdsShowError e);
const char* ToString(UnityAdsShowCompletionState s);
// By the same names; false for an unknown one.
bool Parse(const std::string& text, UnityAdsInitializationError* out);
bool Parse(const std::string& text, UnityAdsLoadError* out);
bool Parse(const std::string& text, UnityAdsShowError* out);
bool Parse(const std::string& text, UnityAdsShowCompletionState* out);

class IUnityAdsInitializationListener {
 public:
  virtual ~IUnityAdsInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(UnityAdsInitializationError error, const std::string& message) = 0;
};

class IUnityAdsLoadListener {
 public:
  virtual ~IUnityAdsLoadListener() = default;
  virtual void OnUnityAdsAdLoaded(const std::string& adUnitId) = 0;
  virtual void OnUnityAdsFailedToLoad(const std::string& adUnitId, UnityAdsLoadError error,
                                      const std::string& message) = 0;
};

class IUnityAdsShowListener {
 public:
  virtual ~IUnityAdsShowListener() = default;
  virtual void OnUnityAdsShowFailure(const std::string& adUnitId, UnityAdsShowError error,
                                     const std::string& message) = 0;
  virtual void OnUnityAdsShowStart(const std::string& adUnitId) = 0;
  virtual void OnUnityAdsShowClick(const std::string& adUnitId) = 0;
  virtual void OnUnityAdsShowComplete(const std::string& adUnitId, UnityAdsShowCompletionState state) = 0;
};

class Advertisement {
 public:
  // A listener that is an engine object is not called once it is destroyed.
  static void Initialize(const std::string& gameId, bool testMode = false,
                         IUnityAdsInitializationListener* listener = nullptr);
  static void Load(const std::string& adUnitId, IUnityAdsLoadListener* listener = nullptr);
  static void Show(const std::string& adUnitId, IUnityAdsShowListener* listener = nullptr);
  // True once an initialisation-complete callback was delivered.
  static bool isInitialized();
  // The world's setting (AdsService::set_supported); true without a world.
  static bool isSupported();
  static bool isShowing();

  // The banner calls are recorded like the others; the stand-in never answers them.
  class Banner {
   public:
    static void SetPosition(BannerPosition position);
    static void Show(const std::string& adUnitId);
    static void Hide(bool destroy = false);
  };
};

}  // namespace engine
