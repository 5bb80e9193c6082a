#pragma once
// Particle systems as a stand-in: the modules keep and read back the settings scripts
// write (main, emission, shape, velocity over lifetime), and Play, Stop, Pause and
// Simulate keep the play state, but no particle is ever made or moved.
//
// particleCount reports 0 always, since nothing is simulated; isPlaying is true from Play
// until Stop or Pause (Simulate pauses, as the engine's does).
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/math/vector3.h"
#include "engine/render/renderer.h"

namespace engine {

template <class C>
class Declaration;

enum class ParticleSystemCurveMode { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };
enum class ParticleSystemGradientMode { Color = 0, Gradient = 1, TwoColors = 2, TwoGradients = 3, RandomColor = 4 };
enum class ParticleSystemSimulationSpace { Local = 0, World = 1, Custom = 2 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 2, Cone = 4, Box = 5, Mesh = 6, ConeVolume = 8,
                                     Circle = 10, SingleSidedEdge = 12 };

// A value given as a constant or as two constants to pick between.
struct MinMaxCurve {
  ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
  float constant = 0.0f;
  float constantMin = 0.0f;
  float constantMax = 0.0f;
  MinMaxCurve() = default;
  MinMaxCurve(float c) : constant(c), constantMax(c) {}  // NOLINT: as the engine converts
  MinMaxCurve(float mn, float mx) : mode(ParticleSystemCurveMode::TwoConstants), constantMin(mn), constantMax(mx) {}
};

struct MinMaxGradient {
  ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
  Color color{1, 1, 1, 1};
  Gradient gradient;
  MinMaxGradient() = default;
  MinMaxGradient(const Color& c) : color(c) {}  // NOLINT: as the engine converts
  MinMaxGradient(const Gradient& g) : mode(ParticleSystemGradientMode::Gradient), gradient(g) {}  // NOLINT
};

class ParticleSystem : public Component {
  ENGINE_OBJECT(ParticleSystem, Component)

 public:
  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    MinMaxCurve startLifetime{5.0f};
    MinMaxCurve startSpeed{5.0f};
    MinMaxCurve startSize{1.0f};
    MinMaxGradient startColor;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;
  };
  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime{10.0f};
  };
  struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25.0f;
    float radius = 1.0f;
    float length = 5.0f;
    float arc = 360.0f;
    Vector3 position;
    float randomDirectionAmount = 0.0f;
  };
  struct VelocityOverLifetimeModule {
    bool enabled = false;
    ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
    MinMaxCurve x, y, z;
  };

  // The modules, written in place.
  MainModule& main() { return main_; }
  const MainModule& main() const { return main_; }
  EmissionModule& emission() { return emission_; }
  const EmissionModule& emission() const { return emission_; }
  ShapeModule& shape() { return shape_; }
  const ShapeModule& shape() const { return shape_; }
  VelocityOverLifetimeModule& velocityOverLifetime() { return velocity_; }
  const VelocityOverLifetimeModule& velocityOverLifetime() const { return velocity_; }

  bool useAutoRandomSeed() const { return useAutoRandomSeed_; }
  void set_useAutoRandomSeed(bool v) { useAutoRandomSeed_ = v; }

  int particleCount() const { return 0; }
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  // Seconds the system has run since it last (re)started.
  float time() const { return time_; }
  int simulateCount() const { return simulateCount_; }

  // withChildren reaches every particle system under this object too.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Pause(bool withChildren = true);
  // Fast-forwards to `t` (from 0 with restart) and pauses there.
  void Simulate(float t, bool withChildren = true, bool restart = true);
  // Emits `count` particles at once; nothing is simulated, the total is kept.
  void Emit(int count) { emittedCount_ += count > 0 ? count : 0; }
  int emittedCount() const { return emittedCount_; }

  static void Declare(Declaration<ParticleSystem>& d);

 private:
  template <class Fn>
  void ForEach(bool withChildren, Fn&& fn);

  bool useAutoRandomSeed_ = true;
  MainModule main_;
  EmissionModule emission_;
  ShapeModule shape_;
  VelocityOverLifetimeModule velocity_;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  int simulateCount_ = 0;
  int emittedCount_ = 0;
};

// Draws nothing headless; it carries the material and the sorting of a particle system.
class ParticleSystemRenderer : public Renderer {
  ENGINE_OBJECT(ParticleSystemRenderer, Renderer)
};

}  // namespace engine
