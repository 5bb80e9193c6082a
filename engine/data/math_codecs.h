/*
 * Converts maths values to and from JSON through FieldCodec specialisations with Load, Save and
 * Clone. The plain float types share one macro and LoadFloats, which checks the list's length and
 * fills an array holding defaults; curve and gradient keys go through LoadFloats too. Load reads
 * into locals first and assigns the target at the end, except for a gradient, whose keys are set
 * before its mode is read. Clone is plain assignment, since these values hold no object references
 * to remap.
 */
#pragma once
// Scene data forms of the maths types: vectors, quaternions and colours as number lists,
// curves as key lists.
#include "engine/data/field_codec.h"
#include "engine/math/math.h"

namespace engine {

namespace detail {
// Entries beyond the end of a short list keep what the caller put in out, so the caller's initial
// values are the defaults.
template <size_t N>
void LoadFloats(float (&out)[N], size_t minCount, const Json& j, LoadContext& ctx) {
  // With minCount 3 and N 4 the message asks for "a list of 3 to 4 numbers"; with both 4 it asks
  // for "a list of 4 numbers".
  if (!j.is_array() || j.size() < minCount || j.size() > N)
    ctx.Fail("expected a list of " + std::to_string(minCount == N ? N : minCount) +
             (minCount == N ? "" : " to " + std::to_string(N)) + " numbers");
  for (size_t i = 0; i < j.size(); ++i) {
    // Tested before the scope opens, so this error names the list, while a failure inside
    // FromNumber also names the index.
    if (!j[i].is_number()) ctx.Fail("expected a list of numbers");
    LoadContext::Scope s(ctx, "[" + std::to_string(i) + "]");
    out[i] = FieldCodec<float>::FromNumber(j[i], ctx);
  }
}
}  // namespace detail

// BUILD is an expression over f, and the trailing arguments are expressions over v. Both must use
// the same component order, or a saved value would load back with its parts swapped. v is assigned
// only after LoadFloats has accepted the list.
#define ENGINE_FLOAT_LIST_CODEC(Type, N, MIN, DEFAULTS, BUILD, ...)     \
  template <>                                                           \
  struct FieldCodec<Type> {                                             \
    static void Load(Type& v, const Json& j, LoadContext& ctx) {        \
      float f[N] = DEFAULTS;                                            \
      detail::LoadFloats(f, MIN, j, ctx);                               \
      v = BUILD;                                                        \
    }                                                                   \
    static Json Save(const Type& v) { return Json::array({__VA_ARGS__}); } \
    static void Clone(Type& d, const Type& s, const CloneContext&) { d = s; } \
  };

// Braces do not protect commas from the preprocessor, so a bare {0, 0} would arrive as two macro
// arguments; the parentheses here keep it as one.
#define ENGINE_ARGS(...) __VA_ARGS__
// Color is the one type here that accepts a shorter list: [1, 0, 0] leaves f as {1, 0, 0, 1}, an
// opaque red. The others require exactly N numbers, so their defaults are always overwritten.
ENGINE_FLOAT_LIST_CODEC(Vector2, 2, 2, ENGINE_ARGS({0, 0}), Vector2(f[0], f[1]), v.x, v.y)
ENGINE_FLOAT_LIST_CODEC(Vector3, 3, 3, ENGINE_ARGS({0, 0, 0}), Vector3(f[0], f[1], f[2]), v.x, v.y, v.z)
ENGINE_FLOAT_LIST_CODEC(Vector4, 4, 4, ENGINE_ARGS({0, 0, 0, 0}), Vector4(f[0], f[1], f[2], f[3]), v.x, v.y, v.z, v.w)
ENGINE_FLOAT_LIST_CODEC(Quaternion, 4, 4, ENGINE_ARGS({0, 0, 0, 1}), Quaternion(f[0], f[1], f[2], f[3]), v.x, v.y, v.z, v.w)
ENGINE_FLOAT_LIST_CODEC(Color, 4, 3, ENGINE_ARGS({0, 0, 0, 1}), Color(f[0], f[1], f[2], f[3]), v.r, v.g, v.b, v.a)
ENGINE_FLOAT_LIST_CODEC(Rect, 4, 4, ENGINE_ARGS({0, 0, 0, 0}), Rect(f[0], f[1], f[2], f[3]), v.x(), v.y(), v.width(), v.height())
#undef ENGINE_ARGS
#undef ENGINE_FLOAT_LIST_CODEC

template <>
struct FieldCodec<Vector2Int> {
  static void Load(Vector2Int& v, const Json& j, LoadContext& ctx) {
    // Only JSON integers pass: [1, 2] is accepted, [1.0, 2] is not.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
      ctx.Fail("expected a list of 2 integers");
    int xy[2] = {0, 0};
    for (size_t i = 0; i < 2; ++i) {
      LoadContext::Scope s(ctx, "[" + std::to_string(i) + "]");
      FieldCodec<int>::Load(xy[i], j[i], ctx);
    }
    v = Vector2Int(xy[0], xy[1]);
  }
  static Json Save(const Vector2Int& v) { return Json::array({v.x, v.y}); }
  static void Clone(Vector2Int& d, const Vector2Int& s, const CloneContext&) { d = s; }
};

template <>
struct FieldCodec<Color32> {
  static void Load(Color32& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) ctx.Fail("expected a list of 3 or 4 bytes");
    // A list of three leaves alpha at 255, fully opaque.
    int c[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < j.size(); ++i) {
      // Read at full width: a large value must not wrap into range.
      const Json& x = j[i];
      // The parser stores non-negative integers as unsigned and negative ones as signed, so each
      // is compared in its own type. 256 fails the first test and -1 the second; cast straight to
      // uint8_t they would become 0 and 255.
      const bool isByte = x.is_number_unsigned() ? x.get<unsigned long long>() <= 255
                                                 : x.is_number_integer() && x.get<long long>() >= 0 &&
                                                       x.get<long long>() <= 255;
      if (!isByte) ctx.Fail("expected bytes 0 to 255");
      c[i] = x.get<int>();
    }
    v = Color32(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]),
                static_cast<uint8_t>(c[3]));
  }
  static Json Save(const Color32& v) { return Json::array({v.r, v.g, v.b, v.a}); }
  static void Clone(Color32& d, const Color32& s, const CloneContext&) { d = s; }
};

template <>
struct FieldCodec<Bounds> {
  static void Load(Bounds& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected {\"center\": [...], \"size\": [...]}");
    // A missing key gives zero rather than keeping what v held before, because v is rebuilt from
    // both locals.
    Vector3 c = Vector3::zero(), s = Vector3::zero();
    if (auto it = j.find("center"); it != j.end()) FieldCodec<Vector3>::Load(c, *it, ctx);
    if (auto it = j.find("size"); it != j.end()) FieldCodec<Vector3>::Load(s, *it, ctx);
    v = Bounds(c, s);
  }
  static Json Save(const Bounds& v) {
    return Json{{"center", FieldCodec<Vector3>::Save(v.center())}, {"size", FieldCodec<Vector3>::Save(v.size())}};
  }
  static void Clone(Bounds& d, const Bounds& s, const CloneContext&) { d = s; }
};

// A curve is a list of keys [time, value] or [time, value, inTangent, outTangent].
template <>
struct FieldCodec<AnimationCurve> {
  static void Load(AnimationCurve& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list of keys");
    std::vector<Keyframe> keys;
    for (auto& k : j) {
      float f[4] = {0, 0, 0, 0};
      detail::LoadFloats(f, 2, k, ctx);
      // A key of two numbers uses the constructor without tangents, which leaves their choice to
      // Keyframe instead of passing the zeros in f.
      keys.push_back(k.size() == 2 ? Keyframe(f[0], f[1]) : Keyframe(f[0], f[1], f[2], f[3]));
    }
    v = AnimationCurve(keys);
  }
  static Json Save(const AnimationCurve& v) {
    Json a = Json::array();
    // Always writes the four-number form, so tangents survive a save and load even for keys first
    // written as [time, value].
    for (auto& k : v.keys()) a.push_back(Json::array({k.time(), k.value(), k.inTangent(), k.outTangent()}));
    return a;
  }
  static void Clone(AnimationCurve& d, const AnimationCurve& s, const CloneContext&) { d = s; }
};

// {"colors": [[r, g, b, time], ...], "alphas": [[a, time], ...], "mode": 0}
template <>
struct FieldCodec<Gradient> {
  static void Load(Gradient& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected {\"colors\": [...], \"alphas\": [...]}");
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    if (auto it = j.find("colors"); it != j.end())
      for (auto& k : *it) {
        float f[4] = {0, 0, 0, 0};
        detail::LoadFloats(f, 4, k, ctx);
        // The fourth number is the time, not alpha: [1, 0, 0, 0.5] is red at time 0.5. Alpha is
        // fixed at 1 here because transparency has its own keys.
        colors.push_back(GradientColorKey(Color(f[0], f[1], f[2], 1), f[3]));
      }
    if (auto it = j.find("alphas"); it != j.end())
      for (auto& k : *it) {
        float f[2] = {0, 0};
        detail::LoadFloats(f, 2, k, ctx);
        alphas.push_back(GradientAlphaKey(f[0], f[1]));
      }
    // Replaces both key lists at once; a list absent from the JSON is passed as empty.
    v.SetKeys(colors, alphas);
    // Unlike the keys, a missing mode leaves the gradient's current mode in place.
    if (auto it = j.find("mode"); it != j.end()) {
      LoadContext::Scope s(ctx, "mode");
      int mode = 0;
      FieldCodec<int>::Load(mode, *it, ctx);
      v.set_mode(static_cast<GradientMode>(mode));
    }
  }
  static Json Save(const Gradient& v) {
    Json c = Json::array(), a = Json::array();
    for (auto& k : v.colorKeys()) c.push_back(Json::array({k.color.r, k.color.g, k.color.b, k.time}));
    for (auto& k : v.alphaKeys()) a.push_back(Json::array({k.alpha, k.time}));
    return Json{{"colors", c}, {"alphas", a}, {"mode", static_cast<int>(v.mode())}};
  }
  static void Clone(Gradient& d, const Gradient& s, const CloneContext&) { d = s; }
};

}  // namespace engine
