#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_test_fixture.h"

namespace uitest {
namespace {

Ref<RectTransform> Stretch(const std::string& name, Transform* parent, Vector2 sizeDelta = Vector2(0, 0)) {
  return MakeRect(name, parent, Vector2(0, 0), sizeDelta, Vector2(0, 0), Vector2(1, 1));
}

// A 200 x 20 slider at the centre of the canvas: x from -100 to 100.
TEST(Slider, PressesAndDragsSetTheValueAlongItsAxisAndTheFillAndHandleFollow) {
  UiScene ui;
  auto root = MakeRect("Volume", ui.root(), Vector2(0, 0), Vector2(200, 20));
  root->gameObject()->AddComponent<Image>();
  auto fillArea = Stretch("Fill Area", root.get());
  auto fill = Stretch("Fill", fillArea.get());
  auto slideArea = Stretch("Handle Slide Area", root.get());
  auto handle = Stretch("Handle", slideArea.get(), Vector2(20, 0));
  handle->gameObject()->AddComponent<Image>();
  Ref<Slider> slider = root->gameObject()->AddComponent<Slider>();
  slider->set_fillRect(fill);
  slider->set_handleRect(handle);
  slider->set_maxValue(10);
  slider->set_wholeNumbers(true);
  std::vector<float> seen;
  slider->onValueChanged().AddListener(std::function<void(float)>([&](float v) { seen.push_back(v); }));

  ui.Click(40, 0);  // 70% along
  EXPECT_EQ(slider->value(), 7.0f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.7f);
  EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.7f);
  EXPECT_FLOAT_EQ(handle->anchorMax().x, 0.7f);

  // Dragging the handle (grabbed 5 right of its centre, at 40) steps through whole values;
  // far past the left end it stops at the minimum.
  ui.Drag(Vector2(45, 0), Vector2(-75, 0), 2);
  EXPECT_EQ(slider->value(), 1.0f);
  ui.Drag(Vector2(-80, 0), Vector2(-500, 0));
  EXPECT_EQ(slider->value(), 0.0f);
  slider->set_value(0);  // no change, no event
  slider->SetValueWithoutNotify(12);
  EXPECT_EQ(slider->value(), 10.0f);
  EXPECT_EQ(seen, (std::vector<float>{7, 4, 1, 0}));

  slider->set_direction(Slider::Direction::RightToLeft);
  ui.Click(-60, 0);  // 20% from the left is 80% from the right
  EXPECT_EQ(slider->value(), 8.0f);
  EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.2f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);
}

// A 200 x 20 bar with a handle a quarter of its length.
class ScrollbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto root = MakeRect("Bar", ui.root(), Vector2(0, 0), Vector2(200, 20));
    root->gameObject()->AddComponent<Image>();
    auto area = Stretch("Sliding Area", root.get());
    handle = Stretch("Handle", area.get());
    handle->gameObject()->AddComponent<Image>();
    bar = root->gameObject()->AddComponent<Scrollbar>();
    bar->set_handleRect(handle);
    bar->set_size(0.25f);
  }
  UiScene ui;
  Ref<RectTransform> handle;
  Ref<Scrollbar> bar;
};

TEST_F(ScrollbarTest, DraggingTheHandleMovesTheValueAndAPressBesideItPagesTowardsThePointer) {
  EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.0f);
  EXPECT_FLOAT_EQ(handle->anchorMax().x, 0.25f);
  // The handle covers -100..-50; 150 pixels of travel are left.
  ui.Drag(Vector2(-75, 0), Vector2(0, 0));
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.375f);

  // Held beside the handle: a handle's length at the press and at the end of every frame
  // until the handle is under the pointer.
  ui.MoveTo(95, 0);
  ui.Press();
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  ui.Release();
  ui.MoveTo(-95, 0);
  ui.Press();
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  ui.world.Step();
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);
  ui.world.Step(3);
  EXPECT_FLOAT_EQ(bar->value(), 0.0f);
  ui.Release();

  bar->set_numberOfSteps(3);
  bar->set_value(0.3f);
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
}

// A 200 x 200 view over a 200 x 600 list hung from the view's top edge.
class ScrollRectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view = MakeRect("View", ui.root(), Vector2(0, 0), Vector2(200, 200));
    view->gameObject()->AddComponent<Image>();
    content = MakeRect("Content", view.get(), Vector2(0, 0), Vector2(0, 600), Vector2(0, 1), Vector2(1, 1),
                       Vector2(0.5f, 1));
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->set_content(content);
    scroll->set_horizontal(false);
    scroll->set_scrollSensitivity(50);
    ui.world.Step();
  }
  float Top() const { return content->anchoredPosition().y; }
  UiScene ui;
  Ref<RectTransform> view, content;
  Ref<ScrollRect> scroll;
};

TEST_F(ScrollRectTest, TheWheelAndClampedDragsMoveTheContentWithinTheView) {
  scroll->set_movementType(ScrollRect::MovementType::Clamped);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  ui.MoveTo(0, 0);
  InputState::AddScroll(Vector2(0, -1));  // wheel down: the list moves up
  ui.world.Step();
  EXPECT_FLOAT_EQ(Top(), 50.0f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.875f);
  InputState::AddScroll(Vector2(0, 3));  // past the top: held at the edge
  ui.world.Step();
  EXPECT_FLOAT_EQ(Top(), 0.0f);

  ui.Drag(Vector2(0, -50), Vector2(0, 900));
  EXPECT_FLOAT_EQ(Top(), 400.0f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
  scroll->set_verticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(Top(), 200.0f);
}

TEST_F(ScrollRectTest, AnElasticViewGivesPastItsEdgeAndSpringsBack) {
  std::vector<Vector2> positions;
  scroll->onValueChanged().AddListener(std::function<void(Vector2)>([&](Vector2 p) { positions.push_back(p); }));
  ui.Drag(Vector2(0, 50), Vector2(0, -150));  // pulled down past the top
  const float pulled = Top();
  EXPECT_LT(pulled, -10.0f);
  EXPECT_GT(pulled, -150.0f);  // rubber band: less than the pointer moved
  ui.world.Step(60);
  EXPECT_NEAR(Top(), 0.0f, 0.5f);
  EXPECT_FALSE(positions.empty());
  EXPECT_NEAR(positions.back().y, 1.0f, 0.01f);
}

TEST_F(ScrollRectTest, InertiaCarriesAReleasedDragOnAndAScrollbarFollows) {
  scroll->set_movementType(ScrollRect::MovementType::Unrestricted);
  auto barRoot = MakeRect("Bar", ui.root(), Vector2(150, 0), Vector2(20, 200));
  auto handle = Stretch("Handle", Stretch("Area", barRoot.get()).get());
  Ref<Scrollbar> bar = barRoot->gameObject()->AddComponent<Scrollbar>();
  bar->set_handleRect(handle);
  bar->set_direction(Scrollbar::Direction::BottomToTop);
  scroll->set_verticalScrollbar(bar);
  ui.world.Step();
  EXPECT_FLOAT_EQ(bar->size(), 200.0f / 600.0f);
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);

  ui.Drag(Vector2(0, -80), Vector2(0, 40), 2);
  const float released = Top();
  ui.world.Step(10);
  EXPECT_GT(Top(), released + 10.0f);  // still moving up after the release
  ui.world.Step(300);
  EXPECT_EQ(scroll->velocity(), Vector2::zero());

  scroll->StopMovement();
  scroll->set_movementType(ScrollRect::MovementType::Clamped);
  bar->set_value(0.25f);  // the bar moves the view
  EXPECT_FLOAT_EQ(Top(), 300.0f);
}

}  // namespace
}  // namespace uitest
