/*
 * Records each control call of a frame and works out its result at once from the mouse state. All
 * controls go through Begin(), which opens a new record when the frame number changes and
 * remembers where the left button went down. Button and HorizontalSlider then compare that press
 * point with their own rectangle.
 */
#include "engine/ui/gui.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/math/mathf.h"

namespace engine {

namespace {

struct GuiState {
  std::vector<GuiCall> calls;
  int frame = -1;
  // Where the left button went down, while it is held; NaN when no press is known.
  Vector2 pressPoint{NAN, NAN};
};

// A function-local static is built on first use, whichever file's static initialization asks
// first.
GuiState& S() {
  static GuiState s;
  return s;
}
[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { S() = GuiState(); }), true);

// Starts the frame's record on its first call and notes a press made this frame.
GuiState& Begin() {
  GuiState& s = S();
  const int frame = Time::frameCount();
  if (s.frame != frame) {
    s.frame = frame;
    s.calls.clear();
    // Sampled once per frame, at the first control call. The point survives the release frame
    // because Button still needs it there.
    if (Input::GetMouseButtonDown(0)) s.pressPoint = GUI::PointerPosition();
    else if (!Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) s.pressPoint = Vector2(NAN, NAN);
  }
  return s;
}

bool PressedInside(const GuiState& s, const Rect& r) {
  return !std::isnan(s.pressPoint.x) && r.Contains(s.pressPoint);
}

}  // namespace

Vector2 GUI::PointerPosition() {
  const Vector3 m = Input::mousePosition();
  return Vector2(m.x, static_cast<float>(Screen::height()) - m.y);
}

void GUI::Label(const Rect& position, const std::string& text) {
  GuiCall c;
  c.kind = GuiCall::Kind::Label;
  c.rect = position;
  c.text = text;
  Begin().calls.push_back(std::move(c));
}

bool GUI::Button(const Rect& position, const std::string& text) {
  GuiState& s = Begin();
  GuiCall c;
  c.kind = GuiCall::Kind::Button;
  c.rect = position;
  c.text = text;
  // Pressing elsewhere and releasing here does not click, nor does pressing here and releasing
  // elsewhere.
  c.clicked = Input::GetMouseButtonUp(0) && PressedInside(s, position) && position.Contains(PointerPosition());
  s.calls.push_back(c);
  return c.clicked;
}

float GUI::HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue) {
  GuiState& s = Begin();
  GuiCall c;
  c.kind = GuiCall::Kind::HorizontalSlider;
  c.rect = position;
  c.value = value;
  c.leftValue = leftValue;
  c.rightValue = rightValue;
  float result = value;
  const bool held = Input::GetMouseButton(0) || Input::GetMouseButtonUp(0);
  if (held && PressedInside(s, position) && position.width() > 0) {
    // Clamping pins the value to an end when the pointer leaves the track. A pointer 50 pixels
    // into a 200 pixel slider from 0 to 10 gives 2.5. The caller must pass the result back in next
    // time, as no value is kept between calls.
    const float t = Mathf::Clamp01((PointerPosition().x - position.x()) / position.width());
    result = leftValue + (rightValue - leftValue) * t;
  }
  c.result = result;
  s.calls.push_back(c);
  return result;
}

bool GUI::Recorded(GuiCall::Kind kind, const std::string& text) {
  for (const auto& c : S().calls)
    if (c.kind == kind && c.text == text) return true;
  return false;
}

void GUILayout::Label(const std::string& text) { GUI::Label(Rect(), text); }

const std::vector<GuiCall>& GUI::calls() { return S().calls; }
int GUI::callsFrame() { return S().frame; }

}  // namespace engine
