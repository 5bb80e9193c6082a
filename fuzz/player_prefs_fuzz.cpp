// libFuzzer target for the preferences file: any text either reads as a load reads it or is
// refused with the line and reason; what a save writes for the values read reads back to
// the very same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/player_prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string saved, error;
  if (!engine::PlayerPrefs::Reformat(text, &saved, &error)) {
    if (error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
  }
  std::string again;
  if (!engine::PlayerPrefs::Reformat(saved, &again, &error) || again != saved) __builtin_trap();
  return 0;
}
