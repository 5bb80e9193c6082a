/*
 * Drives four frame-based effects by hand: a growing and fading ripple, a turning spinner, a
 * gliding scrollbar and a graphic that follows the mouse. Each test builds a fresh scene or world,
 * adds the component to a new object, sets its public fields and then advances with Step, so the
 * expected numbers follow from the frame count. A Ref tests false once its object is destroyed,
 * which is how the ripple test sees that an effect has removed itself.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_test_fixture.h"
#include "game/desktop/kit/pointer_follower.h"
#include "game/desktop/kit/pop_scale_and_destroy.h"
#include "game/desktop/kit/scrollbar_value_smoother.h"
#include "game/desktop/kit/spinner.h"

namespace {

using namespace engine;
using namespace game;
using uitest::MakePanel;
using uitest::MakeRect;

// Ripples differ only in target scale, which decides how soon one is finished.
Ref<PopScaleAndDestroy> AddRipple(Transform* container, float targetScale) {
  Ref<Image> image = MakePanel("Ripple", container, Vector2(0, 0), Vector2(10, 10));
  Ref<PopScaleAndDestroy> pop = image->gameObject()->AddComponent<PopScaleAndDestroy>();
  pop->speed = 20.0f;
  pop->targetScale = targetScale;
  pop->startColor = Color(1, 1, 1, 1);
  pop->endColor = Color(1, 1, 1, 0);
  return pop;
}

TEST(PopScaleAndDestroy, GrowsAndFadesThenGoesAndTheLastOneHidesItsContainer) {
  uitest::UiScene scene;
  Ref<RectTransform> container = MakeRect("Ripples", scene.root(), Vector2(0, 0), Vector2(100, 100));
  Ref<PopScaleAndDestroy> first = AddRipple(container.get(), 2.0f);
  scene.world.Step();
  EXPECT_GT(first->transform()->localScale().x, 0.0f);
  EXPECT_LT(first->transform()->localScale().x, 2.0f);
  EXPECT_LT(first->graphic->color().a, 1.0f);
  Ref<PopScaleAndDestroy> second = AddRipple(container.get(), 0.0f);  // done at once
  scene.world.Step();
  EXPECT_FALSE(second);
  EXPECT_TRUE(container->gameObject()->activeSelf());  // the first is still there
  // As the last ripple under the container, this one also deactivates the container when it goes.
  scene.world.Step(120);
  EXPECT_FALSE(first);
  EXPECT_FALSE(container->gameObject()->activeSelf());
}

TEST(Spinner, TurnsOncePer24SecondsOfGameTimeAndStandsStillWhilePaused) {
  // Frames of 0.1 s: 60 of them are 6 s, and at 360 / 24 = 15 degrees a second that gives 90
  // degrees.
  World world(WorldOptions{0.1, 0});
  Ref<RectTransform> rect = MakeRect("Spinner", nullptr, Vector2(0, 0), Vector2(10, 10));
  Ref<Spinner> spinner = rect->gameObject()->AddComponent<Spinner>();
  world.Step(60);  // 6 s
  EXPECT_NEAR(spinner->angle, 90.0f, 1e-3f);
  EXPECT_NEAR(rect->localEulerAngles().z, 90.0f, 1e-2f);
  Time::set_timeScale(0.0f);
  world.Step(10);
  EXPECT_NEAR(spinner->angle, 90.0f, 1e-3f);
  Time::set_timeScale(1.0f);
  world.Step(180);  // to 24 s: wraps to 0
  // One frame turns 1.5 degrees, so the bound accepts an angle up to one frame past the wrap.
  EXPECT_LT(spinner->angle, 1.6f);
}

TEST(ScrollbarValueSmoother, GlidesByAShareOfTheWayAndStopsWithinTolerance) {
  uitest::UiScene scene;
  Ref<Scrollbar> bar = MakePanel("Bar", scene.root(), Vector2(0, 0), Vector2(20, 200))->gameObject()->AddComponent<Scrollbar>();
  bar->set_value(0.0f);
  Ref<ScrollbarValueSmoother> smoother = bar->gameObject()->AddComponent<ScrollbarValueSmoother>();
  smoother->scrollbar = bar;
  smoother->rate = 0.5f;
  smoother->SetTarget(1.0f);
  EXPECT_TRUE(smoother->increasing);
  // The stop lies 0.01 short of the target on the side the bar comes from, since moving by shares
  // only approaches 1.0.
  EXPECT_FLOAT_EQ(smoother->stopAt, 0.99f);
  scene.world.Step();
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  // Half of the remaining way goes each frame: 0.5, 0.75, 0.875 and so on. The seventh value,
  // 0.9921875, is the first past 0.99, so ten more frames are enough.
  scene.world.Step(10);
  EXPECT_FALSE(smoother->enabled());
  EXPECT_GE(bar->value(), 0.99f);
  const float stopped = bar->value();
  scene.world.Step(3);
  EXPECT_FLOAT_EQ(bar->value(), stopped);

  // Asked for the value it has, it stops in the first frame.
  smoother->SetTarget(bar->value());
  // SetTarget enables the component even with no distance to cover; the next frame finds it within
  // tolerance and switches it off.
  EXPECT_TRUE(smoother->enabled());
  scene.world.Step();
  EXPECT_FALSE(smoother->enabled());
}

TEST(PointerFollower, FollowsTheMouseAndFadesInThenOutUntilItSwitchesOff) {
  uitest::UiScene scene;
  Ref<Image> tip = MakePanel("Tip", scene.root(), Vector2(0, 0), Vector2(30, 30));
  tip->set_color(Color(0.2f, 0.4f, 0.6f, 0.0f));
  Ref<PointerFollower> follower = tip->gameObject()->AddComponent<PointerFollower>();
  follower->graphic = tip;
  follower->fadeSpeed = 20.0f;
  follower->visibleAlpha = 0.5f;
  follower->fadeIn = true;
  scene.MoveTo(100, 50);
  // MoveTo is enough to move the graphic, without a separate Step. World positions are offset by
  // 960 and 540 here, so 100 becomes 1060 and 50 becomes 590.
  EXPECT_FLOAT_EQ(tip->transform()->position().x, 1060.0f);
  EXPECT_FLOAT_EQ(tip->transform()->position().y, 590.0f);
  scene.world.Step(60);
  EXPECT_FALSE(follower->fadeIn);
  // Compared in 8-bit channels, where an alpha of 0.5 is 127.5 and rounds to 128.
  EXPECT_EQ(Color32(tip->color()), follower->visibleColor);
  EXPECT_EQ(follower->visibleColor.a, 128);
  follower->fadeOut = true;
  scene.world.Step(60);
  EXPECT_FALSE(tip->gameObject()->activeSelf());
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

}  // namespace
