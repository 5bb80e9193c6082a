#pragma once
// The engine's immediate-mode interface: controls drawn and handled in the same call from
// a behaviour's OnGUI, which the frame loop sends once per frame after rendering.
//
// GUI rectangles are in screen pixels with y running down from the top; the pointer
// (Input::mousePosition) has y running up from the bottom, so it is flipped by the
// screen's height. Only the left mouse button drives the controls. A button fires in the
// frame the button is released over it when the press also began over it; a slider follows
// the pointer's x while a press that began over it is held (and on its release). Nothing is
// drawn: every call is recorded, and calls() holds those of the latest frame with any.
#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace engine {

struct GuiCall {
  enum class Kind { Label, Button, HorizontalSlider };
  Kind kind = Kind::Label;
  Rect rect;
  std::string text;
  // Sliders: the value passed in, the range and the value returned. Buttons: result.
  float value = 0, leftValue = 0, rightValue = 0, result = 0;
  bool clicked = false;
};

class GUI {
 public:
  static void Label(const Rect& position, const std::string& text);
  static bool Button(const Rect& position, const std::string& text);
  static float HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue);

  // The pointer in GUI coordinates.
  static Vector2 PointerPosition();
  static const std::vector<GuiCall>& calls();
  // The frame calls() belongs to (-1 before any).
  static int callsFrame();
  // Whether calls() holds a control of that kind with exactly that text.
  static bool Recorded(GuiCall::Kind kind, const std::string& text);
};

class GUILayout {
 public:
  // A label placed by the automatic layout; recorded with an empty rectangle.
  static void Label(const std::string& text);
};

}  // namespace engine
