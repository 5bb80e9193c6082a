#pragma once
// The killer's voice: a random line when a state begins (half of the time), chosen from
// clip lists by situation. An alert line never cuts into a line that is playing and is
// not said twice in a row; patrol and search lines cut in.
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class KillerAI;

class EnemyVoice : public engine::MonoBehaviour {
  ENGINE_OBJECT(EnemyVoice, engine::MonoBehaviour)

 public:
  using ClipList = std::vector<engine::Ref<engine::AudioClip>>;
  static constexpr float kVolume = 0.275f;

  engine::Ref<KillerAI> killer;
  engine::Ref<engine::AudioSource> source;
  ClipList patrolClips;
  ClipList searchClips;
  ClipList alertClips;
  ClipList patrolSearchClips;
  ClipList patrolAlertClips;
  int lastSituation = 0;

  void Awake() override;
  void Update() override;

  // 0 patrol, 1 alert (investigate), 2 search.
  void PlayLine(int situation);
  // A random clip of a random list; null when the list drawn is empty.
  engine::Ref<engine::AudioClip> PickClip(const std::vector<const ClipList*>& lists);
  engine::IEnumerator VoiceRoutine(int situation, bool interrupt, bool skipRepeat);

  static void Declare(engine::Declaration<EnemyVoice>& d);

 private:
  // Each draw comes from a freshly made generator, apart from the engine's shared
  // random state; its seed only has to differ from call to call.
  uint32_t FreshBits();
  uint32_t calls_ = 0;
};

}  // namespace game
