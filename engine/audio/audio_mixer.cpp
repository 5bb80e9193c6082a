/*
 * Looks up exposed parameters by name with a linear search, where the first match wins if a name
 * occurs twice. SetFloat overwrites the stored value and appends to the change log, while GetFloat
 * only reads.
 */
#include "engine/audio/audio_mixer.h"

#include "engine/data/declare.h"

namespace engine {

void AudioMixerParameter::Declare(Declaration<AudioMixerParameter>& d) {
  d.Field("name", &AudioMixerParameter::name).Field("value", &AudioMixerParameter::value);
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
  for (auto& p : exposedParameters) {
    if (p.name != name) continue;
    p.value = value;
    // Recorded even when the value equals the old one, so the log counts accepted calls rather
    // than differences.
    changes_.push_back({name, value});
    return true;
  }
  return false;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
  for (const auto& p : exposedParameters) {
    if (p.name != name) continue;
    value = p.value;
    return true;
  }
  return false;
}

void AudioMixer::Declare(Declaration<AudioMixer>& d) { d.Field("exposedParameters", &AudioMixer::exposedParameters); }

ENGINE_REGISTER(AudioMixer)

}  // namespace engine
