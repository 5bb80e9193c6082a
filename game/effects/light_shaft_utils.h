#pragma once
// Small helpers the light-beam family shares: cone angles, planes, colours and gradients
// packed for the beam shader, keywords, components, and a transform snapshot that tells
// when a beam has not moved.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/render/material.h"

namespace game {

// Position, rotation and lossy scale of a transform in world space.
struct LightShaftTransformSnapshot {
  engine::Vector3 position;
  engine::Quaternion rotation{0, 0, 0, 0};
  engine::Vector3 lossyScale;

  LightShaftTransformSnapshot() = default;
  explicit LightShaftTransformSnapshot(const engine::Transform& t)
      : position(t.position()), rotation(t.rotation()), lossyScale(t.lossyScale()) {}
  // Still where, how turned and how big the snapshot saw it.
  bool Matches(const engine::Transform& t) const;
};

struct LightShaftMinMaxRange {
  float min = 0;
  float max = 0;
  LightShaftMinMaxRange() = default;
  LightShaftMinMaxRange(float mn, float mx) : min(mn), max(mx) {}
  float Random() const;
  float Lerp(float t) const;
  engine::Vector2 ToVector2() const { return {min, max}; }
};

class LightShaftValuePair {
 public:
  LightShaftValuePair(float first, float second) : first_(first), second_(second) {}
  float first() const { return first_; }
  void set_first(float v) { first_ = v; }
  float second() const { return second_; }
  void set_second(float v) { second_ = v; }

 private:
  float first_;
  float second_;
};

class LightShaftUtils {
 public:
  static constexpr const char* kPathSeparator = "/";

  static float RadiusFromAngle(float length, float angleDegrees);
  static float AngleFromRadius(float length, float radius);
  template <class T>
  static void Swap(T& a, T& b) {
    std::swap(a, b);
  }
  // NullReferenceException for a null transform.
  static std::string HierarchyPath(const engine::Ref<engine::Transform>& t);

  template <class T>
  static engine::Ref<T> NewObjectWith(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
  }
  template <class T>
  static engine::Ref<T> GetOrAddComponent(const engine::Ref<engine::GameObject>& go) {
    engine::Ref<T> c = go->GetComponent<T>();
    return c ? c : go->AddComponent<T>();
  }
  template <class T>
  static engine::Ref<T> GetOrAddComponentOn(const engine::Ref<engine::Component>& c) {
    return GetOrAddComponent<T>(c->gameObject());
  }
  static bool HasFlag(int value, int flag) { return (value & flag) == flag; }

  static engine::Vector2 XY(const engine::Vector3& v) { return {v.x, v.y}; }
  static engine::Vector2 XZ(const engine::Vector3& v) { return {v.x, v.z}; }
  static engine::Vector2 YZ(const engine::Vector3& v) { return {v.y, v.z}; }
  static engine::Vector2 YX(const engine::Vector3& v) { return {v.y, v.x}; }
  static engine::Vector2 ZX(const engine::Vector3& v) { return {v.z, v.x}; }
  static engine::Vector2 ZY(const engine::Vector3& v) { return {v.z, v.y}; }

  static bool Approximately(float a, float b, float epsilon = 0.00001f);
  // The epsilon is compared with the squared distance as it is.
  static bool Approximately(const engine::Vector2& a, const engine::Vector2& b, float epsilon = 0.00001f);
  static bool Approximately(const engine::Vector3& a, const engine::Vector3& b, float epsilon = 0.00001f);
  static bool Approximately(const engine::Vector4& a, const engine::Vector4& b, float epsilon = 0.00001f);

  static engine::Vector4 ToVector4(const engine::Vector3& v, float w) { return {v.x, v.y, v.z, w}; }
  static engine::Vector4 ToPoint4(const engine::Vector3& v) { return ToVector4(v, 1.0f); }
  static engine::Vector4 PlaneFromNormalAndPoint(const engine::Vector3& normal, const engine::Vector3& point);
  static engine::Vector3 ClosestPointOnPlane(const engine::Vector4& plane, const engine::Vector3& point);
  static engine::Vector4 TranslatePlane(const engine::Vector4& plane, const engine::Vector3& offset);
  static float BoundsVolume(const engine::Bounds& b);
  static float BoundsMaxFaceArea(const engine::Bounds& b);
  static engine::Color ContrastColor(const engine::Color& c, bool blackOrWhite);
  static bool NearZero(float x);
  static bool IsValidNormal(const engine::Vector3& n);
  static engine::Vector4 Floor(const engine::Vector4& v);

  static float PackColor(const engine::Color& c, int levels);
  static std::vector<engine::Color> GradientToColors(const engine::Gradient& g, int count);
  static engine::Matrix4x4 GradientToMatrix(const engine::Gradient& g, int levels);
  // 64 on a device of shader level 35 or more, else 8; asked once per world.
  static int GradientLevels();

  // NullReferenceException for a null material.
  static void SetKeywordEnabled(const engine::Ref<engine::Material>& m, std::string_view keyword, bool on);
  static void SetGlobalKeywordEnabled(const std::string& keyword, bool on);

  static void Reset();
};

// The last ramp matrix made and what it was made from, so a beam re-applied every frame
// samples an unchanged ramp once.
class LightShaftRampMemo {
 public:
  const engine::Matrix4x4& Get(const engine::Gradient& ramp, int levels);

 private:
  engine::Gradient source_;
  int levels_ = 0;
  bool made_ = false;
  engine::Matrix4x4 matrix_;
};

}  // namespace game
