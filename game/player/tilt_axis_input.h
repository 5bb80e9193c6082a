#pragma once
// The device's tilt as a virtual axis, or as one coordinate of the virtual pointer
// (value x the screen width, for all three coordinates). `fullScaleAngle` degrees of tilt
// give a full value; tiltAxis 0 tilts about the device's forward axis, 1 about its
// sideways axis, any other value not at all.
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "game/player/input_backend.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

struct TiltMapping {
  int kind = 0;  // 0 a named axis, 1..3 the pointer's x, y or z
  std::string axisName;
  static void Declare(engine::Declaration<TiltMapping>& d);
};

class TiltAxisInput : public engine::MonoBehaviour {
  ENGINE_OBJECT(TiltAxisInput, engine::MonoBehaviour)

 public:
  TiltMapping mapping;
  int tiltAxis = 0;
  float fullScaleAngle = 25.0f;
  float zeroAngleShift = 0.0f;
  std::shared_ptr<RelayAxis> axis;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  // The tilt of `acceleration` as a value in -1..1.
  float TiltValue(const engine::Vector3& acceleration) const;

  static void Declare(engine::Declaration<TiltAxisInput>& d);
};

}  // namespace game
