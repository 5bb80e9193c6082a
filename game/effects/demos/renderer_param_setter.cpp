/*
 * Pushes one angle to the renderers below an object that use the sample shader, and can index
 * those renderers by material. Start applies the value first and only then, in play mode, destroys
 * inactive objects and the component itself. Outside play mode the component stays, so Angle can
 * be changed and Apply called again.
 */
#include "game/effects/demos/renderer_param_setter.h"

#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/io/application.h"
#include "engine/render/shader.h"

namespace game {

using engine::Ref;

namespace {
// Registered during static initialisation, so that Shader::Find in Apply can look the shader up by
// name.
[[maybe_unused]] const bool kShader = [] {
  engine::Shader::Register({RendererParamSetterAlt::kShaderName, 1, {"_Color", RendererParamSetterAlt::kPropertyName}});
  return true;
}();
}  // namespace

// CycleAngle changes only the field; Apply has to follow before renderers show the new angle.
void RendererParamSetterAlt::Declare(engine::Declaration<RendererParamSetterAlt>& d) {
  d.Field("Angle", &RendererParamSetterAlt::Angle)
      .ReadOnly("MatchedCount", &RendererParamSetterAlt::MatchedCount)
      .Method("Apply", &RendererParamSetterAlt::Apply)
      .Method("CycleAngle", &RendererParamSetterAlt::CycleAngle);
}
ENGINE_REGISTER(RendererParamSetterAlt)

void RendererParamSetter::Declare(engine::Declaration<RendererParamSetter>& d) {
  d.Method("BuildMaterialMap", &RendererParamSetter::BuildMaterialMap);
}
ENGINE_REGISTER(RendererParamSetter)

void RendererParamSetterAlt::CollectHierarchy() {
  hierarchy_ = GetComponentsInChildren<engine::Transform>(true);
}

void RendererParamSetterAlt::Apply() {
  matched_ = 0;
  block_ = engine::MaterialPropertyBlock();
  CollectHierarchy();
  const Ref<engine::Shader> shader = engine::Shader::Find(kShaderName);
  for (const Ref<engine::Transform>& t : hierarchy_) {
    if (!t) continue;
    Ref<engine::Renderer> r = t->GetComponent<engine::Renderer>();
    // Shaders are compared through the shared material, and an unknown shader name matches
    // nothing, leaving the count at zero.
    if (!r || !r->sharedMaterial() || !shader || r->sharedMaterial()->shader() != shader) continue;
    ++matched_;
    block_.SetFloat(kPropertyName, Angle);
    r->SetPropertyBlock(block_);
  }
}

void RendererParamSetterAlt::Start() {
  block_ = engine::MaterialPropertyBlock();
  CollectHierarchy();
  Apply();
  if (!engine::Application::isPlaying()) return;
  engine::GameObject* own = gameObjectPtr();
  // The component's own object is spared even if inactive. activeSelf tests an object's own flag,
  // so a child that is off only because of its parent is not picked here, though it goes with that
  // parent.
  for (const Ref<engine::Transform>& t : hierarchy_)
    if (t && t->gameObjectPtr() != own && !t->gameObject()->activeSelf()) engine::Object::Destroy(t->gameObject());
  engine::Object::Destroy(Ref<engine::Object>(this));
}

void RendererParamSetter::BuildMaterialMap() {
  for (const Ref<engine::Renderer>& r : GetComponentsInChildren<engine::Renderer>(true)) {
    if (!r) continue;
    for (const Ref<engine::Material>& m : r->sharedMaterials()) {
      if (!m) continue;
      // The index creates an entry on first sight of a material. A renderer using one material in
      // two slots is listed twice, and existing entries are extended, not cleared.
      MaterialEntry& e = materialMap_[m->GetInstanceID()];
      e.material = m;
      e.renderers.push_back(r);
    }
  }
}

}  // namespace game
