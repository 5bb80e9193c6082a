#pragma once
// A puzzle part the shooting tools free: a hit releases its body once, counts a task for
// the level exit and hides the part a little later.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class ToolReleaseTarget : public engine::MonoBehaviour {
  ENGINE_OBJECT(ToolReleaseTarget, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Rigidbody> ownBody;
  engine::Ref<engine::GameObject> linkedObject;
  bool done = false;

  void Start() override;
  void Release();
  void HideSelf();

  static void Declare(engine::Declaration<ToolReleaseTarget>& d);
};

}  // namespace game
