// libFuzzer target for the user media descriptor reader: any bytes give entries or a
// refusal, never a crash; a refusal applies nothing, every entry is one file line, and
// every value read can be checked as a path part.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/io/text_reader.h"
#include "game/apps/importer/media_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game::DescriptorValues current;
  std::vector<game::DescriptorValues> entries;
  std::string error;
  const bool ok = game::MediaDescriptor::Read(std::span<const uint8_t>(data, size), current, entries, error);
  if (ok != (size <= game::MediaDescriptor::kMaxBytes)) __builtin_trap();
  if (!ok && (!entries.empty() || !(current == game::DescriptorValues{}) || error.empty())) __builtin_trap();
  if (entries.size() > size) __builtin_trap();
  for (const game::DescriptorValues& e : entries) {
    for (const std::string* v : {&e.title, &e.text, &e.imageFile, &e.kind, &e.file}) {
      if (!engine::IsValidUtf8(*v)) __builtin_trap();
      (void)game::UserMediaFolder::RejectName(*v);
    }
  }
  return 0;
}
