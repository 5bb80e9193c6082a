/*
 * Gives the sample scenes their small behaviours, each driven by its own engine messages and
 * independent of the others. The layer toggle reacts to a key, the inside test turns trigger
 * reports into a colour, and the two movers advance by elapsed time. The inside test splits its
 * work: trigger messages only set a flag, and the next Update paints it.
 */
#include "game/effects/demos/light_shaft_demos.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/effects/light_shaft_config.h"
#include "game/effects/light_shaft_occlusion.h"
#include "game/effects/light_shaft_platform_support.h"

namespace game {

using engine::Ref;

void LightShaftLayerToggleDemo::Declare(engine::Declaration<LightShaftLayerToggleDemo>& d) {
  d.Field("ToggleKey", &LightShaftLayerToggleDemo::ToggleKey);
}
ENGINE_REGISTER(LightShaftLayerToggleDemo)

void LightShaftLayerToggleDemo::Update() {
  if (!engine::Input::GetKeyDown(ToggleKey)) return;
  engine::Camera& cam = *GetComponent<engine::Camera>();
  // The bit is unsigned so that layer 31 can be shifted without touching a sign bit. XOR makes the
  // key a toggle: for layer 3 the first press flips bit value 8 and the second restores the mask.
  const unsigned bit = 1u << (LightShaftConfig::Instance()->BeamLayer & 31);
  cam.set_cullingMask(static_cast<int>(static_cast<unsigned>(cam.cullingMask()) ^ bit));
}

void LightShaftInsideTestDemo::Declare(engine::Declaration<LightShaftInsideTestDemo>& d) {
  d.Field("IsLit", &LightShaftInsideTestDemo::IsLit);
}
ENGINE_REGISTER(LightShaftInsideTestDemo)

void LightShaftInsideTestDemo::Start() {
  collider_ = GetComponent<engine::Collider>();
  // The material stays empty when the object has no renderer; Update then paints nothing, while
  // IsLit is still kept up to date.
  if (Ref<engine::Renderer> r = GetComponent<engine::Renderer>()) material_ = r->material();
}

void LightShaftInsideTestDemo::Update() {
  if (material_)
    material_->SetColor(kColourProperty, IsLit ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1));
}

// A volume without an occluder counts as lighting the object. Enter and stay both come here, so
// the answer follows an occluder that changes while the object remains inside.
void LightShaftInsideTestDemo::TouchBeam(engine::Collider& other) {
  Ref<LightShaftRaycastOcclusion> occluder = other.GetComponent<LightShaftRaycastOcclusion>();
  IsLit = !occluder || !occluder->IsColliderBlocked(collider_);
}

void LightShaftShaderLevelCheckDemo::Start() {
  if (!LightShaftPlatformSupport::SupportsNoise())
    engine::Debug::LogWarning(LightShaftPlatformSupport::ShaderLevelWarningText(), this);
}
ENGINE_REGISTER(LightShaftShaderLevelCheckDemo)

void ConstantSpin::Declare(engine::Declaration<ConstantSpin>& d) { d.Field("Speed", &ConstantSpin::Speed); }
ENGINE_REGISTER(ConstantSpin)

void ConstantSpin::Update() {
  engine::Transform& t = *transform();
  t.set_eulerAngles(t.eulerAngles() + Speed * engine::Time::deltaTime());
}

void PingPongMover::Declare(engine::Declaration<PingPongMover>& d) {
  d.Field("Offset", &PingPongMover::Offset).Field("Period", &PingPongMover::Period);
}
ENGINE_REGISTER(PingPongMover)

void PingPongMover::Start() { start_ = transform()->position(); }

void PingPongMover::FixedUpdate() {
  time_ += engine::Time::fixedDeltaTime();
  // The guard keeps a zero Period from dividing; zero or less holds the object at its start. With
  // Period 4, time 6 gives 1.5, which folds back to 0.5, so an Offset of (4, 0, 0) puts it 2 units
  // along x.
  const float k = Period > 0.0f ? engine::Mathf::PingPong(time_ / Period, 1.0f) : 0.0f;
  // Measured from the stored start each time, so rounding errors in position do not build up.
  const engine::Vector3 p = start_ + Offset * k;
  if (Ref<engine::Rigidbody> body = GetComponent<engine::Rigidbody>()) body->MovePosition(p);
  else transform()->set_position(p);
}

}  // namespace game
