#pragma once
// The killer's three state behaviours. KillerAI::SetState enables one at a time;
// enabling a state starts its routine afresh and disabling it stops the routine.
// The killer and the holder's animator are taken at wake-up, so that a state enabled
// before its first frame already has them.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
template <class C>
class Declaration;
class Animator;
}  // namespace engine

namespace game {

class KillerAI;

class KillerState : public engine::MonoBehaviour {
  ENGINE_OBJECT(KillerState, engine::MonoBehaviour)

 public:
  engine::Ref<KillerAI> killer;
  engine::Ref<engine::Animator> animator;
  engine::Coroutine routine;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual engine::IEnumerator Routine() = 0;
  virtual engine::Ref<engine::GameObject> holder() const = 0;
};

class KillerPatrolState : public KillerState {
  ENGINE_OBJECT(KillerPatrolState, KillerState)

 public:
  engine::Ref<engine::Transform> currentPoint;
  std::vector<engine::Ref<engine::Transform>> patrolPoints;
  engine::Ref<engine::GameObject> animatorHolder;

  // Sends the killer to a random point other than the one it went to last.
  void SendToRandomPoint();

  static void Declare(engine::Declaration<KillerPatrolState>& d);

 protected:
  engine::IEnumerator Routine() override;
  engine::Ref<engine::GameObject> holder() const override { return animatorHolder; }
};

class KillerInvestigateState : public KillerState {
  ENGINE_OBJECT(KillerInvestigateState, KillerState)

 public:
  engine::Ref<engine::GameObject> animatorHolder;

  static void Declare(engine::Declaration<KillerInvestigateState>& d);

 protected:
  engine::IEnumerator Routine() override;
  engine::Ref<engine::GameObject> holder() const override { return animatorHolder; }
};

class KillerSearchState : public KillerState {
  ENGINE_OBJECT(KillerSearchState, KillerState)

 public:
  engine::Ref<engine::GameObject> animatorHolder;

  static void Declare(engine::Declaration<KillerSearchState>& d);

 protected:
  engine::IEnumerator Routine() override;
  engine::Ref<engine::GameObject> holder() const override { return animatorHolder; }
};

}  // namespace game
