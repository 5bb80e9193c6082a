/*
 * Forwards the game's static advertising calls to the current world's AdsService and converts the
 * package's enums to and from their names. Calls that record something need the service and throw
 * without it, while the state queries fall back to a fixed answer. Parsing is built on the
 * ToString functions, so a name is spelt in one place for both directions.
 */
#include "engine/platform/advertisement.h"

#include "engine/platform/ads_service.h"

namespace engine {

namespace {

// Compares the text with the printed name of each value, so the match is exact and case-sensitive:
// "no_fill" is not NO_FILL. On failure *out is left untouched, and callers must set a default or
// check the result.
template <class E, size_t N>
bool ParseName(const std::string& text, const E (&values)[N], E* out) {
  for (E v : values)
    if (text == ToString(v)) {
      *out = v;
      return true;
    }
  return false;
}

}  // namespace

const char* ToString(UnityAdsInitializationError e) {
  switch (e) {
    case UnityAdsInitializationError::UNKNOWN: return "UNKNOWN";
    case UnityAdsInitializationError::INTERNAL_ERROR: return "INTERNAL_ERROR";
    case UnityAdsInitializationError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    case UnityAdsInitializationError::AD_BLOCKER_DETECTED: return "AD_BLOCKER_DETECTED";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "UNKNOWN";
}

const char* ToString(UnityAdsLoadError e) {
  switch (e) {
    case UnityAdsLoadError::INITIALIZE_FAILED: return "INITIALIZE_FAILED";
    case UnityAdsLoadError::INTERNAL_ERROR: return "INTERNAL_ERROR";
    case UnityAdsLoadError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    case UnityAdsLoadError::NO_FILL: return "NO_FILL";
    case UnityAdsLoadError::TIMEOUT: return "TIMEOUT";
    case UnityAdsLoadError::UNKNOWN: return "UNKNOWN";
  }
  return "UNKNOWN";
}

const char* ToString(UnityAdsShowError e) {
  switch (e) {
    case UnityAdsShowError::NOT_INITIALIZED: return "NOT_INITIALIZED";
    case UnityAdsShowError::NOT_READY: return "NOT_READY";
    case UnityAdsShowError::VIDEO_PLAYER_ERROR: return "VIDEO_PLAYER_ERROR";
    case UnityAdsShowError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    case UnityAdsShowError::NO_CONNECTION: return "NO_CONNECTION";
    case UnityAdsShowError::ALREADY_SHOWING: return "ALREADY_SHOWING";
    case UnityAdsShowError::INTERNAL_ERROR: return "INTERNAL_ERROR";
    case UnityAdsShowError::TIMEOUT: return "TIMEOUT";
    case UnityAdsShowError::UNKNOWN: return "UNKNOWN";
  }
  return "UNKNOWN";
}

const char* ToString(UnityAdsShowCompletionState s) {
  switch (s) {
    case UnityAdsShowCompletionState::SKIPPED: return "SKIPPED";
    case UnityAdsShowCompletionState::COMPLETED: return "COMPLETED";
    case UnityAdsShowCompletionState::UNKNOWN: return "UNKNOWN";
  }
  return "UNKNOWN";
}

bool Parse(const std::string& text, UnityAdsInitializationError* out) {
  using E = UnityAdsInitializationError;
  // An enumerator left out of this list would still print but could not be parsed, so a new one
  // must be added both here and in ToString. The same goes for the lists below.
  static const E all[] = {E::UNKNOWN, E::INTERNAL_ERROR, E::INVALID_ARGUMENT, E::AD_BLOCKER_DETECTED};
  return ParseName(text, all, out);
}

bool Parse(const std::string& text, UnityAdsLoadError* out) {
  using E = UnityAdsLoadError;
  static const E all[] = {E::INITIALIZE_FAILED, E::INTERNAL_ERROR, E::INVALID_ARGUMENT,
                          E::NO_FILL,           E::TIMEOUT,        E::UNKNOWN};
  return ParseName(text, all, out);
}

bool Parse(const std::string& text, UnityAdsShowError* out) {
  using E = UnityAdsShowError;
  static const E all[] = {E::NOT_INITIALIZED, E::NOT_READY,       E::VIDEO_PLAYER_ERROR,
                          E::INVALID_ARGUMENT, E::NO_CONNECTION,  E::ALREADY_SHOWING,
                          E::INTERNAL_ERROR,   E::TIMEOUT,        E::UNKNOWN};
  return ParseName(text, all, out);
}

// "UNKNOWN" is a proper value here and parses successfully; an unrecognised word returns false
// instead.
bool Parse(const std::string& text, UnityAdsShowCompletionState* out) {
  using E = UnityAdsShowCompletionState;
  static const E all[] = {E::SKIPPED, E::COMPLETED, E::UNKNOWN};
  return ParseName(text, all, out);
}

// Returns as soon as the call is recorded; the listener hears nothing until a callback is
// delivered.
void Advertisement::Initialize(const std::string& gameId, bool testMode, IUnityAdsInitializationListener* listener) {
  AdsService::Current().Initialize(gameId, testMode, listener);
}

void Advertisement::Load(const std::string& adUnitId, IUnityAdsLoadListener* listener) {
  AdsService::Current().Load(adUnitId, listener);
}

void Advertisement::Show(const std::string& adUnitId, IUnityAdsShowListener* listener) {
  AdsService::Current().Show(adUnitId, listener);
}

bool Advertisement::isInitialized() {
  AdsService* s = AdsService::CurrentOrNull();
  return s && s->initialized();
}

// Unlike the other two queries, this one answers true when there is no service.
bool Advertisement::isSupported() {
  AdsService* s = AdsService::CurrentOrNull();
  return !s || s->supported();
}

void Advertisement::Banner::SetPosition(BannerPosition position) { AdsService::Current().BannerSetPosition(position); }

void Advertisement::Banner::Show(const std::string& adUnitId) { AdsService::Current().BannerShow(adUnitId); }

void Advertisement::Banner::Hide(bool destroy) { AdsService::Current().BannerHide(destroy); }

// Turns true when a show's start is delivered, not when Show is called.
bool Advertisement::isShowing() {
  AdsService* s = AdsService::CurrentOrNull();
  return s && s->showing();
}

}  // namespace engine
