/*
 * Checks the canvas update registry with components that log the calls they get. A test registers
 * elements, steps the world and compares the log with the expected order: stages 0 and 1 before
 * the layout, stage 2 after it, then LayoutComplete. A registration is used up by the pass that
 * serves it. The recorders write through one global pointer, which the fixture aims at its own
 * vector.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/declare.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/ui_test_fixture.h"

namespace uitest {
namespace {

// Set only between SetUp and TearDown; the recorders write through it unchecked, so no rebuild may
// run outside a test.
std::vector<std::string>* g_calls = nullptr;

// Records each stage it is given, whether the registry was in its pass then, and where
// its first child stood at that moment.
class StageRecorder : public MonoBehaviour, public ICanvasElement {
  ENGINE_OBJECT(StageRecorder, MonoBehaviour)

 public:
  void Rebuild(CanvasUpdate stage) override {
    std::string line = gameObject()->name() + " " + std::to_string(static_cast<int>(stage));
    if (!CanvasUpdateRegistry::IsRebuildingLayout()) line += " outside";
    if (stage == CanvasUpdate::PostLayout && transform()->childCount() > 0)
      line += " child x " + std::to_string(static_cast<int>(AsRect(transform()->GetChild(0).get())->anchoredPosition().x));
    g_calls->push_back(line);
    // Both requests act from inside a running pass and are then cleared, so they take effect at
    // one stage only and the next frame's pass ends the chain.
    if (registerAgain) CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(*this);
    if (dropOther) CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(*dropOther);
    registerAgain = false;
    dropOther = nullptr;
  }
  void LayoutComplete() override { g_calls->push_back(gameObject()->name() + " complete"); }
  void GraphicUpdateComplete() override {}

  bool registerAgain = false;
  StageRecorder* dropOther = nullptr;
};

ENGINE_REGISTER(StageRecorder)

class CanvasUpdateRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }
  Ref<StageRecorder> Make(const std::string& name, Transform* parent) {
    return MakeRect(name, parent, Vector2(0, 0), Vector2(100, 100))->gameObject()->AddComponent<StageRecorder>();
  }
  UiScene ui;
  std::vector<std::string> calls;
};

// One registration is one pass: the layout stages before and after the frame's layout,
// parents first, then LayoutComplete; the next frame calls nothing.
TEST_F(CanvasUpdateRegistryTest, ARegisteredElementGetsTheLayoutStagesAroundOnePassParentsFirst) {
  auto outer = Make("Outer", ui.root());
  auto inner = Make("Inner", outer->transform().get());
  // A grid on the outer rect: the layout pass places the child between the stages.
  auto grid = outer->gameObject()->AddComponent<GridLayoutGroup>();
  grid->set_cellSize(Vector2(20, 20));
  // 77 is not where the grid puts the child, so a logged 10, half of the 20 wide cell, shows that
  // the layout ran before stage 2.
  AsRect(inner->transform().get())->set_anchoredPosition(Vector2(77, 0));
  // The child is registered first, so the parent-first order in the log comes from the registry
  // and not from the order of these calls.
  ASSERT_TRUE(CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(*inner));
  ASSERT_TRUE(CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(*outer));
  CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(*outer);  // still once
  EXPECT_FALSE(CanvasUpdateRegistry::IsRebuildingLayout());
  ui.world.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"Outer 0", "Inner 0", "Outer 1", "Inner 1", "Outer 2 child x 10",
                                             "Inner 2", "Outer complete", "Inner complete"}));
  EXPECT_FALSE(CanvasUpdateRegistry::IsRegisteredForLayoutRebuild(*outer));
  calls.clear();
  ui.world.Step();
  EXPECT_TRUE(calls.empty());
}

TEST_F(CanvasUpdateRegistryTest, UnregisteringStopsTheStagesAndARegistrationDuringThePassWaitsAFrame) {
  auto first = Make("First", ui.root());
  auto second = Make("Second", ui.root());
  auto third = Make("Third", ui.root());
  CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(*first);
  CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(*second);
  CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(*third);
  // Third is dropped before the step, so it gets no call at all, LayoutComplete included.
  CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(*third);
  first->registerAgain = true;
  first->dropOther = second.get();  // during the pass: Second gets nothing more
  ui.world.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"First 0", "First 1", "First 2", "First complete"}));
  calls.clear();
  ui.world.Step();
  // The second registration of First, made at stage 0 of the previous pass, is served here;
  // Second, dropped in that pass, does not come back.
  EXPECT_EQ(calls, (std::vector<std::string>{"First 0", "First 1", "First 2", "First complete"}));
  // A destroyed element is skipped.
  calls.clear();
  CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(*first);
  Object::DestroyImmediate(first->gameObject());
  ui.world.Step();
  EXPECT_TRUE(calls.empty());
}

TEST_F(CanvasUpdateRegistryTest, OnlyCanvasElementsCanRegister) {
  auto plain = MakeRect("Plain", ui.root(), Vector2(0, 0), Vector2(10, 10))->gameObject()->AddComponent<Image>();
  // The call compiles for an Image, so the refusal comes at run time, as an exception.
  EXPECT_THROW(CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(*plain), ArgumentException);
}

}  // namespace
}  // namespace uitest
