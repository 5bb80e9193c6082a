/*
 * Feeds a constant signal to the listener and checks the static level the analyser derives from
 * it. Bin 0 is asserted before Update runs, so a wrong spectrum shows up apart from a wrong
 * scaling by 100.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/flow/spectrum_analyzer.h"

namespace {

using namespace engine;
using namespace game;

// A constant signal reads its value in bin 0, so a mix of 0.02 is a level of 2.
TEST(SpectrumLevel, ABinZeroOf002IsALevelOf2AndTheLevelIs0BeforeAnyAnalyser) {
  World world;
  EXPECT_EQ(SpectrumAnalyzer::GetLevel(), 0.0f);
  auto camera = GameObject::Create("Camera");
  auto listener = camera->AddComponent<AudioListener>();
  auto analyser = camera->AddComponent<SpectrumAnalyzer>();
  analyser->Start();
  // Pushes 4 * kBands samples per channel, interleaved and equal, so the channel layout cannot
  // change the result.
  listener->Push(std::vector<float>(2 * 2 * SpectrumAnalyzer::kBands * AudioListener::kChannels, 0.02f));
  std::vector<float> bins(SpectrumAnalyzer::kBands);
  AudioListener::GetSpectrumData(bins, 0, FFTWindow::Hamming);
  ASSERT_NEAR(bins[0], 0.02f, 1e-6f);
  analyser->Update();
  EXPECT_NEAR(SpectrumAnalyzer::GetLevel(), 2.0f, 1e-4f);
}

}  // namespace
