/*
 * Drives the two frame rate counters, the viewport overlay and the clock demo frame by frame in a
 * small world and checks their labels. What both counters share is tested once over the kCounters
 * table; placement differs and is tested apart, as the 3D readout hangs from the camera and the
 * interface one from its holder. Real times are fed in by hand through StepAtRealTime, so the
 * rates come out exact.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/application.h"
#include "engine/ui/rect_transform.h"
#include "game/samples/text/frame_rate_counters.h"
#include "game/samples/text/text_samples_fixture.h"

using namespace engine;
using game::FrameRateTexts::kHighRateTag;
using game::FrameRateTexts::kLowRateTag;
using game::FrameRateTexts::kMiddleRateTag;

namespace textsamples {
namespace {

// Either counter, seen through what the tests need of it.
struct Counter {
  const char* name;
  // The frame rate cap the counter sets when it wakes enabled; one that wakes disabled leaves the
  // cap as it was.
  int targetFrameRate;
  std::function<Ref<MonoBehaviour>(GameObject&)> add;
  std::function<Ref<TMP_Text>(MonoBehaviour&)> readout;
  // A reference rather than a copy, so a test can preset the count and skip the frames in between.
  std::function<int&(MonoBehaviour&)> windowFrames;
};

// The casts in a row hold only for a counter made by that row's own add; nothing checks the type.
const Counter kCounters[] = {
    {"3D", 9999, [](GameObject& g) { return Ref<MonoBehaviour>(g.AddComponent<game::TextFrameRateCounter>().get()); },
     [](MonoBehaviour& m) { return Ref<TMP_Text>(static_cast<game::TextFrameRateCounter&>(m).readout.get()); },
     [](MonoBehaviour& m) -> int& { return static_cast<game::TextFrameRateCounter&>(m).windowFrames; }},
    {"UI", 1000, [](GameObject& g) { return Ref<MonoBehaviour>(g.AddComponent<game::UiFrameRateCounter>().get()); },
     [](MonoBehaviour& m) { return Ref<TMP_Text>(static_cast<game::UiFrameRateCounter&>(m).readout.get()); },
     [](MonoBehaviour& m) -> int& { return static_cast<game::UiFrameRateCounter&>(m).windowFrames; }},
};

TEST(FrameRateCounters, AWindowOfThreeHundredFramesOverFiveSecondsShowsOnce) {
  for (const Counter& c : kCounters) {
    SCOPED_TRACE(c.name);
    SampleWorld s;
    Application::set_targetFrameRate(-1);
    RebuildLog log;
    auto counter = c.add(*GameObject::Create("Counter"));
    EXPECT_EQ(Application::targetFrameRate(), c.targetFrameRate);
    s.StepAtRealTime(1.0);  // the window opens at 1 s and counts this frame
    // These 298 frames run from 1.033 s to 5.9335 s and keep the window just under five seconds
    // old. With the first and the last frame it holds 300 frames over 5.02 s, so 300 / 5.02 =
    // 59.76 FPS and 1000 / 59.76 = 16.73 ms.
    for (int k = 2; k < 300; ++k) s.StepAtRealTime(1.0 + k * 0.0165);
    s.StepAtRealTime(6.02);
    std::vector<std::string> shown;
    for (auto& e : log.entries)
      if (e.text.find("FPS") != std::string::npos) shown.push_back(e.text);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::string(kHighRateTag) + "59.76 FPS\n16.73 ms");
    EXPECT_EQ(c.windowFrames(*counter), 0);
  }
}

TEST(FrameRateCounters, TheRateTagFollowsTheRate) {
  // Frame counts on both sides of each limit: over 100 s, 999 frames give 9.99 and 1000 give 10,
  // 2999 give 29.99 and 3000 give 30.
  struct Case {
    int frames;  // over 100 s
    const char* tag;
  } cases[] = {{999, kLowRateTag}, {1000, kMiddleRateTag}, {2999, kMiddleRateTag}, {3000, kHighRateTag}};
  for (const Counter& c : kCounters)
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(k.frames));
      SampleWorld s;
      auto counter = c.add(*GameObject::Create("Counter"));
      s.StepAtRealTime(1.0);
      // The window is already open at 1 s; the frame at 101 s adds the last count and closes it
      // after 100 s.
      c.windowFrames(*counter) = k.frames - 1;
      s.StepAtRealTime(101.0);
      EXPECT_EQ(c.readout(*counter)->text().rfind(k.tag, 0), 0u) << c.readout(*counter)->text();
    }
}

TEST(FrameRateCounters, ACounterThatWakesDisabledLeavesTheFrameRateAlone) {
  for (const Counter& c : kCounters) {
    SCOPED_TRACE(c.name);
    SampleWorld s;
    Application::set_targetFrameRate(60);
    Log::Clear();
    Ref<GameObject> go = GameObject::Create("Counter");
    // An inactive object puts off the waking of what is added to it, which leaves time to disable
    // the counter first.
    go->SetActive(false);
    auto counter = c.add(*go);
    counter->set_enabled(false);
    go->SetActive(true);  // wakes now, disabled
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_FALSE(c.readout(*counter));
    counter->set_enabled(true);
    s.world.Step(3);
    for (auto& r : Log::records()) EXPECT_NE(r.type, LogType::Error) << r.text;
  }
}

TEST(TextFrameRateCounter, HangsInTheChosenCornerAndMovesWhenTheCornerChanges) {
  SampleWorld s;
  // Off the origin, so a readout placed without regard to the camera would miss the expected
  // point.
  s.camera->transform()->set_position(Vector3(0, 2, -5));
  auto counter = GameObject::Create("Counter")->AddComponent<game::TextFrameRateCounter>();
  Ref<Camera> cam = Camera::main();
  EXPECT_EQ(counter->readoutTransform->parent(), cam->transform());
  EXPECT_EQ(counter->readout->alignment(), TextAlignmentOptions::TopRight);
  EXPECT_EQ(counter->readout->rectTransform()->pivot(), Vector2(1, 1));
  EXPECT_EQ(counter->readoutTransform->position(), cam->ViewportToWorldPoint(Vector3(1, 1, 100)));
  EXPECT_EQ(counter->readout->fontSize(), 24);
  EXPECT_FALSE(counter->readout->enableWordWrapping());

  counter->corner = 1;
  s.world.Step();
  EXPECT_EQ(counter->appliedCorner, 1);
  EXPECT_EQ(counter->readout->alignment(), TextAlignmentOptions::BottomLeft);
  EXPECT_EQ(counter->readoutTransform->position(), cam->ViewportToWorldPoint(Vector3(0, 0, 100)));

  const Vector3 before = counter->readoutTransform->position();
  // Cleared so that margins of 1 can only come from the corner change below.
  counter->readout->set_margin(Vector4(0, 0, 0, 0));
  counter->corner = 4;  // the margin only
  s.world.Step();
  EXPECT_EQ(counter->readout->margin(), Vector4(1, 1, 1, 1));
  EXPECT_EQ(counter->readoutTransform->position(), before);
  EXPECT_EQ(counter->readout->alignment(), TextAlignmentOptions::BottomLeft);
}

TEST(UiFrameRateCounter, PlacesItsLabelByAnchorsInsideItsOwnRect) {
  SampleWorld s;
  auto holder = GameObject::Create("Canvas");
  auto counter = holder->AddComponent<game::UiFrameRateCounter>();
  counter->corner = 3;
  s.world.Step();
  EXPECT_EQ(counter->readoutRect->parent(), holder->transform());
  EXPECT_TRUE(counter->readout->isOverlay());
  EXPECT_EQ(counter->readout->fontSize(), 36);
  EXPECT_EQ(counter->readout->alignment(), TextAlignmentOptions::BottomRight);
  EXPECT_EQ(counter->readoutRect->pivot(), Vector2(1, 0));
  // Equal anchors pin the label to one point, one percent in from the right and bottom edges of
  // the holder's rect.
  EXPECT_EQ(counter->readoutRect->anchorMin(), Vector2(0.99f, 0.01f));
  EXPECT_EQ(counter->readoutRect->anchorMax(), Vector2(0.99f, 0.01f));
  EXPECT_EQ(counter->readoutRect->anchoredPosition(), Vector2(1, 0));
}

TEST(ViewportOverlay, FillsAndAnchorsItsNoteInFrontOfTheCamera) {
  SampleWorld s;
  auto overlay = GameObject::Create("Overlay")->AddComponent<game::ViewportOverlay>();
  ASSERT_TRUE(overlay->noteBox);
  EXPECT_EQ(overlay->noteBox->anchorPosition(), TextContainerAnchors::BottomLeft);
  EXPECT_EQ(overlay->noteText->rectTransform()->pivot(), Vector2(0, 0));
  EXPECT_EQ(overlay->noteTransform->parent(), Camera::main()->transform());
  EXPECT_EQ(overlay->noteTransform->position(), Camera::main()->ViewportToWorldPoint(Vector3(0, 0, 100)));
  EXPECT_EQ(overlay->noteText->text(), game::ViewportOverlay::kInstructions);
  EXPECT_TRUE(overlay->noteText->isOverlay());
  EXPECT_EQ(overlay->noteText->fontSize(), 30);
}

TEST(ViewportOverlay, WithoutAMainCameraTheLabelStaysUnplaced) {
  // A plain World, since SampleWorld brings a main camera.
  World w;
  Log::Clear();
  auto overlay = GameObject::Create("Overlay")->AddComponent<game::ViewportOverlay>();
  // The failure falls between making the label and filling it: the object and its text exist, but
  // the text is still empty.
  EXPECT_TRUE(Log::Contains(LogType::Error, "NullReferenceException"));
  EXPECT_TRUE(GameObject::Find(game::FrameRateTexts::kCounterName));
  EXPECT_TRUE(overlay->noteText);
  EXPECT_EQ(overlay->noteText->text(), "");
}

TEST(TextCounterDemo, ShowsTheClockModuloAThousandSeconds) {
  SampleWorld s(0.25);
  auto demo = GameObject::Create("Clock")->AddComponent<game::TextCounterDemo>();
  s.world.Step();
  ASSERT_TRUE(demo->clockText);
  EXPECT_TRUE(demo->clockText->autoSizeTextContainer());
  EXPECT_EQ(demo->clockText->text(), "0.0");
  // Quarter seconds from 999.5 pass 999.75, 1000 and 1000.25. The label is written before the
  // frame's time is added, so 999.5 itself shows first. The ties 999.75 and 0.25 round to the even
  // digit, giving 999.8 and 0.2.
  demo->clockSeconds = 999.5f;
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    s.world.Step();
    shown.push_back(demo->clockText->text());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"999.5", "999.8", "0.0", "0.2"}));
}

}  // namespace
}  // namespace textsamples
