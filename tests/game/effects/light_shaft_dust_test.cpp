// Dust in a beam and the intensity effects that drive light, beam and dust together.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "game/effects/light_shaft_dust.h"
#include "game/effects/light_shaft_effects.h"
#include "game/effects/light_shaft_shader_ids.h"
#include "light_shaft_fixture.h"

using namespace game;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using lightshaft_test::BeamWorld;
using lightshaft_test::SetField;

namespace {

// Extends the base world with the dust's material and prefab. BeamWorld::WriteConfig sets
// DustPrefab to null unless told otherwise, so a dust test has to bring both files into the test's
// folder and name the prefab itself.
class DustTest : public BeamWorld {
 protected:
  void SetUp() override {
    BeamWorld::SetUp();
    const std::string shipped = std::string(GAME_SOURCE_DIR) + "/data/";
    // The assets folder exists because BeamWorld::SetUp ran first. The prefabs folder has to be
    // created here, since copy_file does not create directories.
    std::filesystem::copy_file(shipped + "assets/LightShaftDustMaterial.json",
                               dir / "assets/LightShaftDustMaterial.json");
    std::filesystem::create_directories(dir / "prefabs");
    std::filesystem::copy_file(shipped + "prefabs/LightShaftDust.json", dir / "prefabs/LightShaftDust.json");
    WriteConfig({{"DustPrefab", "LightShaftDust"}});
  }
  // Beam and dust are added unstarted, and one Step then starts both. Pass `start` as false to
  // change fields that are read at start, and step the world afterwards.
  Ref<LightShaftDust> MakeDustyBeam(const Vector3& position = Vector3::zero(), bool start = true) {
    Ref<LightShaft> beam = MakeBeam("Beam", position, false);
    Ref<LightShaftDust> dust = beam->gameObject()->AddComponent<LightShaftDust>();
    if (start) world->Step();
    return dust;
  }
};

// Pins the numbers a beam and dust with untouched fields produce. The length of 2.1 is what a span
// of 0 to 0.7 gives on a range of 3, as worked through in the next test.
TEST_F(DustTest, EmitterFitsTheDefaultBeam) {
  Ref<LightShaftDust> dust = MakeDustyBeam();
  ASSERT_TRUE(dust->IsParticleSystemValid());
  const engine::ParticleSystem& ps = *dust->System();
  EXPECT_FLOAT_EQ(ps.emission().rateOverTime.constant, 10.5f);
  EXPECT_EQ(dust->MaxParticles(), 42);
  EXPECT_EQ(ps.shape().shapeType, engine::ParticleSystemShapeType::ConeVolume);
  // Checks the number as well as the name, so renumbering the enum fails here although the line
  // above would still pass.
  EXPECT_EQ(static_cast<int>(ps.shape().shapeType), 8);
  EXPECT_NEAR(ps.shape().angle, 11.967f, 1e-3f);
  EXPECT_NEAR(ps.shape().radius, 0.044f, 1e-6f);
  EXPECT_NEAR(ps.shape().length, 2.1f, 1e-6f);
  EXPECT_EQ(ps.shape().position, Vector3::zero());
  EXPECT_FLOAT_EQ(ps.shape().randomDirectionAmount, 1.0f);
  EXPECT_FLOAT_EQ(ps.main().startSize.constantMin, 0.009f);
  EXPECT_FLOAT_EQ(ps.main().startSize.constantMax, 0.011f);
  EXPECT_FLOAT_EQ(ps.main().startSpeed.constant, 0.03f);
  // The drift module stays off for default data. OldDataMigratesWhicheverStartsFirst covers data
  // that turns it on.
  EXPECT_FALSE(ps.velocityOverLifetime().enabled);
  EXPECT_FLOAT_EQ(ps.main().startColor.color.a, 0.5f);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.simulateCount(), 1);
  // A hidden child of its own, with its own copy of the material.
  EXPECT_EQ(ps.transform()->parent(), dust->transform());
  ASSERT_TRUE(dust->OwnMaterial());
  EXPECT_EQ(dust->OwnMaterial()->shader()->name(), LightShaftDust::kShaderName);
}

TEST_F(DustTest, SpawnSpanAndFactorMoveTheEmitter) {
  struct Case {
    const char* name;
    Vector2 span;
    float rangeEnd, factorD;
    float z, length, angleShare, radiusShare;
  } cases[] = {
      {"span 0.2 to 0.5 on range 4", {0.2f, 0.5f}, 4, 8, 0.8f, 1.2f, 0.76f, -1},
      {"factor 10: 70 and 30 percent", {0, 0.7f}, 3, 10, 0, 2.1f, 0.7f, 0.3f},
      {"factor 0: the whole beam", {0, 0.7f}, 3, 0, 0, 2.1f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    // Left unstarted so that the fields below are in place before the Step that builds the
    // emitter.
    Ref<LightShaftDust> dust = MakeDustyBeam({}, false);
    Ref<LightShaft> beam = dust->GetComponent<LightShaft>();
    beam->RangeEnd = c.rangeEnd;
    beam->ShaderFactorD = c.factorD;
    beam->UseLightRange = false;
    dust->SpawnSpan = c.span;
    world->Step();
    const auto& shape = dust->System()->shape();
    EXPECT_NEAR(shape.position.z, c.z, 1e-5f) << c.name;
    EXPECT_NEAR(shape.length, c.length, 1e-5f) << c.name;
    // The emitter's angle is measured from the axis, while OpeningAngle spans the whole cone,
    // hence the half.
    EXPECT_NEAR(shape.angle, c.angleShare * beam->OpeningAngle() / 2, 1e-4f) << c.name;
    // A radiusShare of -1 marks a case that does not check the radius.
    if (c.radiusShare >= 0) {
      EXPECT_NEAR(shape.radius, c.radiusShare * beam->StartRadius, 1e-6f) << c.name;
    }
  }
}

// Only the beam is given an old version number, yet the dust has to convert its legacy fields too.
// If the beam starts first and raises the number, the dust must still recognise old data, so both
// orders are run.
TEST_F(DustTest, OldDataMigratesWhicheverStartsFirst) {
  for (bool dustFirst : {false, true}) {
    Ref<engine::GameObject> go = engine::GameObject::Create("Old Beam");
    Ref<LightShaftDust> dust;
    Ref<LightShaft> beam;
    if (dustFirst) dust = go->AddComponent<LightShaftDust>();
    beam = go->AddComponent<LightShaft>();
    if (!dustFirst) dust = go->AddComponent<LightShaftDust>();
    // Written through the field table, as loaded data would be, and before the Step in which the
    // migration happens.
    SetField(*beam, "DataVersion", 1700);
    dust->LegacySpeed = 0.2f;
    dust->LegacySpawnMin = 0.1f;
    dust->LegacySpawnMax = 0.4f;
    world->Step();
    const char* order = dustFirst ? "dust first" : "beam first";
    EXPECT_EQ(beam->DataVersion(), 1960) << order;
    EXPECT_EQ(dust->DriftMode, 1) << order;
    // The old single speed becomes the z part of the drift, along the beam.
    EXPECT_EQ(dust->DriftVelocity, Vector3(0, 0, 0.2f)) << order;
    EXPECT_EQ(dust->SpawnSpan, Vector2(0.1f, 0.4f)) << order;
    EXPECT_TRUE(dust->System()->velocityOverLifetime().enabled) << order;
  }
}

// The beam's object carries a particle system itself and has a child with another. Starting the
// dust clears the child away, but a search that includes the beam's own object would find both,
// and destroying that one would take the beam with it.
TEST_F(DustTest, RestartReplacesOldDustButNeverItsOwnObject) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  beam->gameObject()->AddComponent<engine::ParticleSystem>();
  Ref<engine::GameObject> old = engine::GameObject::Create("Old Dust");
  old->transform()->SetParent(beam->transform());
  old->AddComponent<engine::ParticleSystem>();
  Ref<LightShaftDust> dust = beam->gameObject()->AddComponent<LightShaftDust>();
  world->Step();
  // A Ref tests false once its object is destroyed, so these two lines tell which object survived.
  EXPECT_TRUE(beam);
  EXPECT_FALSE(old);
  ASSERT_TRUE(dust->IsParticleSystemValid());
  EXPECT_EQ(dust->System()->transform()->parent(), beam->transform());
}

// The camera moves from 15 to 5 units away, so the default culling distance must lie between the
// two.
TEST_F(DustTest, DistanceCullingHidesAndShowsTheDust) {
  Ref<engine::Camera> cam = MakeCamera({0, 0, -15});
  Ref<LightShaftDust> dust = MakeDustyBeam({}, false);
  dust->DistanceCulling = true;
  world->Step(2);
  EXPECT_TRUE(dust->IsHidden());
  EXPECT_FALSE(dust->System()->gameObject()->activeSelf());
  cam->transform()->set_position({0, 0, -5});
  world->Step();
  EXPECT_FALSE(dust->IsHidden());
  EXPECT_TRUE(dust->System()->gameObject()->activeSelf());
  EXPECT_TRUE(dust->System()->isPlaying());

  // The beam's fade-out end is nearer than the culling distance: it wins.
  Ref<LightShaft> beam = dust->GetComponent<LightShaft>();
  // The camera is still 5 units away, where the dust was visible a moment ago. That is beyond the
  // new fade end of 4.5, so the dust hides again.
  beam->DistanceFadeStart = 4;
  beam->DistanceFadeEnd = 4.5f;
  world->Step();
  EXPECT_TRUE(dust->IsHidden());
}

TEST_F(DustTest, NoMainCameraLogsOnceAndKeepsDustVisible) {
  Ref<LightShaftDust> a = MakeDustyBeam({}, false);
  Ref<LightShaftDust> b = MakeDustyBeam({3, 0, 0}, false);
  // Two dusts over three frames: logging per dust would give at least 2 errors and logging per
  // frame at least 3, so a count of 1 rules out both.
  a->DistanceCulling = b->DistanceCulling = true;
  world->Step(3);
  int errors = 0;
  for (auto& r : engine::Log::records()) errors += r.text == LightShaftDust::kNoCameraError;
  EXPECT_EQ(errors, 1);
  // Culling ends up switched off on the component, and the dust stays shown.
  EXPECT_FALSE(a->DistanceCulling);
  EXPECT_FALSE(a->IsHidden());
}

TEST_F(DustTest, WithoutAPrefabThereIsNoDustAndNoFailure) {
  // Replaces the file SetUp wrote, before the beam and dust that depend on it are made.
  Config({{"DustPrefab", nullptr}});
  Ref<LightShaftDust> dust = MakeDustyBeam();
  world->Step(2);
  EXPECT_FALSE(dust->IsParticleSystemValid());
  EXPECT_EQ(dust->MaxParticles(), 0);
  // No call above reports a failure, so the log is searched for null-reference messages.
  for (auto& r : engine::Log::records()) EXPECT_EQ(r.text.find("Object reference"), std::string::npos) << r.text;
}

// ---- intensity effects ----------------------------------------------------------------------

class EffectTest : public DustTest {
 protected:
  // A spot light with a beam and dust, all at intensity 1, and the effect `T`.
  template <class T>
  Ref<T> MakeLamp() {
    Ref<engine::GameObject> go = engine::GameObject::Create("Lamp");
    // Inactive while the parts are added, so that the effect finds light, beam and dust when it is
    // enabled. The tests use its Light, Beam and Dust right after this call, without a Step.
    go->SetActive(false);
    AddSpotLight(*go, engine::Color::white())->set_intensity(1);
    go->AddComponent<LightShaft>();
    go->AddComponent<LightShaftDust>();
    Ref<T> effect = go->template AddComponent<T>();
    go->SetActive(true);
    return effect;
  }
};

// AffectedParts is a bit mask: 1 is the light, 2 the beam, 4 the dust, and 2147483647 has all of
// these bits set. Each chosen part gets its starting 1 plus the offset, so -3 would give -2: the
// beam stops at 0 and the dust keeps -2.
TEST_F(EffectTest, OffsetReachesTheChosenParts) {
  struct Case {
    const char* name;
    int parts;
    float offset, light, beam, dust;
  } cases[] = {
      {"all parts down to nothing", 2147483647, -1, 0, 0, 0},
      {"light only", 1, -1, 0, 1, 1},
      {"beam only, held at zero", 2, -3, 1, 0, 1},
      {"dust is not clamped", 4, -3, 1, 1, -2},
      {"all parts up", 7, 0.5f, 1.5f, 1.5f, 1.5f},
  };
  for (const Case& c : cases) {
    Ref<LightShaftEffectBase> e = MakeLamp<LightShaftEffectBase>();
    e->AffectedParts = c.parts;
    e->ApplyOffset(c.offset);
    EXPECT_FLOAT_EQ(e->Light->intensity(), c.light) << c.name;
    EXPECT_FLOAT_EQ(e->Beam->IntensityPrimary, c.beam) << c.name;
    EXPECT_FLOAT_EQ(e->Beam->IntensitySecondary, c.beam) << c.name;
    EXPECT_FLOAT_EQ(e->Dust->OpacityMultiplier(), c.dust) << c.name;
    engine::Object::DestroyImmediate(e->gameObject());
  }
}

// 1 - 0.75 = 0.25 reaches the alpha of the material's tint during the Step after ApplyOffset.
TEST_F(EffectTest, DustMultiplierReachesItsMaterialOnTheNextFrame) {
  Ref<LightShaftEffectBase> e = MakeLamp<LightShaftEffectBase>();
  world->Step();
  const int tint = LightShaftShaderIds::Get().DustTint;
  EXPECT_FLOAT_EQ(e->Dust->OwnMaterial()->GetColor(tint).a, 1.0f);
  e->ApplyOffset(-0.75f);
  world->Step();
  EXPECT_FLOAT_EQ(e->Dust->OwnMaterial()->GetColor(tint).a, 0.25f);
}

TEST_F(EffectTest, PulseFollowsTheSineAndRateZeroHoldsTheMiddle) {
  Ref<LightShaftPulse> p = MakeLamp<LightShaftPulse>();
  p->AffectedParts = 1;
  // t = 0 on its first run: the middle of (-1, 1).
  EXPECT_FLOAT_EQ(p->Light->intensity(), 1.0f);
  world->Step(6);
  // Six steps of 1/60 s make t = 0.1, so the sine's argument is 10 x 0.1 = 1 and the intensity
  // about 1 + 0.841.
  EXPECT_NEAR(p->Light->intensity(), 1.0f + std::sin(10.0f * 6.0f / 60.0f), 1e-3f);

  Ref<LightShaftPulse> still = MakeLamp<LightShaftPulse>();
  still->Rate = 0;
  still->OffsetRange = Vector2(0, 2);
  // MakeLamp has already enabled the effect with its default fields. Switching it off and on
  // starts it again with the values set here.
  still->set_enabled(false);
  still->set_enabled(true);
  world->Step(10);
  // The middle of (0, 2) is 1, added to the lamp's own 1.
  EXPECT_FLOAT_EQ(still->Light->intensity(), 2.0f);
}

TEST_F(EffectTest, FlickerStaysInRangeAndRestoresWhenDisabled) {
  Ref<LightShaftFlicker> f = MakeLamp<LightShaftFlicker>();
  f->OffsetRange = Vector2(-0.5f, 0.5f);
  f->set_enabled(false);
  f->set_enabled(true);
  // Both start outside the possible range, so the first sample replaces them.
  float lo = 10, hi = -10;
  for (int i = 0; i < 120; ++i) {
    world->Step();
    lo = std::min(lo, f->Light->intensity());
    hi = std::max(hi, f->Light->intensity());
  }
  // The lamp's 1 with offsets of -0.5 to 0.5 gives 0.5 to 1.5.
  EXPECT_GE(lo, 0.5f - 1e-4f);
  EXPECT_LE(hi, 1.5f + 1e-4f);
  EXPECT_GT(hi - lo, 0.1f);  // it does flicker
  f->set_enabled(false);
  EXPECT_FLOAT_EQ(f->Light->intensity(), 1.0f);

  // A negative rate must not lock the frame up.
  f->Rate = -1;
  f->set_enabled(true);
  // There is nothing to compare here: a lock-up would keep the test from getting past this line.
  world->Step(3);
  f->set_enabled(false);
  f->Rate = 10;

  // With restoring off, disabling leaves the light at its last flickered value instead of going
  // back to 1.
  f->RestoreOnDisable = false;
  f->set_enabled(true);
  world->Step(10);
  const float last = f->Light->intensity();
  f->set_enabled(false);
  EXPECT_FLOAT_EQ(f->Light->intensity(), last);
}

}  // namespace
