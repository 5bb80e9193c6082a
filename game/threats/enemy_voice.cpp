/*
 * A request passes a check of the killer's state and a coin toss, then a clip is drawn and loaded
 * into the source, and a coroutine decides after a short wait whether it is played. lastSituation
 * links one request to the next. PlayLine uses killer and source unchecked, so both must be
 * present before it is called.
 */
#include "game/threats/enemy_voice.h"

#include "engine/core/exceptions.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/threats/killer_ai.h"

namespace game {

void EnemyVoice::Awake() { killer = engine::FindObjectOfType<KillerAI>(); }

void EnemyVoice::Update() {
  // Repeated each frame, so a line whose wait ends after the catch is stopped as well.
  if (killer && (killer->caught || killer->knockedOut || killer->playerDying) && source) source->Stop();
}

uint32_t EnemyVoice::FreshBits() {
  // A new generator per draw, seeded from the call count and the frame (splitmix32).
  uint32_t z = 0x9e3779b9u * ++calls_ + static_cast<uint32_t>(engine::Time::frameCount()) * 0x85ebca6bu +
               static_cast<uint32_t>(GetInstanceID());
  // Unsigned products wrap around, so overflow is harmless here; the shifts spread the high bits
  // into the low ones.
  z = (z ^ (z >> 16)) * 0x7feb352du;
  z = (z ^ (z >> 15)) * 0x846ca68bu;
  return z ^ (z >> 16);
}

engine::Ref<engine::AudioClip> EnemyVoice::PickClip(const std::vector<const ClipList*>& lists) {
  // The list is drawn before the clip, so clips of short lists come up more often: with lists of 2
  // and 8 clips, each clip has a chance of 1/4 in the first and 1/16 in the second.
  const int i = engine::Random::RangeFromBits(FreshBits(), 0, static_cast<int>(lists.size()));
  const ClipList& list = *engine::At(lists, i);
  // A level without voice clips gives the killer no lines rather than an index error.
  if (list.empty()) return nullptr;
  const int j = engine::Random::RangeFromBits(FreshBits(), 0, static_cast<int>(list.size()));
  return engine::At(list, j);
}

void EnemyVoice::PlayLine(int situation) {
  if (killer->caught || killer->knockedOut || killer->playerDying) return;
  // The draw is 0 or 1, and 1 keeps the killer silent.
  if (engine::Random::RangeFromBits(FreshBits(), 0, 2) == 1) return;
  engine::Ref<engine::AudioClip> clip;
  bool interrupt = true, skipRepeat = false;
  switch (situation) {
    case 0:
      clip = PickClip({&patrolClips, &patrolSearchClips, &patrolAlertClips});
      break;
    case 1:
      clip = PickClip({&alertClips, &patrolAlertClips});
      interrupt = false;
      skipRepeat = true;
      break;
    case 2:
      clip = PickClip({&searchClips, &patrolSearchClips});
      break;
    default:
      return;
  }
  if (!clip) return;
  source->set_volume(kVolume);
  source->set_clip(clip);
  StartCoroutine(VoiceRoutine(situation, interrupt, skipRepeat));
}

engine::IEnumerator EnemyVoice::VoiceRoutine(int situation, bool interrupt, bool skipRepeat) {
  co_yield engine::WaitForSeconds(0.25f);
  // Compared after the wait, so a line that another routine settled meanwhile counts.
  if (skipRepeat && situation == lastSituation) co_return;
  if (!interrupt && source->isPlaying()) {
    // An alert held back by a playing line still counts as said, so the next alert is skipped too
    // until a patrol or search line resets this.
    lastSituation = situation;
    co_return;
  }
  source->Play();
  lastSituation = situation;
}

void EnemyVoice::Declare(engine::Declaration<EnemyVoice>& d) {
  d.Field("source", &EnemyVoice::source)
      .Field("patrolClips", &EnemyVoice::patrolClips)
      .Field("searchClips", &EnemyVoice::searchClips)
      .Field("alertClips", &EnemyVoice::alertClips)
      .Field("patrolSearchClips", &EnemyVoice::patrolSearchClips)
      .Field("patrolAlertClips", &EnemyVoice::patrolAlertClips)
      .Field("lastSituation", &EnemyVoice::lastSituation)
      .Method("PlayLine", &EnemyVoice::PlayLine);
}

ENGINE_REGISTER(EnemyVoice)

}  // namespace game
