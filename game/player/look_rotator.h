#pragma once
// Turns a body around its vertical axis and its camera around the horizontal one from the
// mouse axes (read through InputRelay), limits the pitch, optionally eases the turn, and
// keeps the cursor captured: Escape released frees it, the left mouse button released
// captures it again.
#include "engine/core/object.h"
#include "engine/math/quaternion.h"

namespace engine {
class Transform;
template <class C>
class Declaration;
}  // namespace engine

namespace game {

class LookRotator {
 public:
  float yawFactor = 2.0f;
  float pitchFactor = 2.0f;
  bool pitchLimited = true;
  float lowestPitch = -90.0f;
  float highestPitch = 90.0f;
  bool eased = false;
  float easingRate = 5.0f;
  bool captureCursor = true;

  // Run-time state.
  engine::Quaternion bodyTargetRotation;
  engine::Quaternion cameraTargetRotation;
  bool cursorCaptured = true;

  void Attach(const engine::Ref<engine::Transform>& body, const engine::Ref<engine::Transform>& camera);
  void ApplyLook(const engine::Ref<engine::Transform>& body, const engine::Ref<engine::Transform>& camera);
  void SetLockEnabled(bool value);
  void RefreshCursorLock();
  void PollCursorLock();
  // The pitch clamped to the limits; the result is not renormalised.
  engine::Quaternion ClampPitch(engine::Quaternion q) const;

  static void Declare(engine::Declaration<LookRotator>& d);
};

}  // namespace game
