/*
 * Converts points between world, viewport and screen space, and keeps the camera listed in the
 * render service while it is enabled. World points go through the view matrix and then the
 * projection; the way back uses the inverses, with z carried as the distance in front of the
 * camera. View, projection and aspect come from the transform and the fields until a setter
 * replaces them. The static lookups read the service's list and give null or an empty list when
 * there is no service.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/render/display.h"
#include "engine/render/render_service.h"
#include "engine/render/render_texture.h"

namespace engine {

// The aspect, view and projection set by code are not among these fields, and neither is the kept
// view.
void Camera::Declare(Declaration<Camera>& d) {
  d.Field("clearFlags", &Camera::clearFlags_)
      .Field("backgroundColor", &Camera::backgroundColor_)
      .Field("fieldOfView", &Camera::fieldOfView_)
      .Field("nearClipPlane", &Camera::nearClipPlane_)
      .Field("farClipPlane", &Camera::farClipPlane_)
      .Field("orthographic", &Camera::orthographic_)
      .Field("orthographicSize", &Camera::orthographicSize_)
      .Field("depth", &Camera::depth_)
      .Field("cullingMask", &Camera::cullingMask_)
      .Field("depthTextureMode", &Camera::depthTextureMode_)
      .Field("rect", &Camera::rect_)
      .Field("targetTexture", &Camera::targetTexture_);
}
ENGINE_REGISTER(Camera)

Ref<Camera> Camera::main() {
  RenderService* s = RenderService::CurrentOrNull();
  if (!s) return nullptr;
  // When several cameras carry the tag, the first in the service's order wins.
  for (auto& c : s->cameras())
    if (c->gameObjectPtr()->CompareTag("MainCamera")) return c;
  return nullptr;
}

Ref<Camera> Camera::current() {
  RenderService* s = RenderService::CurrentOrNull();
  return s ? s->current() : nullptr;
}

std::vector<Ref<Camera>> Camera::allCameras() {
  RenderService* s = RenderService::CurrentOrNull();
  return s ? s->cameras() : std::vector<Ref<Camera>>{};
}

int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

Ref<RenderTexture> Camera::targetTexture() const { return targetTexture_; }
void Camera::set_targetTexture(const Ref<RenderTexture>& rt) { targetTexture_ = rt; }

Rect Camera::pixelRect() const {
  float w, h;
  if (RenderTexture* t = targetTexture_.get()) {
    w = static_cast<float>(t->width());
    h = static_cast<float>(t->height());
  } else {
    w = static_cast<float>(Display::main().renderingWidth());
    h = static_cast<float>(Display::main().renderingHeight());
  }
  // The edges are clamped, not the size, so a rect hanging off the target keeps only the part
  // inside: x = -0.25 with width 0.75 on 800 pixels covers 0 to 400.
  const float x0 = Mathf::Clamp01(rect_.xMin()), x1 = Mathf::Clamp01(rect_.xMax());
  const float y0 = Mathf::Clamp01(rect_.yMin()), y1 = Mathf::Clamp01(rect_.yMax());
  return Rect(x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h);
}

int Camera::pixelWidth() const { return Mathf::RoundToInt(pixelRect().width()); }
int Camera::pixelHeight() const { return Mathf::RoundToInt(pixelRect().height()); }

float Camera::aspect() const {
  // Once set, the aspect no longer follows the target's size or the rect.
  if (aspectSet_) return aspect_;
  const int h = pixelHeight();
  // A viewport without height gives 1, which avoids a division by zero.
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

void Camera::set_aspect(float a) {
  aspect_ = a;
  aspectSet_ = true;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  if (viewSet_) return view_;
  Ref<Transform> t = transform();
  // The pose is compared byte by byte so that the inverse is made only after a change. 0 and -0
  // count as different, which costs a remake but cannot leave an old view in use.
  const Vector3 position = t->position();
  const Quaternion rotation = t->rotation();
  // Exact: any change of pose makes the view again.
  if (!madeView_.made || std::memcmp(&position, &madeView_.position, sizeof position) != 0 ||
      std::memcmp(&rotation, &madeView_.rotation, sizeof rotation) != 0) {
    // The unit scale keeps the object's own scale out of the view. The flip of z then puts what
    // lies ahead on the negative side: a point 5 units in front gets z = -5.
    const Matrix4x4 world = Matrix4x4::TRS(position, rotation, Vector3::one());
    madeView_ = {position, rotation, Matrix4x4::Scale(Vector3(1, 1, -1)) * world.inverse(), true};
  }
  return madeView_.view;
}

void Camera::set_worldToCameraMatrix(const Matrix4x4& m) {
  view_ = m;
  viewSet_ = true;
}

Matrix4x4 Camera::projectionMatrix() const {
  if (projectionSet_) return projection_;
  const float a = aspect();
  if (orthographic_) {
    const float s = orthographicSize_;
    // The size is half the visible height: size 5 at aspect 2 spans -10 to 10 across and -5 to 5
    // upwards.
    return Matrix4x4::Ortho(-s * a, s * a, -s, s, nearClipPlane_, farClipPlane_);
  }
  return Matrix4x4::Perspective(fieldOfView_, a, nearClipPlane_, farClipPlane_);
}

void Camera::set_projectionMatrix(const Matrix4x4& m) {
  projection_ = m;
  projectionSet_ = true;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
  const Vector3 cam = worldToCameraMatrix().MultiplyPoint3x4(p);
  const Vector4 clip = projectionMatrix() * Vector4(cam.x, cam.y, cam.z, 1.0f);
  // In perspective w is 0 for a point level with the camera itself; dividing by 1 instead keeps
  // the result finite.
  const float w = clip.w != 0.0f ? clip.w : 1.0f;
  // Maps -1..1 to 0..1, so the centre lands on 0.5. The sign of z is turned back, which makes it
  // the distance ahead, negative for a point behind the camera.
  return Vector3((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -cam.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
  const Rect r = pixelRect();
  // The rect's corner is added, so results are pixels of the whole target: 0.5 in a rect that
  // starts at 400 and is 400 wide gives 600.
  return Vector3(r.x() + p.x * r.width(), r.y() + p.y * r.height(), p.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
  const Rect r = pixelRect();
  // An empty rect gives 0 on that axis instead of dividing by zero.
  return Vector3(r.width() > 0 ? (p.x - r.x()) / r.width() : 0.0f,
                 r.height() > 0 ? (p.y - r.y()) / r.height() : 0.0f, p.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
  const Matrix4x4 proj = projectionMatrix();
  // Depth in clip space of a point `p.z` in front of the camera, then back through the
  // inverse projection at that depth.
  const float zc = -p.z;
  const float cz = proj.m22 * zc + proj.m23;
  // With the computed matrices this is the distance p.z in perspective and 1 in orthographic.
  const float cw = proj.m32 * zc + proj.m33;
  const float ndcZ = cw != 0.0f ? cz / cw : 0.0f;
  // MultiplyPoint, not the 3x4 form, because the inverse of a perspective matrix needs the divide
  // by w. The view step below is affine and does without it.
  const Vector3 cam = proj.inverse().MultiplyPoint(Vector3(2.0f * p.x - 1.0f, 2.0f * p.y - 1.0f, ndcZ));
  return cameraToWorldMatrix().MultiplyPoint3x4(cam);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

Ray Camera::ViewportPointToRay(const Vector3& p) const {
  // The same viewport position at the near plane and one unit deeper gives the direction, so the
  // ray starts on the near plane. This serves both projections; in orthographic the rays run
  // parallel.
  const Vector3 a = ViewportToWorldPoint(Vector3(p.x, p.y, nearClipPlane_));
  const Vector3 b = ViewportToWorldPoint(Vector3(p.x, p.y, nearClipPlane_ + 1.0f));
  return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(const Vector3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

void Camera::Render() { RenderService::Current().RenderCamera(*this); }

void Camera::LifecycleEnable() {
  RenderService::Current().AddCamera(*this);
  // Set after AddCamera, so if that throws, a later disable does not try to remove a camera that
  // was not added.
  registered_ = true;
}

void Camera::LifecycleDisable() {
  if (!registered_) return;
  registered_ = false;
  // The service may already be gone when the camera is disabled, and then there is no list to
  // leave.
  if (RenderService* s = RenderService::CurrentOrNull()) s->RemoveCamera(*this);
}

}  // namespace engine
