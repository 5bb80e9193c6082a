#pragma once
// The named axes and buttons of Input::GetAxis and GetButton, from the project settings
// file <data root>/project/input.json:
//
//   { "axes": [
//     { "name": "Horizontal", "negative": "left", "positive": "right",
//       "altNegative": "a", "altPositive": "d" },
//     { "name": "Jump", "positive": "space" },
//     { "name": "Mouse X", "mouse": "x", "sensitivity": 0.1 } ] }
//
// A key entry names keys by the engine's input names; its axis reads -1, 0 or 1 with no
// smoothing (positive and negative together cancel), and it is also a button, held while
// any of its keys is. A mouse entry reads this frame's pointer movement ("x", "y") or
// wheel ("wheel") times its sensitivity. "invert" flips either. Several entries may share
// a name; the one furthest from 0 wins. Without the file the engine's usual table is used
// (Horizontal, Vertical, Fire1-3, Jump, Mouse X, Mouse Y, Mouse ScrollWheel, Submit,
// Cancel); a malformed file is logged and read as missing. Read once per world.
#include <string>
#include <vector>

#include "engine/data/field_codec.h"
#include "engine/input/key_code.h"

namespace engine {

struct InputAxis {
  enum class Kind { Keys, Mouse };
  enum class MouseAxis { X = 0, Y = 1, Wheel = 2 };
  std::string name;
  Kind kind = Kind::Keys;
  KeyCode negative = KeyCode::None, positive = KeyCode::None;
  KeyCode altNegative = KeyCode::None, altPositive = KeyCode::None;
  MouseAxis mouse = MouseAxis::X;
  float sensitivity = 0.1f;
  bool invert = false;
};

class InputSettings {
 public:
  static void Reload();
  // Replaces the table; false (and the built-in table) with `error` set when malformed.
  static bool LoadFromJson(const Json& doc, std::string* error);
  static const std::vector<InputAxis>& axes();
  // Whether any entry has the name.
  static bool Has(const std::string& name);
};

}  // namespace engine
