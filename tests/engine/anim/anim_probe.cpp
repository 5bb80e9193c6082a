/*
 * Exposes the probe's three recording methods by name, which is how animation events call them.
 */
#include "anim_probe.h"

#include "engine/data/declare.h"

namespace anim_test {

void AnimProbe::Declare(engine::Declaration<AnimProbe>& d) {
  d.Method("Ping", &AnimProbe::Ping).Method("Say", &AnimProbe::Say).Method("Count", &AnimProbe::Count);
}

ENGINE_REGISTER(AnimProbe)

}  // namespace anim_test
