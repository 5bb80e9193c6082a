// libFuzzer target for the lyrics reader: any bytes read without a crash into lines and a
// count of skipped ones, within the line limit; every line read keeps a stamp in range,
// and its stamp written back in the file layout reads as the same line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "game/apps/music/lyrics_track.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const game::LyricsReadResult r = game::ReadLyrics(std::span<const uint8_t>(data, size));
  if (r.lines.size() + r.skipped > game::LyricsTrack::kMaxLines) __builtin_trap();
  for (const game::LyricLine& line : r.lines) {
    if (line.minute < 0 || line.minute > 9 || !(line.seconds >= 0.0f) || line.seconds > 99.99f) __builtin_trap();
    const int hundredths = static_cast<int>(line.seconds * 100.0f + 0.5f);
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "[0%d:%02d.%02d]", line.minute, hundredths / 100, hundredths % 100);
    const auto back = game::ParseLyricLine(std::string(stamp) + line.text);
    if (!back || back->minute != line.minute || back->seconds != line.seconds || back->text != line.text)
      __builtin_trap();
  }
  return 0;
}
