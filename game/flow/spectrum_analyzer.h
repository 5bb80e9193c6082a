#pragma once
// Publishes one sound level a frame: 100 × the lowest band of the listener's spectrum
// (channel 0, Hamming window, 128 bands). The level is shared by every reader and keeps
// its last value when the analyser is gone; 0 until one has run.
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class SpectrumAnalyzer : public engine::MonoBehaviour {
  ENGINE_OBJECT(SpectrumAnalyzer, engine::MonoBehaviour)

 public:
  static constexpr int kBands = 128;

  std::vector<float> samples;

  void Start() override;
  void Update() override;

  static float GetLevel();
  static void SetLevel(float value);

  static void Declare(engine::Declaration<SpectrumAnalyzer>& d);
};

}  // namespace game
