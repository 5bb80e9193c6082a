/*
 * Plays an input script against the LayoutDemo scene and checks the layout and the paged view at
 * chosen moments. OnRestart loads the scene, the test starts the script, and RunTo advances to
 * absolute unscaled times, so the checks have to run in rising order of time.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/ui/text.h"
#include "game/desktop/kit/cell_grid_layout.h"
#include "game/desktop/kit/paged_scroll_view.h"
#include "support/log_problems.h"
#include "support/restartable_run.h"

namespace {

using namespace engine;
using namespace game;

class LayoutDemo : public testing_support::RestartableRun {
 protected:
  void OnRestart() override {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    // Cleared before loading, so problems logged while the scene loads also count in the final
    // check.
    Log::Clear();
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("LayoutDemo", &error)) << error;
  }
  void RunTo(float seconds) {
    world->RunUntil([seconds] { return Time::unscaledTime() >= seconds; }, 2000);
  }
  template <class C>
  static Ref<C> Get(const std::string& path) {
    // A missing path gives an empty reference, so the caller's ASSERT_TRUE fails instead of the
    // lookup crashing.
    Ref<GameObject> go = GameObject::Find(path);
    return go ? go->GetComponent<C>() : Ref<C>();
  }
};

// The shipped scene under its script: the grid, flow and gradient settle on the first
// frame; the drag, the fling and the fling back move the pages 1, 2, 1.
TEST_F(LayoutDemo, TheGridFlowAndGradientSettleAndTheScriptTurnsThePages) {
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/paged_demo.txt"));
  RunTo(0.1f);
  auto grid = Get<CellGridLayout>("Canvas/Grid");
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->rows, 3);
  EXPECT_EQ(grid->columns, 3);
  auto title = Get<Text>("Canvas/Title");
  ASSERT_TRUE(title);
  EXPECT_GT(title->mesh().currentVertCount(), 4);  // cut at the middle key

  auto pages = Get<PagedScrollView>("Canvas/Pages");
  ASSERT_TRUE(pages);
  RunTo(0.9f);
  EXPECT_TRUE(pages->dragging);
  EXPECT_EQ(pages->currentPage, 1);
  // In mid-drag the current page already follows the content, while the page last reported is
  // still 0; it has caught up by 2.4 s.
  EXPECT_EQ(pages->lastReportedPage, 0);
  RunTo(2.4f);
  EXPECT_EQ(pages->lastReportedPage, 1);
  RunTo(3.9f);
  EXPECT_EQ(pages->currentPage, 2);
  RunTo(5.5f);
  EXPECT_EQ(pages->currentPage, 1);
  // Page 1, counting from 0, rests with the content 600 units to the left.
  EXPECT_NEAR(pages->content->anchoredPosition().x, -600.0f, 0.5f);
  EXPECT_EQ(testing_support::LogProblems(), "");
}

}  // namespace
