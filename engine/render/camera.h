#pragma once
// Cameras. A camera renders while it is enabled on an active object; its pixel size is
// its viewport rect of the target texture, or of the display without one.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/math/vector3.h"

namespace engine {

template <class C>
class Declaration;
class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
// Flags, as the engine's: which extra textures the camera makes for its shaders.
enum DepthTextureMode : int { DepthTextureModeNone = 0, DepthTextureModeDepth = 1, DepthTextureModeDepthNormals = 2,
                              DepthTextureModeMotionVectors = 4 };

// The engine's values; headless cameras record the setting and draw the same either way.
enum class RenderingPath { UsePlayerSettings = -1, VertexLit = 0, Forward = 1, DeferredLighting = 2,
                           DeferredShading = 3 };
// What a camera renders for, as the engine's flags.
enum class CameraType { Game = 1, SceneView = 2, Preview = 4, VR = 256, Reflection = 512 };

class Camera : public Behaviour {
  ENGINE_OBJECT(Camera, Behaviour)

 public:
  // The first enabled camera tagged "MainCamera", in render order; null without one.
  static Ref<Camera> main();
  // The camera rendering right now; null outside a camera's render.
  static Ref<Camera> current();
  static std::vector<Ref<Camera>> allCameras();
  static int allCamerasCount();

  CameraClearFlags clearFlags() const { return clearFlags_; }
  void set_clearFlags(CameraClearFlags f) { clearFlags_ = f; }
  Color backgroundColor() const { return backgroundColor_; }
  void set_backgroundColor(const Color& c) { backgroundColor_ = c; }
  // Vertical, in degrees.
  float fieldOfView() const { return fieldOfView_; }
  void set_fieldOfView(float v) { fieldOfView_ = v; }
  float nearClipPlane() const { return nearClipPlane_; }
  void set_nearClipPlane(float v) { nearClipPlane_ = v; }
  float farClipPlane() const { return farClipPlane_; }
  void set_farClipPlane(float v) { farClipPlane_ = v; }
  bool orthographic() const { return orthographic_; }
  void set_orthographic(bool v) { orthographic_ = v; }
  float orthographicSize() const { return orthographicSize_; }
  void set_orthographicSize(float v) { orthographicSize_ = v; }
  float depth() const { return depth_; }
  void set_depth(float v) { depth_ = v; }
  CameraType cameraType() const { return cameraType_; }
  void set_cameraType(CameraType t) { cameraType_ = t; }
  int cullingMask() const { return cullingMask_; }
  void set_cullingMask(int m) { cullingMask_ = m; }
  // DepthTextureMode flags.
  int depthTextureMode() const { return depthTextureMode_; }
  void set_depthTextureMode(int m) { depthTextureMode_ = m; }
  // Normalised viewport rect.
  Rect rect() const { return rect_; }
  void set_rect(const Rect& r) { rect_ = r; }
  Ref<RenderTexture> targetTexture() const;
  void set_targetTexture(const Ref<RenderTexture>& rt);

  // The viewport in pixels of the target (texture or display).
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of the pixel size, unless set; 1 for an empty viewport.
  float aspect() const;
  void set_aspect(float a);
  void ResetAspect() { aspectSet_ = false; }

  // Camera space looks down -z, as the engine's does.
  Matrix4x4 worldToCameraMatrix() const;
  void set_worldToCameraMatrix(const Matrix4x4& m);
  void ResetWorldToCameraMatrix() { viewSet_ = false; }
  Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
  Matrix4x4 projectionMatrix() const;
  void set_projectionMatrix(const Matrix4x4& m);
  void ResetProjectionMatrix() { projectionSet_ = false; }

  // Viewport points are 0..1 across the viewport; screen points are pixels of the target;
  // z is the distance in front of the camera in world units.
  Vector3 WorldToViewportPoint(const Vector3& p) const;
  Vector3 WorldToScreenPoint(const Vector3& p) const;
  Vector3 ViewportToWorldPoint(const Vector3& p) const;
  Vector3 ScreenToWorldPoint(const Vector3& p) const;
  Vector3 ScreenToViewportPoint(const Vector3& p) const;
  Vector3 ViewportToScreenPoint(const Vector3& p) const;
  // From the near plane through the point.
  Ray ViewportPointToRay(const Vector3& p) const;
  Ray ScreenPointToRay(const Vector3& p) const;

  // Renders now, outside the frame's own pass (callbacks and effects included).
  void Render();

  static void Declare(Declaration<Camera>& d);

  RenderingPath renderingPath() const { return renderingPath_; }
  void set_renderingPath(RenderingPath p) { renderingPath_ = p; }
  bool useOcclusionCulling() const { return useOcclusionCulling_; }
  void set_useOcclusionCulling(bool v) { useOcclusionCulling_ = v; }

 protected:
  void LifecycleEnable() override;
  void LifecycleDisable() override;

 private:
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color backgroundColor_{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  float fieldOfView_ = 60.0f;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.0f;
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  float depth_ = 0.0f;
  int cullingMask_ = -1;
  CameraType cameraType_ = CameraType::Game;
  int depthTextureMode_ = DepthTextureModeNone;
  Rect rect_{0, 0, 1, 1};
  Ref<RenderTexture> targetTexture_;

  float aspect_ = 1.0f;
  bool aspectSet_ = false;
  Matrix4x4 view_;
  // The view last made from the transform and the pose it was made from: culling and
  // effects ask for it many times a frame while the camera stands still.
  struct MadeView {
    Vector3 position;
    Quaternion rotation;
    Matrix4x4 view;
    bool made = false;
  };
  mutable MadeView madeView_;
  bool viewSet_ = false;
  Matrix4x4 projection_;
  bool projectionSet_ = false;
  bool registered_ = false;
  RenderingPath renderingPath_ = RenderingPath::UsePlayerSettings;
  bool useOcclusionCulling_ = true;
};

}  // namespace engine
