/*
 * Checks how text messages from the native side become typed events. Callback k raises event 2*k,
 * so callback 5 is watched through event 10, while event 2*k+1 stays silent. The decoding tests
 * subscribe handlers that copy their arguments into a local container, raise a callback by index
 * with a raw text and compare what arrived. The first test takes the longer path, through a
 * message addressed to the game object by name. The handler lists outlive a single hub object, so
 * the fixture empties them around each test.
 */
#include "game/ads/mediation/ad_events_hub.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/platform/native_message.h"

using namespace engine;
using game::AdErrorRecord;
using game::AdEventsHub;
using game::AdInfoRecord;
using Text = std::optional<std::string>;

namespace {

// The event number is a template argument, so a run-time loop cannot reach the events. The fold
// expands to one Clear call for each index in the sequence.
template <size_t... E>
void ClearEvents(std::index_sequence<E...>) {
  (AdEventsHub::Event<static_cast<int>(E)>().Clear(), ...);
}

// Hub handler lists are class-level: every test starts and ends with none.
class AdEventsHubTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearEvents(std::make_index_sequence<game::kAdHubEventCount>()); }
  void TearDown() override { ClearEvents(std::make_index_sequence<game::kAdHubEventCount>()); }

  // Handlers of one test are told apart by their tag alone.
  template <class... A, class F>
  static Delegate<A...> Handler(F f, int tag = 0) {
    // A std::function cannot be compared with another, so identity rests on the address of
    // handlerKey plus the tag. The address is the same for each handler made here, which lets a
    // fresh lambda with an equal tag stand for one subscribed earlier.
    return Delegate<A...>(std::function<void(A...)>(std::move(f)), &handlerKey, tag);
  }
  static inline int handlerKey = 0;
};

TEST_F(AdEventsHubTest, OnWakeTheObjectTakesTheListenerNameSurvivesASceneLoadAndMessagesReachTheCallbacks) {
  World world;
  auto go = GameObject::Create("Hub");
  go->AddComponent<AdEventsHub>();
  EXPECT_EQ(go->name(), AdEventsHub::kListenerName);
  // The bystander is the control: it is gone after the load, which shows that the scene change did
  // destroy objects and that the hub really outlived it.
  auto bystander = GameObject::Create("Bystander");
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("EffectsDemo", &error)) << error;
  world.Step();
  EXPECT_FALSE(bystander);
  ASSERT_TRUE(go);
  EXPECT_EQ(GameObject::Find(AdEventsHub::kListenerName), go);
  std::vector<std::string> got;
  AdEventsHub::Event<2 * 41>().Add(Handler<const Text&>([&](const Text& t) { got.push_back(t.value_or("<none>")); }));
  // Callback 41 by name, with a text, an empty one and none.
  const std::string name(game::kAdHubCallbacks[41].name);
  EXPECT_TRUE(NativeMessage::Send(AdEventsHub::kListenerName, name, std::string("coins")));
  EXPECT_TRUE(NativeMessage::Send(AdEventsHub::kListenerName, name, std::string()));
  EXPECT_TRUE(NativeMessage::Send(AdEventsHub::kListenerName, name, std::nullopt));
  EXPECT_EQ(got, (std::vector<std::string>{"coins", "", "<none>"}));
  Log::SetCapture(true);
  // No object has this name, so Send returns false and logs a warning that contains it. Capture is
  // switched on just before so that the log can be searched.
  EXPECT_FALSE(NativeMessage::Send("Nobody", name, std::string("x")));
  EXPECT_TRUE(Log::Contains(LogType::Warning, "Nobody"));
}

TEST_F(AdEventsHubTest, ErrorRecordsFallBackToMinusOneAndDecodeCodeAndMessage) {
  std::vector<std::pair<int, std::string>> got;
  AdEventsHub::Event<0>().Add(Handler<const AdErrorRecord&>([&](const AdErrorRecord& e) { got.emplace_back(e.code, e.message); }));
  // None of these six texts is an object with entries, yet the event is raised for each one, with
  // code -1 and an empty message.
  for (Text m : {Text(), Text(""), Text("not json"), Text("[1]"), Text("{}"), Text("\"{}\"")})
    AdEventsHub::RaiseByIndex(0, m);
  AdEventsHub::RaiseByIndex(0, std::string(R"({"code":"12","message":"m"})"));
  // Values are converted, not just copied: the code may be a text with spaces around it, so " -3 "
  // gives -3, and the boolean true becomes the text "True". The order of the keys does not matter.
  AdEventsHub::RaiseByIndex(0, std::string(R"({"message":true,"code":" -3 "})"));
  std::vector<std::pair<int, std::string>> expected(6, {-1, ""});
  expected.emplace_back(12, "m");
  expected.emplace_back(-3, "True");
  EXPECT_EQ(got, expected);
}

TEST_F(AdEventsHubTest, MalformedDetailsEndTheCallbackWithTheRuntimesFailure) {
  int raised = 0;
  AdEventsHub::Event<0>().Add(Handler<const AdErrorRecord&>([&](const AdErrorRecord&) { ++raised; }));
  AdEventsHub::Event<10>().Add(Handler<const std::optional<AdInfoRecord>&>([&](const std::optional<AdInfoRecord>&) { ++raised; }));
  AdEventsHub::Event<24>().Add(Handler<const std::string&, const AdErrorRecord&>([&](const std::string&, const AdErrorRecord&) { ++raised; }));
  struct Case {
    int callback;
    const char* message;
    const char* failure;
  };
  // An object that has entries gets no fallback. With a code but no message the key lookup fails,
  // "7.5" is no integer, and 99999999999 is beyond the 32-bit maximum of 2147483647. For the pair
  // callback 12, a text that is not JSON gives no list at all, while a list of one item fails on
  // reading its second.
  const Case cases[] = {
      {0, R"({"code":"12"})", "KeyNotFoundException"},
      {0, R"({"code":null,"message":"m"})", "NullReferenceException"},
      {0, R"({"code":"7.5","message":"m"})", "FormatException"},
      {0, R"({"code":"99999999999","message":"m"})", "OverflowException"},
      {0, R"({"code":"\u12)", "FormatException"},
      {5, R"({"name":"n","detail":"d"})", "KeyNotFoundException"},
      {5, R"({"name":"n","detail":"d","amount":7.5})", "FormatException"},
      {12, "not json", "NullReferenceException"},
      {12, R"(["only"])", "ArgumentOutOfRangeException"},
      {12, R"([null,{}])", "NullReferenceException"},
  };
  for (const Case& c : cases) {
    // The expected type is known only as a text in the table, so it is compared with e.type()
    // here; EXPECT_THROW would need a C++ type fixed at compile time.
    try {
      AdEventsHub::RaiseByIndex(c.callback, std::string(c.message));
      ADD_FAILURE() << c.message << " raised no failure";
    } catch (const Exception& e) {
      EXPECT_EQ(e.type(), c.failure) << c.message;
    }
  }
  // Decoding comes before the handlers are called, so a failure means that no handler saw a
  // half-read record.
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(AdEventsHub::Event<0>().count(), 1u);  // the lists are untouched
}

TEST_F(AdEventsHubTest, WithoutASubscriberNothingIsDecoded) {
  // The message is an opening quote followed by a cut-off unicode escape, which fails with a
  // FormatException when read as JSON. That nothing is thrown shows that a callback without
  // handlers skips the decoding.
  for (int k = 0; k < game::kAdHubCallbackCount; ++k)
    EXPECT_NO_THROW(AdEventsHub::RaiseByIndex(k, std::string("\"\\u12"))) << k;
  // Valid indices end at the count minus one; the first index past them is answered with false,
  // not with an exception.
  EXPECT_FALSE(AdEventsHub::RaiseByIndex(game::kAdHubCallbackCount, std::nullopt));
}

TEST_F(AdEventsHubTest, InfoFlagAndDictionaryKindsDecodeTheirMessage) {
  std::vector<std::optional<AdInfoRecord>> infos;
  std::vector<bool> flags;
  std::vector<std::optional<game::TextJsonDict>> dicts;
  AdEventsHub::Event<10>().Add(Handler<const std::optional<AdInfoRecord>&>([&](const std::optional<AdInfoRecord>& i) { infos.push_back(i); }));
  AdEventsHub::Event<14>().Add(Handler<bool>([&](bool b) { flags.push_back(b); }));
  AdEventsHub::Event<66>().Add(Handler<const std::optional<game::TextJsonDict>&>([&](const std::optional<game::TextJsonDict>& d) { dicts.push_back(d); }));
  // An empty text, an empty object and a list still raise the event, but with no record, where an
  // error record would fall back to -1. In the last message " 4" is read as the number 4 and the
  // number 2.5 becomes a text.
  for (const char* m : {"", "{}", "[1]", R"({"amount":" 4","detail":2.5,"name":"n"})"}) AdEventsHub::RaiseByIndex(5, std::string(m));
  EXPECT_EQ(infos, (std::vector<std::optional<AdInfoRecord>>{std::nullopt, std::nullopt, std::nullopt, AdInfoRecord("n", "2.5", 4)}));
  // The single flag is true for the exact lower-case word alone. An empty or absent message still
  // raises the event, with false.
  for (Text m : {Text("true"), Text("True"), Text("1"), Text(""), Text()}) AdEventsHub::RaiseByIndex(7, m);
  EXPECT_EQ(flags, (std::vector<bool>{true, false, false, false, false}));
  for (Text m : {Text("[1]"), Text(R"({"a":1})"), Text(""), Text()}) AdEventsHub::RaiseByIndex(33, m);
  game::TextJsonDict a;
  a.Set("a", game::TextJsonValue(int64_t{1}));
  EXPECT_EQ(dicts, (std::vector<std::optional<game::TextJsonDict>>{std::nullopt, a, std::nullopt, std::nullopt}));
}

TEST_F(AdEventsHubTest, TwoPartKindsReadAJsonPair) {
  std::vector<std::pair<std::string, bool>> flags;
  std::vector<std::pair<std::string, std::string>> errors;
  std::vector<std::pair<std::string, std::optional<AdInfoRecord>>> infos;
  AdEventsHub::Event<16>().Add(Handler<const std::string&, bool>([&](const std::string& t, bool b) { flags.emplace_back(t, b); }));
  AdEventsHub::Event<24>().Add(Handler<const std::string&, const AdErrorRecord&>(
      [&](const std::string& t, const AdErrorRecord& e) { errors.emplace_back(t, e.ToString()); }));
  AdEventsHub::Event<22>().Add(Handler<const std::string&, const std::optional<AdInfoRecord>&>(
      [&](const std::string& t, const std::optional<AdInfoRecord>& i) { infos.emplace_back(t, i); }));
  // Five messages give three entries, because an absent or empty one raises nothing here. The
  // first item is turned into text, so 3 arrives as "3". The flag ignores case, unlike the
  // single-flag callback: "TRUE" counts as true and "yes" as false.
  for (Text m : {Text(), Text(""), Text(R"(["u",true])"), Text(R"(["u","TRUE"])"), Text(R"([3,"yes"])")})
    AdEventsHub::RaiseByIndex(8, m);
  EXPECT_EQ(flags, (std::vector<std::pair<std::string, bool>>{{"u", true}, {"u", true}, {"3", false}}));
  AdEventsHub::RaiseByIndex(12, std::string(R"(["u",{"code":5,"message":"m"}])"));
  AdEventsHub::RaiseByIndex(12, std::string(R"(["u","{\"code\":6,\"message\":\"n\"}"])"));  // a text read again
  // A second item that is neither an object nor a text holding one does not fail; it gives the
  // fallback record, written "-1 | ".
  AdEventsHub::RaiseByIndex(12, std::string(R"(["u",7])"));
  EXPECT_EQ(errors, (std::vector<std::pair<std::string, std::string>>{{"u", "5 | m"}, {"u", "6 | n"}, {"u", "-1 | "}}));
  AdEventsHub::RaiseByIndex(11, std::string(R"(["u",{"name":"n","detail":"d","amount":1}])"));
  // An empty second item means no info record, but the event is still raised with its first item.
  AdEventsHub::RaiseByIndex(11, std::string(R"(["u",""])"));
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0].second, AdInfoRecord("n", "d", 1));
  EXPECT_EQ(infos[1].second, std::nullopt);
}

TEST_F(AdEventsHubTest, TheSecondEventOfAPairIsNeverRaised) {
  int calls = 0;
  // The signatures differ per pair, so each odd event gets a handler of its own kind.
  auto count = [&](auto&&...) { ++calls; };
  [&]<size_t... K>(std::index_sequence<K...>) {
    ((AdEventsHub::Event<2 * static_cast<int>(K) + 1>().Add(
         typename AdEventsHub::EventType<2 * static_cast<int>(K) + 1>::Handler(
             [&](auto&&... a) { count(a...); }, &calls, static_cast<int>(K)))),
     ...);
  }(std::make_index_sequence<game::kAdHubCallbackCount>());
  // One text for each shape of message: empty, a flag, an object and a pair. The object carries
  // the keys of both record kinds, so it can fill either.
  const char* messages[] = {"", "true", "{\"code\":1,\"message\":\"m\",\"name\":\"n\",\"detail\":\"d\",\"amount\":1}",
                            R"(["a",{"code":1,"message":"m","name":"n","detail":"d","amount":1}])"};
  for (int k = 0; k < game::kAdHubCallbackCount; ++k)
    for (const char* m : messages) AdEventsHub::RaiseByIndex(k, std::string(m));
  EXPECT_EQ(calls, 0);
  // Event 83 is 2*41+1. Its single handler shows that the subscriptions were made, so zero calls
  // cannot come from empty lists.
  EXPECT_EQ(AdEventsHub::Event<83>().count(), 1u);
}

TEST_F(AdEventsHubTest, SubscriptionsFromManyThreadsAreAllKept) {
  constexpr int kThreads = 8, kEach = 1000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      // The tags run from 0 to 7999 without a repeat, so each handler is distinct and the final
      // count must be exactly 8000.
      for (int i = 0; i < kEach; ++i) AdEventsHub::Subscribe<2>(Handler<>([] {}, t * kEach + i));
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(AdEventsHub::Event<2>().count(), static_cast<size_t>(kThreads * kEach));
  // Tag 5 was subscribed by thread 0 with another lambda object; key and tag match, so exactly one
  // handler goes and 7999 remain.
  AdEventsHub::Unsubscribe<2>(Handler<>([] {}, 5));
  EXPECT_EQ(AdEventsHub::Event<2>().count(), static_cast<size_t>(kThreads * kEach - 1));
}

}  // namespace
