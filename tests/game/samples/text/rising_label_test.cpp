#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/text/text_mesh.h"
#include "game/samples/text/rising_label.h"
#include "game/samples/text/text_samples_fixture.h"

using namespace engine;
using game::RisingLabel;

namespace textsamples {
namespace {

Ref<RisingLabel> AddLabel(const std::string& name, int kind) {
  Ref<GameObject> go = GameObject::Create(name);
  auto label = go->AddComponent<RisingLabel>();
  label->labelKind = kind;
  return label;
}

// Frames of 1/64 s make every step exact: the count falls by 5/128 and the label rises by
// 5/64 per frame. The routine's first step runs in Start and each later one at the end of
// a frame, so the frame's render phase shows one step per frame (a text rebuilds only on
// the frames that change it).
TEST(RisingLabel, ARunWithTopNumberFiveCountsFadesAndRisesOnTheDocumentedFrames) {
  SampleWorld s(1.0 / 64.0);
  s.camera->transform()->set_position(Vector3(0, 5, -10));
  ScriptedRandom script;
  for (double v : {10, 20, 30, 5}) script.Queue(v);  // red, green, blue, top number
  RebuildLog log;
  auto label = AddLabel("Holder", 0);
  EXPECT_EQ(label->labelObject->name(), std::string("Holder") + RisingLabel::kLabelSuffix);
  s.world.Step(128);

  ASSERT_FALSE(log.entries.empty());
  int firstThree = 0, firstFade = 0, alphaAt127 = -1;
  for (auto& e : log.entries) {
    if (!firstThree && e.text == "3") firstThree = e.frame;
    if (!firstFade && e.alpha < 255) firstFade = e.frame;
    if (e.frame == 127) alphaAt127 = e.alpha;
  }
  EXPECT_EQ(log.entries.front().text, "4");
  EXPECT_EQ(firstThree, 26);
  EXPECT_EQ(firstFade, 52);
  EXPECT_EQ(alphaAt127, 2);
  EXPECT_EQ(log.entries.back().frame, 128);
  EXPECT_EQ(log.entries.back().text, "0");
  EXPECT_EQ(log.entries.back().alpha, 0);
  EXPECT_EQ(Color32(label->labelText->color()), Color32(10, 20, 30, 0));
  EXPECT_EQ(label->labelTransform->position(), Vector3(0, 25, 0));  // 15 above, then exactly 10.0
  EXPECT_EQ(label->seenCameraPosition, Vector3(0, 5, -10));
  EXPECT_EQ(label->labelTransform->rotation(), s.camera->transform()->rotation());
  EXPECT_FLOAT_EQ(label->ownTransform->forward().z, Vector3(0, -5, 10).normalized().z);
}

TEST(RisingLabel, ThePauseDrawDependsOnTheKindAndTheNextRunStartsFromHome) {
  struct Case {
    int kind;
    int pauseTop;
  } cases[] = {{0, 19}, {1, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SampleWorld s(1.0 / 64.0);
    ScriptedRandom script;
    for (double v : {1, 2, 3, 5, 3, 10}) script.Queue(v);  // colour, top 5, pause 0.20 s, top 10
    auto label = AddLabel("Holder", c.kind);
    s.world.Step(128);
    ASSERT_EQ(script.calls().size(), 5u);
    EXPECT_EQ(script.calls()[4].kind, ScriptedRandom::Kind::RangeInt);
    EXPECT_EQ(script.calls()[4].min, 0);
    EXPECT_EQ(script.calls()[4].max, c.pauseTop);
    int frames = 0;
    while (script.calls().size() < 6 && frames < 100) {
      s.world.Step();
      ++frames;
    }
    EXPECT_EQ(frames, 13);  // 0.20 s of frames of 1/64 s
    // Back home, and the new run's first two steps taken in the same frame (one as it
    // starts, one at the end of the frame).
    EXPECT_EQ(label->labelTransform->position(), Vector3(0, 15 + 2 * 10.0f / 64.0f, 0));
    const std::string shown = c.kind == 0 ? label->labelText->text() : label->labelTextMesh->text();
    EXPECT_EQ(shown, "9");
  }
}

TEST(RisingLabel, AnUnknownKindMakesItsObjectButShowsNothing) {
  SampleWorld s;
  auto label = AddLabel("Holder", 2);
  s.world.Step(30);
  ASSERT_TRUE(label->labelObject);
  EXPECT_FALSE(label->labelObject->GetComponent<TMP_Text>());
  EXPECT_FALSE(label->labelObject->GetComponent<TextMesh>());
  EXPECT_EQ(label->labelObject->transform()->position(), Vector3(0, 0, 0));
}

TEST(RisingLabel, WithoutAMainCameraWakeFailsWithANullReference) {
  World w;
  Log::Clear();
  auto label = AddLabel("Holder", 0);
  EXPECT_TRUE(label->labelObject);  // made before the camera is read
  EXPECT_TRUE(Log::Contains(LogType::Error, "NullReferenceException"));
}

TEST(RisingLabelSpawner, ScattersLabelsDrawingXThenZ) {
  SampleWorld s;
  ScriptedRandom script;
  for (double v : {-95, 95, 10, -10}) script.Queue(v);
  auto spawner = GameObject::Create("Spawner")->AddComponent<game::RisingLabelSpawner>();
  spawner->labelCount = 2;
  s.world.Step();
  ASSERT_TRUE(spawner->lastLabel);
  Ref<GameObject> last = spawner->lastLabel->gameObject();
  EXPECT_EQ(last->transform()->position(), Vector3(10, 0.5f, -10));
  auto text = last->GetComponent<TextMeshPro>();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), game::RisingLabelSpawner::kLabelText);
  EXPECT_EQ(text->fontSize(), 96);
  EXPECT_EQ(Color32(text->color()), Color32(255, 255, 0, 255));
  EXPECT_EQ(spawner->lastLabel->labelKind, 0);
}

TEST(RisingLabelSpawner, LegacyLabelsWithoutAFontStopAtTheFirst) {
  SampleWorld s;
  Log::Clear();
  auto spawner = GameObject::Create("Spawner")->AddComponent<game::RisingLabelSpawner>();
  spawner->labelKind = 1;
  spawner->labelCount = 3;
  s.world.Step();
  EXPECT_FALSE(spawner->lastLabel);
  EXPECT_TRUE(Log::Contains(LogType::Error, "NullReferenceException"));
  EXPECT_EQ(FindObjectsOfType<TextMesh>(false).size(), 1u);  // the one made before the failure stays
}

}  // namespace
}  // namespace textsamples
