#pragma once
// Renderers: components that draw their object in every camera's scene pass. A renderer
// draws while it is enabled on an active object whose layer the camera's culling mask
// holds and whose world bounds meet the camera's view; before it draws, every enabled
// WillRenderCallback on its object hears about it (engine/render/camera_callbacks.h).
// Draws land in the frame's log with the material's values and the renderer's property
// block over them.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/bounds.h"
#include "engine/render/material_property_block.h"
#include "engine/render/render_log.h"

namespace engine {

template <class C>
class Declaration;
class Material;
class Mesh;

// The engine's values.
enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
enum class ReflectionProbeUsage { Off = 0, BlendProbes = 1, BlendProbesAndSkybox = 2, Simple = 3 };
enum class LightProbeUsage { Off = 0, BlendProbes = 1, UseProxyVolume = 2, CustomProvided = 4 };

class Renderer : public Component {
  ENGINE_OBJECT(Renderer, Component)

 public:
  ~Renderer() override;

  bool enabled() const { return enabled_; }
  void set_enabled(bool v) { enabled_ = v; }
  // Enabled, on an active object.
  bool isVisibleCandidate() const;
  // Drawn by some camera in this frame or the one before; a test may fix the answer.
  bool isVisible() const;
  void SetVisibleForTests(bool visible) { visibleOverride_ = visible ? 1 : 0; }
  void ClearVisibleForTests() { visibleOverride_ = -1; }
  // For the render service: a camera drew it this frame.
  void NoteSeen();

  // World-space box of what the renderer draws; a zero box at the object without
  // geometry.
  virtual Bounds bounds() const;
  virtual Bounds localBounds() const { return Bounds(); }
  // The mesh a draw uses; null draws nothing.
  virtual Ref<Mesh> drawMesh() const { return nullptr; }

  Ref<Material> sharedMaterial() const;
  void set_sharedMaterial(const Ref<Material>& m);
  const std::vector<Ref<Material>>& sharedMaterials() const { return materials_; }
  void set_sharedMaterials(const std::vector<Ref<Material>>& m) { materials_ = m; }
  // This renderer's own copy of its shared material, made on first access and kept while
  // it stays the shared material; null without a shared material.
  Ref<Material> material();
  void set_material(const Ref<Material>& m) { set_sharedMaterial(m); }
  // Every shared material as this renderer's own copy, made on first access and kept
  // while it stays in its slot. Assigning sets the shared materials as given.
  std::vector<Ref<Material>> materials();
  void set_materials(const std::vector<Ref<Material>>& m) { materials_ = m; }

  // Copies of the renderer's values: the block is cleared, then filled.
  void GetPropertyBlock(MaterialPropertyBlock& dest) const { dest = block_; }
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  bool HasPropertyBlock() const { return !block_.isEmpty(); }
  const MaterialPropertyBlock& propertyBlock() const { return block_; }
  // Its object's name as draws record it.
  const LogName& logName() const;

  int sortingLayerID() const { return sortingLayerID_; }
  void set_sortingLayerID(int id) { sortingLayerID_ = id; }
  std::string sortingLayerName() const;
  void set_sortingLayerName(const std::string& name);
  int sortingOrder() const { return sortingOrder_; }
  void set_sortingOrder(int v) { sortingOrder_ = v; }

  ShadowCastingMode shadowCastingMode() const { return shadowCastingMode_; }
  void set_shadowCastingMode(ShadowCastingMode m) { shadowCastingMode_ = m; }
  bool receiveShadows() const { return receiveShadows_; }
  void set_receiveShadows(bool v) { receiveShadows_ = v; }
  ReflectionProbeUsage reflectionProbeUsage() const { return reflectionProbeUsage_; }
  void set_reflectionProbeUsage(ReflectionProbeUsage u) { reflectionProbeUsage_ = u; }
  LightProbeUsage lightProbeUsage() const { return lightProbeUsage_; }
  void set_lightProbeUsage(LightProbeUsage u) { lightProbeUsage_ = u; }

  static void Declare(Declaration<Renderer>& d);

 protected:
  void LifecycleEnable() override;
  void LifecycleDisable() override;

 private:
  bool enabled_ = true;
  std::vector<Ref<Material>> materials_;
  Ref<Material> instance_;
  // Copies made by materials().
  std::vector<Ref<Material>> instances_;
  MaterialPropertyBlock block_;
  int sortingLayerID_ = 0;
  int sortingOrder_ = 0;
  ShadowCastingMode shadowCastingMode_ = ShadowCastingMode::On;
  bool receiveShadows_ = true;
  ReflectionProbeUsage reflectionProbeUsage_ = ReflectionProbeUsage::BlendProbes;
  LightProbeUsage lightProbeUsage_ = LightProbeUsage::BlendProbes;
  bool registered_ = false;
  int seenFrame_ = -2;
  int visibleOverride_ = -1;
  mutable LogName logName_;
};

// Draws the mesh of the MeshFilter on its object.
class MeshFilter;

class MeshRenderer : public Renderer {
  ENGINE_OBJECT(MeshRenderer, Renderer)

 public:
  Bounds bounds() const override;
  Bounds localBounds() const override;
  Ref<Mesh> drawMesh() const override;

 private:
  // Looked up again once the filter is gone; culling asks every frame.
  mutable Ref<MeshFilter> filter_;
};

// Draws its own mesh (headless: the bind pose; bones are not simulated).
class SkinnedMeshRenderer : public Renderer {
  ENGINE_OBJECT(SkinnedMeshRenderer, Renderer)

 public:
  Ref<Mesh> sharedMesh() const { return mesh_; }
  void set_sharedMesh(const Ref<Mesh>& m) { mesh_ = m; }

  Bounds bounds() const override;
  Bounds localBounds() const override;
  Ref<Mesh> drawMesh() const override { return mesh_; }

  static void Declare(Declaration<SkinnedMeshRenderer>& d);

 private:
  Ref<Mesh> mesh_;
};

}  // namespace engine
