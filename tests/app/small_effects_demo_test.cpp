/*
 * Runs one demo scene in-process through app::RunPlay with a recorded input script and judges it
 * by the text it prints. Each --show names a value and each --show-at a moment to print it, and
 * the test looks for those lines as plain substrings, so their wording, frame number and number
 * format must match exactly.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/io/temp_dir.h"

namespace {

const std::string kSource = GAME_SOURCE_DIR;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The demo as the README runs it: detail levels picked from the menu's dropdown, the slider
// dragged, and no error on the way.
TEST(SmallEffectsDemo, DetailLevelsCullTheCratesAndTheSliderDrivesTheBlit) {
  engine::test::TempDir data;
  std::ostringstream out, err;
  ASSERT_EQ(app::RunPlay({"--data", data.str(), "--scene", "SmallEffectsDemo", "--input",
                          kSource + "/data/input/small_effects_demo.txt", "--seconds", "4", "--show-at", "1.2",
                          "--show-at", "2.2", "--show", "Near Crate:MeshRenderer.enabled", "--show",
                          "Near Crate Stand-in:MeshRenderer.enabled", "--show", "Far Crate:MeshRenderer.enabled",
                          "--show", "Player/Camera:SimpleBlitEffect.valueB"},
                         out, err),
            0)
      << err.str();
  const std::string s = out.str();
  EXPECT_FALSE(Has(s, "error:")) << s;
  for (const char* line : {
           "info: Detail: low (DetailSettings)",
           "[frame 72 t=1.200] show Near Crate:MeshRenderer.enabled = false",
           "[frame 72 t=1.200] show Near Crate Stand-in:MeshRenderer.enabled = true",
           "[frame 72 t=1.200] show Far Crate:MeshRenderer.enabled = false",
           "[frame 132 t=2.200] show Near Crate:MeshRenderer.enabled = true",
           "[frame 132 t=2.200] show Far Crate:MeshRenderer.enabled = false",
           "[frame 132 t=2.200] show Player/Camera:SimpleBlitEffect.valueB = 0.5",
           "[frame 240 t=4.000] show Far Crate:MeshRenderer.enabled = true",
           "[frame 240 t=4.000] show Player/Camera:SimpleBlitEffect.valueB = 0.75",
       })
    EXPECT_TRUE(Has(s, line)) << line << "\n" << s;
}

}  // namespace
