/*
 * Holds the run's options as plain fields behind a static instance: Configure overwrites them all
 * together, and ClearModeBelowTwo can drop one flag afterwards.
 */
#include "game/flow/game_context.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/flow/keep_first.h"

namespace game {

namespace {
// KeepFirstInstance claims the slot only while it is null, so clearing it lets the next context
// that wakes take over.
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { GameContext::instance = nullptr; }), true);
}

void GameContext::Awake() { KeepFirstInstance(instance, *this); }

void GameContext::Configure(int newMode, bool newModeBelowTwo, bool newOptionEnabled, bool newRandomNoisesEnabled,
                            bool newKillerPassive, const std::string& newChosenName) {
  // mode and modeBelowTwo are stored as given; neither is derived from the other, so the caller
  // must pass a matching pair.
  mode = newMode;
  modeBelowTwo = newModeBelowTwo;
  optionEnabled = newOptionEnabled;
  randomNoisesEnabled = newRandomNoisesEnabled;
  killerPassive = newKillerPassive;
  chosenName = newChosenName;
}

void GameContext::ClearModeBelowTwo() { modeBelowTwo = false; }

void GameContext::Declare(engine::Declaration<GameContext>& d) {
  d.Field("modeBelowTwo", &GameContext::modeBelowTwo)
      .Field("mode", &GameContext::mode)
      .Field("optionEnabled", &GameContext::optionEnabled)
      .Field("randomNoisesEnabled", &GameContext::randomNoisesEnabled)
      .Field("killerPassive", &GameContext::killerPassive)
      .Field("chosenName", &GameContext::chosenName)
      .Method("ClearModeBelowTwo", &GameContext::ClearModeBelowTwo);
}

ENGINE_REGISTER(GameContext)

}  // namespace game
