/*
 * Measures the audio source's own clip at its playback position each frame and turns the result
 * into this object's local scale. The recorder lends only its Loudness method, and the mapping is
 * shared with the microphone scaler. Nothing is kept between frames, so the scale follows the
 * level without smoothing.
 */
#include "game/threats/loudness_scaler.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "game/threats/microphone_input.h"

namespace game {

using namespace engine;

Vector3 ScaleForLoudness(float l, float threshold, const Vector3& minimum, const Vector3& maximum) {
  // The gate comes before the blend, so the scale jumps there: with a threshold of 0.1, 0.09 gives
  // the minimum but 0.1 a tenth of the way.
  if (l < threshold) l = 0.0f;
  l = std::clamp(l, 0.0f, 1.0f);
  // From 1 to 3, a loudness of 0.5 gives 2.
  return Vector3(minimum.x + (maximum.x - minimum.x) * l, minimum.y + (maximum.y - minimum.y) * l,
                 minimum.z + (maximum.z - minimum.z) * l);
}

void LoudnessScaler::Update() {
  const float l = recorder->Loudness(audioSource->timeSamples(), audioSource->clip());
  Debug::Log("Playback loudness: " + std::to_string(l));
  transform()->set_localScale(ScaleForLoudness(l, threshold, minimumScale, maximumScale));
}

void LoudnessScaler::Declare(Declaration<LoudnessScaler>& d) {
  d.Field("audioSource", &LoudnessScaler::audioSource)
      .Field("minimumScale", &LoudnessScaler::minimumScale)
      .Field("maximumScale", &LoudnessScaler::maximumScale)
      .Field("recorder", &LoudnessScaler::recorder)
      .Field("sensitivity", &LoudnessScaler::sensitivity)
      .Field("threshold", &LoudnessScaler::threshold);
}

ENGINE_REGISTER(LoudnessScaler)

}  // namespace game
