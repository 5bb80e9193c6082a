/*
 * Decides which objects of a level are switched on for this play. Awake publishes the component as
 * the shared instance; Start switches off the five groups and nine single objects, then uses the
 * mode in GameContext to switch a selection back on. Modes 0 to 5 get one random member per group
 * plus a set of singles, part of which depends on optionEnabled in modes 2 to 5. The catch counter
 * is independent of that selection.
 */
#include "game/threats/round_randomizer.h"

#include <initializer_list>

#include "engine/core/exceptions.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/flow/game_context.h"

namespace game {

namespace {
// The comma expression registers the callback during static initialization and yields true;
// instance is static, so nothing else here would empty it on a reset.
[[maybe_unused]] const bool kReset =
    (engine::World::RegisterStaticReset([] { RoundRandomizer::instance = nullptr; }), true);

using Object = RoundRandomizer::Object;

void Activate(std::initializer_list<const Object*> objects) {
  for (const Object* o : objects) (*o)->SetActive(true);
}

}  // namespace

void RoundRandomizer::Awake() { instance = engine::Ref<RoundRandomizer>(this); }

void RoundRandomizer::ActivateRandom(const Group& group) {
  const int index = engine::Random::Range(0, static_cast<int>(group.size()));
  engine::At(group, index)->SetActive(true);
}

void RoundRandomizer::DeactivateAll(const Group& group) {
  for (const auto& o : group) o->SetActive(false);
}

void RoundRandomizer::Start() {
  for (const Group* g : {&candidatesA, &candidatesB, &candidatesC, &candidatesD, &candidatesE}) DeactivateAll(*g);
  // objectA, objectB and objectF are not in this list, so a mode that does not activate them
  // leaves them as the scene had them.
  for (const Object* o : {&objectC, &objectD, &objectE, &objectG, &objectH, &objectI, &objectJ, &objectK, &objectL})
    (*o)->SetActive(false);

  const GameContext& context = *GameContext::instance;
  auto groupsInOrder = [&] {
    for (const Group* g : {&candidatesA, &candidatesB, &candidatesC, &candidatesD, &candidatesE}) ActivateRandom(*g);
  };
  switch (context.mode) {
    case 0:
    case 1:
      groupsInOrder();
      Activate({&objectC, &objectD, &objectE, &objectF, &objectG, &objectI, &objectH, &objectA, &objectB, &objectJ,
                &objectK, &objectL});
      break;
    case 2:
    case 5:
      groupsInOrder();
      if (context.optionEnabled) Activate({&objectC, &objectL});
      Activate({&objectD, &objectE, &objectF, &objectG, &objectI, &objectH, &objectJ, &objectK});
      break;
    case 3:
      groupsInOrder();
      if (context.optionEnabled) Activate({&objectK});
      Activate({&objectA, &objectD, &objectE, &objectF, &objectG, &objectI, &objectH, &objectJ});
      break;
    case 4:
      // Group E draws first here, so the same random sequence gives the groups different picks
      // than in the other modes.
      for (const Group* g : {&candidatesE, &candidatesA, &candidatesB, &candidatesC, &candidatesD}) ActivateRandom(*g);
      if (context.optionEnabled) Activate({&objectE, &objectF, &objectJ});
      Activate({&objectD, &objectG, &objectI, &objectH});
      break;
    default:
      // An unlisted mode leaves the groups and the nine singles off.
      break;
  }
}

// The 6 is kCatchLimit + 1, the first count at which IsCatchLimitReached turns true, so change
// both together.
std::string RoundRandomizer::GetCatchText() const { return "Caught: " + std::to_string(catchCount) + " / 6"; }

void RoundRandomizer::Declare(engine::Declaration<RoundRandomizer>& d) {
  d.Field("objectA", &RoundRandomizer::objectA)
      .Field("objectB", &RoundRandomizer::objectB)
      .Field("candidatesA", &RoundRandomizer::candidatesA)
      .Field("candidatesB", &RoundRandomizer::candidatesB)
      .Field("candidatesC", &RoundRandomizer::candidatesC)
      .Field("candidatesD", &RoundRandomizer::candidatesD)
      .Field("candidatesE", &RoundRandomizer::candidatesE)
      .Field("objectC", &RoundRandomizer::objectC)
      .Field("objectD", &RoundRandomizer::objectD)
      .Field("objectE", &RoundRandomizer::objectE)
      .Field("objectF", &RoundRandomizer::objectF)
      .Field("objectG", &RoundRandomizer::objectG)
      .Field("objectH", &RoundRandomizer::objectH)
      .Field("objectI", &RoundRandomizer::objectI)
      .Field("objectJ", &RoundRandomizer::objectJ)
      .Field("objectK", &RoundRandomizer::objectK)
      .Field("objectL", &RoundRandomizer::objectL)
      .Field("catchCount", &RoundRandomizer::catchCount)
      .Method("AddCatch", &RoundRandomizer::AddCatch);
}

ENGINE_REGISTER(RoundRandomizer)

}  // namespace game
