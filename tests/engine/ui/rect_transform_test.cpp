/*
 * Checks how a RectTransform turns anchors, pivot, size delta and anchored position into a rect, a
 * local position and corner offsets. A table measures one child against a 400 x 200 parent; the
 * other tests resize a parent, swap a plain Transform for a RectTransform, load a scene and prefab
 * from JSON and copy the result, and map between screen pixels and rects. Each test makes its
 * World, or the UiScene that holds one, before it creates objects. The RectData fixture also
 * writes a prefab to a temporary folder and points Resources at it before the scene is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/data/instantiate.h"
#include "engine/data/resources.h"
#include "engine/data/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_test_fixture.h"

using namespace engine;
using uitest::MakeRect;

namespace {

// A failure is reported at these lines, not at the caller's, so `what` has to say which quantity
// was wrong. The tolerance absorbs float rounding.
void ExpectVec(const Vector2& got, const Vector2& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// Every message prints the whole rect, so one wrong edge can be read together with the other
// three.
void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x(), want.x(), 1e-3f) << got.ToString();
  EXPECT_NEAR(got.y(), want.y(), 1e-3f) << got.ToString();
  EXPECT_NEAR(got.width(), want.width(), 1e-3f) << got.ToString();
  EXPECT_NEAR(got.height(), want.height(), 1e-3f) << got.ToString();
}

// A child of a 400 x 200 parent centred on its pivot.
struct LayoutCase {
  // Also becomes the test's name suffix, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  // In the child's own space with the pivot at the origin: x is -pivot.x * width and y is -pivot.y
  // * height. An 80 x 40 rect with pivot (0, 1) starts at (0, -40).
  Rect rect;
  // localPosition runs from the parent's centre to the child's pivot. The offsets run from the
  // anchorMin and anchorMax points to the rect's lower left and upper right corners.
  Vector2 localPosition, offsetMin, offsetMax;
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayout, PlacesTheRectByAnchorsPivotAndSize) {
  const LayoutCase& c = GetParam();
  World world;
  auto parent = MakeRect("Parent", nullptr, Vector2(0, 0), Vector2(400, 200));
  auto child = MakeRect("Child", parent.get(), c.anchoredPosition, c.sizeDelta, c.anchorMin, c.anchorMax, c.pivot);
  ExpectRect(child->rect(), c.rect);
  ExpectVec(Vector2(child->localPosition().x, child->localPosition().y), c.localPosition, "localPosition");
  // An input read back, not a derived value: it must survive the conversion to a local position.
  ExpectVec(child->anchoredPosition(), c.anchoredPosition, "anchoredPosition");
  ExpectVec(child->offsetMin(), c.offsetMin, "offsetMin");
  ExpectVec(child->offsetMax(), c.offsetMax, "offsetMax");
}

// StretchedWithInsets, worked through: the anchors span the full 400 x 200, so a size delta of
// (-40, -60) leaves 360 x 140. With a centred pivot the lower left offset is -10 + 20 = 10 and -10
// + 30 = 20, and the upper right one is -10 - 20 = -30 and -10 - 30 = -40.
INSTANTIATE_TEST_SUITE_P(
    Table, RectLayout,
    ::testing::Values(
        LayoutCase{"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20},
                   Rect(-50, -25, 100, 50), {10, 20}, {-40, -5}, {60, 45}},
        LayoutCase{"StretchedWithInsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -60}, {-10, -10},
                   Rect(-180, -70, 360, 140), {-10, -10}, {10, 20}, {-30, -40}},
        LayoutCase{"TopLeftPivotInTopLeftCorner", {0, 1}, {0, 1}, {0, 1}, {80, 40}, {5, -5},
                   Rect(0, -40, 80, 40), {-195, 95}, {5, -45}, {85, -5}},
        LayoutCase{"StretchedAcrossTheBottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 0},
                   Rect(-200, 0, 400, 30), {0, -100}, {0, 0}, {0, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, OffsetsSetInsetsAndChildrenKeepTheirPlaceWhenTheParentChanges) {
  World world;
  auto parent = MakeRect("Parent", nullptr, Vector2(0, 0), Vector2(400, 200));
  auto window = MakeRect("Window", parent.get(), Vector2(0, 0), Vector2(0, 0), Vector2(0, 0), Vector2(1, 1),
                         Vector2(0, 1));
  // Each setter may move only its own corner. The window starts with zero offsets, and the checks
  // after both calls show that the second left the first in place.
  window->set_offsetMin(Vector2(10, 20));
  window->set_offsetMax(Vector2(-30, -40));
  ExpectVec(window->offsetMin(), Vector2(10, 20), "offsetMin");
  ExpectVec(window->offsetMax(), Vector2(-30, -40), "offsetMax");
  // 400 - 10 - 30 = 360 wide and 200 - 20 - 40 = 140 high. The pivot is the top left corner, so
  // the rect hangs below it from y = -140.
  ExpectRect(window->rect(), Rect(0, -140, 360, 140));
  // A corner-anchored child inside the window.
  auto close = MakeRect("Close", window.get(), Vector2(-4, -4), Vector2(16, 16), Vector2(1, 1), Vector2(1, 1),
                        Vector2(1, 1));
  // Index 2 is the upper right corner, which is also this child's pivot and anchor. The parent is
  // centred on the world origin, so its right edge is at 200 and its top at 100.
  const Vector3 cornerBefore = close->GetWorldCorners()[2];
  EXPECT_NEAR(cornerBefore.x, 200 - 30 - 4, 1e-3f);
  EXPECT_NEAR(cornerBefore.y, 100 - 40 - 4, 1e-3f);

  // The parent grows by 100 x 50: the stretched window follows, the child stays in its corner.
  parent->set_sizeDelta(Vector2(500, 250));
  ExpectVec(window->offsetMin(), Vector2(10, 20), "offsetMin after");
  ExpectVec(window->offsetMax(), Vector2(-30, -40), "offsetMax after");
  ExpectVec(close->anchoredPosition(), Vector2(-4, -4), "child anchoredPosition");
  const Vector3 cornerAfter = close->GetWorldCorners()[2];
  // Half of the growth goes to each side of the centred parent, so the corner moves 50 right and
  // 25 up, from (166, 56) to (216, 81).
  EXPECT_NEAR(cornerAfter.x, 250 - 30 - 4, 1e-3f);
  EXPECT_NEAR(cornerAfter.y, 125 - 40 - 4, 1e-3f);

  // Maximising: both offsets to zero fills the parent.
  window->set_offsetMin(Vector2::zero());
  window->set_offsetMax(Vector2::zero());
  ExpectRect(window->rect(), Rect(0, -250, 500, 250));
}

TEST(RectTransform, ReplacesThePlainTransformKeepingItsPlaceInTheHierarchy) {
  World world;
  auto parent = GameObject::Create("Parent");
  auto a = GameObject::Create("A");
  auto b = GameObject::Create("B");
  auto child = GameObject::Create("Child");
  a->transform()->SetParent(parent->transform(), false);
  b->transform()->SetParent(parent->transform(), false);
  child->transform()->SetParent(a->transform(), false);
  a->transform()->set_localPosition(Vector3(1, 2, 3));
  // Kept to see the reference turn false once the component it points to has been replaced.
  Ref<Transform> old = a->transform();

  Ref<RectTransform> rt = a->AddComponent<RectTransform>();
  ASSERT_TRUE(rt);
  EXPECT_FALSE(old);  // the plain one is gone
  EXPECT_EQ(a->transform().get(), rt.get());
  EXPECT_EQ(rt->parent().get(), parent->transform().get());
  // A is the first of two siblings. Had the replacement been appended to the parent again, its
  // index would be 1.
  EXPECT_EQ(rt->GetSiblingIndex(), 0);
  EXPECT_EQ(parent->transform()->GetChild(0).get(), rt.get());
  EXPECT_EQ(child->transform()->parent().get(), rt.get());
  EXPECT_EQ(rt->localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(a->GetComponent<Transform>().get(), rt.get());
  // An object has one transform. A already has its RectTransform and B still has its plain
  // Transform, so both additions throw.
  EXPECT_THROW(a->AddComponent<RectTransform>(), InvalidOperationException);
  EXPECT_THROW(b->AddComponent<Transform>(), InvalidOperationException);
}

class RectData : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side from sharing, or deleting, each
    // other's folder.
    root_ = std::filesystem::temp_directory_path() / ("rect_data_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "prefabs");
    // The folder must exist first, because ofstream does not create it. The temporary stream
    // closes at the end of the statement, so the prefab is fully written before it is loaded.
    std::ofstream(root_ / "prefabs" / "Card.json") << R"({ "objects": [
      { "name": "Card", "components": [
          { "type": "RectTransform", "fields": { "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                                 "sizeDelta": [80, 40], "anchoredPosition": [5, -5] } },
          { "type": "Image" } ],
        "children": [ { "name": "Label", "components": [
          { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-8, -8] } } ] } ] } ] })";
    Resources::SetRoot(root_.string());
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
};

TEST_F(RectData, SceneDataAndCopiesMakeRectTransformsThatKeepTheirLayout) {
  World world;
  Json doc = Json::parse(R"({ "objects": [
    { "id": 1, "name": "Panel", "position": [0, 0, 7],
      "components": [ { "id": 2, "type": "RectTransform",
                        "fields": { "sizeDelta": [400, 200], "anchoredPosition": [30, 0] } } ],
      "children": [
        { "name": "First", "components": [ { "type": "RectTransform" } ] },
        { "prefab": "Card", "name": "PlacedCard" } ] } ] })");
  StagedObjects staged = SceneLoader::Load(doc, "inline.json");
  staged.Commit(world.activeScene().handle);

  Ref<GameObject> panel = GameObject::Find("Panel");
  ASSERT_TRUE(panel);
  RectTransform* prt = AsRect(panel->transformPtr());
  ASSERT_NE(prt, nullptr);
  // x and y come from the anchored position, while z comes from the object's own "position" entry.
  EXPECT_EQ(prt->localPosition(), Vector3(30, 0, 7));
  EXPECT_EQ(prt->childCount(), 2);
  EXPECT_EQ(prt->GetChild(0)->gameObjectPtr()->name(), "First");

  // The prefab instance keeps the anchored position it was made with under its new parent.
  Ref<GameObject> card = GameObject::Find("Panel/PlacedCard");
  ASSERT_TRUE(card);
  RectTransform* crt = AsRect(card->transformPtr());
  ASSERT_NE(crt, nullptr);
  ExpectVec(crt->anchoredPosition(), Vector2(5, -5), "card anchoredPosition");
  // The card is anchored to the left edge of the 400 wide panel: -200 + 5 = -195.
  EXPECT_NEAR(crt->localPosition().x, -195, 1e-3f);
  RectTransform* label = AsRect(crt->GetChild(0).get());
  ASSERT_NE(label, nullptr);
  // Stretched over the 80 x 40 card with a size delta of -8 on both axes: 72 x 32 around a centred
  // pivot.
  ExpectRect(label->rect(), Rect(-36, -16, 72, 32));

  // Instantiate under another parent: a RectTransform copy with the same layout.
  auto other = MakeRect("Other", nullptr, Vector2(0, 0), Vector2(1000, 1000));
  Ref<GameObject> copy = Instantiate(card, other);
  RectTransform* copyRt = AsRect(copy->transformPtr());
  ASSERT_NE(copyRt, nullptr);
  ExpectVec(copyRt->anchoredPosition(), Vector2(5, -5), "copy anchoredPosition");
  ExpectVec(copyRt->sizeDelta(), Vector2(80, 40), "copy sizeDelta");
  // The anchored position is what the copy keeps, so its local position follows the new parent's
  // edge: -500 + 5 = -495.
  EXPECT_NEAR(copyRt->localPosition().x, -495, 1e-3f);
  ExpectRect(AsRect(copyRt->GetChild(0).get())->rect(), Rect(-36, -16, 72, 32));
}

TEST(RectTransformUtility, ConvertsScreenPointsForOverlayAndCameraCanvases) {
  uitest::UiScene ui;
  auto panel = MakeRect("Panel", ui.root(), Vector2(100, 50), Vector2(200, 100));
  Vector2 local;
  // An overlay canvas is converted with a null camera. Its centre is pixel (960, 540), so the
  // panel's centre at (100, 50) is pixel (1060, 590).
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, Vector2(1060, 590), nullptr, local));
  ExpectVec(local, Vector2(0, 0), "overlay centre");
  // The panel is 200 wide around x = 100, which puts its left edge on pixel 960: 961 is inside and
  // 959 outside.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*panel, Vector2(961, 541), nullptr));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*panel, Vector2(959, 541), nullptr));

  // The same canvas drawn by a camera into a 960 x 540 texture, with a scale factor.
  auto camGo = GameObject::Create("ScreenCamera");
  // Moved and turned off the axes, so that a conversion that ignored the camera's pose would give
  // wrong points.
  camGo->transform()->SetPositionAndRotation(Vector3(5, 1, -3), Quaternion::Euler(0, 30, 0));
  Ref<Camera> cam = camGo->AddComponent<Camera>();
  cam->set_targetTexture(RenderTexture::New(960, 540, 24));
  ui.canvas->set_worldCamera(cam);
  // Half a pixel per canvas unit: the 960 x 540 texture still gives a canvas of 1920 x 1080 units,
  // so the panel's layout does not change.
  ui.canvas->set_scaleFactor(0.5f);
  ui.canvas->set_renderMode(RenderMode::ScreenSpaceCamera);
  RectTransform* canvasRt = ui.canvas->rectTransform();
  ExpectVec(canvasRt->sizeDelta(), Vector2(1920, 1080), "canvas size");
  // Canvas unit (100, 50) is pixel (480 + 50, 270 + 25) of the texture.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, Vector2(530, 295), cam, local));
  ExpectVec(local, Vector2(0, 0), "camera centre");
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRt, Vector2(0, 0), cam, local));
  ExpectVec(local, Vector2(-960, -540), "camera corner");
  // The way back: the panel's world position must land on the pixel that mapped to its centre
  // above.
  Vector2 back = RectTransformUtility::WorldToScreenPoint(cam, panel->position());
  ExpectVec(back, Vector2(530, 295), "world to screen");
}

}  // namespace
