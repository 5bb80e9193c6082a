#pragma once
// What the input devices report, as a store with setters. Tests, the input script and the
// device back-ends write here; Input reads. A change is queued and becomes visible at the
// start of the next frame (phase 1), as device events do in the engine, so a test can set
// a key between frames and see its Down edge for exactly the next frame.
#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class InputState {
 public:
  static void SetKey(KeyCode key, bool down);
  // Buttons 0 to 6 are the keys Mouse0 to Mouse6.
  static void SetMouseButton(int button, bool down);
  static void SetMousePosition(const Vector2& position);
  // Adds to the next frame's scroll delta.
  static void AddScroll(const Vector2& delta);
  // Appends to the next frame's inputString.
  static void TypeText(const std::string& text);
  // A named axis keeps its value until set again.
  static void SetAxis(const std::string& name, float value);
  static void SetButton(const std::string& name, bool down);
  // A finger touches down at, or moves to, a screen position.
  static void SetTouch(int fingerId, const Vector2& position);
  // The finger lifts (or the touch is cancelled); it is reported once more, as ended.
  static void EndTouch(int fingerId, bool canceled = false);
  // The device's acceleration, in g; it keeps its value until set again.
  static void SetAcceleration(const Vector3& acceleration);

  // Start of a frame: drops the last frame's edges, scroll and typed text, then applies
  // the queued changes in order. Called by the input service; tests without a world may
  // call it themselves.
  static void BeginFrame();
  // Everything released and empty, the queue dropped (a new world).
  static void Reset();

  // This frame's view.
  static bool Key(KeyCode key);
  static bool KeyDown(KeyCode key);
  static bool KeyUp(KeyCode key);
  static bool AnyKey();
  static bool AnyKeyDown();
  static const std::string& typedText();
  static Vector2 mousePosition();
  // How far the pointer moved since the last frame.
  static Vector2 mouseDelta();
  static Vector2 scrollDelta();
  // Fingers down this frame, in the order they touched.
  static const std::vector<Touch>& touches();
  static Vector3 acceleration();
  // Zero for an axis never set.
  static float Axis(const std::string& name);
  // False for a button never set.
  static bool Button(const std::string& name);
  static bool ButtonDown(const std::string& name);
  static bool ButtonUp(const std::string& name);
};

}  // namespace engine
