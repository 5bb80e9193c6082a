#pragma once
// Objects switched once at start-up: by the game mode, by bought unlocks, or at random.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

// Its own object on in mode 0, off in modes 1 to 5.
class ContextFlagToggle : public engine::MonoBehaviour {
  ENGINE_OBJECT(ContextFlagToggle, engine::MonoBehaviour)

 public:
  void Start() override;
  static void Declare(engine::Declaration<ContextFlagToggle>& d);
};

// Its own object shown exactly when unlock switch four is set.
class SettingsFlagToggle : public engine::MonoBehaviour {
  ENGINE_OBJECT(SettingsFlagToggle, engine::MonoBehaviour)

 public:
  void Start() override;
  static void Declare(engine::Declaration<SettingsFlagToggle>& d);
};

// Its own object follows the unlock switch each selector names; the last set one wins.
class UnlockFlagVisibility : public engine::MonoBehaviour {
  ENGINE_OBJECT(UnlockFlagVisibility, engine::MonoBehaviour)

 public:
  bool selector1 = false, selector2 = false, selector3 = false, selector4 = false, selector5 = false;

  void Start() override;
  static void Declare(engine::Declaration<UnlockFlagVisibility>& d);
};

// One of its objects on, the others off.
class RandomObjectActivator : public engine::MonoBehaviour {
  ENGINE_OBJECT(RandomObjectActivator, engine::MonoBehaviour)

 public:
  std::vector<engine::Ref<engine::GameObject>> objects;

  void Start() override;
  static void Declare(engine::Declaration<RandomObjectActivator>& d);
};

// Takes the pose of one of its points.
class RandomPoseOnStart : public engine::MonoBehaviour {
  ENGINE_OBJECT(RandomPoseOnStart, engine::MonoBehaviour)

 public:
  std::vector<engine::Ref<engine::Transform>> points;

  void Start() override;
  static void Declare(engine::Declaration<RandomPoseOnStart>& d);
};

}  // namespace game
