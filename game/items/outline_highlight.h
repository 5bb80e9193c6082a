#pragma once
// A coloured outline around an object: two extra materials appended to every renderer
// of the object and its children while the component is enabled. The fill extrudes the
// mesh along smoothed normals kept in texture channel 3, so hard edges do not crack; the
// visibility mode picks the depth tests of the mask and the fill.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

// Mask and fill depth tests: 0 (always, always), 1 (always, less-equal), 2 (always,
// greater), 3 (less-equal, always), 4 (less-equal, greater, no outline width).
enum class HighlightVisibility { All = 0, Visible = 1, Hidden = 2, AllAndSilhouette = 3, SilhouetteOnly = 4 };

struct BakedNormals {
  std::vector<engine::Vector3> data;
  static void Declare(engine::Declaration<BakedNormals>& d);
};

class OutlineHighlight : public engine::MonoBehaviour {
  ENGINE_OBJECT(OutlineHighlight, engine::MonoBehaviour)

 public:
  static constexpr const char* kMaskShader = "Outline/Mask";
  static constexpr const char* kFillShader = "Outline/Fill";
  static constexpr const char* kMaskMaterialPath = "Outline/OutlineMask";
  static constexpr const char* kFillMaterialPath = "Outline/OutlineFill";
  static constexpr const char* kMaskInstanceName = "OutlineMask (Instance)";
  static constexpr const char* kFillInstanceName = "OutlineFill (Instance)";
  static constexpr const char* kColorProperty = "_OutlineColor";
  static constexpr const char* kWidthProperty = "_OutlineWidth";
  static constexpr const char* kZTestProperty = "_ZTest";
  // The engine's depth comparison functions.
  static constexpr int kLessEqual = 4;
  static constexpr int kGreater = 5;
  static constexpr int kAlways = 8;
  static constexpr int kSmoothedChannel = 3;

  bool precompute = false;
  std::vector<engine::Ref<engine::Mesh>> bakedMeshes;
  std::vector<BakedNormals> bakedNormals;
  std::vector<engine::Ref<engine::Renderer>> renderers;
  engine::Ref<engine::Material> maskMaterial;
  engine::Ref<engine::Material> fillMaterial;
  bool needsUpdate = false;

  HighlightVisibility visibility() const { return visibility_; }
  void set_visibility(HighlightVisibility v);
  engine::Color color() const { return color_; }
  void set_color(const engine::Color& c);
  float width() const { return width_; }
  void set_width(float w);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  void UpdateMaterialProperties();
  void LoadSmoothNormals();
  // One normal per vertex: the normalised sum over every vertex at exactly the same
  // position (zero when the sum is too short); a lone vertex keeps its own.
  static std::vector<engine::Vector3> SmoothNormals(const engine::Mesh& mesh);
  // With several sub-meshes and a material for each, adds one more sub-mesh of all the
  // triangles, for the appended outline materials to cover the whole mesh.
  static void CombineSubmeshes(engine::Mesh& mesh, const std::vector<engine::Ref<engine::Material>>& materials);
  // The editor's settings check: keeps or drops the baked normals as precompute asks.
  void Bake();

  // Meshes prepared so far in this world.
  static bool IsRegistered(const engine::Mesh& mesh);

  static void Declare(engine::Declaration<OutlineHighlight>& d);

 private:
  HighlightVisibility visibility_ = HighlightVisibility::All;
  engine::Color color_{1, 1, 1, 1};
  float width_ = 2.0f;
};

}  // namespace game
