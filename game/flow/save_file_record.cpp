/*
 * Converts a save record to bytes and back through one fixed schema. Both directions work by
 * position, so the member order in Schema, the list in Serialize and the indexes v[0] to v[4] in
 * Deserialize must stay in step.
 */
#include "game/flow/save_file_record.h"

namespace game {

using engine::nrbf::BinaryType;
using engine::nrbf::PrimitiveType;

const engine::nrbf::ClassSchema& SaveFileRecord::Schema() {
  static const engine::nrbf::ClassSchema schema{
      "Game",
      "SaveFileRecord",
      {
          {"intValue", BinaryType::Primitive, PrimitiveType::Int32},
          {"floatValue", BinaryType::Primitive, PrimitiveType::Single},
          {"stringValue", BinaryType::String},
          {"fourthValue", BinaryType::Object},
          {"fifthValue", BinaryType::Object},
      }};
  return schema;
}

std::vector<uint8_t> SaveFileRecord::Serialize() const {
  // An absent string becomes the empty variant, which keeps it distinct from a string that is
  // present but has no characters.
  std::vector<SaveValue> values{intValue, floatValue,
                                stringValue ? SaveValue(*stringValue) : SaveValue(std::monostate{}),
                                fourthValue, fifthValue};
  return engine::nrbf::WriteObject(Schema(), values, {kMaxStringBytes});
}

SaveFileRecord SaveFileRecord::Deserialize(std::span<const uint8_t> bytes) {
  std::vector<SaveValue> v = engine::nrbf::ReadObject(bytes, Schema(), {kMaxStringBytes});
  SaveFileRecord r;
  r.intValue = std::get<int32_t>(v[0]);
  r.floatValue = std::get<float>(v[1]);
  // A null member holds no std::string, so stringValue stays nullopt and null survives a round
  // trip.
  if (auto* s = std::get_if<std::string>(&v[2])) r.stringValue = std::move(*s);
  r.fourthValue = std::move(v[3]);
  r.fifthValue = std::move(v[4]);
  return r;
}

}  // namespace game
