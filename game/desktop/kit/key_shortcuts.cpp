/*
 * Polls the keyboard once per frame and forwards key state to events, the hold shortcut by level
 * and the press shortcut by edge.
 */
#include "game/desktop/kit/key_shortcuts.h"

#include "engine/input/input.h"

using namespace engine;

namespace game {

void KeyHoldShortcut::Declare(Declaration<KeyHoldShortcut>& d) {
  d.Field("key", &KeyHoldShortcut::key)
      .Field("onHeld", &KeyHoldShortcut::onHeld)
      .Field("onReleased", &KeyHoldShortcut::onReleased)
      .Field("released", &KeyHoldShortcut::released)
      .Field("held", &KeyHoldShortcut::held);
}

ENGINE_REGISTER(KeyHoldShortcut)

void KeyHoldShortcut::Update() {
  held = Input::GetKey(static_cast<KeyCode>(key));
  released = !held;
  if (held) {
    onHeld.Invoke();
  } else {
    onReleased.Invoke();
    // Clearing both flags after the event means released is true only while onReleased runs,
    // whereas held stays true between updates as long as the key is down.
    held = released = false;
  }
}

void KeyPressShortcut::Declare(Declaration<KeyPressShortcut>& d) {
  d.Field("key", &KeyPressShortcut::key)
      .Field("anyKey", &KeyPressShortcut::anyKey)
      .Field("onPressed", &KeyPressShortcut::onPressed);
}

ENGINE_REGISTER(KeyPressShortcut)

void KeyPressShortcut::Update() {
  if (anyKey ? Input::anyKeyDown() : Input::GetKeyDown(static_cast<KeyCode>(key))) onPressed.Invoke();
}

}  // namespace game
