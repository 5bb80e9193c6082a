#pragma once
// Perch spots for swarm members: a group's children are spots, each of which waits,
// borrows an airborne member of the group's area, draws it in, holds it and later lets it
// take off. A disturber (on the player, say) scans the occupied spots and sends a whole
// group up when it comes within its radius.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/transform.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class SwarmArea;
class SwarmFlyer;
class PerchSpot;

class PerchGroup : public engine::MonoBehaviour {
  ENGINE_OBJECT(PerchGroup, engine::MonoBehaviour)

 public:
  bool stopTurningWhenPerched = true;
  engine::Vector2 landingWait{10, 20};  // (min, max) seconds
  engine::Vector2 perchTime{10, 20};    // (min, max) seconds
  float maxLandingDistance = 20;
  float minLandingDistance = 5;
  bool pickClosest = false;
  engine::Ref<SwarmArea> area;
  bool landOnStart = false;
  bool glideOnApproach = true;
  bool onlyFromAbove = false;
  float approachSpeedFactor = 0.5f;
  float approachTurnSpeed = 5;
  engine::Ref<engine::Transform> takeOffEffect;
  engine::Ref<engine::Transform> ownTransform;
  int perchedCount = 0;
  float snapDistance = 0.1f;
  float turnBlendRate = 0.01f;
  float gizmoSize = 0.2f;

  void Start() override;

  void LandAll();
  void ReleaseAll();
  void ReleaseAll(float minDelay, float maxDelay);
  engine::IEnumerator LandAllInstantly(float delay);
  // The spots among the children, in child order.
  std::vector<engine::Ref<PerchSpot>> Spots() const;
  bool AreaActive() const;

  static void Declare(engine::Declaration<PerchGroup>& d);
};

class PerchSpot : public engine::MonoBehaviour {
  ENGINE_OBJECT(PerchSpot, engine::MonoBehaviour)

 public:
  engine::Ref<SwarmFlyer> flyer;
  bool reserved = false;
  int turnFrames = 0;
  engine::Ref<PerchGroup> group;
  bool perchAnimationStarted = false;
  engine::Ref<engine::Transform> ownTransform;
  bool settled = false;

  void Start() override;
  void Update() override;

  engine::IEnumerator WaitThenLand(float minSeconds, float maxSeconds);
  void LandInstantly();
  void Release();
  void RotateFlyer();
  engine::Vector3 GoalPoint() const;

  static void Declare(engine::Declaration<PerchSpot>& d);

 private:
  void Take(const engine::Ref<SwarmFlyer>& choice);
  void WaitAgain(float extra);
  bool Eligible(const SwarmFlyer& f) const;
};

class PerchDisturber : public engine::MonoBehaviour {
  ENGINE_OBJECT(PerchDisturber, engine::MonoBehaviour)

 public:
  std::vector<engine::Ref<PerchGroup>> groups;
  float checkInterval = 0.1f;
  float radius = 2;
  int step = 1;
  int chains = 1;
  int groupIndex = 0;
  int spotIndex = 0;
  engine::Ref<PerchGroup> currentGroup;

  void OnEnable() override;
  void OnDisable() override;
  void Check();

  static void Declare(engine::Declaration<PerchDisturber>& d);
};

}  // namespace game
