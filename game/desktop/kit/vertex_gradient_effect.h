#pragma once
// Colours a graphic with a keyed gradient along x or y of its vertices' bounding rect, or
// by distance from a centre, blended into the vertex colours (override, add, multiply).
// Vertex colours are interpolated linearly inside each triangle, so with modifyVertices
// the linear types first cut every triangle where a key falls inside the shown span (keys
// closer than 2 units merge), and the radial type rebuilds the mesh as a fan around an
// added centre vertex. `zoom` narrows the shown span of the gradient around `offset`.
#include <vector>

#include "engine/math/gradient.h"
#include "engine/math/rect.h"
#include "engine/ui/base_mesh_effect.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

enum class VertexGradientType { Horizontal = 0, Vertical = 1, Radial = 2 };
enum class VertexGradientBlend { Override = 0, Add = 1, Multiply = 2 };

class VertexGradientEffect : public engine::BaseMeshEffect {
  ENGINE_OBJECT(VertexGradientEffect, engine::BaseMeshEffect)

 public:
  VertexGradientEffect();

  VertexGradientType type() const { return m_Type; }
  void set_type(VertexGradientType v);
  VertexGradientBlend blendMode() const { return m_BlendMode; }
  void set_blendMode(VertexGradientBlend v);
  bool modifyVertices() const { return m_ModifyVertices; }
  void set_modifyVertices(bool v);
  float offset() const { return m_Offset; }
  // Clamped to -1..1.
  void set_offset(float v);
  float zoom() const { return m_Zoom; }
  // Clamped to 0.1..10.
  void set_zoom(float v);
  const engine::Gradient& gradient() const { return m_Gradient; }
  void set_gradient(const engine::Gradient& v);

  // Scene data sets the fields directly; they are clamped as the setters clamp.
  void Awake() override;
  void ModifyMesh(engine::VertexHelper& vh) override;

  // The positions along the axis (x for Horizontal, else y) where the mesh is cut:
  // the keys inside the shown span, ascending, none within 2 units of the one before.
  std::vector<float> FindStops(float o, const engine::Rect& r) const;

  static engine::Color32 Blend(VertexGradientBlend mode, const engine::Color& g, const engine::Color32& c);

  static void Declare(engine::Declaration<VertexGradientEffect>& d);

 private:
  void Dirty();
  void SplitAtStops(engine::VertexHelper& vh, const std::vector<engine::UIVertex>& list, const engine::Rect& r,
                    float o) const;
  engine::UIVertex SplitVertex(const engine::UIVertex& a, const engine::UIVertex& b, float stop) const;

  VertexGradientType m_Type = VertexGradientType::Horizontal;
  VertexGradientBlend m_BlendMode = VertexGradientBlend::Multiply;
  bool m_ModifyVertices = true;
  float m_Offset = 0.0f;
  float m_Zoom = 1.0f;
  engine::Gradient m_Gradient;
  std::vector<engine::UIVertex> m_Stream;
};

}  // namespace game
