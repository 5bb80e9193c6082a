#pragma once
// The ad-mediation client's 44 operations in one table, from which the agent interface,
// the facade's forwarders and the Android bridge are generated:
//   X(slot, result, name, parameters, arguments, native method, kinds sent, call form,
//     facade: FWD forwards / OWN written by hand, bridge: GEN generated / OWN by hand,
//     the argument array a generated bridge operation sends)
// Kinds sent: b bool, i int, t text, v value, one letter per element. Operations that
// share a name are overloads of one native method.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/android_java.h"

// clang-format off
#define GAME_AD_OPERATIONS(X) \
  X(0,  void, SetSwitch, (bool on), (on), "enableSwitch", "", NoResult, FWD, OWN, {}) \
  X(1,  void, SetNumber, (int32_t n), (n), "setNumber", "i", NoResult, FWD, GEN, {Int(n)}) \
  X(2,  void, SetChoice, (const AdText& choice), (choice), "setChoice", "t", NoResult, OWN, GEN, {Text(choice)}) \
  X(3,  void, SetTextA, (const TextJsonValue& v), (v), "setTextA", "v", NoResult, FWD, GEN, {Value(v)}) \
  X(4,  AdText, GetText, (), (), "getText", "", Text, FWD, GEN, {}) \
  X(5,  void, CommandA, (), (), "commandA", "", NoResult, FWD, GEN, {}) \
  X(6,  void, SetFlagA, (bool on), (on), "setFlagA", "b", NoResult, FWD, GEN, {Bool(on)}) \
  X(7,  bool, TrySetText, (const TextJsonValue& v), (v), "trySetText", "v", Bool, FWD, GEN, {Value(v)}) \
  X(8,  void, SetFlagB, (bool on), (on), "setFlagB", "b", NoResult, FWD, GEN, {Bool(on)}) \
  X(9,  void, SetTextB, (const TextJsonValue& v), (v), "setTextB", "v", NoResult, FWD, GEN, {Value(v)}) \
  X(10, void, Initialize, (const TextJsonValue& v), (v), "initialize", "v", NoResult, FWD, OWN, {}) \
  X(11, void, Initialize, (const TextJsonValue& a, const TextJsonValue& b), (a, b), "initialize", "vv", NoResult, FWD, OWN, {}) \
  X(12, void, InitializeAlternate, (const TextJsonValue& a, const TextJsonValue& b), (a, b), "initializeAlternate", "vv", NoResult, FWD, OWN, {}) \
  X(13, void, ActionA, (), (), "actionA", "", NoResult, FWD, GEN, {}) \
  X(14, void, ActionA, (const TextJsonValue& v), (v), "actionA", "v", NoResult, FWD, GEN, {Value(v)}) \
  X(15, bool, QueryA, (), (), "queryA", "", Bool, FWD, GEN, {}) \
  X(16, bool, QueryB, (const TextJsonValue& v), (v), "queryB", "v", Bool, FWD, GEN, {Value(v)}) \
  X(17, std::optional<AdInfoRecord>, GetAdInfo, (const TextJsonValue& v), (v), "getAdInfo", "v", Text, FWD, OWN, {}) \
  X(18, void, SetValueMap, (const TextJsonValue& v), (v), "setValueMap", "t", NoResult, FWD, GEN, {Text(TextJson::Serialize(v))}) \
  X(19, void, CommandB, (), (), "commandB", "", NoResult, FWD, GEN, {}) \
  X(20, void, ActionB, (const TextJsonValue& v), (v), "actionB", "v", NoResult, FWD, GEN, {Value(v)}) \
  X(21, void, ActionB, (const TextJsonValue& a, const TextJsonValue& b), (a, b), "actionB", "vv", NoResult, FWD, GEN, {Value(a), Value(b)}) \
  X(22, bool, QueryC, (const TextJsonValue& v), (v), "queryC", "v", Bool, FWD, GEN, {Value(v)}) \
  X(23, void, UnitCommandA, (), (), "unitCommandA", "", NoResult, FWD, GEN, {}) \
  X(24, void, ActionC, (), (), "actionC", "", NoResult, FWD, GEN, {}) \
  X(25, void, ActionC, (const TextJsonValue& v), (v), "actionC", "v", NoResult, FWD, GEN, {Value(v)}) \
  X(26, bool, QueryD, (), (), "queryD", "", Bool, FWD, GEN, {}) \
  X(27, bool, QueryE, (const TextJsonValue& v), (v), "queryE", "v", Bool, FWD, GEN, {Value(v)}) \
  X(28, void, UnitCommandB, (const TextJsonValue& v), (v), "unitCommandB", "v", NoResult, FWD, GEN, {Value(v)}) \
  X(29, void, ActionD, (const TextJsonValue& v), (v), "actionD", "v", NoResult, FWD, GEN, {Value(v)}) \
  X(30, void, ActionD, (const TextJsonValue& a, const TextJsonValue& b), (a, b), "actionD", "vv", NoResult, FWD, GEN, {Value(a), Value(b)}) \
  X(31, bool, QueryF, (const TextJsonValue& v), (v), "queryF", "v", Bool, FWD, GEN, {Value(v)}) \
  X(32, void, ActionE, (), (), "actionE", "", NoResult, FWD, GEN, {}) \
  X(33, void, ActionE, (const TextJsonValue& v), (v), "actionE", "v", NoResult, FWD, GEN, {Value(v)}) \
  X(34, bool, QueryG, (), (), "queryG", "", Bool, FWD, GEN, {}) \
  X(35, void, CommandC, (), (), "commandC", "", NoResult, FWD, GEN, {}) \
  X(36, void, RequestUnit, (const AdUnitKind& kind, int32_t n), (kind, n), "requestUnit", "tiiit", NoResult, FWD, OWN, {}) \
  X(37, void, RequestUnit, (const AdUnitKind& kind, int32_t n, const AdText& text), (kind, n, text), "requestUnit", "tiiit", NoResult, FWD, OWN, {}) \
  X(38, void, CommandD, (), (), "commandD", "", NoResult, FWD, GEN, {}) \
  X(39, void, CommandE, (), (), "commandE", "", NoResult, FWD, GEN, {}) \
  X(40, void, CommandF, (), (), "commandF", "", NoResult, FWD, GEN, {}) \
  X(41, bool, QueryH, (const TextJsonValue& v), (v), "queryH", "v", Bool, FWD, GEN, {Value(v)}) \
  X(42, void, SubmitImpression, (const AdImpressionRecord& record), (record), "submitImpression", "t", NoResult, FWD, GEN, {Text(TextJson::Serialize(record.ToDictionary()))}) \
  X(43, void, SetFlagC, (bool on), (on), "setFlagC", "b", NoResult, FWD, GEN, {Bool(on)})
// clang-format on

namespace game {

// A text that may be none, apart from an empty one.
using AdText = std::optional<std::string>;

struct AdOperation {
  int slot;
  std::string_view name;
  std::string_view nativeMethod;
  std::string_view kinds;
  engine::JavaCallForm form;
};

inline constexpr int kAdOperationCount = 44;

inline constexpr std::array<AdOperation, kAdOperationCount> kAdOperations = {{
#define GAME_AD_OPERATION_ROW(slot, ret, name, params, args, native, kinds, form, facade, bridge, ...) \
  {slot, #name, native, kinds, engine::JavaCallForm::form},
    GAME_AD_OPERATIONS(GAME_AD_OPERATION_ROW)
#undef GAME_AD_OPERATION_ROW
}};

// The fixed native names that are not an operation's own method.
inline constexpr std::string_view kAdNativeClassName = "com.example.admediation.AdClient";
inline constexpr std::string_view kAdNativeGetter = "getInstance";
inline constexpr std::string_view kAdNativeVersionReport = "reportVersion";
inline constexpr std::string_view kAdNativeSwitchOff = "disableSwitch";  // SetSwitch(false)
inline constexpr std::string_view kAdClientLabel = "GameAdClient";
// GetPluginVersion and the version report's client version.
inline constexpr std::string_view kAdClientVersion = "1.4.2";

}  // namespace game
