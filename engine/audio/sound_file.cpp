/*
 * Loads a sound file into memory as interleaved floats, checking the header's sizes before it
 * allocates anything. Each failure returns no data and puts the path and the reason in *error, if
 * the caller gave one.
 */
#include "engine/audio/sound_file.h"

#include <sndfile.h>

namespace engine {

std::optional<SoundFileData> ReadSoundFile(const std::string& path, double maxSeconds, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<SoundFileData> {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  };
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return fail(sf_strerror(nullptr));
  // Closes the file on every return below, after the error text has been copied.
  struct Closer {
    SNDFILE* f;
    ~Closer() { sf_close(f); }
  } closer{file};
  if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) return fail("not a sound file with samples");
  constexpr sf_count_t kMaxValues = sf_count_t{1} << 26;
  // Dividing the limit avoids overflow in frames times channels; stereo may have 2^25 frames.
  if (info.frames > kMaxValues / info.channels ||
      static_cast<double>(info.frames) > maxSeconds * static_cast<double>(info.samplerate))
    return fail("too long to read");
  SoundFileData data;
  data.channels = info.channels;
  data.frequency = info.samplerate;
  data.interleaved.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t got = sf_readf_float(file, data.interleaved.data(), info.frames);
  if (got < 0 || sf_error(file) != SF_ERR_NO_ERROR) return fail(sf_strerror(file));
  // Keeps only the frames actually read, which may be fewer than the header promised.
  data.interleaved.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
  return data;
}

}  // namespace engine
