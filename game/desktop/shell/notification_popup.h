#pragma once
// Carried by the notification popup prefabs: a plain popup closes itself after a while,
// and any popup whose animator has entered the close state is removed once the close
// animation had time to play. Senders keep no handle on their popups, so this is how
// they leave the screen.
#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/data/declare.h"

namespace game {

class NotificationPopup : public engine::MonoBehaviour {
  ENGINE_OBJECT(NotificationPopup, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Animator> animator;
  // Seconds of game time before the popup plays its close state; 0 keeps it up until
  // something else closes it (an answer button, the area's ClearAll).
  float showTime = 5.0f;
  // Seconds between entering the close state and removal.
  float removeDelay = 0.5f;
  bool closing = false;

  void Start() override;
  void Update() override;
  void Close();

  static void Declare(engine::Declaration<NotificationPopup>& d);
};

}  // namespace game
