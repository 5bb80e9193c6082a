/*
 * Stores input from devices, tests and scripts, and shows it to readers one frame at a time.
 * Setters only append to one of two queues in a single static State; BeginFrame() clears the last
 * frame's edges and sums, applies both queues and rebuilds the touch list. Until that call a
 * reader still sees the old frame. Held keys, axes, pointer position and acceleration carry over
 * between frames, while edges, scroll, typed text and pointer movement last for one.
 */
#include "engine/input/input_state.h"

#include <map>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/time.h"

namespace engine {

namespace {

// Held lasts until the opposite change arrives; down and up are true only in the frame where held
// changed.
struct Edges {
  bool held = false;
  bool down = false;
  bool up = false;
};

// One record serves all kinds: v carries the pointer position, the scroll amount or, in x alone,
// an axis value.
struct Change {
  enum Kind { kKey, kMouse, kScroll, kText, kAxis, kButton } kind;
  KeyCode key = KeyCode::None;
  bool down = false;
  Vector2 v;
  std::string text;  // typed text, or the axis or button name
};

// Touches and acceleration queue apart from the rest; their order among themselves is kept.
struct DeviceChange {
  enum Kind { kTouch, kTouchEnd, kAccel };
  explicit DeviceChange(Kind k) : kind(k) {}
  Kind kind;
  int finger = 0;
  bool canceled = false;
  Vector2 position;
  Vector3 acceleration;
};

struct Finger {
  Touch touch;
  bool changed = false;  // moved or began this frame
  double lastChange = 0;
};

struct State {
  Edges keys[kKeyCodeCount];
  std::vector<int> keyEdges;  // keys with an edge this frame, to clear them cheaply
  // Changed only when a key really switches state, so AnyKey() needs no scan over the keys.
  int heldKeys = 0;
  bool anyKeyDown = false;
  Vector2 mouse;
  Vector2 mouseDelta;
  Vector2 scroll;
  std::vector<Finger> fingers;
  std::vector<Touch> touches;
  Vector3 acceleration;
  std::string typed;
  std::map<std::string, float, std::less<>> axes;
  std::map<std::string, Edges, std::less<>> buttons;
  bool buttonEdges = false;  // a button went down or up this frame
  std::vector<Change> queue;
  std::vector<DeviceChange> deviceQueue;
};

State& S() {
  static State s;
  return s;
}

// Code 0 is refused along with codes outside the array, so it can be neither set nor read as held.
bool Valid(KeyCode key) {
  const int i = static_cast<int>(key);
  return i > 0 && i < kKeyCodeCount;
}

// Repeating the current state makes no edge. A press and a release queued for the same frame leave
// down and up both true and held false.
void ApplyKey(State& s, KeyCode key, bool down) {
  Edges& e = s.keys[static_cast<int>(key)];
  if (e.held == down) return;
  e.held = down;
  (down ? e.down : e.up) = true;
  // A key with two edges is listed twice, which only means its flags are cleared twice.
  s.keyEdges.push_back(static_cast<int>(key));
  s.heldKeys += down ? 1 : -1;
  if (down) s.anyKeyDown = true;
}

// Kept apart so a quiet frame does not pay for its setup.
[[gnu::noinline]] void BeginBusyFrame(State& s);

// The first use of a name creates its entry as released, so a first change to released makes no
// edge.
void ApplyButton(State& s, const std::string& name, bool down) {
  Edges& e = s.buttons[name];
  if (e.held == down) return;
  e.held = down;
  (down ? e.down : e.up) = true;
  s.buttonEdges = true;
}

}  // namespace

void InputState::SetKey(KeyCode key, bool down) {
  // Refused here, when queued, because ApplyKey() indexes the key array without a check of its
  // own.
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

void InputState::SetTouch(int fingerId, const Vector2& position) {
  DeviceChange c(DeviceChange::kTouch);
  c.finger = fingerId;
  c.position = position;
  S().deviceQueue.push_back(c);
}

void InputState::EndTouch(int fingerId, bool canceled) {
  DeviceChange c(DeviceChange::kTouchEnd);
  c.finger = fingerId;
  c.canceled = canceled;
  S().deviceQueue.push_back(c);
}

void InputState::SetAcceleration(const Vector3& acceleration) {
  DeviceChange c(DeviceChange::kAccel);
  c.acceleration = acceleration;
  S().deviceQueue.push_back(c);
}

namespace {

// Skips touches that ended or were cancelled, so a finger id that lifts and lands again within a
// frame gets a new entry beside the old one. The pointer holds only until the finger list changes.
Finger* FindFinger(State& s, int id) {
  for (auto& f : s.fingers)
    if (f.touch.fingerId() == id && f.touch.phase() != TouchPhase::Ended && f.touch.phase() != TouchPhase::Canceled)
      return &f;
  return nullptr;
}

void ApplyTouch(State& s, const DeviceChange& c, double now) {
  Finger* f = FindFinger(s, c.finger);
  if (c.kind == DeviceChange::kTouchEnd) {
    // Ending a finger that is not down is ignored.
    if (!f) return;
    f->touch.set_phase(c.canceled ? TouchPhase::Canceled : TouchPhase::Ended);
    f->touch.set_deltaTime(static_cast<float>(now - f->lastChange));
    f->changed = true;
    return;
  }
  if (!f) {
    Finger n;
    n.touch.set_fingerId(c.finger);
    n.touch.set_position(c.position);
    n.touch.set_phase(TouchPhase::Began);
    n.changed = true;
    n.lastChange = now;
    s.fingers.push_back(n);
    return;
  }
  // Recovers where the finger was when the frame began, so several moves add up. From 10 to 14 the
  // delta is 4; a further move to 20 starts from 14 - 4 = 10 and gives 10.
  const Vector2 from = f->touch.position() - f->touch.deltaPosition();
  f->touch.set_deltaPosition(c.position - from);
  f->touch.set_position(c.position);
  // A touch that lands and moves in the same frame still reports Began, so readers do not miss its
  // start.
  if (f->touch.phase() != TouchPhase::Began) f->touch.set_phase(TouchPhase::Moved);
  f->touch.set_deltaTime(static_cast<float>(now - f->lastChange));
  f->lastChange = now;
  f->changed = true;
}

}  // namespace

void InputState::BeginFrame() {
  State& s = S();
  // Fingers that are down force the long path even without new events, because their phase and
  // delta must go back to rest.
  if (s.queue.empty() && s.deviceQueue.empty() && s.fingers.empty() && s.keyEdges.empty() && !s.buttonEdges) {
    // Nothing came in and nothing has an edge: only this frame's one-frame values reset.
    s.anyKeyDown = false;
    s.scroll = Vector2();
    s.typed.clear();
    // No pointer change was queued, so the position stands and the movement is zero.
    s.mouseDelta = s.mouse - s.mouse;
    s.touches.clear();
    return;
  }
  BeginBusyFrame(s);
}

namespace {
// The order matters: drop finished touches, rest the others, clear old edges, then apply the
// queues, so that new edges and phases are not wiped.
[[gnu::noinline]] void BeginBusyFrame(State& s) {
  const double now = Time::unscaledTimeAsDouble();
  // Ended touches were reported for one frame; the rest rest until they change again.
  std::erase_if(s.fingers, [](const Finger& f) {
    return f.touch.phase() == TouchPhase::Ended || f.touch.phase() == TouchPhase::Canceled;
  });
  for (auto& f : s.fingers) {
    f.changed = false;
    f.touch.set_phase(TouchPhase::Stationary);
    f.touch.set_deltaPosition(Vector2());
  }
  // Taken before the queue runs, so mouseDelta spans every position change of the frame.
  const Vector2 lastMouse = s.mouse;
  for (int k : s.keyEdges) s.keys[k].down = s.keys[k].up = false;
  s.keyEdges.clear();
  s.anyKeyDown = false;
  // Buttons have no list of edges; this flag saves walking the whole map when none changed.
  if (s.buttonEdges)
    for (auto& [name, e] : s.buttons) e.down = e.up = false;
  s.buttonEdges = false;
  s.scroll = Vector2();
  s.typed.clear();

  // The queue is moved out before it is applied, and clear() puts the moved-from vector into a
  // known empty state for the next frame.
  auto queue = std::move(s.queue);
  s.queue.clear();
  for (Change& c : queue) {
    switch (c.kind) {
      // Within a frame scroll amounts add up and texts join, while for the pointer and for each
      // axis the last value wins.
      case Change::kKey: ApplyKey(s, c.key, c.down); break;
      case Change::kMouse: s.mouse = c.v; break;
      case Change::kScroll: s.scroll = Vector2(s.scroll.x + c.v.x, s.scroll.y + c.v.y); break;
      case Change::kText: s.typed += c.text; break;
      case Change::kAxis: s.axes[c.text] = c.v.x; break;
      case Change::kButton: ApplyButton(s, c.text, c.down); break;
    }
  }
  // Applied after the general queue whatever the order of the calls, since the two queues share no
  // sequence.
  auto devices = std::move(s.deviceQueue);
  s.deviceQueue.clear();
  for (DeviceChange& c : devices) {
    if (c.kind == DeviceChange::kAccel) s.acceleration = c.acceleration;
    else ApplyTouch(s, c, now);
  }
  s.mouseDelta = s.mouse - lastMouse;
  s.touches.clear();
  // Touches that ended this frame are still in the list and are copied too; the next BeginFrame()
  // removes them.
  for (auto& f : s.fingers) s.touches.push_back(f.touch);
}
}  // namespace

// Assigning a fresh State also drops both queues, so changes not yet applied are lost.
void InputState::Reset() { S() = State{}; }

bool InputState::Key(KeyCode key) { return Valid(key) && S().keys[static_cast<int>(key)].held; }
bool InputState::KeyDown(KeyCode key) { return Valid(key) && S().keys[static_cast<int>(key)].down; }
bool InputState::KeyUp(KeyCode key) { return Valid(key) && S().keys[static_cast<int>(key)].up; }
bool InputState::AnyKey() { return S().heldKeys > 0; }
bool InputState::AnyKeyDown() { return S().anyKeyDown; }
const std::string& InputState::typedText() { return S().typed; }
Vector2 InputState::mousePosition() { return S().mouse; }
Vector2 InputState::mouseDelta() { return S().mouseDelta; }
Vector2 InputState::scrollDelta() { return S().scroll; }
const std::vector<Touch>& InputState::touches() { return S().touches; }
Vector3 InputState::acceleration() { return S().acceleration; }

// Uses find rather than indexing, so asking for an unknown name does not add an entry.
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
