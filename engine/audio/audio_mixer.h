#pragma once
// An audio mixer: a data asset whose exposed parameters scripts set by name, as
// {"type": "AudioMixer", "fields": {"exposedParameters": [{"name": "MusicVolume",
// "value": 0}]}}. Playback is headless, so a parameter is only a stored value; each
// accepted change is also recorded, for tests and --show.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

template <class C>
class Declaration;

struct AudioMixerParameter {
  std::string name;
  float value = 0.0f;  // decibels for a volume

  static void Declare(Declaration<AudioMixerParameter>& d);
};

class AudioMixer : public Object {
  ENGINE_OBJECT(AudioMixer, Object)

 public:
  std::vector<AudioMixerParameter> exposedParameters;

  // Stores any float, infinities and NaN included. False for a name that is not exposed,
  // which changes nothing.
  bool SetFloat(const std::string& name, float value);
  // False, leaving `value` alone, for a name that is not exposed.
  bool GetFloat(const std::string& name, float& value) const;

  // Every accepted SetFloat, oldest first.
  const std::vector<AudioMixerParameter>& changes() const { return changes_; }

  static void Declare(Declaration<AudioMixer>& d);

 private:
  std::vector<AudioMixerParameter> changes_;
};

}  // namespace engine
