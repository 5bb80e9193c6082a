#pragma once
// The level's catch counter on the heads-up display, with a warning in the chosen
// language once one more catch ends the level.
#include "engine/core/behaviour.h"
#include "engine/ui/text.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class DeathCounterText : public engine::MonoBehaviour {
  ENGINE_OBJECT(DeathCounterText, engine::MonoBehaviour)

 public:
  // The catch count that gets the suffix: the next catch is the last.
  static constexpr int kWarningCount = 5;
  static constexpr const char* kFirstSuffix = " - the next one is the last";
  static constexpr const char* kSecondSuffix = " - la próxima es la última";

  engine::Ref<engine::Text> text;  // its own, taken at wake-up

  void Awake() override;
  // Needs the level's RoundRandomizer and the LanguageSelector instance.
  void Update() override;

  static void Declare(engine::Declaration<DeathCounterText>& d);
};

}  // namespace game
