#pragma once
// The engine's Input: keys, mouse, named axes and buttons for this frame. Down and Up
// hold for exactly the frame of the change. The values come from InputState.
#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // By the engine's key names ("w", "space", "left shift"); an unknown name throws
  // ArgumentException, as in the engine.
  static bool GetKey(const std::string& name);
  static bool GetKeyDown(const std::string& name);
  static bool GetKeyUp(const std::string& name);

  // Any key or mouse button.
  static bool anyKey();
  static bool anyKeyDown();
  // Characters typed this frame; valid until the next frame's input.
  static const std::string& inputString();

  // 0 left, 1 right, 2 middle, up to 6; another index throws ArgumentException.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // In pixels, z always 0.
  static Vector3 mousePosition();
  static Vector2 mouseScrollDelta();
  static bool mousePresent() { return true; }

  // Named axes and buttons come from the input settings (input_settings.h) plus whatever
  // was set by name (input script, tests); a key axis stays within -1..1. A name neither
  // set nor in the settings reads as 0 or false. Keyboard axes are not smoothed, so
  // GetAxis and GetAxisRaw agree.
  static float GetAxis(const std::string& axisName);
  static float GetAxisRaw(const std::string& axisName);
  static bool GetButton(const std::string& buttonName);
  static bool GetButtonDown(const std::string& buttonName);
  static bool GetButtonUp(const std::string& buttonName);

  // Touches of this frame (see InputState::SetTouch).
  static int touchCount();
  // ArgumentException for an index outside 0..touchCount-1.
  static Touch GetTouch(int index);
  static std::vector<Touch> touches();
  static bool touchSupported() { return true; }
  static bool multiTouchEnabled();
  static void set_multiTouchEnabled(bool v);
  // On by default; the headless input never turns touches into mouse events, so only the
  // setting is kept.
  static bool simulateMouseWithTouches();
  static void set_simulateMouseWithTouches(bool v);
  // The device's acceleration in g; zero unless set.
  static Vector3 acceleration();
};

}  // namespace engine
