#pragma once
// Keyboard shortcuts for interface events: one fires while a key is held (and, every
// other frame, that it is not), the other when a key (or any key) goes down.
#include "engine/core/behaviour.h"
#include "engine/core/events.h"
#include "engine/data/declare.h"

namespace game {

class KeyHoldShortcut : public engine::MonoBehaviour {
  ENGINE_OBJECT(KeyHoldShortcut, engine::MonoBehaviour)

 public:
  int key = 0;  // engine key code
  engine::UnityEvent<> onHeld;
  engine::UnityEvent<> onReleased;
  bool released = false;
  bool held = false;

  void Update() override;

  static void Declare(engine::Declaration<KeyHoldShortcut>& d);
};

class KeyPressShortcut : public engine::MonoBehaviour {
  ENGINE_OBJECT(KeyPressShortcut, engine::MonoBehaviour)

 public:
  int key = 0;  // engine key code
  bool anyKey = false;
  engine::UnityEvent<> onPressed;

  void Update() override;

  static void Declare(engine::Declaration<KeyPressShortcut>& d);
};

}  // namespace game
