/*
 * Takes the live microphone level each frame, amplifies it and feeds it to the same scale mapping
 * the playback scaler uses. The recorder must be set; while it has no clip its loudness is 0 and
 * the object stays at the minimum scale.
 */
#include "game/threats/mic_loudness_scaler.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "game/threats/loudness_scaler.h"
#include "game/threats/microphone_input.h"

namespace game {

using namespace engine;

void MicLoudnessScaler::Update() {
  // The gain comes before the threshold: at 100, a raw sum of 0.01 already reaches full scale.
  const float l = recorder->CurrentLoudness() * sensitivity;
  Debug::Log("Microphone loudness: " + std::to_string(l));
  transform()->set_localScale(ScaleForLoudness(l, threshold, minimumScale, maximumScale));
}

void MicLoudnessScaler::Declare(Declaration<MicLoudnessScaler>& d) {
  d.Field("minimumScale", &MicLoudnessScaler::minimumScale)
      .Field("maximumScale", &MicLoudnessScaler::maximumScale)
      .Field("recorder", &MicLoudnessScaler::recorder)
      .Field("sensitivity", &MicLoudnessScaler::sensitivity)
      .Field("threshold", &MicLoudnessScaler::threshold);
}

ENGINE_REGISTER(MicLoudnessScaler)

}  // namespace game
