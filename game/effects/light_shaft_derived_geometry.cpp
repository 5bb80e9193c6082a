// LightShaft's derived measures: pure functions of its fields, its transform and its
// geometry child.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "game/effects/light_shaft.h"
#include "game/effects/light_shaft_geometry.h"

namespace game {

using engine::Vector3;

using engine::Mathf;

// The larger tilt component is added to the range so that the cone reaches past a tilted end.
// RangeEnd 3 with EndTilt (0.5, -1) gives 4.
float LightShaft::GeometryLength() const { return RangeEnd + std::max(std::fabs(EndTilt.x), std::fabs(EndTilt.y)); }

// Measured at GeometryLength, not at RangeEnd, so a tilt widens the result. BeamAngle 35 and
// length 3 give 3 * tan(17.5 degrees), about 0.946.
float LightShaft::EndRadius() const { return GeometryLength() * std::tan(BeamAngle * Mathf::Deg2Rad * 0.5f); }

// Inverse of EndRadius. The angle is what gets stored, so a later change of RangeEnd or EndTilt
// changes the radius again.
void LightShaft::SetEndRadius(float r) { BeamAngle = 2.0f * std::atan2(r, GeometryLength()) * Mathf::Rad2Deg; }

// Full angle between the cone's sides. It is smaller than BeamAngle when the start radius is above
// 0: radii 0.1 and 0.946 over length 3 give about 31.5 degrees, not 35. A start wider than the end
// makes it negative.
float LightShaft::OpeningAngle() const {
  return 2.0f * std::atan2(EndRadius() - StartRadius, GeometryLength()) * Mathf::Rad2Deg;
}

float LightShaft::BeamVolume() const {
  const float r = EndRadius(), r0 = StartRadius;
  // Volume of a truncated cone; the constant is pi / 3.
  return (r * r + r * r0 + r0 * r0) * 1.0471976f * RangeEnd;
}

float LightShaft::ApexShift() const {
  // By similar triangles, the sides meet this far behind the start. Radii 0.1 and 0.946 over
  // length 3 give 3 * 0.1057 / 0.8943, about 0.355. The result is negative when the start is the
  // wider end.
  const float e = StartRadius / EndRadius();
  // Equal radii make a cylinder whose sides never meet; the huge value stands for infinity and
  // avoids dividing by zero.
  if (e == 1.0f) return std::numeric_limits<float>::max();
  return GeometryLength() * e / (1.0f - e);
}

Vector3 LightShaft::ApexLocalOffset() const { return Vector3(0, 0, -ApexShift()); }

Vector3 LightShaft::ApexWorldPosition() const {
  return transform()->localToWorldMatrix().MultiplyPoint3x4(ApexLocalOffset());
}

engine::Vector4 LightShaft::ExtraClipPlane() const {
  if (!ClipPlaneObject) return engine::Vector4(0, 0, 0, 0);
  const Vector3 f = ClipPlaneObject->forward(), p = ClipPlaneObject->position();
  // Plane equation: the dot product of xyz with a point, plus w, is 0 on the plane through the
  // object and positive on its forward side.
  return engine::Vector4(f.x, f.y, f.z, -Vector3::Dot(f, p));
}

// The limit applies to the squared length, so tilts shorter than about 0.003 count as none.
bool LightShaft::IsTilted() const { return !(EndTilt.sqrMagnitude() < 0.00001f); }

Vector3 LightShaft::SkewDirectionNormalized() const {
  if (engine::Mathf::Approximately(LocalSkewDirection.z, 0.0f)) {
    // The last bad value is remembered so that repeated calls log it once; a different bad value
    // is logged again.
    if (!reportedSkew_ || *reportedSkew_ != LocalSkewDirection) {
      engine::Debug::LogError(
          "LightShaft '" + name() + "': the skew direction must point forward (its z must not be 0).", this);
      reportedSkew_ = LocalSkewDirection;
    }
    return Vector3(0, 0, 1);
  }
  // A valid direction clears the memory, so the same mistake made later is reported anew.
  reportedSkew_.reset();
  return LocalSkewDirection.normalized();
}

bool LightShaft::IsSkewed() const {
  // Skewing needs a mesh of the beam's own, because the geometry writes the skewed bounds into
  // that mesh.
  if (!LightShaftConfig::Instance()->AllowSkew || MeshSource != LightShaftMeshSource::Custom) return false;
  return !engine::Mathf::Approximately(Vector3::Dot(SkewDirectionNormalized(), Vector3::forward()), 1.0f);
}

float LightShaft::FarDistance() const {
  const float lg = GeometryLength();
  if (!IsSkewed()) return lg;
  const float z = SkewDirectionNormalized().z;
  // The direction has length 1, so dividing by its z gives the slanted length: z 0.8 and length 3
  // give 3.75.
  return engine::Mathf::Approximately(z, 0.0f) ? lg : lg / z;
}

engine::Quaternion LightShaft::GeometryLocalRotation() const {
  if (SpaceKind == 0) return engine::Quaternion::identity();
  return engine::Quaternion::LookRotation(Vector3(1, 0, 0), Vector3(0, 1, 0));
}

Vector3 LightShaft::BeamLocalAxis() const { return SpaceKind != 0 ? Vector3(1, 0, 0) : Vector3(0, 0, 1); }

Vector3 LightShaft::BeamWorldAxis() const { return transform()->localToWorldMatrix().MultiplyVector(BeamLocalAxis()); }

Vector3 LightShaft::LossyScale() const {
  Vector3 s = transform()->lossyScale();
  // A beam of this kind runs along x, so the swap keeps z as the scale along the beam.
  if (SpaceKind != 0) std::swap(s.x, s.z);
  return s;
}

Vector3 LightShaft::BeamDirection() const {
  engine::Transform& t = *transform();
  const Vector3 d = IsSkewed() ? t.TransformDirection(SkewDirectionNormalized()) : t.forward();
  return GeometryLocalRotation() * d;
}

Vector3 LightShaft::BeamRight() const { return GeometryLocalRotation() * transform()->right(); }

Vector3 LightShaft::BeamUp() const { return GeometryLocalRotation() * transform()->up(); }

engine::Bounds LightShaft::Bounds() const {
  if (geometry_ && geometry_->MeshRenderer()) return geometry_->MeshRenderer()->bounds();
  return engine::Bounds(Vector3::zero(), Vector3::zero());
}

float LightShaft::InsideAmount(const Vector3& localPoint) const {
  Vector3 p = localPoint;
  if (SpaceKind == 1) std::swap(p.x, p.z);
  if (p.z < 0.0f) return -1.0f;
  engine::Vector2 q(p.x, p.y);
  if (IsSkewed()) {
    const Vector3 d = SkewDirectionNormalized();
    // Slides the point back by the skew at its depth, so the rest can treat the cone as straight.
    const float f = p.z / d.z;
    q = q - engine::Vector2(d.x, d.y) * f;
  }
  const float m = q.magnitude();
  const float h = ApexShift() + p.z;
  const float l = std::sqrt(h * h + m * m);
  const float s = l > 0.00001f ? m / l : 0.0f;
  const float k = std::sin(OpeningAngle() * Mathf::Deg2Rad * 0.5f);
  return std::clamp((std::fabs(k) - std::fabs(s)) / 0.1f, -1.0f, 1.0f);
}

float LightShaft::InsideAmountWorld(const Vector3& worldPoint) const {
  return InsideAmount(transform()->InverseTransformPoint(worldPoint));
}

int LightShaft::VertexCount() const {
  if (!geometry_ || !geometry_->BeamMesh()) return 0;
  return geometry_->BeamMesh()->vertexCount();
}

int LightShaft::TriangleCount() const {
  if (!geometry_ || !geometry_->BeamMesh()) return 0;
  return static_cast<int>(geometry_->BeamMesh()->GetIndices(0).size() / 3);
}

std::string LightShaft::DescribeGeometry() const {
  if (!geometry_ || !geometry_->BeamMesh()) return "No geometry yet.";
  char buf[128];
  std::snprintf(buf, sizeof buf, "Opening angle %.2f degrees, %d vertices, %d triangles", OpeningAngle(), VertexCount(),
                TriangleCount());
  return buf;
}

}  // namespace game
