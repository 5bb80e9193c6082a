#pragma once
// Lets a scene object react when the player picks a reply option named `hookName`:
// registers with the messenger at start; only the first hook of a name fires.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/events.h"
#include "engine/data/declare.h"

namespace game {

class MessengerScreen;

class ChatEventHook : public engine::MonoBehaviour {
  ENGINE_OBJECT(ChatEventHook, engine::MonoBehaviour)

 public:
  engine::Ref<MessengerScreen> screen;
  std::string hookName;
  engine::UnityEvent<> onFire;

  void Start() override;
  void Fire();

  static void Declare(engine::Declaration<ChatEventHook>& d);
};

}  // namespace game
