#pragma once
// Small scripts placed on level objects: hiders, animator items, the hiding switch and
// its Q exit, layer switches, a probe that fires once a set of objects is active, and
// two followers. Each is configured in scene data; most act through operations by name.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/events.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "game/items/pickup_item.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class SelfHider : public engine::MonoBehaviour {
  ENGINE_OBJECT(SelfHider, engine::MonoBehaviour)

 public:
  void HideSelf();
  static void Declare(engine::Declaration<SelfHider>& d);
};

// Plays its animator's state and switches behaviours; never goes into the hands.
class AnimatorToggleItem : public PickupItem {
  ENGINE_OBJECT(AnimatorToggleItem, PickupItem)

 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Behaviour> behaviour1, behaviour2, behaviour3, behaviour4, behaviour5;

  void Interact() override;
  static void Declare(engine::Declaration<AnimatorToggleItem>& d);
};

class AnimatorPlayItem : public PickupItem {
  ENGINE_OBJECT(AnimatorPlayItem, PickupItem)

 public:
  engine::Ref<engine::Animator> animator;

  void Interact() override;
  static void Declare(engine::Declaration<AnimatorPlayItem>& d);
};

// A hiding switch: E enters (the target leaves the player's layer and tag, so the killer
// neither sees nor finds it), Q exits while hiding.
class TagLayerSwitcher : public InteractableItem {
  ENGINE_OBJECT(TagLayerSwitcher, InteractableItem)

 public:
  static constexpr const char* kHiddenTag = "PlayerHidden";
  static constexpr const char* kPlayerLayer = "Player";
  static constexpr const char* kEnter = "Enter";

  bool active = false;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::GameObject> objectV1;
  engine::Ref<engine::GameObject> objectW1, objectW2, objectW3, objectW4;
  engine::Ref<engine::Behaviour> behaviourB;
  engine::Ref<engine::GameObject> objectV2, objectW5, objectV3;

  void Interact() override;
  void Enter();
  void Exit();
  // The Q keys' exit.
  void ExitIfHiding();
  static void Declare(engine::Declaration<TagLayerSwitcher>& d);
};

// Lets Q end the hiding without looking at the switcher.
class TagLayerSwitchExit : public engine::MonoBehaviour {
  ENGINE_OBJECT(TagLayerSwitchExit, engine::MonoBehaviour)

 public:
  engine::Ref<TagLayerSwitcher> switcher;

  void Update() override;
  static void Declare(engine::Declaration<TagLayerSwitchExit>& d);
};

// Shown only when the fifth unlock has been bought.
class UnlockGatedObject : public engine::MonoBehaviour {
  ENGINE_OBJECT(UnlockGatedObject, engine::MonoBehaviour)

 public:
  void Start() override;
};

// Hides the linked object of the two-child switch beside it.
class LinkedObjectHider : public engine::MonoBehaviour {
  ENGINE_OBJECT(LinkedObjectHider, engine::MonoBehaviour)

 public:
  void Start() override;
};

class ObjectHider : public engine::MonoBehaviour {
  ENGINE_OBJECT(ObjectHider, engine::MonoBehaviour)

 public:
  static constexpr const char* kHide = "Hide";
  engine::Ref<engine::GameObject> object;

  void Hide();
  static void Declare(engine::Declaration<ObjectHider>& d);
};

class LayerSwitcher : public engine::MonoBehaviour {
  ENGINE_OBJECT(LayerSwitcher, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Behaviour> behaviour1, behaviour2, behaviour3, behaviour4;
  engine::Ref<engine::GameObject> objectS, objectL;

  void Switch();
  void ResetLayer();
  void Show();
  static void Declare(engine::Declaration<LayerSwitcher>& d);
};

// Fires its event once, the first frame every object it names is active in the scene.
class ActiveStateProbe : public engine::MonoBehaviour {
  ENGINE_OBJECT(ActiveStateProbe, engine::MonoBehaviour)

 public:
  std::vector<engine::Ref<engine::GameObject>> objects;
  engine::UnityEvent<> onAllActive;
  bool done = false;

  void Update() override;
  static void Declare(engine::Declaration<ActiveStateProbe>& d);
};

class AttachToParent : public engine::MonoBehaviour {
  ENGINE_OBJECT(AttachToParent, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Transform> parent;
  engine::Vector3 localPosition;
  engine::Vector3 localRotation;  // Euler angles

  void Start() override;
  static void Declare(engine::Declaration<AttachToParent>& d);
};

// Leaves its parent at start-up and then keeps to the target's position, turning towards
// its rotation at `speed` per second.
class SmoothFollow : public engine::MonoBehaviour {
  ENGINE_OBJECT(SmoothFollow, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Transform> target;
  bool follow = false;
  float speed = 10.0f;

  void Start() override;
  void Update() override;
  static void Declare(engine::Declaration<SmoothFollow>& d);
};

}  // namespace game
