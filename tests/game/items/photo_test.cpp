// The camera item's photo and the dated screenshots: what lands in the data folder, and
// that a failure leaves the camera ready for the next photo.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/local_clock.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/application.h"
#include "engine/io/temp_dir.h"
#include "engine/render/back_buffer.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/render_service.h"
#include "game/effects/analog_video_effect.h"
#include "game/flow/language_selector.h"
#include "game/items/camera_item.h"
#include "game/items/player_view_marker.h"
#include "game/items/screenshot_capture.h"
#include "support/png_read_back.h"

namespace {

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

constexpr int kWidth = 32;
constexpr int kHeight = 18;

size_t ErrorCount() {
  return static_cast<size_t>(std::count_if(Log::records().begin(), Log::records().end(),
                                           [](const LogRecord& r) { return r.type == LogType::Error; }));
}

Color32 Pattern(int x, int y, int seed) {
  return Color32(static_cast<uint8_t>(x * 7 + seed), static_cast<uint8_t>(y * 13 + seed * 3),
                 static_cast<uint8_t>((x * y) ^ seed), 255);
}

// The player's camera with its analog-video overlay, drawing nothing of its own, and the
// camera item lying in the level.
class PhotoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationConfig c;
    c.persistentDataPath = dir.str();
    Application::Configure(c);
    Display::main().SetRenderingResolution(kWidth, kHeight);
    GameObject::Create("Language")->AddComponent<LanguageSelector>();
    GameObject* cam = World::Current().CreateGameObject("Player Camera", true);
    cam->AddComponent<Camera>()->set_clearFlags(CameraClearFlags::Nothing);
    overlay = cam->AddComponent<AnalogVideoEffect>();
    cam->AddComponent<PlayerViewMarker>();
    World::Current().CommitStaged(*cam);
    playerCamera = cam;
    item = GameObject::Create("Camera Item")->AddComponent<CameraItem>();
    world.Step();
    Log::Clear();
  }
  void TearDown() override { Application::Reset(); }

  void Paint(int seed) {
    BackBuffer& b = *BackBuffer::Current();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) b.SetPixel(x, y, Pattern(x, y, seed));
  }
  // Frames until the camera is idle again, checking each frame's log for the overlay.
  int RunPhoto() {
    for (int frames = 1; frames <= 10; ++frames) {
      StepCountingOverlay();
      if (!item->busy) return frames;
    }
    return -1;
  }
  void StepCountingOverlay() {
    world.Step();
    for (const RenderCommand& c : RenderService::Current().frameLog())
      if (c.kind == RenderCommandKind::ImageEffect && c.effect.str().find("AnalogVideo") != std::string::npos)
        overlayFrames++;
  }
  // Empty unless the photo reads back as the screen painted with `seed`.
  std::string PhotoProblem(int seed) {
    const std::string text = test::ReadBytes(CameraItem::PhotoPath());
    const auto back = testing_support::ReadPngBack(std::vector<uint8_t>(text.begin(), text.end()));
    if (!back.error.empty()) return back.error;
    if (back.width != kWidth || back.height != kHeight || back.bitDepth != 8 || back.colourType != PNG_COLOR_TYPE_RGB)
      return "not 8-bit RGB at the screen size";
    for (int row = 0; row < kHeight; ++row)
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t* p = &back.topFirst[(static_cast<size_t>(row) * kWidth + static_cast<size_t>(x)) * 3];
        if (Color32(p[0], p[1], p[2], 255) != Pattern(x, kHeight - 1 - row, seed))
          return "pixel " + std::to_string(x) + "," + std::to_string(row) + " differs";
      }
    return "";
  }
  // What the folder holds besides the language selector's own file.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir.str())) names.insert(e.path().filename().string());
    names.erase("language.dat");
    return names;
  }

  World world;
  test::TempDir dir;
  Ref<GameObject> playerCamera;
  Ref<AnalogVideoEffect> overlay;
  Ref<CameraItem> item;
  int overlayFrames = 0;
};

// Lying in the level or held (its object inactive), two calls in one frame take one
// photo of the frame without the overlay; the next photo replaces it.
TEST_F(PhotoTest, TwoCallsInOneFrameWriteOnePhotoOfTheFrameAndTheNextReplacesIt) {
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "lying");
    item->gameObject()->SetActive(!held);
    Paint(held ? 3 : 1);
    const size_t routines = world.runningCoroutines();
    item->TakePhoto();
    item->TakePhoto();
    EXPECT_TRUE(item->busy);
    EXPECT_EQ(world.runningCoroutines(), routines + 1);
    overlayFrames = 0;
    EXPECT_EQ(RunPhoto(), 1);
    EXPECT_EQ(overlayFrames, 0);
    EXPECT_TRUE(overlay->enabled());
    EXPECT_EQ(PhotoProblem(held ? 3 : 1), "");
    EXPECT_EQ(Files(), std::set<std::string>{CameraItem::kPhotoFileName});
    StepCountingOverlay();
    EXPECT_EQ(overlayFrames, 1);
  }
  EXPECT_EQ(ErrorCount(), 0u);
}

// A write that fails, or a screen too large to read, logs one error and leaves the
// camera idle with its overlay back; once the cause is gone the next photo is written.
TEST_F(PhotoTest, AFailedPhotoLogsOnceAndTheNextOneWrites) {
  struct Case {
    const char* name;
    void (*cause)(const std::string& path);
    void (*mend)(const std::string& path);
  };
  const std::vector<Case> cases = {
      {"a folder stands at the path", [](const std::string& p) { fs::create_directory(p); },
       [](const std::string& p) { fs::remove(p); }},
      {"the screen is above 8192", [](const std::string&) { Display::main().SetRenderingResolution(8193, 2); },
       [](const std::string&) { Display::main().SetRenderingResolution(kWidth, kHeight); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.cause(CameraItem::PhotoPath());
    Log::Clear();
    item->TakePhoto();
    EXPECT_EQ(RunPhoto(), 1);
    EXPECT_EQ(ErrorCount(), 1u);
    EXPECT_FALSE(item->busy);
    EXPECT_TRUE(overlay->enabled());
    EXPECT_FALSE(fs::is_regular_file(CameraItem::PhotoPath()));
    c.mend(CameraItem::PhotoPath());
    Paint(7);
    item->TakePhoto();
    EXPECT_EQ(RunPhoto(), 1);
    EXPECT_EQ(PhotoProblem(7), "");
    EXPECT_EQ(ErrorCount(), 1u);
    fs::remove(CameraItem::PhotoPath());
  }
}

// A photo cut off with the player's camera, which runs it while the item is held,
// still leaves the item idle.
TEST_F(PhotoTest, APhotoStoppedWithItsHostLeavesTheCameraIdle) {
  item->gameObject()->SetActive(false);
  item->TakePhoto();
  ASSERT_TRUE(item->busy);
  Object::Destroy(playerCamera);
  world.Step(2);
  EXPECT_FALSE(item->busy);
  EXPECT_FALSE(fs::exists(CameraItem::PhotoPath()));
}

// With the clock fixed, screenshots in one second share a file and the next second
// makes another; both lie in the data folder, and a folder setting climbing out of it
// is refused.
TEST_F(PhotoTest, ScreenshotsAreNamedByTheSecondInsideTheDataFolder) {
  EXPECT_EQ(ScreenshotCapture::FileName("", {{2026, 1, 2}, {3, 4, 5}}), "Screenshot_01-02-2026_03-04-05.png");
  EXPECT_EQ(ScreenshotCapture::FileName("Trip", {{2026, 11, 22}, {13, 14, 15}}),
            "ScreenshotTrip_11-22-2026_13-14-15.png");
  auto shots = GameObject::Create("Shots")->AddComponent<ScreenshotCapture>();
  ASSERT_TRUE(LocalClock::SetDateTime({{2026, 12, 27}, {17, 5, 9}}));
  shots->Capture();
  world.Step(30);
  shots->Capture();
  world.Step(31);
  shots->Capture();
  world.Step();
  EXPECT_EQ(Files(), (std::set<std::string>{"Screenshot_12-27-2026_17-05-09.png", "Screenshot_12-27-2026_17-05-10.png"}));
  shots->folder = "/../../";
  shots->Capture();
  world.Step();
  EXPECT_EQ(Files().size(), 2u);
  EXPECT_EQ(ErrorCount(), 1u);
}

}  // namespace
