#include "engine/input/input.h"

#include <cctype>

#include "engine/core/exceptions.h"
#include "engine/input/input_state.h"

namespace engine {

namespace {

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
std::string Input::inputString() { return InputState::typedText(); }

bool Input::GetMouseButton(int button) { return InputState::Key(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return InputState::KeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return InputState::KeyUp(MouseKey(button)); }

Vector3 Input::mousePosition() {
  Vector2 p = InputState::mousePosition();
  return Vector3(p.x, p.y, 0.0f);
}
Vector2 Input::mouseScrollDelta() { return InputState::scrollDelta(); }

float Input::GetAxis(const std::string& axisName) { return InputState::Axis(axisName); }
float Input::GetAxisRaw(const std::string& axisName) { return InputState::Axis(axisName); }
bool Input::GetButton(const std::string& buttonName) { return InputState::Button(buttonName); }
bool Input::GetButtonDown(const std::string& buttonName) { return InputState::ButtonDown(buttonName); }
bool Input::GetButtonUp(const std::string& buttonName) { return InputState::ButtonUp(buttonName); }

}  // namespace engine
