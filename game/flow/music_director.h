#pragma once
// The level's chase music, as far as the killer needs it so far: the chase flag that the
// killer, its vision and the capture handler write, cleared while the killer is knocked
// out. The fades of the chase clip and the layered sources come with the audio work.
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class KillerAI;

class MusicDirector : public engine::MonoBehaviour {
  ENGINE_OBJECT(MusicDirector, engine::MonoBehaviour)

 public:
  bool chase = false;
  engine::Ref<KillerAI> killer;

  void Start() override;
  void Update() override;

  static void Declare(engine::Declaration<MusicDirector>& d);
};

}  // namespace game
