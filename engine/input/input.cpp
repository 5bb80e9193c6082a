/*
 * Answers the game's input queries from InputState, adding what that state doesn't hold: key
 * lookup by name, mouse buttons as key codes, and named axes and buttons mapped through
 * InputSettings. An axis or button combines the settings' entries of that name with the value set
 * directly by name. Button edges are worked out from which keys are held now and which were held
 * last frame. Two touch options live here and return to their defaults through a registered static
 * reset.
 */
#include "engine/input/input.h"

#include <cctype>

#include <cmath>

#include "engine/core/exceptions.h"
#include "engine/core/world.h"
#include "engine/input/input_settings.h"
#include "engine/input/input_state.h"

namespace engine {

namespace {

// Lowercases before the lookup, so "Space" and "space" find the same key; the exception keeps the
// caller's spelling.
KeyCode Named(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  KeyCode key = KeyCode::None;
  if (!KeyCodeFromInputName(lower, &key)) throw ArgumentException("Input Key named: " + name + " is unknown");
  return key;
}

KeyCode MouseKey(int button) {
  if (button < 0 || button > 6)
    throw ArgumentException("Invalid mouse button index " + std::to_string(button));
  // Relies on the mouse key codes being consecutive: button 2 becomes Mouse0 + 2.
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

}  // namespace

bool Input::GetKey(KeyCode key) { return InputState::Key(key); }
bool Input::GetKeyDown(KeyCode key) { return InputState::KeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return InputState::KeyUp(key); }
bool Input::GetKey(const std::string& name) { return InputState::Key(Named(name)); }
bool Input::GetKeyDown(const std::string& name) { return InputState::KeyDown(Named(name)); }
bool Input::GetKeyUp(const std::string& name) { return InputState::KeyUp(Named(name)); }

bool Input::anyKey() { return InputState::AnyKey(); }
bool Input::anyKeyDown() { return InputState::AnyKeyDown(); }
const std::string& Input::inputString() { return InputState::typedText(); }

bool Input::GetMouseButton(int button) { return InputState::Key(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return InputState::KeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return InputState::KeyUp(MouseKey(button)); }

Vector3 Input::mousePosition() {
  Vector2 p = InputState::mousePosition();
  return Vector3(p.x, p.y, 0.0f);
}
Vector2 Input::mouseScrollDelta() { return InputState::scrollDelta(); }

namespace {

bool Held(KeyCode k) { return k != KeyCode::None && InputState::Key(k); }
// Held at the end of the last frame: held and not pressed now, or released now.
bool WasHeld(KeyCode k) {
  return k != KeyCode::None && ((InputState::Key(k) && !InputState::KeyDown(k)) || InputState::KeyUp(k));
}

float AxisValue(const InputAxis& a) {
  float v = 0.0f;
  if (a.kind == InputAxis::Kind::Keys) {
    // A key and its alternative count once, and opposite directions cancel to 0. Sensitivity
    // applies to the mouse kinds only.
    if (Held(a.positive) || Held(a.altPositive)) v += 1.0f;
    if (Held(a.negative) || Held(a.altNegative)) v -= 1.0f;
  } else {
    switch (a.mouse) {
      case InputAxis::MouseAxis::X: v = InputState::mouseDelta().x * a.sensitivity; break;
      case InputAxis::MouseAxis::Y: v = InputState::mouseDelta().y * a.sensitivity; break;
      case InputAxis::MouseAxis::Wheel: v = InputState::scrollDelta().y * a.sensitivity; break;
    }
  }
  return a.invert ? -v : v;
}

// The settings' value (the entry furthest from 0) plus the value set by name.
float Axis(const std::string& name) {
  float best = 0.0f;
  bool keysOnly = true;
  bool known = false;
  for (auto& a : InputSettings::axes()) {
    if (a.name != name) continue;
    known = true;
    keysOnly = keysOnly && a.kind == InputAxis::Kind::Keys;
    float v = AxisValue(a);
    // The comparison is strict, so on a tie the earlier entry wins: 1 then -1 gives 1.
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  float v = best + InputState::Axis(name);
  // Clamped only when every entry of that name is a key axis: a held key's 1 plus a set 0.5 gives
  // 1. Mouse axes and names missing from the settings pass through unclamped.
  if (known && keysOnly) v = v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v;
  return v;
}

// Tests all four keys of each key entry with this name. Unbound slots hold None, so the test must
// reject None, as Held and WasHeld do.
template <class Test>
bool AnyKeyOf(const std::string& name, Test test) {
  for (auto& a : InputSettings::axes())
    if (a.name == name && a.kind == InputAxis::Kind::Keys &&
        (test(a.positive) || test(a.altPositive) || test(a.negative) || test(a.altNegative)))
      return true;
  return false;
}

struct TouchOptions {
  bool multiTouch = true;
  bool simulateMouse = true;
};
TouchOptions& Options() {
  static TouchOptions o;
  return o;
}
[[maybe_unused]] const bool kReset = [] {
  World::RegisterStaticReset([] { Options() = TouchOptions{}; });
  return true;
}();

}  // namespace

float Input::GetAxis(const std::string& axisName) { return Axis(axisName); }
float Input::GetAxisRaw(const std::string& axisName) { return Axis(axisName); }

bool Input::GetButton(const std::string& buttonName) {
  return InputState::Button(buttonName) || AnyKeyOf(buttonName, Held);
}

bool Input::GetButtonDown(const std::string& buttonName) {
  if (InputState::ButtonDown(buttonName)) return true;
  // All keys of a button act as one: pressing the alternative key while the first is still held is
  // not a new press.
  return AnyKeyOf(buttonName, Held) && !AnyKeyOf(buttonName, WasHeld);
}

bool Input::GetButtonUp(const std::string& buttonName) {
  if (InputState::ButtonUp(buttonName)) return true;
  // Likewise, the release comes only when the last held key goes up.
  return !AnyKeyOf(buttonName, Held) && AnyKeyOf(buttonName, WasHeld);
}

int Input::touchCount() {
  const auto& t = InputState::touches();
  if (!Options().multiTouch && !t.empty()) return 1;
  return static_cast<int>(t.size());
}

Touch Input::GetTouch(int index) {
  // The bound is touchCount(), so with multi-touch off index 1 throws even when two fingers are
  // down.
  if (index < 0 || index >= touchCount()) throw ArgumentException("Index out of bounds.");
  return InputState::touches()[static_cast<size_t>(index)];
}

std::vector<Touch> Input::touches() {
  std::vector<Touch> out = InputState::touches();
  // Trims the copy to agree with touchCount(); the stored touches stay as they are.
  if (!Options().multiTouch && out.size() > 1) out.resize(1);
  return out;
}

bool Input::multiTouchEnabled() { return Options().multiTouch; }
void Input::set_multiTouchEnabled(bool v) { Options().multiTouch = v; }
bool Input::simulateMouseWithTouches() { return Options().simulateMouse; }
void Input::set_simulateMouseWithTouches(bool v) { Options().simulateMouse = v; }
Vector3 Input::acceleration() { return InputState::acceleration(); }

}  // namespace engine
