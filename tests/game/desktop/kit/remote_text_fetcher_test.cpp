/*
 * Runs a text fetcher against a local HTTP server and checks that each fetch ends in one match or
 * mismatch event, raised a fixed delay after the download ends or fails. The fixture sets up the
 * server routes and counts the events, and tests step the world until a condition holds. Two
 * clocks matter: the transfer takes real time, while the delay before the event runs on the
 * world's scaled time. Other tests cover calls made while busy, a label that displays the text,
 * and failing addresses.
 */
#include "game/desktop/kit/remote_text_fetcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/text/tmp_text.h"
#include "engine/web/unity_web_request.h"
#include "support/loopback_http_server.h"

namespace {

using namespace engine;
using game::RemoteTextFetcher;
using testing_support::HttpReply;
using testing_support::LoopbackHttpServer;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Counts every warning since the last Log::Clear, whoever logged it, so a test that expects an
// exact number has to start from a cleared log.
int Warnings() {
  int n = 0;
  for (const auto& r : Log::records())
    if (r.type == LogType::Warning) ++n;
  return n;
}

// A fetcher against the loopback server, with counters on its three events.
class FetcherTest : public ::testing::Test {
 protected:
  // The log is shared by all tests in the process, so it is cleared before each one. A step of
  // 1/60 s turns the fetcher's 1.75 s delay into 105 frames.
  FetcherTest() : world(WorldOptions{1.0 / 60.0, 0}) {
    Log::Clear();
    server.Route("/check.txt", HttpReply{200, "OK", Bytes("ok"), 0, 0});
    server.Route("/secret-404", HttpReply{404, "Not Found", Bytes("body-must-not-be-logged"), 0, 0});
    // One byte more than the cap is the smallest body that must be refused.
    server.Route("/big", HttpReply{200, "OK", std::vector<uint8_t>(UnityWebRequest::kMaxTextBodyBytes + 1, 'o'), 0, 0});
    server.Route("/slow", HttpReply{200, "OK", Bytes("ok"), 0, 0});
    // The answer comes after 2.5 s, while Make gives the fetcher a limit of 1 s, so this route
    // runs into the time limit.
    server.Delay("/slow", 2500);
  }

  // No frame runs in here, so the fields and listeners are all in place before the fetch at start,
  // which happens in a later step. The three counters belong to the fixture and add up over
  // several calls unless the test resets them.
  Ref<RemoteTextFetcher> Make(const std::string& address, const std::string& expected, bool atStart = true) {
    fetcher = GameObject::Create("Check")->AddComponent<RemoteTextFetcher>();
    fetcher->address = address;
    fetcher->expectedText = expected;
    fetcher->fetchAtStart = atStart;
    fetcher->timeoutSeconds = 1;
    fetcher->onFetchStarted.AddListener(std::function<void()>([this] { ++started; }));
    fetcher->onMatch.AddListener(std::function<void()>([this] { ++matched; }));
    fetcher->onMismatch.AddListener(std::function<void()>([this] { ++mismatched; }));
    return fetcher;
  }

  // Frames with real time between them, so the transfer can finish.
  bool StepUntil(const std::function<bool()>& done, int frames = 6000) {
    // The condition is tested before each step, so the loop ends in the very frame that met it and
    // the caller can read Time::time() as the moment it happened. The sleep of 1 ms gives the
    // transfer real time; 6000 frames allow at least 6 s, more than the slowest route needs.
    for (int i = 0; i < frames && !done(); ++i) {
      world.Step();
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  bool Decided() const { return matched + mismatched > 0; }

  // The world comes first so that it exists before any object is created in it and is destroyed
  // after the references below it.
  World world;
  LoopbackHttpServer server;
  Ref<RemoteTextFetcher> fetcher;
  int started = 0, matched = 0, mismatched = 0;
};

TEST_F(FetcherTest, TheAnswerDecidesTheEventTheDelayAfterTheDownload) {
  struct Case {
    const char* expected;
    int match, mismatch;
  };
  // The pair "ok" and "OK" shows that the comparison respects case.
  for (const Case& c : {Case{"ok", 1, 0}, Case{"nope", 0, 1}, Case{"OK", 0, 1}}) {
    SCOPED_TRACE(c.expected);
    started = matched = mismatched = 0;
    Make(server.Url("/check.txt"), c.expected);
    // The text is stored as soon as the download ends, while the fetcher stays busy until the
    // event. This gap is what lets the test measure the delay, to within one and a half frames.
    ASSERT_TRUE(StepUntil([&] { return fetcher->fetchedText == "ok"; }));
    const float downloaded = Time::time();
    EXPECT_TRUE(fetcher->busy);
    ASSERT_TRUE(StepUntil([&] { return Decided(); }));
    EXPECT_NEAR(Time::time() - downloaded, 1.75f, 1.5f / 60.0f);
    EXPECT_EQ(matched, c.match);
    EXPECT_EQ(mismatched, c.mismatch);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(fetcher->busy);
    // Make only replaces the reference, so the old object has to be destroyed or it would live on
    // into the next case.
    Object::Destroy(fetcher->gameObject());
  }
  EXPECT_EQ(Warnings(), 0);
}

TEST_F(FetcherTest, AFetchWhileBusyDoesNothingNotEvenFromTheEventsListener) {
  Make(server.Url("/check.txt"), "ok");
  // The fetcher still counts as busy while its listeners run, so a listener that calls Fetch
  // cannot start an endless chain of requests.
  fetcher->onMatch.AddListener(std::function<void()>([this] { fetcher->Fetch(); }));
  world.Step();
  ASSERT_EQ(started, 1);
  fetcher->Fetch();
  fetcher->Fetch();
  ASSERT_TRUE(StepUntil([&] { return Decided(); }));
  // The 200 extra frames are about 3.3 s of world time, longer than the delay, so a second fetch
  // would show up in the counters.
  world.Step(200);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(matched, 1);
  EXPECT_EQ(server.requests(), 1);
  fetcher->Fetch();  // idle again
  EXPECT_EQ(started, 2);
}

TEST_F(FetcherTest, WithoutFetchAtStartNothingIsAskedAndTheLabelShowsEmpty) {
  Make(server.Url("/check.txt"), "ok", false);
  Ref<TMP_Text> label = GameObject::Create("Label")->AddComponent<TMP_Text>();
  // The earlier text lets the test see that ShowText overwrites the label even when nothing was
  // fetched.
  label->set_text("before");
  world.Step(30);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(server.requests(), 0);
  fetcher->ShowText(label);
  EXPECT_EQ(label->text(), "");
}

TEST_F(FetcherTest, AtTimeScaleZeroTheComparisonWaits) {
  Make(server.Url("/check.txt"), "ok");
  ASSERT_TRUE(StepUntil([&] { return fetcher->fetchedText == "ok"; }));
  // Time is frozen only after the download is done, so it is the delay alone that waits. The 300
  // frames would be 5 s at normal scale, far more than 1.75 s, and the 200 allowed afterwards
  // leave room for the remaining 105.
  Time::set_timeScale(0.0f);
  world.Step(300);
  EXPECT_FALSE(Decided());
  Time::set_timeScale(1.0f);
  ASSERT_TRUE(StepUntil([&] { return Decided(); }, 200));
  EXPECT_EQ(matched, 1);
}

TEST_F(FetcherTest, TheLabelShowsMarkupAsPlainText) {
  server.Route("/markup", HttpReply{200, "OK", Bytes("<color=red>ok</color>"), 0, 0});
  Make(server.Url("/markup"), "ok");
  ASSERT_TRUE(StepUntil([&] { return Decided(); }));
  Ref<TMP_Text> label = GameObject::Create("Label")->AddComponent<TMP_Text>();
  // Rich text is switched off on the label, so tags from the server appear as characters and
  // cannot style it. The comparison also uses the raw text, hence the mismatch with "ok".
  fetcher->ShowText(label);
  EXPECT_FALSE(label->richText());
  EXPECT_EQ(label->text(), "<color=red>ok</color>");
  EXPECT_EQ(mismatched, 1);
}

// A failed download never compares: even an empty expected text gets a mismatch.
TEST_F(FetcherTest, EveryFailureIsOneMismatchWithOneWarningAndNoText) {
  struct Case {
    const char* name;
    std::string address;
    bool reachesServer;
  };
  const std::vector<Case> cases = {
      {"not found", server.Url("/secret-404"), true},
      {"refused port", LoopbackHttpServer::RefusedUrl(), false},
      {"body over the cap", server.Url("/big"), true},
      {"slower than the time limit", server.Url("/slow"), true},
      {"file address", "file:///etc/hostname", false},
      {"ftp address", "ftp://127.0.0.1/check.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    started = matched = mismatched = 0;
    // The server counts requests over all cases, so the count is taken before each one. Addresses
    // that must not reach the server have to leave it unchanged.
    const int before = server.requests();
    Make(c.address, "");
    // The warning marks the moment of failure, and the mismatch follows after the same 1.75 s as a
    // completed download.
    ASSERT_TRUE(StepUntil([&] { return Warnings() == 1; }));
    const float failed = Time::time();
    ASSERT_TRUE(StepUntil([&] { return Decided(); }));
    EXPECT_NEAR(Time::time() - failed, 1.75f, 1.5f / 60.0f);
    // Another 120 frames are 2 s, long enough for a second event or warning to appear if there
    // were one.
    world.Step(120);
    EXPECT_EQ(mismatched, 1);
    EXPECT_EQ(matched, 0);
    EXPECT_EQ(fetcher->fetchedText, "");
    EXPECT_FALSE(fetcher->busy);
    EXPECT_EQ(Warnings(), 1);
    EXPECT_FALSE(Log::Contains(LogType::Warning, "body-must-not-be-logged"));
    if (!c.reachesServer) {
      EXPECT_EQ(server.requests(), before);
    }
    Object::Destroy(fetcher->gameObject());
  }
}

}  // namespace
