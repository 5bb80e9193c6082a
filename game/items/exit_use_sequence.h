#pragma once
// The escape route's scripted ending: once the four use targets have set their
// conditions, Run empties the hands, records the mode's completion, switches the scene's
// objects and plays a 36.15 s timeline that ends in the return scene.
#include <vector>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class HudPanels;
class PlayerActionInput;

class ExitUseSequence : public engine::MonoBehaviour {
  ENGINE_OBJECT(ExitUseSequence, engine::MonoBehaviour)

 public:
  using Object = engine::Ref<engine::GameObject>;
  using Anim = engine::Ref<engine::Animation>;
  using Sound = engine::Ref<engine::AudioSource>;
  Object objectA, objectB, objectC;
  engine::Ref<HudPanels> panelHolder;
  Object objectD;
  engine::Ref<engine::Behaviour> behaviourE;
  Object objectF, objectG, objectH;
  Sound sound1, sound2;
  Object objectI;
  Anim animationJ;
  Object objectK, objectL;
  Anim animationM;
  Object objectN, objectO, objectP;
  Anim animationQ;
  Sound sound3;
  Anim animationR;
  Object targetObject1;
  engine::Ref<PlayerActionInput> actionInput;
  // Each one's first declared field, a bool, is set by Run.
  std::vector<engine::Ref<engine::Component>> flags;
  Object anchor;
  Object targetObject2, targetObject3;
  bool condition1 = false, condition2 = false, condition3 = false, condition4 = false;
  bool fadeOut = false;
  bool done = false;

  void Start() override;
  void Update() override;
  // Nothing unless all four conditions hold and it has not run.
  void Run();
  // The third condition's switch, from a scene event.
  void ThirdConditionSwitch();
  void SetFlags();

  static void Declare(engine::Declaration<ExitUseSequence>& d);

 private:
  engine::IEnumerator Timeline();
  engine::IEnumerator SideRoutine();
};

}  // namespace game
