#pragma once
// Characters that roam the navigation mesh with no goal of their own: pick a reachable
// point near by, walk there, pause, pick the next, and pick a new one after a 5 s stall.
// Three status lights show a state. NavWanderer charges up (a level from 0 to 100) before
// it moves, shows the level on its lights, can make a one-time detour and can be shut down
// for good; NavWanderer2 only roams, its lights showing the wander timer.
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh_agent.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

// Anything with a float level a shut-down can fade.
class FadeTarget : public engine::MonoBehaviour {
  ENGINE_OBJECT(FadeTarget, engine::MonoBehaviour)

 public:
  virtual float level() const = 0;
  virtual void set_level(float v) = 0;
};

// The plain fade target: the level is a field (a glow, a hum) that others read.
class FadeLevel : public FadeTarget {
  ENGINE_OBJECT(FadeLevel, FadeTarget)

 public:
  float value = 1;

  float level() const override { return value; }
  void set_level(float v) override { value = v; }

  static void Declare(engine::Declaration<FadeLevel>& d);
};

// The roaming steps both wanderers share.
namespace roaming {
inline constexpr const char* kAreaName = "Walkable";
inline constexpr float kStallSeconds = 5;
// The mask of one area index; every area for -1 (an unknown name).
int AreaMask(int areaIndex);
// The nearest mesh point within `radius` of a random point within `radius`; zero when
// none is found.
engine::Vector3 SamplePoint(const engine::Vector3& near, float radius, int areaMask);
// Whether the agent is done with its path; false for an agent that cannot say (off,
// inactive or off the mesh), so a resting agent is never read.
bool AtDestination(const engine::NavMeshAgent* agent);
bool NoPathPendingAndClose(const engine::NavMeshAgent* agent);
}  // namespace roaming

class NavWanderer : public engine::MonoBehaviour {
  ENGINE_OBJECT(NavWanderer, engine::MonoBehaviour)

 public:
  static constexpr const char* kLogText = "roam timer: ";

  bool charging = false;
  engine::Ref<FadeTarget> fadeTargetA, fadeTargetB;
  float roamRadius = 5;
  float pauseTime = 1.5f;
  float visitDelay = 3;
  float visitAfter = 40;
  engine::Ref<engine::Transform> visitTarget;
  engine::Ref<engine::GameObject> lowLight, midLight, highLight;
  float chargeTime = 30;
  int level = 100;
  engine::Ref<engine::AudioSource> startSound;
  engine::Ref<engine::NavMeshAgent> agent;
  bool pausing = false;
  bool arrived = false;
  engine::Vector3 destination;
  int areaMask = 0;
  bool visiting = false;
  bool visitStarted = false;
  float roamTimer = 0;
  bool shutDown = false;
  bool logTimer = false;

  void Start() override;
  void Update() override;

  void Roam();
  void ShutDown();
  void StartBlink();
  bool IsArrived() const { return arrived; }
  bool AgentAtDestination() const { return roaming::AtDestination(agent.get()); }

  engine::IEnumerator Blink();
  engine::IEnumerator RoamLoop();
  engine::IEnumerator Pause();
  engine::IEnumerator Visit(float delay);
  engine::IEnumerator Fade(engine::Ref<FadeTarget> target, float to, float duration);
  engine::IEnumerator ChargeUp();

  static void Declare(engine::Declaration<NavWanderer>& d);

 private:
  void SetLights(bool low, bool mid, bool high);
  void ShutDownSteps();
};

class NavWanderer2 : public engine::MonoBehaviour {
  ENGINE_OBJECT(NavWanderer2, engine::MonoBehaviour)

 public:
  float roamRadius = 5;
  float pauseTime = 1.5f;
  float visitDelay = 3;
  float visitAfter = 40;
  engine::Ref<engine::GameObject> firstLight, secondLight, thirdLight;
  engine::Ref<engine::NavMeshAgent> agent;
  bool pausing = false;
  bool arrived = false;
  engine::Vector3 destination;
  int areaMask = 0;
  bool visiting = false;
  bool visitStarted = false;
  float roamTimer = 0;

  void Start() override;
  void Update() override;

  void Roam();
  engine::Vector3 SampleOnMesh(const engine::Vector3& point) const;

  engine::IEnumerator RoamLoop();
  engine::IEnumerator Pause();
  engine::IEnumerator Visit(float delay);

  static void Declare(engine::Declaration<NavWanderer2>& d);
};

}  // namespace game
