#pragma once
// A box of air filled with flying swarm members cloned from one flyer prefab. The area
// holds every number its members fly by, paces their creation and removal at one a frame,
// hands out the frame time they move with (spread over frame groups by the update
// divisor) and moves the centre around which they pick their targets.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "engine/physics/layer_mask.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class SwarmFlyer;
class PerchGroup;

class SwarmArea : public engine::MonoBehaviour {
  ENGINE_OBJECT(SwarmArea, engine::MonoBehaviour)

 public:
  static constexpr const char* kContainerSuffix = " Flyers";

  engine::Ref<SwarmFlyer> flyerPrefab;
  int memberCount = 250;
  bool spawnGradually = false;
  engine::Vector3 areaHalfExtents{3, 3, -1};
  float minSpeed = 6, maxSpeed = 10;
  float minScale = 0.7f, maxScale = 1.0f;
  float glideChance = 0;
  std::string glideAnimation = "FlyerGlide";
  std::string flyAnimation = "FlyerFly";
  std::string perchAnimation = "FlyerPerch";
  float descendDepth = 7;
  float descendChance = 0.5f;
  float minTurnSpeed = 1, maxTurnSpeed = 2;
  float arrivalDistance = 1;
  float minAnimationSpeed = 2, maxAnimationSpeed = 4;
  float centerMoveInterval = 10;
  engine::Vector3 roamExtents{25, 25, -1};
  bool followCenter = false;
  bool retimeOnCenterMove = false;
  float maxRetimeDelay = 1.5f;
  bool levelWhileClimbing = false, levelWhileGlidingClimb = false;
  bool avoidObstacles = false;
  int avoidTurnRate = 1000;
  bool avoidGround = false, avoidCeiling = false;
  int verticalAvoidRate = 300;
  float minRayLength = 4.5f, maxRayLength = 5;
  float glideMaxTime = 0;
  engine::LayerMask avoidLayers = -1;
  std::vector<engine::Ref<SwarmFlyer>> members;
  engine::Vector3 center;
  int updateDivisor = 1;
  float frameDelta = 0;
  int currentGroup = 0;
  float activeCount = 0;
  bool useContainer = false;
  engine::Ref<engine::Transform> container;
  std::string containerName;
  bool parentToArea = false;
  engine::Vector3 centerOffset;
  engine::Ref<engine::Transform> ownTransform;

  void Start() override;
  void Update() override;

  void AddMembers(int n);
  void CreateContainer();
  void ParentMember(const engine::Ref<engine::Transform>& member);
  void RemoveMembers(int n);
  void DestroyAll();
  void StepMemberCount();
  void MoveCenter();
  int MemberTotal() const { return static_cast<int>(members.size()); }

  static void Declare(engine::Declaration<SwarmArea>& d);
};

// Jolts its flyer (on the parent object) into a new decision at random intervals.
class FlyerRetargetTimer : public engine::MonoBehaviour {
  ENGINE_OBJECT(FlyerRetargetTimer, engine::MonoBehaviour)

 public:
  float baseInterval = 1.0f;
  engine::Ref<SwarmFlyer> flyer;

  void Start() override;
  void Tick();

  static void Declare(engine::Declaration<FlyerRetargetTimer>& d);
};

// An immediate-mode panel of buttons over an area and a perch group.
class SwarmDemoPanel : public engine::MonoBehaviour {
  ENGINE_OBJECT(SwarmDemoPanel, engine::MonoBehaviour)

 public:
  static constexpr const char* kSpotsCaption = "Perch spots: ";
  static constexpr const char* kReleaseCaption = "Release all";
  static constexpr const char* kLandCaption = "Land all";
  static constexpr const char* kLandInstantlyCaption = "Land instantly";
  static constexpr const char* kDestroyCaption = "Destroy all";
  static constexpr const char* kMembersCaption = "Members: ";

  engine::Ref<PerchGroup> perchGroup;
  engine::Ref<SwarmArea> area;

  void OnGUI() override;

  static void Declare(engine::Declaration<SwarmDemoPanel>& d);
};

}  // namespace game
