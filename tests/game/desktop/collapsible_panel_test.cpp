/*
 * Checks a panel that folds and unfolds along one axis while its canvas group fades and, if asked,
 * a material value follows. MakePanel builds a panel from a few options, wakes it and runs one
 * frame, so each test begins with the start state applied. Tests then call the animated or the
 * immediate operations and compare size, alpha and flags after a counted number of frames. Folded
 * is 25 and unfolded 100 on the chosen axis, and a full run takes 20 frames, a third of a second.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/render/shader.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_test_fixture.h"
#include "game/desktop/kit/collapsible_panel.h"
#include "game/desktop/kit/material_fader.h"

namespace {

using namespace engine;
using namespace game;
using uitest::MakeRect;

// Panels on a canvas in 1/60 s frames. Each panel is built inactive so its settings are
// in place before it wakes.
class PanelTest : public ::testing::Test {
 protected:
  PanelTest() : scene(1.0 / 60.0) {}
  void TearDown() override {
    // The time scale is global, so a test that set it to zero would otherwise leave game time
    // stopped for the next one.
    Time::set_timeScale(1.0f);
    EXPECT_EQ(uitest::UiScene::Problems(), "");
  }

  struct Options {
    PanelAxis axis = PanelAxis::Height;
    PanelStartState start = PanelStartState::StartCollapsed;
    bool deactivate = false;
    bool materialFade = false;
  };
  // Each call overwrites rect, group and panel, so a test that builds several panels must destroy
  // the old one first. The fader is replaced only when materialFade is asked for.
  Ref<CollapsiblePanel> MakePanel(Options o) {
    rect = MakeRect("Panel", scene.root(), Vector2(0, 0), Vector2(300, 60));
    GameObject& go = *rect->gameObject();
    go.SetActive(false);
    group = go.AddComponent<CanvasGroup>();
    if (o.materialFade) {
      // The shader must be registered before Find looks it up for the material two lines below.
      Shader::Register({"Desktop/Blur", 1, {MaterialFader::kDefaultProperty}});
      fader = go.AddComponent<MaterialFader>();
      fader->material = Material::New(Shader::Find("Desktop/Blur"));
    }
    panel = go.AddComponent<CollapsiblePanel>();
    panel->axis = o.axis;
    panel->startState = o.start;
    panel->deactivateWhenCollapsed = o.deactivate;
    panel->useMaterialFade = o.materialFade;
    go.SetActive(true);
    scene.world.Step();
    return panel;
  }
  float Height() const { return rect->sizeDelta().y; }
  float Width() const { return rect->sizeDelta().x; }
  bool Active() const { return rect->gameObject()->activeSelf(); }

  uitest::UiScene scene;
  Ref<RectTransform> rect;
  Ref<CanvasGroup> group;
  Ref<MaterialFader> fader;
  Ref<CollapsiblePanel> panel;
};

TEST_F(PanelTest, StartAppliesTheStartState) {
  struct Case {
    PanelStartState start;
    bool deactivate;
    float height, alpha;
    bool open, active, interactable;
  };
  // The value 7 names no start state: the height keeps the 60 it was built with, yet the panel
  // still counts as closed, turns transparent and is deactivated.
  for (const Case& c : {Case{PanelStartState::StartCollapsed, true, 25, 0, false, false, false},
                        Case{PanelStartState::StartCollapsed, false, 25, 0, false, true, false},
                        Case{PanelStartState::StartExpanded, true, 100, 1, true, true, true},
                        Case{static_cast<PanelStartState>(7), true, 60, 0, false, false, false}}) {
    MakePanel({PanelAxis::Height, c.start, c.deactivate});
    const int s = static_cast<int>(c.start);
    EXPECT_FLOAT_EQ(Height(), c.height) << s;
    EXPECT_FLOAT_EQ(Width(), 300) << s;
    EXPECT_FLOAT_EQ(group->alpha(), c.alpha) << s;
    EXPECT_EQ(panel->isOpen, c.open) << s;
    EXPECT_EQ(Active(), c.active) << s;
    EXPECT_EQ(group->interactable(), c.interactable) << s;
    EXPECT_EQ(group->blocksRaycasts(), c.interactable) << s;
    EXPECT_TRUE(panel->rect == rect.get());
    Object::DestroyImmediate(rect->gameObject());
  }
}

TEST_F(PanelTest, ExpandFollowsTheCurveInRealTimeWhileGameTimeStands) {
  MakePanel({});
  Time::set_timeScale(0.0f);
  // The routine's first step, taken in the call, counts the frame just run; nine more
  // frames make 1/6 s, when the default curve is half way.
  panel->Expand();
  EXPECT_TRUE(panel->isOpen);
  EXPECT_TRUE(group->interactable());
  scene.world.Step(9);
  // Half way from 25 to 100 is 25 + 0.5 * 75 = 62.5.
  EXPECT_NEAR(Height(), 62.5f, 0.01f);
  EXPECT_NEAR(group->alpha(), 0.5f, 0.001f);
  // The step in the call, the nine frames and these ten make 20 frames, or 1/3 s, the full length.
  // The alpha is checked for its exact end value one frame later.
  scene.world.Step(10);
  EXPECT_EQ(Height(), 100.0f);
  EXPECT_EQ(Width(), 300.0f);
  scene.world.Step();
  EXPECT_EQ(group->alpha(), 1.0f);
}

TEST_F(PanelTest, AWidthPanelFoldsItsWidthOnly) {
  MakePanel({PanelAxis::Width});
  EXPECT_FLOAT_EQ(Width(), 25);
  EXPECT_FLOAT_EQ(Height(), 60);
  panel->Expand();
  scene.world.Step(9);
  EXPECT_NEAR(Width(), 62.5f, 0.01f);
  EXPECT_FLOAT_EQ(Height(), 60);
  scene.world.Step(12);
  EXPECT_EQ(Width(), 100.0f);
  EXPECT_FLOAT_EQ(Height(), 60);
  // The immediate forms fold the height whatever the axis.
  panel->CollapseImmediate();
  EXPECT_EQ(Width(), 100.0f);
  EXPECT_EQ(Height(), 25.0f);
  EXPECT_EQ(group->alpha(), 0.0f);
  // The immediate forms change height and alpha but not the open flag, which still says what the
  // last Expand or Collapse set.
  EXPECT_TRUE(panel->isOpen);
  panel->ExpandImmediate();
  EXPECT_EQ(Height(), 100.0f);
  EXPECT_EQ(group->alpha(), 1.0f);
}

TEST_F(PanelTest, CollapsingMidwayRunsBackFromWhereThePanelIs) {
  MakePanel({});
  panel->Expand();
  scene.world.Step(9);
  const float reached = Height();
  const float alpha = group->alpha();
  // Makes sure the panel has really opened part of the way; from the folded size the comparisons
  // below would prove little.
  ASSERT_GT(reached, 50.0f);
  panel->Collapse();
  EXPECT_FALSE(panel->isOpen);
  EXPECT_FALSE(group->interactable());
  EXPECT_LE(Height(), reached);  // never jumps outwards
  EXPECT_LE(group->alpha(), alpha);
  scene.world.Step();
  EXPECT_LT(Height(), reached);
  scene.world.Step(25);
  EXPECT_EQ(Height(), 25.0f);
  EXPECT_EQ(group->alpha(), 0.0f);
  // The fade was still running at the hidden check, so the panel stays, transparent.
  EXPECT_TRUE(Active());
}

TEST_F(PanelTest, CollapsingAnAlreadyTransparentPanelDeactivatesIt) {
  MakePanel({});
  ASSERT_TRUE(Active());
  ASSERT_EQ(group->alpha(), 0.0f);
  // The panel goes inactive although deactivateWhenCollapsed is false here: Collapse goes by the
  // alpha, which is already zero at its check.
  panel->Collapse();
  scene.world.Step();
  EXPECT_FALSE(Active());
}

TEST_F(PanelTest, ExpandAndToggleWakeADeactivatedPanelCollapseDoesNot) {
  MakePanel({PanelAxis::Height, PanelStartState::StartCollapsed, true});
  ASSERT_FALSE(Active());
  panel->Collapse();
  EXPECT_FALSE(Active());
  EXPECT_EQ(Height(), 25.0f);
  // Expand has to activate the object before it can animate, since an inactive object runs no
  // frame-by-frame routine.
  panel->Expand();
  EXPECT_TRUE(Active());
  scene.world.Step(25);
  EXPECT_EQ(Height(), 100.0f);
  panel->Toggle();
  EXPECT_FALSE(panel->isOpen);
  scene.world.Step(25);
  EXPECT_EQ(Height(), 25.0f);
  // The collapse just finished started from full alpha and left the object active, so it is
  // switched off by hand to give Toggle a closed, inactive panel.
  rect->gameObject()->SetActive(false);
  panel->Toggle();
  EXPECT_TRUE(Active());
  EXPECT_TRUE(panel->isOpen);
  scene.world.Step(25);
  EXPECT_EQ(Height(), 100.0f);
}

TEST_F(PanelTest, FoldingAPanelUnderAHiddenParentSnapsToTheEnd) {
  MakePanel({PanelAxis::Height, PanelStartState::StartExpanded});
  Ref<RectTransform> parent = MakeRect("Window", scene.root(), Vector2(0, 0), Vector2(400, 400));
  rect->SetParent(parent, false);
  parent->gameObject()->SetActive(false);
  // No frame runs between the call and the checks. Under an inactive parent the routine could not
  // advance, so the end values must be set inside the call itself.
  panel->Collapse();
  EXPECT_EQ(Height(), 25.0f);
  EXPECT_EQ(group->alpha(), 0.0f);
  panel->Expand();
  EXPECT_EQ(Height(), 100.0f);
  EXPECT_EQ(group->alpha(), 1.0f);
}

TEST_F(PanelTest, TheMaterialFollowsExpandAndCollapse) {
  MakePanel({PanelAxis::Height, PanelStartState::StartCollapsed, false, true});
  // The test never assigns the fader; the panel finds the one on its own object as it starts.
  ASSERT_TRUE(panel->fader == fader.get());
  panel->Expand();
  scene.world.Step(30);
  EXPECT_FLOAT_EQ(fader->material->GetFloat(MaterialFader::kDefaultProperty), fader->maxValue);
  // The panel is open, so Toggle collapses it and the material value must run back to zero.
  panel->Toggle();
  scene.world.Step(30);
  EXPECT_FLOAT_EQ(fader->material->GetFloat(MaterialFader::kDefaultProperty), 0.0f);
}

TEST_F(PanelTest, WithoutARectOrGroupTheOperationsDoNothing) {
  MakePanel({});
  panel->rect = nullptr;
  panel->Expand();
  // Expand gives up before it sets the open flag, so the flag does not claim a panel that never
  // moved.
  EXPECT_FALSE(panel->isOpen);
  // The rect is put back so that the second half tests the missing group alone. The height staying
  // at 25 shows that nothing is resized when only the fade target is absent.
  panel->rect = rect;
  panel->canvasGroup = nullptr;
  panel->ExpandImmediate();
  EXPECT_EQ(Height(), 25.0f);
}

}  // namespace
