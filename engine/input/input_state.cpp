#include "engine/input/input_state.h"

#include <map>
#include <vector>

#include "engine/core/exceptions.h"

namespace engine {

namespace {

struct Edges {
  bool held = false;
  bool down = false;
  bool up = false;
};

struct Change {
  enum Kind { kKey, kMouse, kScroll, kText, kAxis, kButton } kind;
  KeyCode key = KeyCode::None;
  bool down = false;
  Vector2 v;
  std::string text;  // typed text, or the axis or button name
};

struct State {
  Edges keys[kKeyCodeCount];
  std::vector<int> keyEdges;  // keys with an edge this frame, to clear them cheaply
  int heldKeys = 0;
  bool anyKeyDown = false;
  Vector2 mouse;
  Vector2 scroll;
  std::string typed;
  std::map<std::string, float, std::less<>> axes;
  std::map<std::string, Edges, std::less<>> buttons;
  std::vector<Change> queue;
};

State& S() {
  static State s;
  return s;
}

bool Valid(KeyCode key) {
  const int i = static_cast<int>(key);
  return i > 0 && i < kKeyCodeCount;
}

void ApplyKey(State& s, KeyCode key, bool down) {
  Edges& e = s.keys[static_cast<int>(key)];
  if (e.held == down) return;
  e.held = down;
  (down ? e.down : e.up) = true;
  s.keyEdges.push_back(static_cast<int>(key));
  s.heldKeys += down ? 1 : -1;
  if (down) s.anyKeyDown = true;
}

void ApplyButton(State& s, const std::string& name, bool down) {
  Edges& e = s.buttons[name];
  if (e.held == down) return;
  e.held = down;
  (down ? e.down : e.up) = true;
}

}  // namespace

void InputState::SetKey(KeyCode key, bool down) {
  if (!Valid(key)) throw ArgumentException("no such key code: " + std::to_string(static_cast<int>(key)));
  S().queue.push_back({Change::kKey, key, down, {}, {}});
}

void InputState::SetMouseButton(int button, bool down) {
  if (button < 0 || button > 6)
    throw ArgumentException("Invalid mouse button index " + std::to_string(button));
  SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button), down);
}

void InputState::SetMousePosition(const Vector2& position) {
  S().queue.push_back({Change::kMouse, KeyCode::None, false, position, {}});
}

void InputState::AddScroll(const Vector2& delta) {
  S().queue.push_back({Change::kScroll, KeyCode::None, false, delta, {}});
}

void InputState::TypeText(const std::string& text) {
  S().queue.push_back({Change::kText, KeyCode::None, false, {}, text});
}

void InputState::SetAxis(const std::string& name, float value) {
  S().queue.push_back({Change::kAxis, KeyCode::None, false, Vector2(value, 0.0f), name});
}

void InputState::SetButton(const std::string& name, bool down) {
  S().queue.push_back({Change::kButton, KeyCode::None, down, {}, name});
}

void InputState::BeginFrame() {
  State& s = S();
  for (int k : s.keyEdges) s.keys[k].down = s.keys[k].up = false;
  s.keyEdges.clear();
  s.anyKeyDown = false;
  for (auto& [name, e] : s.buttons) e.down = e.up = false;
  s.scroll = Vector2();
  s.typed.clear();

  auto queue = std::move(s.queue);
  s.queue.clear();
  for (Change& c : queue) {
    switch (c.kind) {
      case Change::kKey: ApplyKey(s, c.key, c.down); break;
      case Change::kMouse: s.mouse = c.v; break;
      case Change::kScroll: s.scroll = Vector2(s.scroll.x + c.v.x, s.scroll.y + c.v.y); break;
      case Change::kText: s.typed += c.text; break;
      case Change::kAxis: s.axes[c.text] = c.v.x; break;
      case Change::kButton: ApplyButton(s, c.text, c.down); break;
    }
  }
}

void InputState::Reset() { S() = State{}; }

bool InputState::Key(KeyCode key) { return Valid(key) && S().keys[static_cast<int>(key)].held; }
bool InputState::KeyDown(KeyCode key) { return Valid(key) && S().keys[static_cast<int>(key)].down; }
bool InputState::KeyUp(KeyCode key) { return Valid(key) && S().keys[static_cast<int>(key)].up; }
bool InputState::AnyKey() { return S().heldKeys > 0; }
bool InputState::AnyKeyDown() { return S().anyKeyDown; }
const std::string& InputState::typedText() { return S().typed; }
Vector2 InputState::mousePosition() { return S().mouse; }
Vector2 InputState::scrollDelta() { return S().scroll; }

float InputState::Axis(const std::string& name) {
  auto it = S().axes.find(name);
  return it == S().axes.end() ? 0.0f : it->second;
}

bool InputState::Button(const std::string& name) {
  auto it = S().buttons.find(name);
  return it != S().buttons.end() && it->second.held;
}
bool InputState::ButtonDown(const std::string& name) {
  auto it = S().buttons.find(name);
  return it != S().buttons.end() && it->second.down;
}
bool InputState::ButtonUp(const std::string& name) {
  auto it = S().buttons.find(name);
  return it != S().buttons.end() && it->second.up;
}

}  // namespace engine
