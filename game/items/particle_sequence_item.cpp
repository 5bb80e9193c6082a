/*
 * Swaps child objects and runs a timed particle burst when the item is used. Start caches the
 * first three children by index, Update hands Gate a test that holds only while a PickupView10 is
 * held and done is false, and Interact leads straight to Play. Play sets done, which closes that
 * test, and queues StopParticles for 0.8 seconds later.
 */
#include "game/items/particle_sequence_item.h"

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "game/items/pickup_view.h"
#include "game/items/sound_library.h"
#include "game/items/use_target_steps.h"

namespace game {

void ParticleSequenceItem::Start() {
  InteractableItem::Start();
  // The child order is a contract: three children must exist, and reordering them changes which
  // one Play shows.
  engine::Transform& t = *transform();
  firstChild = t.GetChild(0)->gameObject();
  secondChild = t.GetChild(1)->gameObject();
  thirdChild = t.GetChild(2)->gameObject();
}

void ParticleSequenceItem::Update() { Gate(UseTargetSteps::Holding<PickupView10>() && !done, HoldState::State1); }

void ParticleSequenceItem::Play() {
  firstChild->SetActive(false);
  secondChild->SetActive(true);
  thirdChild->SetActive(false);
  done = true;
  engine::ParticleSystem& p = *particles;
  p.gameObject()->SetActive(true);
  p.Play();
  // The call goes by name, so a rename must reach this string and the entry in Declare.
  Invoke("StopParticles", kFinishDelay);
  engine::AudioSource::PlayClipAtPoint(SoundLibrary::instance->particleUseClip, transform()->position(), kUseVolume);
}

void ParticleSequenceItem::HideSecondChild() { secondChild->SetActive(false); }

void ParticleSequenceItem::StopParticles() { particles->Stop(); }

void ParticleSequenceItem::Declare(engine::Declaration<ParticleSequenceItem>& d) {
  using P = ParticleSequenceItem;
  d.Field("thirdChild", &P::thirdChild)
      .Field("firstChild", &P::firstChild)
      .Field("secondChild", &P::secondChild)
      .Field("done", &P::done)
      .Field("particles", &P::particles)
      .Method("HideSecondChild", &P::HideSecondChild)
      .Method("StopParticles", &P::StopParticles);
}

ENGINE_REGISTER(ParticleSequenceItem)

}  // namespace game
