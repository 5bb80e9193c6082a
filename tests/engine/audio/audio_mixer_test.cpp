/*
 * Checks that an AudioMixer keeps a float for each exposed name, refuses unknown names without
 * touching its data, and can be filled from a JSON asset. Accepted writes are also recorded in a
 * list of changes.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/io/file.h"
#include "engine/io/temp_dir.h"

using namespace engine;

namespace {

// The mixer is created in the current World, so the caller must have one alive first.
Ref<AudioMixer> MixerWith(float music) {
  auto* m = World::Current().CreateAsset<AudioMixer>();
  m->exposedParameters = {{"Music", music}, {"Effects", -3.0f}};
  return Ref<AudioMixer>(m);
}

TEST(AudioMixer, StoresAnyFloatUnderAnExposedNameAndRecordsTheChange) {
  const float inf = std::numeric_limits<float>::infinity();
  for (float v : {-6.0206f, 0.0f, 20.0f, -inf}) {
    SCOPED_TRACE(v);
    // A new world and mixer for each value, so the list of changes holds just one entry.
    World w;
    auto m = MixerWith(1.0f);
    EXPECT_TRUE(m->SetFloat("Music", v));
    float got = 99.0f;
    EXPECT_TRUE(m->GetFloat("Music", got));
    EXPECT_EQ(got, v);
    ASSERT_EQ(m->changes().size(), 1u);
    EXPECT_EQ(m->changes()[0].name, "Music");
    EXPECT_EQ(m->changes()[0].value, v);
  }
}

TEST(AudioMixer, AnUnknownNameIsRefusedAndChangesNothing) {
  World w;
  auto m = MixerWith(1.0f);
  EXPECT_FALSE(m->SetFloat("music", -10.0f));  // names are exact
  EXPECT_FALSE(m->SetFloat("Master", -10.0f));
  EXPECT_TRUE(m->changes().empty());
  // Neither parameter holds this value, so a failed read that wrote to it would show.
  float got = 99.0f;
  EXPECT_FALSE(m->GetFloat("Master", got));
  EXPECT_EQ(got, 99.0f);
  EXPECT_TRUE(m->GetFloat("Music", got));
  EXPECT_EQ(got, 1.0f);
  EXPECT_TRUE(m->GetFloat("Effects", got));
  EXPECT_EQ(got, -3.0f);
}

TEST(AudioMixer, LoadsItsExposedParametersFromADataAsset) {
  World w;
  test::TempDir dir;
  const std::string saved = Resources::root();
  Resources::SetRoot(dir.str());
  Directory::CreateDirectory(dir / "assets");
  // JSON has no number for infinity, so that value is written as a string.
  File::WriteAllText(dir / "assets/Mixer.json",
                     R"({"type": "AudioMixer", "fields": {"exposedParameters": [)"
                     R"({"name": "Music", "value": -12.5}, {"name": "Quiet", "value": "-Infinity"}]}})");
  auto m = Resources::Load<AudioMixer>("Mixer");
  // Put back before the assertion, which ends the test at once if the load failed.
  Resources::SetRoot(saved);
  ASSERT_TRUE(m);
  float got = 0.0f;
  EXPECT_TRUE(m->GetFloat("Music", got));
  EXPECT_EQ(got, -12.5f);
  EXPECT_TRUE(m->GetFloat("Quiet", got));
  EXPECT_EQ(got, -std::numeric_limits<float>::infinity());
}

}  // namespace
