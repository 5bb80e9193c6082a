#pragma once
// Dust motes floating inside a beam: the configuration's dust prefab as a hidden child,
// its emitter shaped as a cone inside the beam, coloured like the beam, switched off when
// the main camera is beyond a culling distance. Intensity effects scale its alpha.
#include "engine/core/behaviour.h"
#include "engine/math/gradient.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "game/effects/light_shaft_config.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class LightShaft;

class LightShaftDust : public engine::MonoBehaviour {
  ENGINE_OBJECT(LightShaftDust, engine::MonoBehaviour)

 public:
  static constexpr const char* kShaderName = "LightShaft/Dust";
  static constexpr const char* kNoCameraError =
      "LightShaftDust: no main camera to measure the culling distance from; dust culling is off.";

  float Opacity = 0.5f;
  float MoteSize = 0.01f;
  // 0 random directions; 1 velocity in local space; 2 in world space.
  int DriftMode = 0;
  engine::Vector3 DriftVelocity = LightShaftDustDefaults::kVelocity;
  float LegacySpeed = 0.03f;
  float MoteDensity = 5.0f;
  // Fractions of the beam's range end where dust exists: min, max.
  engine::Vector2 SpawnSpan = LightShaftDustDefaults::kAlpha;
  float LegacySpawnMin = 0.0f;
  float LegacySpawnMax = 0.7f;
  bool DistanceCulling = false;
  float CullDistance = 10.0f;

  bool IsHidden() const { return isHidden_; }
  // The extra alpha factor of intensity effects; a change marks the tint dirty.
  float OpacityMultiplier() const { return opacityMultiplier_; }
  void set_OpacityMultiplier(float v);
  // Same field as the intensity effects name it.
  float IntensityMultiplier() const { return opacityMultiplier_; }
  void set_IntensityMultiplier(float v) { set_OpacityMultiplier(v); }
  void MarkDirty() { dirty_ = true; }

  bool IsParticleSystemValid() const { return static_cast<bool>(system_); }
  int ParticleCount() const { return system_ ? system_->particleCount() : 0; }
  int MaxParticles() const { return system_ ? system_->main().maxParticles : 0; }
  engine::Ref<engine::ParticleSystem> System() const { return system_; }
  engine::Ref<engine::Material> OwnMaterial() const { return material_; }
  void Restart();
  void SetParticleProperties();
  void UpdateCulling();
  void MigrateData(int savedVersion);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  static void Declare(engine::Declaration<LightShaftDust>& d);

 private:
  void InstantiateParticleSystem();
  engine::Ref<engine::Camera> MainCamera();
  void SetParticleObjectActive(bool on);

  bool isHidden_ = false;
  float opacityMultiplier_ = 1.0f;
  engine::Ref<engine::ParticleSystem> system_;
  engine::Ref<engine::ParticleSystemRenderer> renderer_;
  engine::Ref<engine::Material> material_;
  engine::Gradient workGradient_;
  bool dirty_ = true;
  engine::Ref<LightShaft> beam_;
  bool started_ = false;
};

}  // namespace game
