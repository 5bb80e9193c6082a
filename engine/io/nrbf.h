#pragma once
// MS-NRBF, the runtime's binary serialisation format, for one flat class object: a
// header, the class's library, the class record with its member names and types, the
// member values and the message end. The reader is strict on purpose: it is given the
// exact class it expects and refuses any other stream, so nothing in a file can make it
// build a type, follow a reference or allocate past the limits.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace engine::nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
};

enum class BinaryType : uint8_t { Primitive = 0, String = 1, Object = 2 };

// Only the primitives a value below can hold.
enum class PrimitiveType : uint8_t {
  Boolean = 1,
  Double = 6,
  Int32 = 8,
  Int64 = 9,
  Single = 11,
};

struct MemberSchema {
  std::string name;
  BinaryType type = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::Int32;  // for BinaryType::Primitive only
};

// The class as it is named in the stream. Stored files depend on every name here.
struct ClassSchema {
  std::string libraryName;
  std::string className;
  std::vector<MemberSchema> members;
};

// A member value; std::monostate is null (a String or Object member only).
using Value = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

struct Limits {
  size_t maxStringBytes = 64 * 1024;
};

// Throws ArgumentException when a value does not fit its member or a string is longer
// than the reader would accept or is not valid UTF-8: a file a reader refuses would lose
// the value.
std::vector<uint8_t> WriteObject(const ClassSchema& schema, const std::vector<Value>& values,
                                 const Limits& limits = {});

// The member values of the stream's one root object, in schema order. The library may
// carry a full assembly name; its simple name (before the first comma) must match. Throws
// FormatException, naming the offset, for anything but exactly that object.
std::vector<Value> ReadObject(std::span<const uint8_t> bytes, const ClassSchema& schema,
                              const Limits& limits = {});

}  // namespace engine::nrbf
