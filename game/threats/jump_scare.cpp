/*
 * Switches three objects on or off together and plays a scare clip after a delay, in a coroutine.
 * Other code reaches the component through the shared instance, which Awake sets and the
 * registered static reset clears, so it has to be tested for null before use.
 */
#include "game/threats/jump_scare.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace game {

namespace {
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { JumpScare::instance = nullptr; }), true);
}

void JumpScare::Awake() { instance = engine::Ref<JumpScare>(this); }

void JumpScare::SetTrio(bool on) {
  for (auto* t : {&trioA, &trioB, &trioC})
    if (*t) (*t)->SetActive(on);
}

void JumpScare::PlayScareSound() { StartCoroutine(ScareSoundRoutine()); }

engine::IEnumerator JumpScare::ScareSoundRoutine() {
  co_yield engine::WaitForSeconds(soundDelay);
  // Tested after the wait, so the clip that counts is the one set when the delay ends; without one
  // the volume stays unchanged too.
  if (!scareClip) co_return;
  scareSource->PlayOneShot(scareClip);
  // This is the source's own volume, so it also applies to whatever the source plays later.
  scareSource->set_volume(kVolumeAfterScare);
}

void JumpScare::Declare(engine::Declaration<JumpScare>& d) {
  d.Field("knockDownActive", &JumpScare::knockDownActive)
      .Field("trioA", &JumpScare::trioA)
      .Field("trioB", &JumpScare::trioB)
      .Field("trioC", &JumpScare::trioC)
      .Field("scareObject", &JumpScare::scareObject)
      .Field("scareShowDelay", &JumpScare::scareShowDelay)
      .Field("scareShowTime", &JumpScare::scareShowTime)
      .Field("soundDelay", &JumpScare::soundDelay)
      .Field("scareSource", &JumpScare::scareSource)
      .Field("scareClip", &JumpScare::scareClip)
      .Method("HideTrio", &JumpScare::HideTrio)
      .Method("ShowTrio", &JumpScare::ShowTrio)
      .Method("PlayScareSound", &JumpScare::PlayScareSound);
}

ENGINE_REGISTER(JumpScare)

}  // namespace game
