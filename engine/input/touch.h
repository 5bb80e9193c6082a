#pragma once
// One finger on a touch screen, as Input::GetTouch reports it for this frame.
#include "engine/math/vector2.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

class Touch {
 public:
  int fingerId() const { return fingerId_; }
  void set_fingerId(int v) { fingerId_ = v; }
  Vector2 position() const { return position_; }
  void set_position(const Vector2& v) { position_ = v; }
  Vector2 rawPosition() const { return position_; }
  // Movement since the last frame.
  Vector2 deltaPosition() const { return deltaPosition_; }
  void set_deltaPosition(const Vector2& v) { deltaPosition_ = v; }
  // Unscaled seconds since the last change.
  float deltaTime() const { return deltaTime_; }
  void set_deltaTime(float v) { deltaTime_ = v; }
  int tapCount() const { return tapCount_; }
  void set_tapCount(int v) { tapCount_ = v; }
  TouchPhase phase() const { return phase_; }
  void set_phase(TouchPhase p) { phase_ = p; }
  float pressure() const { return pressure_; }
  void set_pressure(float v) { pressure_ = v; }
  float maximumPossiblePressure() const { return 1.0f; }

 private:
  int fingerId_ = 0;
  Vector2 position_;
  Vector2 deltaPosition_;
  float deltaTime_ = 0.0f;
  int tapCount_ = 1;
  TouchPhase phase_ = TouchPhase::Began;
  float pressure_ = 1.0f;
};

}  // namespace engine
