#pragma once
// Shows its first child only while its language is chosen.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class LanguageChildSwitch : public engine::MonoBehaviour {
  ENGINE_OBJECT(LanguageChildSwitch, engine::MonoBehaviour)

 public:
  int languageIndex = 0;  // 1 the second language, 0 the first
  engine::Ref<engine::GameObject> child;  // the first child, taken at start

  void Start() override;
  void Update() override;

  static void Declare(engine::Declaration<LanguageChildSwitch>& d);
};

}  // namespace game
