#pragma once
// The killer's test level with the killer blind, so only what it hears moves it.
#include "engine/core/time.h"
#include "game/threats/killer_vision.h"
#include "killer_level_fixture.h"

namespace testing_support {

class HearingTest : public KillerLevelTest {
 protected:
  void SetUp() override {
    KillerLevelTest::SetUp();
    if (HasFatalFailure()) return;
    world.Step();
    killer->vision->sightBlocked = true;
  }
  void StepSeconds(float s) {
    const float until = engine::Time::time() + s;
    while (engine::Time::time() < until - 1e-4f) world.Step();
  }
};

}  // namespace testing_support
