/*
 * Rolls once at start and again on each press of rollKey, keeping the result in last.
 */
#include "app/demo_dice.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"

namespace app {

using namespace engine;

void DemoDice::Declare(Declaration<DemoDice>& d) {
  d.Field("sides", &DemoDice::sides)
      .Field("rollKey", &DemoDice::rollKey)
      .Field("last", &DemoDice::last)
      .Method("Roll", &DemoDice::Roll);
}
ENGINE_REGISTER(DemoDice)

void DemoDice::Start() { Roll(); }

void DemoDice::Update() {
  if (Input::GetKeyDown(rollKey)) Roll();
}

void DemoDice::Roll() {
  // The integer Range leaves out its upper bound: six sides give Range(1, 7), so 1 to 6.
  last = Random::Range(1, sides + 1);
  Debug::Log("rolled " + std::to_string(last) + " of " + std::to_string(sides), this);
}

}  // namespace app
