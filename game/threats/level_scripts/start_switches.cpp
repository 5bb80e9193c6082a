/*
 * Components that make one decision in Start and then rest: none has an Update, so a later change
 * of mode or unlock is not followed. The first three read the game context or the unlock switches
 * through static instances, which must exist before Start runs. The last two draw a random entry
 * from a list.
 */
#include "game/threats/level_scripts/start_switches.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/declare.h"
#include "game/flow/game_context.h"
#include "game/flow/unlock_switches.h"

namespace game {

void ContextFlagToggle::Start() {
  const int mode = GameContext::instance->mode;
  // A mode outside 0 to 5, such as 6 or -1, passes both tests and leaves the object as it was.
  if (mode == 0)
    gameObject()->SetActive(true);
  else if (mode >= 1 && mode <= 5)
    gameObject()->SetActive(false);
}

void ContextFlagToggle::Declare(engine::Declaration<ContextFlagToggle>&) {}
ENGINE_REGISTER(ContextFlagToggle)

void SettingsFlagToggle::Start() { gameObject()->SetActive(UnlockSwitches::instance->switchFour); }

void SettingsFlagToggle::Declare(engine::Declaration<SettingsFlagToggle>&) {}
ENGINE_REGISTER(SettingsFlagToggle)

void UnlockFlagVisibility::Start() {
  const UnlockSwitches& s = *UnlockSwitches::instance;
  engine::GameObject& go = *gameObject();
  // The tests are independent, not an else-if chain: with selector1 and selector5 both set,
  // switchZero decides. Selector and switch numbers do not match, so check the pairs before
  // editing.
  if (selector1) go.SetActive(s.switchTwo);
  if (selector2) go.SetActive(s.switchThree);
  if (selector4) go.SetActive(s.switchOne);
  if (selector5) go.SetActive(s.switchZero);
}

void UnlockFlagVisibility::Declare(engine::Declaration<UnlockFlagVisibility>& d) {
  using U = UnlockFlagVisibility;
  d.Field("selector1", &U::selector1)
      .Field("selector2", &U::selector2)
      .Field("selector3", &U::selector3)
      .Field("selector4", &U::selector4)
      .Field("selector5", &U::selector5);
}
ENGINE_REGISTER(UnlockFlagVisibility)

void RandomObjectActivator::Start() {
  if (objects.empty()) {
    engine::Debug::LogWarning("RandomObjectActivator: no objects to choose from", this);
    return;
  }
  // All go off first, so an object left on in the scene cannot stay on beside the chosen one.
  for (auto& go : objects)
    if (go) go->SetActive(false);
  // The upper bound is exclusive: three entries give 0, 1 or 2. An empty entry can be drawn too;
  // then all stay off and the warning gives its index.
  const int pick = engine::Random::Range(0, static_cast<int>(objects.size()));
  if (auto& chosen = objects[static_cast<size_t>(pick)])
    chosen->SetActive(true);
  else
    engine::Debug::LogWarning("RandomObjectActivator: entry " + std::to_string(pick) + " is missing", this);
}

void RandomObjectActivator::Declare(engine::Declaration<RandomObjectActivator>& d) {
  d.Field("objects", &RandomObjectActivator::objects);
}
ENGINE_REGISTER(RandomObjectActivator)

void RandomPoseOnStart::Start() {
  if (points.empty()) return;
  // The drawn entry is dereferenced at once, so the slots of the list must be filled. Position and
  // rotation come from the same point.
  const engine::Transform& point = *points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))];
  transform()->set_position(point.position());
  transform()->set_rotation(point.rotation());
}

void RandomPoseOnStart::Declare(engine::Declaration<RandomPoseOnStart>& d) {
  d.Field("points", &RandomPoseOnStart::points);
}
ENGINE_REGISTER(RandomPoseOnStart)

}  // namespace game
