#pragma once
// A use target that plays a legacy animation and frees a hinged part once, while the
// player holds the matching pickup; in its second mode it swaps two colliders instead of
// counting a task. Other items wait on its first use (firstDone).
#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/items/interactable_item.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class UseTargetAnimation : public InteractableItem {
  ENGINE_OBJECT(UseTargetAnimation, InteractableItem)

 public:
  bool secondMode = false;
  engine::Ref<engine::Collider> colliderA;
  engine::Ref<engine::Collider> colliderB;
  engine::Ref<engine::Animation> legacyAnimation;
  engine::Ref<engine::GameObject> linkedObject;
  engine::Ref<engine::Rigidbody> linkedBody;
  engine::Ref<engine::Rigidbody> ownBody;
  bool firstDone = false;
  bool secondDone = false;

  void Start() override;
  void Update() override;
  void Interact() override;
  void HideSelf() { gameObject()->SetActive(false); }

  static void Declare(engine::Declaration<UseTargetAnimation>& d);
};

}  // namespace game
