/*
 * Checks the calls that reach the native Android client, using a fake Java object that records
 * them. A test calls the facade or a bridge, which fetches the object through a registered static
 * getter and keeps it; the test then reads back the method names, arguments and call forms. Since
 * the facade and the kept objects outlive a test, the fixture resets them when it is built and
 * when it is destroyed. One table-driven test takes every operation through the facade and
 * compares it with its table row.
 */
#include "game/ads/mediation/android_native_bridge.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/io/application.h"
#include "engine/platform/android_java.h"
#include "game/ads/mediation/ad_service_facade.h"
#include "game/ads/mediation/text_json.h"

using namespace engine;
using game::AdServiceFacade;
using game::AdUnitKind;
using game::TextJsonValue;

namespace {

// The native client class with a getter that gives the fake object (or none); the bridges
// forget their object before and after, so each test looks it up afresh.
struct FakeNativeClient {
  std::shared_ptr<AndroidJavaObject> object;
  int getterCalls = 0;
  // Makes the getter return null while set, to play a native side that has no object to give yet.
  bool giveNone = false;

  // The reset comes first because it would also wipe the registration made below. The getter
  // captures this, so the fixture must stay at the same address for as long as the class is
  // registered.
  explicit FakeNativeClient(AndroidJavaObject::Responder responder = {}) {
    Reset();
    object = std::make_shared<AndroidJavaObject>(std::string(game::kAdNativeClassName), std::move(responder));
    AndroidJavaClass::RegisterClass(std::string(game::kAdNativeClassName), std::string(game::kAdNativeGetter),
                                    [this]() -> std::shared_ptr<AndroidJavaObject> {
                                      ++getterCalls;
                                      return giveNone ? nullptr : object;
                                    });
  }
  // Drops the registered getter, which points into this fixture, and puts back the application
  // values that a test may have changed.
  ~FakeNativeClient() {
    Reset();
    Application::Reset();
  }
  // Both bridges keep their own native object, so both must forget it; otherwise a later test
  // would call the fake of an earlier one.
  static void Reset() {
    game::AndroidNativeBridge::ForgetNativeInstance();
    game::AdPlatformBridge::ForgetNativeInstance();
    AndroidJavaClass::ResetRuntime();
  }
  const std::vector<JavaCall>& calls() const { return object->calls(); }
  std::vector<std::string> methods() const {
    std::vector<std::string> out;
    for (const JavaCall& c : calls()) out.push_back(c.method);
    return out;
  }
};

// Gives one letter for each argument, in the form used by the kinds column of the operation table.
// The enum value is the index into "bitv", so the order of JavaArg::Kind must match these letters.
std::string Kinds(const JavaCall& c) {
  std::string out;
  for (const JavaArg& a : c.args) out += "bitv"[static_cast<int>(a.kind)];
  return out;
}

std::vector<std::string> Texts(const JavaCall& c) {
  std::vector<std::string> out;
  for (const JavaArg& a : c.args) {
    if (a.kind == JavaArg::Kind::Text) out.push_back(a.text.value_or("<none>"));
    else if (a.kind == JavaArg::Kind::Int) out.push_back(std::to_string(a.i));
    else out.push_back("?");
  }
  return out;
}

TEST(AndroidNativeBridge, LooksTheNativeObjectUpOnceAndRetriesAGetterThatGaveNone) {
  FakeNativeClient native;
  game::AndroidNativeBridge bridge;
  native.giveNone = true;
  // The getter runs but gives null, so the call itself fails. The class wrapper is released all
  // the same, and the null is not kept as the answer.
  EXPECT_THROW(bridge.CommandA(), NullReferenceException);
  EXPECT_EQ(native.getterCalls, 1);
  EXPECT_EQ(AndroidJavaClass::disposeCount(), 1);
  native.giveNone = false;
  bridge.CommandA();
  bridge.CommandB();
  EXPECT_EQ(native.getterCalls, 2);  // retried once, then kept
  EXPECT_EQ(AndroidJavaClass::staticCallCount(), 2);
  EXPECT_EQ(AndroidJavaClass::disposeCount(), 2);
  // The failed first CommandA is not listed, because there was no object to record it.
  EXPECT_EQ(native.methods(), (std::vector<std::string>{"commandA", "commandB"}));
}

TEST(AndroidNativeBridge, AnUnregisteredClassOrAFailingGetterPropagatesAndReleasesTheWrapper) {
  FakeNativeClient::Reset();
  game::AndroidNativeBridge bridge;
  EXPECT_THROW(bridge.CommandA(), AndroidJavaException);
  AndroidJavaClass::RegisterClass(std::string(game::kAdNativeClassName), std::string(game::kAdNativeGetter),
                                  []() -> std::shared_ptr<AndroidJavaObject> { throw AndroidJavaException("boom"); });
  EXPECT_THROW(bridge.CommandA(), AndroidJavaException);
  // Two failed calls but one release: the unregistered class gave no wrapper to release, while the
  // wrapper of the throwing getter was released on the way out.
  EXPECT_EQ(AndroidJavaClass::disposeCount(), 1);
  FakeNativeClient::Reset();
}

TEST(AndroidNativeBridge, InitializeReportsTheVersionsFirst) {
  FakeNativeClient native;
  // Fixes the engine version to a known text, since the version report sends it as its third
  // argument.
  Application::set_unityVersion("6000.0.7f1");
  AdServiceFacade& ads = AdServiceFacade::Instance();
  ads.Initialize(TextJsonValue("key"));
  ads.InitializeAlternate(TextJsonValue("a"), TextJsonValue(int64_t{2}));
  // Two facade calls make four native ones, as each form of initialisation sends a version report
  // before its own call. The assertion stops the test here if calls are missing, so the indexing
  // below stays in range.
  ASSERT_EQ(native.calls().size(), 4u);
  const JavaCall& report = native.calls()[0];
  EXPECT_EQ(report.method, game::kAdNativeVersionReport);
  EXPECT_EQ(Texts(report), (std::vector<std::string>{std::string(game::kAdClientLabel),
                                                     AdServiceFacade::GetPluginVersion(), "6000.0.7f1"}));
  EXPECT_EQ(AdServiceFacade::GetPluginVersion(), game::kAdClientVersion);
  EXPECT_EQ(AdServiceFacade::GetEngineVersion(), "6000.0.7f1");
  const JavaCall& init = native.calls()[1];
  EXPECT_EQ(init.method, "initialize");
  ASSERT_EQ(init.args.size(), 1u);
  // The key travels as a TextJsonValue inside a std::any, not as converted text; this cast throws
  // if it holds another type.
  EXPECT_EQ(std::any_cast<TextJsonValue>(init.args[0].value), TextJsonValue("key"));
  EXPECT_EQ(native.calls()[2].method, game::kAdNativeVersionReport);
  EXPECT_EQ(native.calls()[3].method, "initializeAlternate");
}

TEST(AndroidNativeBridge, SetSwitchPicksOneOfTwoMethodsAndSendsNothing) {
  FakeNativeClient native;
  AdServiceFacade::Instance().SetSwitch(true);
  AdServiceFacade::Instance().SetSwitch(false);
  ASSERT_EQ(native.calls().size(), 2u);
  // The on or off state is carried by the choice of method, so the two names must differ and both
  // argument lists are empty.
  EXPECT_NE(native.calls()[0].method, native.calls()[1].method);
  EXPECT_EQ(native.calls()[1].method, game::kAdNativeSwitchOff);
  EXPECT_TRUE(native.calls()[0].args.empty());
  EXPECT_TRUE(native.calls()[1].args.empty());
}

TEST(AndroidNativeBridge, RequestUnitSendsTheKindsNameNumbersAndText) {
  FakeNativeClient native;
  AdServiceFacade& ads = AdServiceFacade::Instance();
  ads.RequestUnit(AdUnitKind::KindA, 5);
  ads.RequestUnit(AdUnitKind(320, 50), 5, std::string("p"));
  ads.RequestUnit(AdUnitKind::KindB, 1, std::nullopt);
  ASSERT_EQ(native.calls().size(), 3u);
  // A predefined kind sends its name with 0 for width and height. The overload without a text
  // sends an empty one, whereas an explicit nullopt, as in the third call, goes out as absent.
  EXPECT_EQ(Texts(native.calls()[0]), (std::vector<std::string>{AdUnitKind::KindA.Name(), "0", "0", "5", ""}));
  // A kind built from a size uses the shared custom name, so the size is told by the numbers 320
  // and 50 alone.
  EXPECT_EQ(Texts(native.calls()[1]), (std::vector<std::string>{AdUnitKind::kCustomName, "320", "50", "5", "p"}));
  EXPECT_EQ(Texts(native.calls()[2]).back(), "<none>");
  EXPECT_EQ(AdUnitKind::KindC.Width(), 0);
  EXPECT_EQ(AdUnitKind::KindC.Height(), 0);
}

TEST(AndroidNativeBridge, MapsAndRecordsGoAsJsonText) {
  FakeNativeClient native;
  AdServiceFacade& ads = AdServiceFacade::Instance();
  ads.SubmitImpression(game::AdImpressionRecord());
  game::TextJsonDict map;
  map.Set("a", TextJsonValue(int64_t{1}));
  ads.SetValueMap(TextJsonValue(map));
  ASSERT_EQ(native.calls().size(), 2u);
  // A record without fields is still sent as an empty object, not as an absent or empty text.
  EXPECT_EQ(Texts(native.calls()[0]), (std::vector<std::string>{"{}"}));
  EXPECT_EQ(Texts(native.calls()[1]), (std::vector<std::string>{R"({"a":1})"}));
}

TEST(AndroidNativeBridge, GetAdInfoReadsTheReplysOwnKeys) {
  std::optional<std::string> reply;
  // The responder captures reply by reference, so each assignment below changes what the next call
  // gets. It starts out absent, which gives no record.
  FakeNativeClient native([&](const JavaCall&) -> JavaReply { return reply; });
  AdServiceFacade& ads = AdServiceFacade::Instance();
  EXPECT_EQ(ads.GetAdInfo(TextJsonValue("u")), std::nullopt);
  reply = R"({"name":"n","description":"d","quantity":"7"})";
  EXPECT_EQ(ads.GetAdInfo(TextJsonValue("u")), game::AdInfoRecord("n", "d", 7));
  reply = R"({"name":"n","detail":"d","amount":"7"})";  // the callback keys are not the reply's
  EXPECT_THROW(ads.GetAdInfo(TextJsonValue("u")), KeyNotFoundException);
  reply = R"({"name":"n","description":"d","quantity":"7.5"})";
  EXPECT_THROW(ads.GetAdInfo(TextJsonValue("u")), FormatException);
  // A reply that is JSON but not an object throws here, whereas the info event of the hub turns
  // the same "[1]" into an absent record.
  reply = "[1]";
  EXPECT_THROW(ads.GetAdInfo(TextJsonValue("u")), NullReferenceException);
}

TEST(AdServiceFacade, IsOneObjectAndPassesOnlyTheExactChoices) {
  FakeNativeClient native;
  Log::SetCapture(true);
  AdServiceFacade& ads = AdServiceFacade::Instance();
  // The first Instance call may create the facade and log its creation line. Clearing the log
  // afterwards means that the line would show up below only if a second object were made.
  Log::Clear();
  EXPECT_EQ(&AdServiceFacade::Instance(), &ads);
  EXPECT_FALSE(Log::Contains(LogType::Info, game::AndroidNativeBridge::kCreatedLine));
  // Each choice is tried as it stands, in capitals, and with only its first letter raised. Just
  // the exact spelling reaches the native side, so nine calls in this loop leave three.
  for (std::string_view choice : AdServiceFacade::kChoices) {
    ads.SetChoice(std::string(choice));
    std::string upper(choice);
    // The cast to unsigned char matters because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ads.SetChoice(upper);
    ads.SetChoice(upper.substr(0, 1) + std::string(choice.substr(1)));
  }
  // An empty choice is ignored like any unknown word, while an absent one throws.
  ads.SetChoice(std::string());
  EXPECT_THROW(ads.SetChoice(std::nullopt), NullReferenceException);
  ASSERT_EQ(native.calls().size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Texts(native.calls()[i])[0], AdServiceFacade::kChoices[i]);
}

// Every slot through the facade: the method, the argument kinds and the call form that
// reach the native object agree with the operation table.
TEST(AdServiceFacade, EverySlotReachesTheNativeObjectAsItsTableRowSays) {
  // Answers by the form of the call. The getAdInfo check must come before the general text answer,
  // because "t" is not an object that the facade could read a record from.
  FakeNativeClient native([](const JavaCall& c) -> JavaReply {
    if (c.form == JavaCallForm::Bool) return true;
    if (c.method == "getAdInfo") return std::optional<std::string>(R"({"name":"n","description":"d","quantity":1})");
    if (c.form == JavaCallForm::Text) return std::optional<std::string>("t");
    return {};
  });
  AdServiceFacade& f = AdServiceFacade::Instance();
  const TextJsonValue v("v");
  const TextJsonValue w(int64_t{2});
  // Indexed by op.slot, so the position of each lambda has to equal the slot of its operation. A
  // missing entry at the end would leave an empty std::function, which throws when called.
  const std::function<void()> calls[game::kAdOperationCount] = {
      [&] { f.SetSwitch(true); },
      [&] { f.SetNumber(3); },
      [&] { f.SetChoice(std::string(AdServiceFacade::kChoices[0])); },
      [&] { f.SetTextA(v); },
      [&] { EXPECT_EQ(f.GetText(), "t"); },
      [&] { f.CommandA(); },
      [&] { f.SetFlagA(true); },
      [&] { EXPECT_TRUE(f.TrySetText(v)); },
      [&] { f.SetFlagB(false); },
      [&] { f.SetTextB(v); },
      [&] { f.Initialize(v); },
      [&] { f.Initialize(v, w); },
      [&] { f.InitializeAlternate(v, w); },
      [&] { f.ActionA(); },
      [&] { f.ActionA(v); },
      [&] { EXPECT_TRUE(f.QueryA()); },
      [&] { EXPECT_TRUE(f.QueryB(v)); },
      [&] { EXPECT_TRUE(f.GetAdInfo(v).has_value()); },
      [&] { f.SetValueMap(TextJsonValue(game::TextJsonList{v, w})); },
      [&] { f.CommandB(); },
      [&] { f.ActionB(v); },
      [&] { f.ActionB(v, w); },
      [&] { EXPECT_TRUE(f.QueryC(v)); },
      [&] { f.UnitCommandA(); },
      [&] { f.ActionC(); },
      [&] { f.ActionC(v); },
      [&] { EXPECT_TRUE(f.QueryD()); },
      [&] { EXPECT_TRUE(f.QueryE(v)); },
      [&] { f.UnitCommandB(v); },
      [&] { f.ActionD(v); },
      [&] { f.ActionD(v, w); },
      [&] { EXPECT_TRUE(f.QueryF(v)); },
      [&] { f.ActionE(); },
      [&] { f.ActionE(v); },
      [&] { EXPECT_TRUE(f.QueryG()); },
      [&] { f.CommandC(); },
      [&] { f.RequestUnit(AdUnitKind::KindD, 1); },
      [&] { f.RequestUnit(AdUnitKind::KindD, 1, std::string("x")); },
      [&] { f.CommandD(); },
      [&] { f.CommandE(); },
      [&] { f.CommandF(); },
      [&] { EXPECT_TRUE(f.QueryH(v)); },
      [&] { f.SubmitImpression(game::AdImpressionRecord()); },
      [&] { f.SetFlagC(true); },
  };
  std::set<std::string_view> methods;
  for (const game::AdOperation& op : game::kAdOperations) {
    SCOPED_TRACE(op.name);
    size_t before = native.calls().size();
    calls[op.slot]();
    // These names, including both overloads of Initialize, send the version report first. They add
    // two calls, and the last one is the operation itself.
    const bool reports = op.name == "Initialize" || op.name == "InitializeAlternate";
    ASSERT_EQ(native.calls().size(), before + (reports ? 2 : 1));
    const JavaCall& c = native.calls().back();
    EXPECT_EQ(c.method, op.nativeMethod);
    EXPECT_EQ(Kinds(c), op.kinds);
    EXPECT_EQ(c.form, op.form);
    // A value argument reaches the native side as the value itself.
    for (const JavaArg& a : c.args) {
      if (a.kind == JavaArg::Kind::Value) {
        // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a
        // wrong type shows up as a failed check.
        EXPECT_TRUE(std::any_cast<TextJsonValue>(&a.value));
      }
    }
    methods.insert(op.nativeMethod);
  }
  // Overloads share a method; the other operations each have their own.
  std::set<std::string_view> names;
  for (const game::AdOperation& op : game::kAdOperations) names.insert(op.name);
  EXPECT_EQ(methods.size(), names.size());
}

TEST(AdPlatformBridge, LooksUpOnceAtCreationAndFailsBeforeIt) {
  FakeNativeClient native;
  // The static calls do not look the object up themselves; until Instance has run there is nothing
  // to call, and they throw.
  EXPECT_THROW(game::AdPlatformBridge::SetFlagD(true), NullReferenceException);
  game::AdPlatformBridge::Instance();
  game::TextJsonDict map;
  map.Set("k", TextJsonValue("v"));
  game::AdPlatformBridge::SetFlagD(true);
  game::AdPlatformBridge::SetValueMapB(TextJsonValue(map));
  game::AdPlatformBridge::SetTextC(TextJsonValue("t"));
  // One lookup in total: the failed call before creation did not trigger one, and the three calls
  // after it share the object found by Instance.
  EXPECT_EQ(native.getterCalls, 1);
  ASSERT_EQ(native.calls().size(), 3u);
  EXPECT_EQ(Kinds(native.calls()[0]), "b");
  EXPECT_EQ(Texts(native.calls()[1]), (std::vector<std::string>{R"({"k":"v"})"}));
  EXPECT_EQ(Kinds(native.calls()[2]), "v");
}

}  // namespace
