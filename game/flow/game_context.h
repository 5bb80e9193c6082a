#pragma once
// What the player chose in the main menu, kept for the whole run: the first instance
// survives every scene load and later copies destroy themselves.
#include <string>

#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class GameContext : public engine::MonoBehaviour {
  ENGINE_OBJECT(GameContext, engine::MonoBehaviour)

 public:
  bool modeBelowTwo = false;
  int mode = 2;  // 0 to 5
  bool optionEnabled = false;
  bool randomNoisesEnabled = false;
  bool killerPassive = false;
  std::string chosenName;

  static inline engine::Ref<GameContext> instance;

  void Awake() override;
  void Configure(int mode, bool modeBelowTwo, bool optionEnabled, bool randomNoisesEnabled, bool killerPassive,
                 const std::string& chosenName);
  void ClearModeBelowTwo();

  static void Declare(engine::Declaration<GameContext>& d);
};

}  // namespace game
