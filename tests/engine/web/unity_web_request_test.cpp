/*
 * Sends web requests to an HTTP server on the loopback address and checks how they end: result,
 * response code, error text and decoded content. Transfers run while the test sleeps, but their
 * outcome shows only once the world steps, so the tests alternate the two until the request is
 * done. The fixture sets up picture and failure routes for the texture tests; the text tests build
 * their own world and server, with redirects, a delay and bodies around the smaller text cap.
 * Fetcher waits for the same kind of request from inside a coroutine.
 */
#include "engine/web/unity_web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/render/texture.h"
#include "support/loopback_http_server.h"
#include "support/test_images.h"

using namespace engine;
using testing_support::HttpReply;
using testing_support::LoopbackHttpServer;
using Result = UnityWebRequest::Result;

namespace {

// Steps frames (giving the transfer real time between them) until the request is done.
bool StepUntilDone(World& world, const UnityWebRequest& request) {
  // Stops after 5000 frames, so a transfer that never ends shows up as a false return which the
  // callers assert on.
  for (int i = 0; i < 5000 && !request.isDone(); ++i) {
    world.Step();
    if (!request.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return request.isDone();
}

class WebRequestTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no test sees requests or frames left over
  // from another one.
  WebRequestTest() {
    // Width and height differ, 3 by 5, so the size checks in the coroutine test would catch the
    // two being swapped.
    server.Route("/picture.png", HttpReply{200, "OK", testing_support::EncodePng(3, 5, 10, 20, 30), 0, 0});
    server.Route("/photo.jpg", HttpReply{200, "OK", testing_support::EncodeJpeg(8, 8, 90, 90, 90), 0, 0});
    server.Route("/garbage", HttpReply{200, "OK", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, 0, 0});
    // 1 << 20 is 1 MiB, so this number lies that far past the body cap, while the next route goes
    // over it by a single byte.
    server.Route("/endless", HttpReply{200, "OK", {}, UnityWebRequest::kMaxBodyBytes + (1 << 20), 0});
    server.Route("/claims-too-much", HttpReply{200, "OK", {'x'}, UnityWebRequest::kMaxBodyBytes + 1, 0});
    server.Route("/gone", HttpReply{410, "Gone", {'n', 'o'}, 0, 0});
    server.Route("/text", HttpReply{200, "OK", {'h', 'i'}, 0, 0});
  }
  World world;
  LoopbackHttpServer server;
};

// Every outcome a texture request can have, against the loopback server.
TEST_F(WebRequestTest, TextureRequestsEndInTheRightResult) {
  struct Case {
    std::string name, url;
    Result result;
    // Stays 0 where no HTTP response came, as with the refused port; a body that arrives but
    // cannot be used keeps its 200.
    long code;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"png", server.Url("/picture.png"), Result::Success, 200, ""},
      {"jpeg", server.Url("/photo.jpg"), Result::Success, 200, ""},
      {"not found", server.Url("/missing"), Result::ProtocolError, 404, "HTTP/1.1 404 Not Found"},
      {"gone", server.Url("/gone"), Result::ProtocolError, 410, "HTTP/1.1 410 Gone"},
      {"garbage body", server.Url("/garbage"), Result::DataProcessingError, 200, "could not be decoded"},
      {"endless body", server.Url("/endless"), Result::DataProcessingError, 200, "larger than 16 MiB"},
      {"declared oversized body", server.Url("/claims-too-much"), Result::DataProcessingError, 200,
       "larger than 16 MiB"},
      {"refused port", LoopbackHttpServer::RefusedUrl(), Result::ConnectionError, 0, ""},
      {"local file", "file:///etc/hostname", Result::ConnectionError, 0, ""},
      {"other scheme", "ftp://127.0.0.1/x.png", Result::ConnectionError, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<UnityWebRequest> request = UnityWebRequestTexture::GetTexture(c.url);
    request->SendWebRequest();
    ASSERT_TRUE(StepUntilDone(world, *request));
    // Comparing the names makes a failure print words instead of numbers, and the std::string on
    // one side makes it a comparison of text, not of pointers.
    EXPECT_EQ(WebRequestResultName(request->result()), std::string(WebRequestResultName(c.result)));
    EXPECT_EQ(request->responseCode(), c.code);
    // An empty expected text is found at position 0 of any string, so such cases demand nothing
    // here; the branches below still require an empty error on success and some text on failure.
    EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    // Asked for after failures too, where it must give an empty reference.
    Ref<Texture2D> texture = DownloadHandlerTexture::GetContent(*request);
    if (c.result == Result::Success) {
      EXPECT_TRUE(request->error().empty());
      ASSERT_TRUE(texture);
      EXPECT_TRUE(texture->isReadable());
      EXPECT_GT(texture->width(), 1);
    } else {
      EXPECT_FALSE(request->error().empty());
      EXPECT_FALSE(texture);
    }
  }
}

TEST_F(WebRequestTest, TheOutcomeShowsOnlyAtAFrameBoundary) {
  std::shared_ptr<UnityWebRequest> request = UnityWebRequest::Get(server.Url("/text"));
  // The operation and the request report the same state, so both are checked before and after the
  // frames run.
  UnityWebRequestAsyncOperation op = request->SendWebRequest();
  // However quickly the server answers, nothing changes between frames.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(op.isDone());
  EXPECT_EQ(request->result(), Result::InProgress);
  ASSERT_TRUE(StepUntilDone(world, *request));
  EXPECT_TRUE(op.isDone());
  EXPECT_EQ(request->result(), Result::Success);
  EXPECT_EQ(request->downloadHandler()->text(), "hi");
}

// Sends a texture request from a coroutine and keeps what it saw in fields, where the test can
// read it after the routine has ended.
class Fetcher : public MonoBehaviour {
  ENGINE_OBJECT(Fetcher, MonoBehaviour)
 public:
  // The url is taken by value so that the coroutine keeps its own copy; a reference to the
  // caller's temporary string would dangle after the first suspension.
  IEnumerator Fetch(std::string url) {
    request = UnityWebRequestTexture::GetTexture(url, true);
    co_yield request->SendWebRequest();
    // Read straight after the wait, so it would be false if the routine had resumed before the
    // request was done.
    resumedDone = request->isDone();
    // Filling texture ends the test's wait, so it comes last; after a failed request it stays
    // empty and the wait runs into its frame limit.
    texture = DownloadHandlerTexture::GetContent(*request);
  }
  std::shared_ptr<UnityWebRequest> request;
  bool resumedDone = false;
  Ref<Texture2D> texture;
};
ENGINE_REGISTER(Fetcher)

TEST_F(WebRequestTest, ARoutineWaitsOnSendWebRequestAndGetsANonReadableTexture) {
  Ref<Fetcher> f = world.CreateGameObject("Fetcher")->AddComponent<Fetcher>();
  f->StartCoroutine(f->Fetch(server.Url("/picture.png")));
  ASSERT_TRUE(world.RunUntil(
      [&] {
        // The sleep sits in the condition because RunUntil does the stepping here, and the
        // transfer still needs real time between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return static_cast<bool>(f->texture);
      },
      5000));
  EXPECT_TRUE(f->resumedDone);
  EXPECT_EQ(f->texture->width(), 3);
  EXPECT_EQ(f->texture->height(), 5);
  // Follows from the true passed to GetTexture in Fetch; the requests made without that argument
  // give readable textures.
  EXPECT_FALSE(f->texture->isReadable());
}

TEST_F(WebRequestTest, DroppingOrAbortingARunningRequestStopsItsTransfer) {
  std::shared_ptr<UnityWebRequest> aborted = UnityWebRequestTexture::GetTexture(server.Url("/endless"));
  aborted->SendWebRequest();
  aborted->Abort();
  // An abort also becomes visible through the frames, as a connection error with its own text.
  ASSERT_TRUE(StepUntilDone(world, *aborted));
  EXPECT_EQ(aborted->result(), Result::ConnectionError);
  EXPECT_EQ(aborted->error(), "Request aborted");

  auto dropped = UnityWebRequestTexture::GetTexture(server.Url("/endless"));
  dropped->SendWebRequest();
  dropped.reset();  // joins its thread without waiting for the body
  // Runs a frame with the request already gone, so anything the world still kept of it would be
  // used here.
  world.Step();
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Text requests: the small cap, redirects, the time limit and the address check.
TEST(WebTextRequest, EndsInTheRightResult) {
  World world;
  LoopbackHttpServer server;
  // The cap is inclusive: a body of exactly kMaxTextBodyBytes succeeds, and one byte more fails.
  HttpReply atCap{200, "OK", std::vector<uint8_t>(UnityWebRequest::kMaxTextBodyBytes, 'a'), 0, 0};
  HttpReply overCap{200, "OK", std::vector<uint8_t>(UnityWebRequest::kMaxTextBodyBytes + 1, 'a'), 0, 0};
  server.Route("/ok", HttpReply{200, "OK", Bytes("ok"), 0, 0});
  server.Route("/at-cap", atCap);
  server.Route("/over-cap", overCap);
  // 1 MiB is far above the 64 KiB text cap but below the 16 MiB one for textures, so the smaller
  // cap has to be the one that applies.
  server.Route("/endless", HttpReply{200, "OK", {}, 1 << 20, 0});
  server.Redirect("/moved", "/ok");
  // The route leads back to itself, so the request can end only when the client gives up.
  server.Redirect("/loop", "/loop");
  server.Route("/slow", HttpReply{200, "OK", Bytes("late"), 0, 0});
  // Must stay longer than the timeout set in the loop, or the late reply would arrive in time and
  // the case would succeed.
  server.Delay("/slow", 2500);

  struct Case {
    const char* name;
    std::string url;
    Result result;
    size_t bodySize;
    const char* error;
    bool reachesServer;
  };
  const std::vector<Case> cases = {
      {"plain text", server.Url("/ok"), Result::Success, 2, "", true},
      {"exactly the cap", server.Url("/at-cap"), Result::Success, UnityWebRequest::kMaxTextBodyBytes, "", true},
      {"one byte over", server.Url("/over-cap"), Result::DataProcessingError, 0, "larger than 64 KiB", true},
      {"endless body", server.Url("/endless"), Result::DataProcessingError, 0, "larger than 64 KiB", true},
      {"redirect followed", server.Url("/moved"), Result::Success, 2, "", true},
      {"redirect loop", server.Url("/loop"), Result::ConnectionError, 0, "", true},
      {"slower than the time limit", server.Url("/slow"), Result::ConnectionError, 0, "timed out", true},
      {"local file", "file:///etc/hostname", Result::ConnectionError, 0, "Only http and https", false},
      {"ftp", "ftp://127.0.0.1/check.txt", Result::ConnectionError, 0, "Only http and https", false},
      {"no scheme", "127.0.0.1/check.txt", Result::ConnectionError, 0, "Only http and https", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The server counts requests across all cases, so each case compares against the count from
    // just before it was sent.
    const int before = server.requests();
    std::shared_ptr<UnityWebRequest> request = UnityWebRequest::Get(c.url);
    request->set_timeout(1);
    request->SendWebRequest();
    ASSERT_TRUE(StepUntilDone(world, *request));
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
    // addresses.
    EXPECT_STREQ(WebRequestResultName(request->result()), WebRequestResultName(c.result));
    EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    if (c.result == Result::Success) {
      EXPECT_EQ(request->downloadHandler()->data().size(), c.bodySize);
    } else {
      EXPECT_FALSE(request->error().empty());
    }
    if (!c.reachesServer) {
      EXPECT_EQ(server.requests(), before);
    }
  }
}

TEST(WebTextRequest, UpperCaseSchemesAreWebAddressesToo) {
  World world;
  LoopbackHttpServer server;
  server.Route("/ok", HttpReply{200, "OK", Bytes("ok"), 0, 0});
  std::string url = server.Url("/ok");
  // Replaces just the four letters of http, leaving host, port and path as the server gave them.
  url.replace(0, 4, "HTTP");
  std::shared_ptr<UnityWebRequest> request = UnityWebRequest::Get(url);
  request->SendWebRequest();
  ASSERT_TRUE(StepUntilDone(world, *request));
  EXPECT_EQ(request->result(), Result::Success);
  EXPECT_EQ(request->downloadHandler()->text(), "ok");
}

}  // namespace
