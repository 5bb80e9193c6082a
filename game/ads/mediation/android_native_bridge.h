#pragma once
// The Android agent of the ad-mediation client: each operation calls one method of the
// native client object, looked up once from the native client class. AdPlatformBridge
// is a second, smaller bridge to the same class with no retry of its lookup.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/android_java.h"
#include "game/ads/mediation/ad_platform_agent.h"

namespace game {

class AndroidNativeBridge : public IAdPlatformAgent {
 public:
  static constexpr const char* kCreatedLine = "Ad mediation: Android bridge created";

  AndroidNativeBridge();

  // The native client object, looked up while none (a getter giving none is retried).
  static std::shared_ptr<engine::AndroidJavaObject> GetNativeInstance();
  // Forgets the native object, so a test starts from a fresh runtime.
  static void ForgetNativeInstance();

#define GAME_AD_BRIDGE_SLOT(slot, ret, name, params, ...) ret name params override;
  GAME_AD_OPERATIONS(GAME_AD_BRIDGE_SLOT)
#undef GAME_AD_BRIDGE_SLOT

 private:
  void ReportVersion();
  static std::shared_ptr<engine::AndroidJavaObject> nativeInstance;
};

class AdPlatformBridge {
 public:
  static AdPlatformBridge& Instance();
  // Without Instance first there is no native object: a null reference.
  static void SetTextC(const TextJsonValue& v);
  static void SetFlagD(bool on);
  static void SetValueMapB(const TextJsonValue& v);
  static void SetValueMapC(const TextJsonValue& v);
  static void ForgetNativeInstance();

 private:
  AdPlatformBridge();
  static engine::AndroidJavaObject& Native();
  static std::shared_ptr<engine::AndroidJavaObject> nativeInstance;
};

// Looks the native client object up once: class wrapper, static getter, released after.
std::shared_ptr<engine::AndroidJavaObject> LookUpAdNativeClient();

}  // namespace game
