/*
 * Checks that a quality level is an index into QualitySettings::names(), that an index outside the
 * list is logged and ignored, and that a new World brings the defaults back. The settings are
 * reached through static calls, so each test opens a World before touching them.
 */
#include "engine/render/quality_settings.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

TEST(QualitySettings, ALevelIsSetByItsIndexInTheBuiltInList) {
  World w;
  const int levels = static_cast<int>(QualitySettings::names().size());
  ASSERT_GE(levels, 2);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), levels - 1);  // the highest until set
  QualitySettings::SetQualityLevel(0, true);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
  // Repeats the flag given with the last accepted change.
  EXPECT_TRUE(QualitySettings::lastChangeWasExpensive());
  QualitySettings::SetQualityLevel(1, false);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  EXPECT_FALSE(QualitySettings::lastChangeWasExpensive());
}

TEST(QualitySettings, AnIndexOutsideTheListIsReportedAndChangesNothing) {
  World w;
  Log::SetCapture(true);
  QualitySettings::SetQualityLevel(1, true);
  const int levels = static_cast<int>(QualitySettings::names().size());
  // The nearest indices outside the list. Each call passes false, so the flag still being true
  // shows that nothing was taken over.
  for (int bad : {-1, levels}) {
    Log::Clear();
    QualitySettings::SetQualityLevel(bad, false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_TRUE(QualitySettings::lastChangeWasExpensive());
    EXPECT_TRUE(Log::Contains(LogType::Error, "no quality level " + std::to_string(bad)));
  }
  Log::SetCapture(false);
}

TEST(QualitySettings, ANewWorldStartsFromTheDefaults) {
  {
    // The block ends this World, with both settings away from their defaults, before the next one
    // starts.
    World w;
    QualitySettings::SetQualityLevel(0, true);
    QualitySettings::set_globalTextureMipmapLimit(-1);
  }
  World w;
  EXPECT_EQ(QualitySettings::GetQualityLevel(), static_cast<int>(QualitySettings::names().size()) - 1);
  EXPECT_EQ(QualitySettings::globalTextureMipmapLimit(), 0);
}

}  // namespace
