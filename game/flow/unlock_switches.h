#pragma once
// The switches of bought unlocks, carried from the menu into the level: the first
// instance survives every scene load and a level's copy destroys itself.
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class UnlockSwitches : public engine::MonoBehaviour {
  ENGINE_OBJECT(UnlockSwitches, engine::MonoBehaviour)

 public:
  bool switchZero = false;
  bool switchOne = false;
  bool switchTwo = false;
  bool switchThree = false;
  bool switchFour = false;
  bool switchFive = false;

  static inline engine::Ref<UnlockSwitches> instance;

  void Awake() override;

  static void Declare(engine::Declaration<UnlockSwitches>& d);
};

}  // namespace game
