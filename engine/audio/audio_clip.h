#pragma once
// An audio clip: length and format, and samples only where something writes them (a
// microphone recording, SetData) or where its asset names a sound file. A clip asset is
// {"type": "AudioClip", "fields": {"samples": 22050, "channels": 1, "frequency": 44100}}
// and keeps no samples, reading as silence; with "file": "name.wav" (beside the asset)
// the file gives format, length and samples. A file that is missing, unreadable or longer
// than kMaxFileSeconds is reported once, with the clip's name; that clip keeps no samples
// and the asset still loads.
#include <span>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/data/checked_asset.h"

namespace engine {

template <class C>
class Declaration;

class AudioClip : public Object, public CheckedAsset {
  ENGINE_OBJECT(AudioClip, Object)

 public:
  static constexpr double kMaxFileSeconds = 600.0;

  // Throws ArgumentException unless every count is positive, as the engine does.
  static Ref<AudioClip> Create(const std::string& name, int lengthSamples, int channels, int frequency,
                               bool stream = false);

  // Seconds; 0 for a clip without a valid frequency.
  float length() const;
  int samples() const { return samples_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }

  // Fills `data` (interleaved, channels() values per sample) from sample offsetSamples
  // on, wrapping past the end to the start as the engine does, so a window that
  // straddles a looping recording's end reads its oldest samples. A negative offset is
  // an ArgumentException; a clip that keeps no samples reads as silence.
  bool GetData(std::span<float> data, int offsetSamples) const;
  // Writes interleaved samples from offsetSamples on, wrapping likewise.
  bool SetData(std::span<const float> data, int offsetSamples);

  // The interleaved samples, for the mixer; empty for a clip that keeps none.
  std::span<const float> data() const { return data_; }
  const std::string& file() const { return file_; }

  void CheckLoaded(LoadContext& ctx) override;

  static void Declare(Declaration<AudioClip>& d);

 private:
  int samples_ = 0;
  int channels_ = 1;
  int frequency_ = 44100;
  std::string file_;
  std::vector<float> data_;  // empty until written
};

}  // namespace engine
