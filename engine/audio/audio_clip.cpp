/*
 * Holds interleaved float samples with their format, and reads and writes them as a ring. The
 * buffer stays empty until SetData or a sound file fills it; until then reads give silence, while
 * length and format are still reported. CheckLoaded depends on the declared file name, so the
 * fields must be loaded before it runs.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/sound_file.h"
#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/data/resources.h"

namespace engine {

// Allocates no samples; the buffer appears with the first SetData. The stream flag has no effect.
Ref<AudioClip> AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency,
                                 bool /*stream*/) {
  if (lengthSamples <= 0) throw ArgumentException("Length of created clip must be larger than 0");
  if (channels <= 0) throw ArgumentException("Number of channels in created clip must be greater than 0");
  if (frequency <= 0) throw ArgumentException("Frequency in created clip must be greater than 0");
  AudioClip* clip = World::Current().CreateAsset<AudioClip>();
  clip->set_name(name);
  clip->samples_ = lengthSamples;
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  return Ref<AudioClip>(clip);
}

float AudioClip::length() const {
  if (frequency_ <= 0 || samples_ <= 0) return 0.0f;
  // Divides as double, since integer division would turn 22050 / 44100 into 0 instead of 0.5.
  return static_cast<float>(static_cast<double>(samples_) / frequency_);
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
  if (offsetSamples < 0) throw ArgumentException("GetData: offsetSamples must not be negative");
  if (data_.empty()) {
    std::fill(data.begin(), data.end(), 0.0f);
    return true;
  }
  const size_t total = data_.size();
  // Offsets count samples per channel, while the buffer counts single values. In a stereo clip of
  // 4 samples, offset 5 gives 10 % 8 = 2, the left value of sample 1.
  size_t at = (static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_)) % total;
  for (float& v : data) {
    v = data_[at];
    if (++at == total) at = 0;
  }
  return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
  if (offsetSamples < 0) throw ArgumentException("SetData: offsetSamples must not be negative");
  // The whole clip is allocated as silence first, so parts never written read as 0.
  if (data_.empty()) data_.assign(static_cast<size_t>(samples_) * static_cast<size_t>(channels_), 0.0f);
  const size_t total = data_.size();
  size_t at = (static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_)) % total;
  for (float v : data) {
    data_[at] = v;
    if (++at == total) at = 0;
  }
  return true;
}

// Each failure returns before the format fields are touched, so the clip keeps its declared length
// and an empty buffer.
void AudioClip::CheckLoaded(LoadContext& ctx) {
  if (file_.empty()) return;
  // A clip names a file beside its asset, never one elsewhere on the machine.
  if (const std::string problem = NameProblem(file_, true); !problem.empty()) {
    Debug::LogWarning("Audio clip '" + name() + "' plays as silence: file '" + file_ + "': " + problem);
    return;
  }
  const std::filesystem::path path = std::filesystem::path(ctx.file).parent_path() / file_;
  std::string error;
  auto sound = ReadSoundFile(path.string(), kMaxFileSeconds, &error);
  if (!sound || sound->frames() == 0) {
    // The read itself succeeded here, so the message has to be supplied.
    if (sound) error = path.string() + ": no samples";
    Debug::LogWarning("Audio clip '" + name() + "' plays as silence: " + error);
    return;
  }
  samples_ = static_cast<int>(sound->frames());
  channels_ = sound->channels;
  frequency_ = sound->frequency;
  // Moved last, after the frame count has been taken from the sound.
  data_ = std::move(sound->interleaved);
}

void AudioClip::Declare(Declaration<AudioClip>& d) {
  d.Field("samples", &AudioClip::samples_)
      .Field("channels", &AudioClip::channels_)
      .Field("frequency", &AudioClip::frequency_)
      .Field("file", &AudioClip::file_);
}

ENGINE_REGISTER(AudioClip)

}  // namespace engine
