#pragma once
// The one record a save file holds, and its MS-NRBF form.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/io/nrbf.h"

namespace game {

// What the fourth and fifth members may hold: null or a boxed primitive or string.
using SaveValue = engine::nrbf::Value;

struct SaveFileRecord {
  int32_t intValue = 0;
  float floatValue = 0.0f;
  std::optional<std::string> stringValue;  // nullopt is written as a null record
  SaveValue fourthValue;
  SaveValue fifthValue;

  // The longest string a save file takes; longer ones are refused when written.
  static constexpr size_t kMaxStringBytes = 64 * 1024;

  // The class as the stream names it. Every save file already on a disk carries these
  // names: never change them.
  static const engine::nrbf::ClassSchema& Schema();

  std::vector<uint8_t> Serialize() const;
  // Throws engine::FormatException for anything that is not exactly this record.
  static SaveFileRecord Deserialize(std::span<const uint8_t> bytes);
};

}  // namespace game
