/*
 * Supplies the maths, colour packing, keyword switching and change detection that beam code builds
 * on. Most functions are stateless; the exceptions are GradientLevels, which caches a
 * device-dependent count until Reset, and LightShaftRampMemo, which holds its last matrix. Ramp
 * data flows from a gradient through GradientToMatrix, which samples it and packs each colour into
 * one float with PackColor, using the same level count throughout.
 */
#include "game/effects/light_shaft_utils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/render/shader.h"
#include "engine/render/system_info.h"

namespace game {

using engine::Color;
using engine::Vector3;
using engine::Vector4;

namespace {

int& CachedLevels() {
  static int levels = 0;
  return levels;
}

[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { LightShaftUtils::Reset(); }), true);

}  // namespace

bool LightShaftTransformSnapshot::Matches(const engine::Transform& t) const {
  // The limit applies to the squared distance, so moves under about 0.00001 units count as
  // standing still.
  if ((position - t.position()).sqrMagnitude() >= 9.9999994e-11f) return false;
  // For unit quaternions the dot is the cosine of half the turn between them, so this tolerates
  // about 0.16 degrees. A default snapshot has an all-zero rotation, which gives a dot of 0 and
  // therefore matches nothing.
  if (engine::Quaternion::Dot(rotation, t.rotation()) <= 0.999999f) return false;
  return (lossyScale - t.lossyScale()).sqrMagnitude() < 9.9999994e-11f;
}

float LightShaftMinMaxRange::Random() const { return engine::Random::Range(min, max); }

float LightShaftMinMaxRange::Lerp(float t) const { return min + (max - min) * std::clamp(t, 0.0f, 1.0f); }

float LightShaftUtils::RadiusFromAngle(float length, float angleDegrees) {
  // The angle is the full cone angle, hence the half: length 10 at 90 degrees gives 10 * tan(45) =
  // 10.
  return length * std::tan(angleDegrees * engine::Mathf::Deg2Rad * 0.5f);
}

float LightShaftUtils::AngleFromRadius(float length, float radius) {
  // Inverse of RadiusFromAngle. atan2 also accepts length 0, where a positive radius gives 180
  // degrees.
  return 2.0f * std::atan2(radius, length) * engine::Mathf::Rad2Deg;
}

std::string LightShaftUtils::HierarchyPath(const engine::Ref<engine::Transform>& t) {
  engine::Transform& self = *t;
  engine::Ref<engine::Transform> parent = self.parent();
  if (!parent) return std::string(kPathSeparator) + self.gameObjectPtr()->name();
  // Recurses up to the root, whose name gets a leading separator: a Child under Root yields
  // "/Root/Child".
  return HierarchyPath(parent) + kPathSeparator + self.gameObjectPtr()->name();
}

bool LightShaftUtils::Approximately(float a, float b, float epsilon) { return epsilon > std::fabs(a - b); }

bool LightShaftUtils::Approximately(const engine::Vector2& a, const engine::Vector2& b, float epsilon) {
  return epsilon > (a - b).sqrMagnitude();
}

bool LightShaftUtils::Approximately(const Vector3& a, const Vector3& b, float epsilon) {
  // With the default epsilon, points up to about 0.003 apart pass, a far wider distance than the
  // scalar overload allows.
  return epsilon > (a - b).sqrMagnitude();
}

bool LightShaftUtils::Approximately(const Vector4& a, const Vector4& b, float epsilon) {
  return epsilon > (a - b).sqrMagnitude();
}

Vector4 LightShaftUtils::PlaneFromNormalAndPoint(const Vector3& n, const Vector3& point) {
  // The normal goes in xyz and the offset in w, so dot(n, p) + w is 0 on the plane. Normal (0, 1,
  // 0) through a point at height 3 gives w = -3.
  return Vector4(n.x, n.y, n.z, -Vector3::Dot(n, point));
}

Vector3 LightShaftUtils::ClosestPointOnPlane(const Vector4& plane, const Vector3& point) {
  const Vector3 n(plane.x, plane.y, plane.z);
  // The bracket is the signed distance when the normal has unit length; another length would put
  // the result off the plane.
  return point - n * (Vector3::Dot(n, point) + plane.w);
}

Vector4 LightShaftUtils::TranslatePlane(const Vector4& plane, const Vector3& offset) {
  const Vector3 n(plane.x, plane.y, plane.z);
  const float len = offset.magnitude();
  // A zero offset would divide by zero below.
  if (len <= 0.0f) return plane;
  return Vector4(plane.x, plane.y, plane.z, plane.w + Vector3::Dot(n, offset / len) * len);
}

float LightShaftUtils::BoundsVolume(const engine::Bounds& b) {
  const Vector3 s = b.size();
  return s.x * s.y * s.z;
}

float LightShaftUtils::BoundsMaxFaceArea(const engine::Bounds& b) {
  const Vector3 s = b.size();
  return std::max({s.x * s.y, s.y * s.z, s.x * s.z});
}

Color LightShaftUtils::ContrastColor(const Color& c, bool blackOrWhite) {
  if (!blackOrWhite) return Color(1.0f - c.r, 1.0f - c.g, 1.0f - c.b, 1.0f);
  const double luminance = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
  // Light colours get black and dark ones white, with the switch near 0.73: yellow (0.886) gets
  // black, pure green (0.587) gets white.
  return luminance > 186.0 / 255.0 ? Color(0, 0, 0, 1) : Color(1, 1, 1, 1);
}

bool LightShaftUtils::NearZero(float x) { return std::fabs(x) < 0.001f; }

// A unit normal has squared length 1 and an unset one 0, so 0.5 separates them with room for
// rounding.
bool LightShaftUtils::IsValidNormal(const Vector3& n) { return n.sqrMagnitude() > 0.5f; }

Vector4 LightShaftUtils::Floor(const Vector4& v) {
  return Vector4(std::floor(v.x), std::floor(v.y), std::floor(v.z), std::floor(v.w));
}

float LightShaftUtils::PackColor(const Color& c, int levels) {
  const float n = static_cast<float>(levels);
  const float m = n - 1.0f;
  const float r = std::floor(c.r * m), g = std::floor(c.g * m), b = std::floor(c.b * m), a = std::floor(c.a * m);
  // Each channel becomes one digit in base n, red highest. White at 8 levels packs to 7*512 + 7*64
  // + 7*8 + 7 = 4095. At 64 levels the top value is 16777215, the limit up to which a float holds
  // 24-bit integers exactly, so more levels would lose alpha steps. Channels must lie in 0..1, or
  // a digit spills into its neighbour.
  return r * n * n * n + g * n * n + b * n + a;
}

std::vector<Color> LightShaftUtils::GradientToColors(const engine::Gradient& g, int count) {
  std::vector<Color> out(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    // Dividing by count - 1 makes the last sample land on 1: with 5 colours, index 1 samples at
    // 0.25. A single colour samples the start and avoids 0/0.
    const float t = count > 1 ? std::clamp(static_cast<float>(i) / static_cast<float>(count - 1), 0.0f, 1.0f) : 0.0f;
    out[static_cast<size_t>(i)] = g.Evaluate(t);
  }
  return out;
}

engine::Matrix4x4 LightShaftUtils::GradientToMatrix(const engine::Gradient& g, int levels) {
  engine::Matrix4x4 m = engine::Matrix4x4::zero();
  for (int i = 0; i < 16; ++i) {
    // Sixteen samples fill the sixteen matrix cells, with both ends of the ramp included.
    const float t = std::clamp(static_cast<float>(i) / 15.0f, 0.0f, 1.0f);
    m[i] = PackColor(g.Evaluate(t), levels);
  }
  return m;
}

namespace {

// Exact: a key that differs in any bit is a change.
template <class Key>
bool SameKeys(const std::vector<Key>& a, const std::vector<Key>& b) {
  // The empty test keeps memcmp from receiving null data pointers.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Key)) == 0);
}

}  // namespace

const engine::Matrix4x4& LightShaftRampMemo::Get(const engine::Gradient& ramp, int levels) {
  // The cheap comparisons come first, and made_ forces a build on the first call whatever the
  // arguments. The returned reference points at the member, so a later Get with another ramp
  // changes what the caller sees.
  if (!made_ || levels != levels_ || ramp.mode() != source_.mode() || !SameKeys(ramp.colorKeys(), source_.colorKeys()) ||
      !SameKeys(ramp.alphaKeys(), source_.alphaKeys())) {
    matrix_ = LightShaftUtils::GradientToMatrix(ramp, levels);
    source_ = ramp;
    levels_ = levels;
    made_ = true;
  }
  return matrix_;
}

int LightShaftUtils::GradientLevels() {
  // Zero can mark "not asked yet" because both possible answers are non-zero.
  if (CachedLevels() == 0) CachedLevels() = engine::SystemInfo::graphicsShaderLevel() < 35 ? 8 : 64;
  return CachedLevels();
}

void LightShaftUtils::SetKeywordEnabled(const engine::Ref<engine::Material>& m, std::string_view keyword, bool on) {
  engine::Material& mat = *m;
  if (on) mat.EnableKeyword(keyword);
  else mat.DisableKeyword(keyword);
}

void LightShaftUtils::SetGlobalKeywordEnabled(const std::string& keyword, bool on) {
  if (on) engine::Shader::EnableKeyword(keyword);
  else engine::Shader::DisableKeyword(keyword);
}

void LightShaftUtils::Reset() { CachedLevels() = 0; }

}  // namespace game
