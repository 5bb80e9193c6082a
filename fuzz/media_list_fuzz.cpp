// libFuzzer target for the media list reader: any bytes read as documents or a report,
// without a crash; the file written for what was read reads back as the same documents
// and no damage.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "game/apps/notes/media_list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using game::MediaListFile;
  const game::MediaListReading first = MediaListFile::Read(std::span<const uint8_t>(data, size));
  if (first.damaged == first.damage.empty()) __builtin_trap();
  for (const auto& d : first.documents)
    if (MediaListFile::TooLong(d)) __builtin_trap();

  const std::string written = MediaListFile::Format(first.documents, {});
  // A save refuses a file over the limit, so such a file is never written.
  if (written.size() > MediaListFile::kMaxFileBytes) return 0;
  const game::MediaListReading again =
      MediaListFile::Read(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(written.data()), written.size()));
  if (again.damaged || again.documents != first.documents) __builtin_trap();
  return 0;
}
