#pragma once
// How each kind of serialised field loads from scene data, reads back, and is copied by
// Instantiate. A type gets a FieldCodec specialisation; a plain struct with
// `static void Declare(Declaration<S>&)` is handled field by field.
#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/exceptions.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

using Json = nlohmann::json;

// A scene or asset file that cannot be loaded: names the file and the field.
class DataError : public Exception {
 public:
  DataError(const std::string& file, const std::string& field, const std::string& message)
      : Exception("DataError", file + (field.empty() ? "" : ": " + field) + ": " + message),
        file_(file), field_(field) {}
  const std::string& file() const { return file_; }
  const std::string& field() const { return field_; }

 private:
  std::string file_, field_;
};

// A field path as load errors name it: "objects[0].components[1].fields.speed". A very
// long one keeps its ends.
std::string FieldPathText(const std::vector<std::string>& path);

class LoadContext {
 public:
  virtual ~LoadContext() = default;
  std::string file;
  std::vector<std::string> path;  // where in the file we are, for messages

  // A reference written in data (an id, an asset name, or null) as an object of the
  // wanted type; null for a null reference. Fails for a dangling one.
  virtual Object* Resolve(const Json& ref, const TypeInfo& wanted) = 0;

  std::string FieldPath() const { return FieldPathText(path); }
  [[noreturn]] void Fail(const std::string& message) const { throw DataError(file, FieldPath(), message); }

  struct Scope {
    Scope(LoadContext& c, std::string p) : ctx(c) { ctx.path.push_back(std::move(p)); }
    ~Scope() { ctx.path.pop_back(); }
    LoadContext& ctx;
  };
};

class CloneContext {
 public:
  virtual ~CloneContext() = default;
  // The copy of `source` when it lies inside the cloned hierarchy, else `source` itself.
  virtual Object* Map(Object* source) const = 0;
};

template <class T, class Enable = void>
struct FieldCodec;

template <class C>
class Declaration;
template <class C, class = void>
struct HasDeclare : std::false_type {};
template <class C>
struct HasDeclare<C, std::void_t<decltype(C::Declare(std::declval<Declaration<C>&>()))>>
    : std::true_type {};

// ---- scalars ------------------------------------------------------------------------

template <>
struct FieldCodec<bool> {
  static void Load(bool& v, const Json& j, LoadContext& ctx) {
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer()) v = j.get<long long>() != 0;
    else ctx.Fail("expected a boolean");
  }
  static Json Save(const bool& v) { return v; }
  static void Clone(bool& d, const bool& s, const CloneContext&) { d = s; }
};

// Numbers are range-checked for the field's own type: the JSON value arrives as a signed
// or an unsigned 64-bit integer or a double, and a silent wrap or an infinity is no value.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Load(T& v, const Json& j, LoadContext& ctx) {
    if (j.is_number_unsigned()) {
      const auto x = j.get<unsigned long long>();
      if (x > static_cast<unsigned long long>(std::numeric_limits<T>::max())) ctx.Fail(OutOfRange());
      v = static_cast<T>(x);
    } else if (j.is_number_integer()) {
      const auto x = j.get<long long>();
      if (x < 0 ? !std::is_signed_v<T> || x < static_cast<long long>(std::numeric_limits<T>::min())
                : static_cast<unsigned long long>(x) > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
        ctx.Fail(OutOfRange());
      v = static_cast<T>(x);
    } else {
      ctx.Fail("expected an integer");
    }
  }
  static Json Save(const T& v) { return v; }
  static void Clone(T& d, const T& s, const CloneContext&) { d = s; }

 private:
  static std::string OutOfRange() {
    return "integer out of range " + std::to_string(+std::numeric_limits<T>::min()) + " to " +
           std::to_string(+std::numeric_limits<T>::max());
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Load(T& v, const Json& j, LoadContext& ctx) {
    if (j.is_number()) v = FromNumber(j, ctx);
    else if (j.is_string() && j.get_ref<const std::string&>() == "Infinity") v = std::numeric_limits<T>::infinity();
    else if (j.is_string() && j.get_ref<const std::string&>() == "-Infinity") v = -std::numeric_limits<T>::infinity();
    else if (j.is_string() && j.get_ref<const std::string&>() == "NaN") v = std::numeric_limits<T>::quiet_NaN();
    else ctx.Fail("expected a number");
  }
  // A JSON number (the caller checked is_number) as T; one that would round to infinity
  // is refused: infinity is written "Infinity".
  static T FromNumber(const Json& j, LoadContext& ctx) {
    const double d = j.get<double>();
    constexpr T kMax = std::numeric_limits<T>::max();
    // Halfway between the largest value and the next one past it still rounds down.
    const double limit = static_cast<double>(kMax) +
                         (static_cast<double>(kMax) - static_cast<double>(std::nextafter(kMax, T(0)))) / 2;
    if (!std::isfinite(d) || (sizeof(T) < sizeof(double) && std::fabs(d) >= limit)) ctx.Fail("number out of range");
    return static_cast<T>(d);
  }
  static Json Save(const T& v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return v;
  }
  static void Clone(T& d, const T& s, const CloneContext&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  using U = std::underlying_type_t<T>;
  static void Load(T& v, const Json& j, LoadContext& ctx) {
    U u{};
    FieldCodec<U>::Load(u, j, ctx);
    v = static_cast<T>(u);
  }
  static Json Save(const T& v) { return static_cast<U>(v); }
  static void Clone(T& d, const T& s, const CloneContext&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
  static void Load(std::string& v, const Json& j, LoadContext& ctx) {
    if (j.is_string()) v = j.get<std::string>();
    else if (j.is_null()) v.clear();
    else ctx.Fail("expected a string");
  }
  static Json Save(const std::string& v) { return v; }
  static void Clone(std::string& d, const std::string& s, const CloneContext&) { d = s; }
};

// ---- references ---------------------------------------------------------------------

// How a reference reads back: the object's name (a component's is its game object's,
// which Object::name() does not see through a base pointer).
std::string ReferenceName(const Object& o);

template <class T>
struct FieldCodec<Ref<T>> {
  static void Load(Ref<T>& v, const Json& j, LoadContext& ctx) {
    Object* o = ctx.Resolve(j, T::StaticType());
    v = Ref<T>(o ? dynamic_cast<T*>(o) : nullptr);
    if (o && !v) ctx.Fail("reference is not a " + T::StaticType().name);
  }
  static Json Save(const Ref<T>& v) {
    if (!v) return nullptr;
    return ReferenceName(*v.object());
  }
  static void Clone(Ref<T>& d, const Ref<T>& s, const CloneContext& ctx) {
    Object* o = s.object();
    d = Ref<T>(o ? dynamic_cast<T*>(ctx.Map(o)) : nullptr);
  }
};

// ---- containers ---------------------------------------------------------------------

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Load(std::vector<T>& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v.clear();
      return;
    }
    if (!j.is_array()) ctx.Fail("expected a list");
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      LoadContext::Scope s(ctx, "[" + std::to_string(i) + "]");
      FieldCodec<T>::Load(out[i], j[i], ctx);
    }
    v = std::move(out);
  }
  static Json Save(const std::vector<T>& v) {
    Json a = Json::array();
    for (auto& e : v) a.push_back(FieldCodec<T>::Save(e));
    return a;
  }
  static void Clone(std::vector<T>& d, const std::vector<T>& s, const CloneContext& ctx) {
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Clone(d[i], s[i], ctx);
  }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
  static void Load(std::array<T, N>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N) ctx.Fail("expected a list of " + std::to_string(N));
    for (size_t i = 0; i < N; ++i) {
      LoadContext::Scope s(ctx, "[" + std::to_string(i) + "]");
      FieldCodec<T>::Load(v[i], j[i], ctx);
    }
  }
  static Json Save(const std::array<T, N>& v) {
    Json a = Json::array();
    for (auto& e : v) a.push_back(FieldCodec<T>::Save(e));
    return a;
  }
  static void Clone(std::array<T, N>& d, const std::array<T, N>& s, const CloneContext& ctx) {
    for (size_t i = 0; i < N; ++i) FieldCodec<T>::Clone(d[i], s[i], ctx);
  }
};

// ---- fields of a declaring type -------------------------------------------------------

// Loads the fields of `type` (one level, not its bases) from a JSON object; unknown
// names are the caller's to reject.
void LoadDeclaredFields(const TypeInfo& type, void* target, const Json& j, LoadContext& ctx);

// Loads an object's fields through its whole class chain, in declaration order; an
// unknown name is refused. Fields missing from `fields` keep their values.
void LoadObjectFields(Object& obj, const Json& fields, LoadContext& ctx);
// Copies every declared field of `src` (same type as `dst`) through the class chain.
void CloneObjectFields(Object& dst, const Object& src, const CloneContext& ctx);

template <class C, class M>
class MemberField final : public FieldInfo {
 public:
  MemberField(const char* name, M C::*member) : FieldInfo(name), member_(member) {}
  void Load(void* target, const Json& value, LoadContext& ctx) const override {
    LoadContext::Scope s(ctx, name());
    FieldCodec<M>::Load(static_cast<C*>(target)->*member_, value, ctx);
  }
  Json Save(const void* target) const override {
    return FieldCodec<M>::Save(static_cast<const C*>(target)->*member_);
  }
  void Clone(void* dst, const void* src, const CloneContext& ctx) const override {
    FieldCodec<M>::Clone(static_cast<C*>(dst)->*member_, static_cast<const C*>(src)->*member_, ctx);
  }

 private:
  M C::*member_;
};

// A plain serialisable struct: its own declared fields, as a JSON object.
template <class S>
const TypeInfo& StructType();

template <class S>
struct FieldCodec<S, std::enable_if_t<HasDeclare<S>::value && !std::is_base_of_v<Object, S>>> {
  static void Load(S& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object");
    LoadDeclaredFields(StructType<S>(), &v, j, ctx);
  }
  static Json Save(const S& v) {
    Json o = Json::object();
    for (auto& f : StructType<S>().fields) o[f->name()] = f->Save(&v);
    return o;
  }
  static void Clone(S& d, const S& s, const CloneContext& ctx) {
    for (auto& f : StructType<S>().fields) f->Clone(&d, &s, ctx);
  }
};

// ---- interface events -----------------------------------------------------------------

// Listeners bound in data: [{"target": ref, "method": "Name", "arg": value, "mode": "int"}].
// Without "mode", the argument's JSON type picks it; without "arg", the event's own
// argument (if any) is passed.
void LoadPersistentCalls(std::vector<PersistentCall>& calls, const Json& j, LoadContext& ctx);
Json SavePersistentCalls(const std::vector<PersistentCall>& calls);
void ClonePersistentCalls(std::vector<PersistentCall>& d, const std::vector<PersistentCall>& s,
                          const CloneContext& ctx);

template <class... Args>
struct FieldCodec<UnityEvent<Args...>> {
  static void Load(UnityEvent<Args...>& v, const Json& j, LoadContext& ctx) {
    LoadPersistentCalls(v.persistentCalls(), j, ctx);
  }
  static Json Save(const UnityEvent<Args...>& v) { return SavePersistentCalls(v.persistentCalls()); }
  static void Clone(UnityEvent<Args...>& d, const UnityEvent<Args...>& s, const CloneContext& ctx) {
    ClonePersistentCalls(d.persistentCalls(), s.persistentCalls(), ctx);
  }
};

}  // namespace engine

#include "engine/data/math_codecs.h"
