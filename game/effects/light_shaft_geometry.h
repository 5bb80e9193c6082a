#pragma once
// The hidden child every LightShaft owns: it carries the beam's MeshRenderer and
// MeshFilter, fits its transform to the beam, uploads the beam's values to its own
// material or to the package's shared property block, sets the camera-dependent values
// before each camera draws it, and fades the beam out with the distance to the tagged
// fade camera.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector4.h"
#include "engine/render/camera.h"
#include "engine/render/camera_callbacks.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/effects/light_shaft.h"
#include "game/effects/light_shaft_meshes.h"
#include "game/effects/light_shaft_utils.h"

namespace game {

// How occluders write their values into a beam: into its own material or the shared
// property block, whichever the beam draws with.
class LightShaftMaterialModifier {
 public:
  virtual ~LightShaftMaterialModifier() = default;
  virtual void SetFloat(int id, float value) = 0;
  virtual void SetVector(int id, const engine::Vector4& value) = 0;
  virtual void SetColor(int id, const engine::Color& value) = 0;
  virtual void SetMatrix(int id, const engine::Matrix4x4& value) = 0;
  virtual void SetTexture(int id, const engine::Ref<engine::Texture>& value) = 0;
};

class LightShaftGeometry : public engine::MonoBehaviour,
                           public LightShaftMaterialModifier,
                           public engine::WillRenderCallback {
  ENGINE_OBJECT(LightShaftGeometry, engine::MonoBehaviour)

 public:
  engine::Ref<LightShaft> Owner;
  engine::Matrix4x4 TintRampMatrix = engine::Matrix4x4::zero();
  int CurrentMeshSource = 0;
  engine::Ref<engine::Material> OwnMaterial;
  LightShaftMaterialCallback MaterialModifierCallback;
  engine::Coroutine DistanceFadeRoutine;
  engine::Ref<engine::Camera> LastPipelineCamera;

  engine::Ref<engine::MeshRenderer> MeshRenderer() const { return meshRenderer_; }
  engine::Ref<engine::MeshFilter> MeshFilter() const { return meshFilter_; }
  engine::Ref<engine::Mesh> BeamMesh() const { return beamMesh_; }

  // Called by the owning beam.
  void Initialize(const engine::Ref<LightShaft>& owner);
  void RebuildMesh();
  void RefreshMaterialAndBounds();
  void RestartDistanceFadeRoutine();
  // With an own material: keyword on and the callback run once (keyword off for null);
  // without one: a full upload.
  void SetMaterialModifier(const std::string& keyword, const LightShaftMaterialCallback& callback);
  bool ApplyMaterial();

  static bool UsesBatchedPath();
  bool UsesSharedMaterial() const;
  bool IsNoiseActive() const;
  bool IsSoftEdgeEnabled() const;
  bool Visible() const;
  void SetVisible(bool v);
  int BeamSortingLayer() const;
  void SetBeamSortingLayer(int id);
  int BeamSortingOrder() const;
  void SetBeamSortingOrder(int order);
  bool IsDistanceFadeRoutineRunning() const { return static_cast<bool>(DistanceFadeRoutine); }
  static bool GetInstancing(const engine::Ref<engine::Material>& m) { return m->enableInstancing(); }
  static void SetInstancing(const engine::Ref<engine::Material>& m, bool on) { m->set_enableInstancing(on); }

  void BeginPropertyBlock();
  void EndPropertyBlock();
  void PushCameraValues(const engine::Ref<engine::Camera>& camera);
  void UploadInstancingMatrices();
  // The fade factor for the tagged fade camera, or for `camera`; 1 without one.
  float UpdateDistanceFade();
  float UpdateDistanceFade(const engine::Ref<engine::Transform>& camera);
  void SetDistanceFadeFactor(float factor);

  static bool CheckBatchable(const LightShaft& beam, std::string& reasons);
  static bool CheckBatchableTogether(const LightShaft& a, const LightShaft& b, std::string& reasons);

  // LightShaftMaterialModifier.
  void SetFloat(int id, float value) override;
  void SetVector(int id, const engine::Vector4& value) override;
  void SetColor(int id, const engine::Color& value) override;
  void SetMatrix(int id, const engine::Matrix4x4& value) override;
  void SetTexture(int id, const engine::Ref<engine::Texture>& value) override;

  // Before a camera draws the renderer.
  void OnWillRenderObject() override;
  void WillRenderWithCamera(const engine::Ref<engine::Camera>& camera);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::IEnumerator DistanceFadeLoop();
  float FadeFactor(const engine::Vector3& cameraPosition) const;
  void OnBeginCameraRendering(engine::ScriptableRenderContext& context, engine::Camera& camera);
  engine::Delegate<engine::ScriptableRenderContext&, engine::Camera&> BeginCameraHandler();

  engine::Ref<engine::MeshRenderer> meshRenderer_;
  engine::Ref<engine::MeshFilter> meshFilter_;
  engine::Ref<engine::Mesh> beamMesh_;
  bool fadeLoopEnded_ = false;
  LightShaftRampMemo rampMemo_;
};

}  // namespace game
