/*
 * Runs an image loader against a loopback HTTP server and checks what reaches the thumbnail, the
 * click listeners, the log and the viewer. The fixture registers the replies, builds an inactive
 * entry and wires the loader to it; a test calls Start, sets the address and then activates the
 * entry, which begins the first load. Requests finish in real time, so the loader tests alternate
 * world steps with short sleeps. The last test leaves the loader alone and adds pictures through a
 * relay.
 */
#include "game/apps/pictures/remote_image_loader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "support/loopback_http_server.h"
#include "support/test_images.h"
#include "game/apps/pictures/picture_viewer_fixture.h"

namespace {

using namespace engine;
using namespace game;
using testing_support::HttpReply;
using testing_support::LoopbackHttpServer;

class RemoteImageTest : public ::testing::Test, public pictureviewer_test::ViewerScene {
 protected:
  RemoteImageTest() {
    server.Route("/a.png", HttpReply{200, "OK", testing_support::EncodePng(4, 2, 255, 0, 0), 0, 0});
    server.Route("/b.jpg", HttpReply{200, "OK", testing_support::EncodeJpeg(8, 16, 0, 0, 255), 0, 0});
    server.Route("/garbage", HttpReply{200, "OK", {'<', 'h', 't', 'm', 'l', '>'}, 0, 0});
    Ref<RectTransform> entry = uitest::MakeRect("Entry", root(), Vector2(0, 0), Vector2(100, 100));
    GameObject& go = *entry->gameObject();
    // The entry stays inactive while its components are added and wired, so a test can still set
    // the address before activation starts the load.
    go.SetActive(false);
    thumb = go.AddComponent<Image>();
    entryButton = go.AddComponent<Button>();
    loader = go.AddComponent<RemoteImageLoader>();
    loader->viewer = viewer;
    loader->image = thumb;
    loader->titleText = uitest::MakeRect("EntryTitle", entry.get(), Vector2(0, 0), Vector2(10, 10))->gameObject()->AddComponent<Text>();
    loader->captionText = uitest::MakeRect("EntryCaption", entry.get(), Vector2(0, 0), Vector2(10, 10))->gameObject()->AddComponent<Text>();
    loader->title = "Remote";
    loader->caption = "From the web";
    Log::SetCapture(true);
  }
  // Frames with real time between them, until `requests` more have reached the server
  // and a few frames have passed for their outcome.
  void RunRequests(int count) {
    // The target counts from the requests seen at entry: with one already served, a count of 1
    // waits for the second. The loop also ends after 3000 passes, without failing, so a request
    // that does not arrive shows up in the caller's own checks.
    const int target = server.requests() + count;
    for (int i = 0; i < 3000 && server.requests() < target; ++i) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 200; ++i) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool LoggedInfo(const std::string& text) const { return Log::Contains(LogType::Info, text); }

  LoopbackHttpServer server;
  Ref<Image> thumb;
  Ref<Button> entryButton;
  Ref<RemoteImageLoader> loader;
};

// Two good loads replace the picture and keep one click listener; then a 404, a refused
// connection and a body that is no picture are logged and change nothing.
TEST_F(RemoteImageTest, GoodLoadsReplaceThePictureAndFailuresChangeNothing) {
  Start();
  loader->address = server.Url("/a.png");
  loader->gameObject()->SetActive(true);
  RunRequests(1);
  ASSERT_TRUE(thumb->sprite());
  EXPECT_EQ(thumb->sprite()->texture()->width(), 4);
  // The fixture leaves the button unset, so this shows that the loader found it on its own object.
  EXPECT_EQ(loader->button, entryButton);
  EXPECT_EQ(loader->titleText->text(), "Remote");
  loader->Load(server.Url("/b.jpg"));
  RunRequests(1);
  const Ref<Sprite> good = thumb->sprite();
  EXPECT_EQ(good->texture()->height(), 16);
  // The pivot is the middle of the 8 by 16 picture, in pixels.
  EXPECT_EQ(good->pivot(), Vector2(4, 8));
  EXPECT_EQ(entryButton->onClick().runtimeListenerCount(), 1);

  // Each row fails at a different stage: the reply's status, the connection and the decoding.
  const struct {
    const char* name;
    std::string url;
    const char* logged;
  } failures[] = {{"404", server.Url("/missing"), "404 Not Found"},
                  {"refused", LoopbackHttpServer::RefusedUrl(), "could not be loaded"},
                  {"garbage", server.Url("/garbage"), "could not be decoded"}};
  for (const auto& f : failures) {
    SCOPED_TRACE(f.name);
    Log::Clear();
    loader->Load(f.url);
    // The refused address does not reach the server, so its request count cannot tell when a load
    // has ended; the loop waits for the log message instead.
    for (int i = 0; i < 3000 && !LoggedInfo(f.logged); ++i) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(LoggedInfo(f.logged));
    EXPECT_EQ(thumb->sprite(), good);
    EXPECT_EQ(entryButton->onClick().runtimeListenerCount(), 1);
  }

  entryButton->onClick().Invoke();
  EXPECT_EQ(picture->sprite(), good);
  EXPECT_EQ(title->text(), "Remote");
  EXPECT_EQ(caption->text(), "From the web");
  EXPECT_EQ(CurrentPage(), "Viewer");
}

TEST_F(RemoteImageTest, AFailedFirstLoadAddsNoClickListener) {
  Start();
  loader->address = server.Url("/garbage");
  loader->gameObject()->SetActive(true);
  RunRequests(1);
  EXPECT_FALSE(thumb->sprite());
  // The listener comes with a good load, so a first load that fails leaves the entry without one.
  EXPECT_EQ(entryButton->onClick().runtimeListenerCount(), 0);
}

// The relay appends to the book and rebuilds; a picture without a sprite stays in the
// book's list only until the rebuild drops it, so it gets no thumbnail.
TEST_F(RemoteImageTest, ThePictureRelayAddsToTheViewerFoundByType) {
  book->pictures = {pictureviewer_test::Picture("Attic", pictureviewer_test::MakeSprite(4, 4))};
  Start();
  Ref<PictureAddRelay> relay = GameObject::Create("Relay")->AddComponent<PictureAddRelay>();
  relay->sprite = pictureviewer_test::MakeSprite(2, 2);
  relay->title = "Basement";
  relay->caption = "Saved";
  // The relay's viewer was not assigned, so AddConfigured has to find it.
  relay->AddConfigured();
  EXPECT_EQ(relay->viewer, viewer);
  relay->Add(nullptr, "Blank", "No sprite");
  world.Step();
  EXPECT_EQ(ThumbNames(), (std::vector<std::string>{"Attic", "Basement"}));
  ASSERT_EQ(book->pictures.size(), 2u);
  EXPECT_EQ(book->pictures[1]->caption, "Saved");
}

}  // namespace
