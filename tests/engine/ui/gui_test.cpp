// The immediate-mode interface: the OnGUI pass, its y flip, buttons that fire on release
// over a press that began over them, and sliders that follow a press.
#include "engine/ui/gui.h"

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"

namespace engine_gui_test {

using namespace engine;

class Panel : public MonoBehaviour {
  ENGINE_OBJECT(Panel, MonoBehaviour)

 public:
  int passes = 0;
  int clicks = 0;
  float slider = 5;

  void OnGUI() override {
    ++passes;
    GUI::Label(Rect(20, 20, 125, 18), "hello");
    if (GUI::Button(Rect(20, 40, 125, 18), "Press")) ++clicks;
    slider = GUI::HorizontalSlider(Rect(20, 140, 100, 18), slider, 0, 250);
  }
};
ENGINE_DEFINE_TYPE(Panel)

// GUI (x, y from the top) to a pointer position (y from the bottom).
Vector2 Pointer(float x, float y) { return Vector2(x, static_cast<float>(Screen::height()) - y); }

struct GuiScene {
  World world;
  Ref<Panel> panel = GameObject::Create("Panel")->AddComponent<Panel>();

  void At(float x, float y) {
    InputState::SetMousePosition(Pointer(x, y));
    world.Step();
  }
  void Button(bool down) {
    InputState::SetMouseButton(0, down);
    world.Step();
  }
};

TEST(Gui, OnePassPerFrameRecordsItsCalls) {
  GuiScene s;
  s.world.Step(3);
  EXPECT_EQ(s.panel->passes, 3);
  ASSERT_EQ(GUI::calls().size(), 3u);
  EXPECT_EQ(GUI::calls()[0].kind, GuiCall::Kind::Label);
  EXPECT_EQ(GUI::calls()[0].text, "hello");
  EXPECT_EQ(GUI::calls()[1].rect.y(), 40);
  EXPECT_EQ(GUI::callsFrame(), 3);
  s.panel->set_enabled(false);
  s.world.Step();
  EXPECT_EQ(s.panel->passes, 3);
}

TEST(Gui, AButtonFiresOnReleaseOverItWhenThePressBeganOverIt) {
  struct Case {
    const char* name;
    Vector2 press, release;
    int clicks;
  };
  const float h = static_cast<float>(Screen::height());
  const Case cases[] = {
      {"press and release inside", {30, 45}, {140, 50}, 1},
      {"released outside", {30, 45}, {30, 70}, 0},
      {"pressed outside, released inside", {30, 70}, {30, 45}, 0},
      // The pointer's y runs from the bottom: this is the bottom of the screen, not y 45.
      {"flipped y misses", {30, h - 45}, {30, h - 45}, 0},
  };
  for (const Case& c : cases) {
    GuiScene s;
    s.At(c.press.x, c.press.y);
    s.Button(true);
    EXPECT_EQ(s.panel->clicks, 0) << c.name;  // not on the press
    s.At(c.release.x, c.release.y);
    s.Button(false);
    EXPECT_EQ(s.panel->clicks, c.clicks) << c.name;
    s.world.Step();
    EXPECT_EQ(s.panel->clicks, c.clicks) << c.name << ": once only";
  }
}

TEST(Gui, ASliderFollowsAPressThatBeganOverIt) {
  GuiScene s;
  s.At(70, 145);  // half way along
  EXPECT_EQ(s.panel->slider, 5);
  s.Button(true);
  EXPECT_FLOAT_EQ(s.panel->slider, 125);
  s.At(500, 600);  // dragged past the end, away from the bar: clamped
  EXPECT_FLOAT_EQ(s.panel->slider, 250);
  s.Button(false);
  s.At(20, 145);
  EXPECT_FLOAT_EQ(s.panel->slider, 250);  // no press, no change
}

}  // namespace engine_gui_test
