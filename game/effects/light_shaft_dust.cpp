/*
 * Keeps a particle system as a child of the beam's object and fits its emitter, colour and amount
 * to the beam's current fields. Start finds the beam, migrates old data, creates the system and
 * then runs the enabling step that was held back until then. After that, Update handles distance
 * culling, optional re-application of the settings and the upload of a changed opacity multiplier.
 * The camera used for culling is looked up once and shared between dust components.
 */
#include "game/effects/light_shaft_dust.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/render/shader.h"
#include "game/effects/light_shaft.h"
#include "game/effects/light_shaft_shader_ids.h"

namespace game {

using engine::Ref;
using engine::Vector3;

namespace {

// The error flag is shared as well, so a scene with many dusty beams and no main camera logs one
// error.
struct Shared {
  Ref<engine::Camera> camera;
  bool errorLogged = false;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
Shared& Statics() {
  static Shared s;
  return s;
}

// The comma expression runs the registration during static initialisation; the callback puts the
// shared state back to a fresh one.
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { Statics() = Shared(); }), true);

[[maybe_unused]] const bool kShader = [] {
  engine::Shader::Register({LightShaftDust::kShaderName, 1, {"_MainTex", "_LS_DustTint"}});
  return true;
}();

}  // namespace

void LightShaftDust::Declare(engine::Declaration<LightShaftDust>& d) {
  d.Field("Opacity", &LightShaftDust::Opacity)
      .Field("MoteSize", &LightShaftDust::MoteSize)
      .Field("DriftMode", &LightShaftDust::DriftMode)
      .Field("DriftVelocity", &LightShaftDust::DriftVelocity)
      .Field("LegacySpeed", &LightShaftDust::LegacySpeed)
      .Field("MoteDensity", &LightShaftDust::MoteDensity)
      .Field("SpawnSpan", &LightShaftDust::SpawnSpan)
      .Field("LegacySpawnMin", &LightShaftDust::LegacySpawnMin)
      .Field("LegacySpawnMax", &LightShaftDust::LegacySpawnMax)
      .Field("DistanceCulling", &LightShaftDust::DistanceCulling)
      .Field("CullDistance", &LightShaftDust::CullDistance)
      .ReadOnly("IsHidden", &LightShaftDust::IsHidden)
      .ReadOnly("OpacityMultiplier", &LightShaftDust::OpacityMultiplier)
      .Method("Restart", &LightShaftDust::Restart);
}
ENGINE_REGISTER(LightShaftDust)

void LightShaftDust::set_OpacityMultiplier(float v) {
  // Compared before the store, so writing the same value again causes no upload. Update does the
  // upload.
  if (v != opacityMultiplier_) dirty_ = true;
  opacityMultiplier_ = v;
}

void LightShaftDust::Restart() {
  if (!system_) return;
  // Applied before the system starts again, so the new run begins with the current settings.
  SetParticleProperties();
  system_->Simulate(0.0f);
  system_->Play(true);
}

void LightShaftDust::SetParticleProperties() {
  // An inactive system is skipped, so callers must activate it first for the settings to take
  // effect.
  if (!system_ || !system_->gameObject()->activeSelf()) return;
  const LightShaft& b = *beam_;
  // Falls from 1 to 0 as ShaderFactorD goes from 0 to 10 and widens the emitter below. A factor of
  // 8 gives 0.2, so the emitter gets 0.76 of the opening angle and 0.44 of the start radius.
  const float c = std::clamp(1.0f - b.ShaderFactorD / 10.0f, 0.0f, 1.0f);
  const float l = (SpawnSpan.y - SpawnSpan.x) * b.RangeEnd;
  // Motes per second grow with the length of the dusty stretch. SpawnSpan (0, 0.7), RangeEnd 3 and
  // MoteDensity 5 give a length of 2.1 and a rate of 10.5.
  const float m = l * MoteDensity;

  engine::ParticleSystem::MainModule& main = system_->main();
  main.startLifetime = engine::MinMaxCurve(4.0f, 6.0f);
  main.startSize = engine::MinMaxCurve(MoteSize * 0.9f, MoteSize * 1.1f);
  const Ref<LightShaftConfig> config = LightShaftConfig::Instance();
  if (config && config->AllowTintRamp != 0 && b.TintMode == LightShaftTintMode::Gradient) {
    // Works on a copy of the keys, so the beam's own gradient keeps its alpha.
    std::vector<engine::GradientAlphaKey> alphas = b.TintRamp.alphaKeys();
    for (auto& k : alphas) k.alpha *= Opacity;
    workGradient_.SetKeys(b.TintRamp.colorKeys(), alphas);
    main.startColor = engine::MinMaxGradient(workGradient_);
  } else {
    engine::Color tint = b.SolidTint;
    tint.a *= Opacity;
    main.startColor = engine::MinMaxGradient(tint);
  }
  // With random directions only the size of the z velocity counts, as a start speed. The other
  // modes start at rest and move through the velocity module.
  main.startSpeed = engine::MinMaxCurve(DriftMode == 0 ? std::fabs(DriftVelocity.z) : 0.0f);

  engine::ParticleSystem::VelocityOverLifetimeModule& vel = system_->velocityOverLifetime();
  vel.enabled = DriftMode != 0;
  vel.space = DriftMode == 1 ? engine::ParticleSystemSimulationSpace::Local : engine::ParticleSystemSimulationSpace::World;
  vel.x = DriftVelocity.x;
  vel.y = DriftVelocity.y;
  vel.z = DriftVelocity.z;

  // Four seconds' worth of motes, 42 at a rate of 10.5. Motes live 4 to 6 seconds, so this cap
  // holds the count below what the rate alone would reach.
  main.maxParticles = static_cast<int>(m * 4.0f);

  engine::ParticleSystem::ShapeModule& shape = system_->shape();
  shape.shapeType = engine::ParticleSystemShapeType::ConeVolume;
  const float k = (0.7f + 0.3f * c) * b.OpeningAngle();
  shape.angle = k / 2.0f;
  const float rs = (0.3f + 0.7f * c) * b.StartRadius;
  // Interpolates from the narrowed start radius to the radius at RangeEnd, so an emitter that
  // starts further along the beam is wider.
  shape.radius = rs + (std::tan(k / 2.0f * engine::Mathf::Deg2Rad) * b.RangeEnd - rs) * std::clamp(SpawnSpan.x, 0.0f, 1.0f);
  shape.length = l;
  shape.position = Vector3(0, 0, b.RangeEnd * SpawnSpan.x);
  shape.arc = 360.0f;
  shape.randomDirectionAmount = DriftMode == 0 ? 1.0f : 0.0f;

  system_->emission().rateOverTime = engine::MinMaxCurve(m);

  if (renderer_) {
    renderer_->set_sortingLayerID(b.BeamSortingLayer);
    renderer_->set_sortingOrder(b.BeamSortingOrder);
  }
}

void LightShaftDust::InstantiateParticleSystem() {
  // Clears out earlier dust, inactive objects included, so a repeated call does not stack systems.
  std::vector<Ref<engine::ParticleSystem>> old = GetComponentsInChildren<engine::ParticleSystem>(true);
  for (size_t i = old.size(); i-- > 0;)
    // Only children: this object itself is the dust's owner, not an old dust instance.
    if (old[i] && old[i]->gameObjectPtr() != gameObjectPtr()) engine::Object::DestroyImmediate(old[i]->gameObject());
  system_ = nullptr;
  renderer_ = nullptr;
  const Ref<LightShaftConfig> config = LightShaftConfig::Instance();
  if (!config) return;
  system_ = config->SpawnDustSystem();
  if (!system_) return;
  engine::Transform& t = *system_->transform();
  t.SetParent(transform(), false);
  t.set_localRotation(beam_->GeometryLocalRotation());
  renderer_ = system_->GetComponent<engine::ParticleSystemRenderer>();
  if (renderer_ && renderer_->sharedMaterial()) {
    // A private copy of the material lets the opacity multiplier tint this beam's dust alone.
    // OnDestroy frees it.
    material_ = engine::Material::New(renderer_->sharedMaterial());
    renderer_->set_material(material_);
  }
}

Ref<engine::Camera> LightShaftDust::MainCamera() {
  Shared& s = Statics();
  if (s.camera) return s.camera;
  s.camera = engine::Camera::main();
  if (!s.camera && !s.errorLogged) {
    engine::Debug::LogError(kNoCameraError, this);
    s.errorLogged = true;
  }
  return s.camera;
}

void LightShaftDust::SetParticleObjectActive(bool on) {
  if (system_) system_->gameObject()->SetActive(on);
}

void LightShaftDust::UpdateCulling() {
  if (!system_) return;
  const LightShaft& b = *beam_;
  bool visible = true;
  // Without geometry, Bounds is an empty box at the origin and a distance to it would mean
  // nothing.
  if ((DistanceCulling || b.IsDistanceFadeEnabled()) && b.HasGeometry()) {
    if (Ref<engine::Camera> cam = MainCamera()) {
      float d = CullDistance;
      if (b.IsDistanceFadeEnabled()) d = std::min(d, b.DistanceFadeEnd);
      // The nearer limit wins, compared as squares: CullDistance 10 and DistanceFadeEnd 8 hide the
      // dust once the squared distance to the bounds exceeds 64.
      visible = d * d >= b.Bounds().SqrDistance(cam->transform()->position());
    } else {
      DistanceCulling = false;
    }
  }
  engine::GameObject& go = *system_->gameObject();
  // The hidden flag changes only here, so dust switched off by OnDisable is not reported as
  // culled.
  if (visible != go.activeSelf()) {
    go.SetActive(visible);
    isHidden_ = !visible;
  }
  if (visible && !system_->isPlaying()) system_->Play(true);
}

void LightShaftDust::MigrateData(int v) {
  if (v == -1 || v == LightShaft::kCurrentDataVersion) return;
  // The steps add up. Data of version 1800 with mode 0 and LegacySpeed 0.03 gets velocity (0, 0,
  // 0.03) and mode 1, then also its SpawnSpan from the second step.
  if (v < 1880) {
    DriftVelocity = Vector3(0, 0, LegacySpeed);
    DriftMode = DriftMode == 0 ? 1 : 0;
  }
  if (v < 1940) SpawnSpan = engine::Vector2(LegacySpawnMin, LegacySpawnMax);
}

void LightShaftDust::Start() {
  isHidden_ = false;
  beam_ = GetComponent<LightShaft>();
  // The version the beam was loaded with: it may have stamped its own already.
  if (beam_) MigrateData(beam_->LoadedDataVersion());
  InstantiateParticleSystem();
  started_ = true;
  OnEnable();
}

void LightShaftDust::OnEnable() {
  // Before start-up there is nothing to show; Start runs this once it has the system.
  if (!started_) return;
  // Must come first, because SetParticleProperties ignores an inactive system.
  SetParticleObjectActive(true);
  if (system_) {
    SetParticleProperties();
    system_->Simulate(0.0f);
    system_->Play(true);
  }
}

void LightShaftDust::OnDisable() { SetParticleObjectActive(false); }

void LightShaftDust::Update() {
  UpdateCulling();
  if (beam_->ReapplyEveryFrame) SetParticleProperties();
  // The flag starts out true and stays set until there is a material, so the first multiplier is
  // not lost.
  if (dirty_ && material_) {
    material_->SetColor(LightShaftShaderIds::Get().DustTint, engine::Color(1, 1, 1, opacityMultiplier_));
    dirty_ = false;
  }
}

void LightShaftDust::OnDestroy() {
  if (system_) engine::Object::DestroyImmediate(system_->gameObject());
  if (material_) engine::Object::DestroyImmediate(material_);
  system_ = nullptr;
  renderer_ = nullptr;
  material_ = nullptr;
}

}  // namespace game
