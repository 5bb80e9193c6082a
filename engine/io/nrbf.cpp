#include "engine/io/nrbf.h"

#include <bit>
#include <cstring>
#include <set>
#include <string_view>

#include "engine/core/exceptions.h"
#include "engine/io/text_reader.h"

namespace engine::nrbf {

namespace {

// The ids the runtime's serialiser hands out for one class object: the root first, its
// library next, then each string in member order.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kFirstStringId = 3;
// Names in the stream are compared with the schema's; this only bounds the read.
constexpr size_t kMaxNameBytes = 1024;

class Writer {
 public:
  void Byte(uint8_t b) { out_.push_back(b); }
  void Record(RecordType t) { Byte(static_cast<uint8_t>(t)); }
  void Int32(int32_t v) { Raw(&v, 4); }
  void Int64(int64_t v) { Raw(&v, 8); }
  void Single(float v) { Raw(&v, 4); }
  void Double(double v) { Raw(&v, 8); }
  // Length as 7-bit groups, low group first, then the UTF-8 bytes.
  void String(const std::string& s) {
    auto n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
      Byte(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    Byte(static_cast<uint8_t>(n));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  std::vector<uint8_t> Take() { return std::move(out_); }

 private:
  void Raw(const void* p, size_t n) {
    static_assert(std::endian::native == std::endian::little, "the format is little-endian");
    auto* b = static_cast<const uint8_t*>(p);
    out_.insert(out_.end(), b, b + n);
  }
  std::vector<uint8_t> out_;
};

class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, const Limits& limits) : bytes_(bytes), limits_(limits) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw FormatException("MS-NRBF stream, offset " + std::to_string(last_) + ": " + what);
  }
  size_t left() const { return bytes_.size() - pos_; }
  void ExpectEnd() {
    last_ = pos_;
    if (pos_ != bytes_.size()) Fail("bytes after the message end");
  }

  uint8_t Byte() {
    last_ = pos_;
    Need(1, "a byte");
    return bytes_[pos_++];
  }
  RecordType Record() { return static_cast<RecordType>(Byte()); }
  void ExpectRecord(RecordType t, const char* what) {
    if (Byte() != static_cast<uint8_t>(t)) Fail(std::string("expected ") + what);
  }
  int32_t Int32() { return Raw<int32_t>("an Int32"); }
  int64_t Int64() { return Raw<int64_t>("an Int64"); }
  float Single() { return Raw<float>("a Single"); }
  double Double() { return Raw<double>("a Double"); }
  bool Boolean() {
    uint8_t b = Byte();
    if (b > 1) Fail("a Boolean that is neither 0 nor 1");
    return b == 1;
  }
  std::string String(size_t maxBytes) {
    const size_t start = pos_;
    uint32_t n = 0;
    for (int i = 0;; ++i) {
      if (i == 5) Fail("a string length longer than five bytes");
      uint8_t b = Byte();
      last_ = start;
      n |= static_cast<uint32_t>(b & 0x7f) << (7 * i);
      if (!(b & 0x80)) {
        // The runtime writes the shortest form of lengths below 2^31 and nothing else.
        if ((i > 0 && b == 0) || (i == 4 && b > 0x07)) Fail("a malformed string length");
        break;
      }
    }
    if (n > maxBytes) Fail("a string of " + std::to_string(n) + " bytes, over the limit");
    Need(n, "string bytes");
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return s;
  }
  void ExpectName(const std::string& want, const char* what) {
    if (String(kMaxNameBytes) != want) Fail(std::string("expected ") + what + " \"" + want + "\"");
  }
  // The runtime's own writer names the library in full ("Game, Version=..., Culture=...,
  // PublicKeyToken=..."); only the simple name before the first comma tells which it is.
  void ExpectLibrary(const std::string& want) {
    const std::string name = String(kMaxNameBytes);
    if (std::string_view(name).substr(0, name.find(',')) != want)
      Fail("expected the library \"" + want + "\"");
  }
  const Limits& limits() const { return limits_; }

 private:
  void Need(size_t n, const char* what) const {
    if (left() < n) Fail(std::string("the stream ends inside ") + what);
  }
  template <class T>
  T Raw(const char* what) {
    last_ = pos_;
    Need(sizeof(T), what);
    T v;
    std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return v;
  }
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  size_t last_ = 0;  // where the item being read starts, for messages
  Limits limits_;
};

bool IsPrimitiveValue(const Value& v) { return !std::holds_alternative<std::monostate>(v) && !std::holds_alternative<std::string>(v); }

PrimitiveType PrimitiveOf(const Value& v) {
  if (std::holds_alternative<bool>(v)) return PrimitiveType::Boolean;
  if (std::holds_alternative<int32_t>(v)) return PrimitiveType::Int32;
  if (std::holds_alternative<int64_t>(v)) return PrimitiveType::Int64;
  if (std::holds_alternative<float>(v)) return PrimitiveType::Single;
  return PrimitiveType::Double;
}

void WritePrimitive(Writer& w, const Value& v) {
  if (auto* b = std::get_if<bool>(&v)) w.Byte(*b ? 1 : 0);
  else if (auto* i = std::get_if<int32_t>(&v)) w.Int32(*i);
  else if (auto* l = std::get_if<int64_t>(&v)) w.Int64(*l);
  else if (auto* f = std::get_if<float>(&v)) w.Single(*f);
  else w.Double(std::get<double>(v));
}

Value ReadPrimitive(Reader& r, PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean: return r.Boolean();
    case PrimitiveType::Int32: return r.Int32();
    case PrimitiveType::Int64: return r.Int64();
    case PrimitiveType::Single: return r.Single();
    case PrimitiveType::Double: return r.Double();
  }
  r.Fail("an unsupported primitive type");
}

bool KnownPrimitive(uint8_t b) {
  switch (static_cast<PrimitiveType>(b)) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Double:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64:
    case PrimitiveType::Single: return true;
  }
  return false;
}

void CheckSchema(const ClassSchema& schema) {
  for (auto& m : schema.members)
    if (m.type == BinaryType::Primitive && !KnownPrimitive(static_cast<uint8_t>(m.primitive)))
      throw ArgumentException("member " + m.name + " has an unsupported primitive type");
}

}  // namespace

std::vector<uint8_t> WriteObject(const ClassSchema& schema, const std::vector<Value>& values,
                                 const Limits& limits) {
  CheckSchema(schema);
  if (values.size() != schema.members.size())
    throw ArgumentException("expected " + std::to_string(schema.members.size()) + " member values, got " +
                            std::to_string(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    const MemberSchema& m = schema.members[i];
    const Value& v = values[i];
    bool fits = false;
    switch (m.type) {
      case BinaryType::Primitive: fits = IsPrimitiveValue(v) && PrimitiveOf(v) == m.primitive; break;
      case BinaryType::String: fits = !IsPrimitiveValue(v); break;
      case BinaryType::Object: fits = true; break;
    }
    if (!fits) throw ArgumentException("the value of member " + m.name + " does not fit its type");
    if (auto* s = std::get_if<std::string>(&v)) {
      if (s->size() > limits.maxStringBytes)
        throw ArgumentException("the string of member " + m.name + " is longer than " +
                                std::to_string(limits.maxStringBytes) + " bytes");
      // The runtime's reader refuses such bytes, so the file would be lost to it.
      if (!IsValidUtf8(*s)) throw ArgumentException("the string of member " + m.name + " is not valid UTF-8");
    }
  }

  Writer w;
  w.Record(RecordType::SerializedStreamHeader);
  w.Int32(kRootId);
  w.Int32(-1);  // header id: no remoting headers
  w.Int32(1);   // major version
  w.Int32(0);   // minor version

  w.Record(RecordType::BinaryLibrary);
  w.Int32(kLibraryId);
  w.String(schema.libraryName);

  w.Record(RecordType::ClassWithMembersAndTypes);
  w.Int32(kRootId);
  w.String(schema.className);
  w.Int32(static_cast<int32_t>(schema.members.size()));
  for (auto& m : schema.members) w.String(m.name);
  for (auto& m : schema.members) w.Byte(static_cast<uint8_t>(m.type));
  for (auto& m : schema.members)
    if (m.type == BinaryType::Primitive) w.Byte(static_cast<uint8_t>(m.primitive));
  w.Int32(kLibraryId);

  int32_t nextId = kFirstStringId;
  for (size_t i = 0; i < values.size(); ++i) {
    const Value& v = values[i];
    if (schema.members[i].type == BinaryType::Primitive) {
      WritePrimitive(w, v);
    } else if (std::holds_alternative<std::monostate>(v)) {
      w.Record(RecordType::ObjectNull);
    } else if (auto* s = std::get_if<std::string>(&v)) {
      w.Record(RecordType::BinaryObjectString);
      w.Int32(nextId++);
      w.String(*s);
    } else {
      // A boxed primitive in an Object member.
      w.Record(RecordType::MemberPrimitiveTyped);
      w.Byte(static_cast<uint8_t>(PrimitiveOf(v)));
      WritePrimitive(w, v);
    }
  }
  w.Record(RecordType::MessageEnd);
  return w.Take();
}

std::vector<Value> ReadObject(std::span<const uint8_t> bytes, const ClassSchema& schema, const Limits& limits) {
  CheckSchema(schema);
  Reader r(bytes, limits);

  r.ExpectRecord(RecordType::SerializedStreamHeader, "the serialisation header");
  const int32_t rootId = r.Int32();
  if (rootId == 0) r.Fail("a null root id");
  r.Int32();  // header id, which only remoting uses
  if (r.Int32() != 1) r.Fail("a major version other than 1");
  if (r.Int32() != 0) r.Fail("a minor version other than 0");

  r.ExpectRecord(RecordType::BinaryLibrary, "the library record");
  const int32_t libraryId = r.Int32();
  if (libraryId <= 0) r.Fail("a library id that is not positive");
  r.ExpectLibrary(schema.libraryName);

  r.ExpectRecord(RecordType::ClassWithMembersAndTypes, "the class record of the root object");
  if (r.Int32() != rootId) r.Fail("a root object whose id is not the header's root id");
  r.ExpectName(schema.className, "the class");
  if (r.Int32() != static_cast<int32_t>(schema.members.size()))
    r.Fail("a member count other than " + std::to_string(schema.members.size()));
  for (auto& m : schema.members) r.ExpectName(m.name, "the member");
  for (auto& m : schema.members)
    if (r.Byte() != static_cast<uint8_t>(m.type)) r.Fail("member " + m.name + " of another kind");
  for (auto& m : schema.members)
    if (m.type == BinaryType::Primitive && r.Byte() != static_cast<uint8_t>(m.primitive))
      r.Fail("member " + m.name + " of another primitive type");
  if (r.Int32() != libraryId) r.Fail("a class in another library");

  std::set<int32_t> ids{rootId, libraryId};
  if (ids.size() != 2) r.Fail("a library id equal to the root id");
  std::vector<Value> values;
  values.reserve(schema.members.size());
  for (auto& m : schema.members) {
    if (m.type == BinaryType::Primitive) {
      values.push_back(ReadPrimitive(r, m.primitive));
      continue;
    }
    switch (r.Record()) {
      case RecordType::ObjectNull: values.emplace_back(std::monostate{}); break;
      case RecordType::BinaryObjectString: {
        const int32_t id = r.Int32();
        if (id == 0 || !ids.insert(id).second) r.Fail("a string whose id is null or taken");
        values.emplace_back(r.String(r.limits().maxStringBytes));
        break;
      }
      case RecordType::MemberPrimitiveTyped: {
        if (m.type != BinaryType::Object) r.Fail("a primitive in string member " + m.name);
        const uint8_t t = r.Byte();
        if (!KnownPrimitive(t)) r.Fail("an unsupported primitive in member " + m.name);
        values.push_back(ReadPrimitive(r, static_cast<PrimitiveType>(t)));
        break;
      }
      default: r.Fail("a value of member " + m.name + " that is neither null, a string nor a primitive");
    }
  }
  r.ExpectRecord(RecordType::MessageEnd, "the message end");
  r.ExpectEnd();
  return values;
}

}  // namespace engine::nrbf
