/*
 * Carries out the ad operations by calling methods on a native Java object, with method names
 * taken from the operation table by slot. Operations that need no special handling get their
 * bodies from a macro, and the rest are written by hand below it. AndroidNativeBridge looks its
 * object up on demand and shares it through a static pointer. AdPlatformBridge holds a separate
 * pointer, filled only when its instance is constructed.
 */
#include "game/ads/mediation/android_native_bridge.h"

#include "engine/core/convert.h"
#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/io/application.h"
#include "game/ads/mediation/ad_service_facade.h"
#include "game/ads/mediation/text_json.h"

namespace game {

using engine::JavaArg;

namespace {

JavaArg Bool(bool v) { return JavaArg::Bool(v); }
JavaArg Int(int32_t v) { return JavaArg::Int(v); }
JavaArg Text(AdText v) { return JavaArg::Text(std::move(v)); }
JavaArg Value(const TextJsonValue& v) { return JavaArg::Value(v); }

// The names are copied into strings once, on the first call. A slot is a plain index, so it must
// be in range and match the order of kAdOperations.
const std::string& Method(int slot) {
  static const auto names = [] {
    std::vector<std::string> out;
    for (const AdOperation& op : kAdOperations) out.emplace_back(op.nativeMethod);
    return out;
  }();
  return names[static_cast<size_t>(slot)];
}

// The return type picks the Java call; whatever is neither void nor bool goes through CallText.
template <class R>
R Send(engine::AndroidJavaObject& native, int slot, const std::vector<JavaArg>& args) {
  if constexpr (std::is_same_v<R, void>) native.Call(Method(slot), args);
  else if constexpr (std::is_same_v<R, bool>) return native.CallBool(Method(slot), args);
  else return native.CallText(Method(slot), args);
}

// The local pointer ends here, but the static one still owns the object, so the reference holds
// until ForgetNativeInstance.
engine::AndroidJavaObject& Native() {
  auto native = AndroidNativeBridge::GetNativeInstance();
  if (!native) ThrowNullReference();
  return *native;
}

}  // namespace

std::shared_ptr<engine::AndroidJavaObject> AndroidNativeBridge::nativeInstance;
std::shared_ptr<engine::AndroidJavaObject> AdPlatformBridge::nativeInstance;

std::shared_ptr<engine::AndroidJavaObject> LookUpAdNativeClient() {
  engine::AndroidJavaClass cls{std::string(kAdNativeClassName)};
  // The wrapper's destructor releases it, also when the getter fails.
  auto native = cls.CallStatic(std::string(kAdNativeGetter), {});
  cls.Dispose();
  return native;
}

AndroidNativeBridge::AndroidNativeBridge() { engine::Debug::Log(kCreatedLine); }

std::shared_ptr<engine::AndroidJavaObject> AndroidNativeBridge::GetNativeInstance() {
  if (!nativeInstance) nativeInstance = LookUpAdNativeClient();
  return nativeInstance;
}

void AndroidNativeBridge::ForgetNativeInstance() { nativeInstance.reset(); }

// The table's bridge column selects GEN or OWN by token pasting. OWN expands to nothing, so such
// an operation needs a handwritten body below; the trailing macro arguments form the Java argument
// list.
#define GAME_AD_BRIDGE_GEN(slot, ret, name, params, ...) \
  ret AndroidNativeBridge::name params { return Send<ret>(Native(), slot, __VA_ARGS__); }
#define GAME_AD_BRIDGE_OWN(...)
#define GAME_AD_BRIDGE_SLOT(slot, ret, name, params, args, native, kinds, form, facade, bridge, ...) \
  GAME_AD_BRIDGE_##bridge(slot, ret, name, params, __VA_ARGS__)
GAME_AD_OPERATIONS(GAME_AD_BRIDGE_SLOT)
#undef GAME_AD_BRIDGE_SLOT
#undef GAME_AD_BRIDGE_OWN
#undef GAME_AD_BRIDGE_GEN

void AndroidNativeBridge::SetSwitch(bool on) {
  Native().Call(on ? Method(0) : std::string(kAdNativeSwitchOff), {});
}

void AndroidNativeBridge::ReportVersion() {
  Native().Call(std::string(kAdNativeVersionReport),
                {Text(std::string(kAdClientLabel)), Text(AdServiceFacade::GetPluginVersion()),
                 Text(engine::Application::unityVersion())});
}

// The version report goes first in all three initializers; if there is no native object it throws,
// and the initialization call is never sent.
void AndroidNativeBridge::Initialize(const TextJsonValue& v) {
  ReportVersion();
  Send<void>(Native(), 10, {Value(v)});
}

void AndroidNativeBridge::Initialize(const TextJsonValue& a, const TextJsonValue& b) {
  ReportVersion();
  Send<void>(Native(), 11, {Value(a), Value(b)});
}

void AndroidNativeBridge::InitializeAlternate(const TextJsonValue& a, const TextJsonValue& b) {
  ReportVersion();
  Send<void>(Native(), 12, {Value(a), Value(b)});
}

// A null reply means no info, while a reply that does not read as an object is a null reference.
// For {"name":"coins","description":"gold","quantity":5} the amount passes through the text "5"
// and comes back as the integer 5.
std::optional<AdInfoRecord> AndroidNativeBridge::GetAdInfo(const TextJsonValue& v) {
  AdText reply = Send<AdText>(Native(), 17, {Value(v)});
  if (!reply) return std::nullopt;
  TextJsonValue read = TextJson::Deserialize(*reply);
  if (read.kind() != TextJsonValue::Kind::Dict)
    ThrowNullReference();
  const TextJsonDict& dict = read.AsDict();
  std::string name = ValueText(RequiredEntry(dict, AdInfoRecord::kNameKey));
  std::string detail = ValueText(RequiredEntry(dict, AdInfoRecord::kReplyDetailKey));
  int32_t amount = engine::Convert::ToInt32(ValueText(RequiredEntry(dict, AdInfoRecord::kReplyAmountKey)));
  return AdInfoRecord(std::move(name), std::move(detail), amount);
}

void AndroidNativeBridge::RequestUnit(const AdUnitKind& kind, int32_t n) { RequestUnit(kind, n, std::string()); }

void AndroidNativeBridge::RequestUnit(const AdUnitKind& kind, int32_t n, const AdText& text) {
  // The kind is flattened into three arguments: KindA with n = 3 sends "banner", 0, 0, 3 and then
  // the text.
  Send<void>(Native(), 37, {Text(kind.name), Int(kind.width), Int(kind.height), Int(n), Text(text)});
}

AdPlatformBridge::AdPlatformBridge() { nativeInstance = LookUpAdNativeClient(); }

// The constructor runs once per process, so calling this again after ForgetNativeInstance does not
// bring the native object back.
AdPlatformBridge& AdPlatformBridge::Instance() {
  static AdPlatformBridge instance;
  return instance;
}

engine::AndroidJavaObject& AdPlatformBridge::Native() {
  if (!nativeInstance) ThrowNullReference();
  return *nativeInstance;
}

void AdPlatformBridge::SetTextC(const TextJsonValue& v) { Native().Call("setTextC", {Value(v)}); }
void AdPlatformBridge::SetFlagD(bool on) { Native().Call("setFlagD", {Bool(on)}); }
// Both map setters send JSON text, whereas SetTextC hands over the value itself.
void AdPlatformBridge::SetValueMapB(const TextJsonValue& v) { Native().Call("setValueMapB", {Text(TextJson::Serialize(v))}); }
void AdPlatformBridge::SetValueMapC(const TextJsonValue& v) { Native().Call("setValueMapC", {Text(TextJson::Serialize(v))}); }
void AdPlatformBridge::ForgetNativeInstance() { nativeInstance.reset(); }

}  // namespace game
