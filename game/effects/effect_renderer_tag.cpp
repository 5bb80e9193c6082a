/*
 * Keeps enabled tags in a shared draw event and turns each invocation into draw commands for one
 * renderer. Enabling finds the renderer and mesh, registers the tag and writes its values to the
 * renderer's property block; each value setter then rewrites that block. Drawing reads the
 * material directly, outside the block. Entries are found by the tag's address, so a fresh
 * delegate can remove one added earlier.
 */
#include "game/effects/effect_renderer_tag.h"

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/render/geometry_utility.h"
#include "engine/render/mesh_filter.h"

namespace game {

using engine::Ref;

namespace {

// A function-local static is built on first use, so code running during static initialisation can
// reach it in any order.
EffectRendererTag::DrawRegistry& Registry() {
  static EffectRendererTag::DrawRegistry r;
  return r;
}

[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { Registry().Clear(); }), true);

}  // namespace

void EffectRendererTag::Declare(engine::Declaration<EffectRendererTag>& d) {
  d.Field("drawMaterial", &EffectRendererTag::drawMaterial_);
  d.Field("tagColor", &EffectRendererTag::tagColor_);
  d.Field("tagTexture", &EffectRendererTag::tagTexture_);
  d.Field("tagValueA", &EffectRendererTag::tagValueA_);
  d.Field("tagValueB", &EffectRendererTag::tagValueB_);
  d.Field("tagValueC", &EffectRendererTag::tagValueC_);
}
ENGINE_REGISTER(EffectRendererTag)

EffectRendererTag::DrawRegistry& EffectRendererTag::drawRegistry() { return Registry(); }

engine::Delegate<engine::CommandBuffer&, const EffectRendererTag::Planes&> EffectRendererTag::Key() {
  // The handle outlives the tag, so a destroyed tag is told apart from a live one.
  using D = engine::Delegate<engine::CommandBuffer&, const Planes&>;
  Ref<EffectRendererTag> self(this);
  // The address identifies the entry, since two std::function objects cannot be compared with each
  // other.
  const void* key = this;
  return D([self, key](engine::CommandBuffer& cmd, const Planes& planes) {
             if (EffectRendererTag* t = self.get()) {
               t->Draw(cmd, planes);
               return;
             }
             // The tag is gone, so its entry removes itself; the function may be empty because
             // only the key matters for the match.
             Registry().Remove(D(std::function<void(engine::CommandBuffer&, const Planes&)>(), key));
           },
           key);
}

void EffectRendererTag::Register() {
  // Removing first keeps at most one entry per tag. Init relies on this: it registers, then calls
  // ApplyProperties, which registers again.
  Registry().Remove(Key());
  Registry().Add(Key());
}

void EffectRendererTag::Unregister() { Registry().Remove(Key()); }

void EffectRendererTag::Init() {
  tagRenderer_ = GetComponent<engine::Renderer>();
  // A MeshFilter takes precedence over a skinned renderer. With neither, the throw comes before
  // registration, so the tag is not added to the registry.
  if (Ref<engine::MeshFilter> filter = GetComponent<engine::MeshFilter>())
    tagMesh_ = filter->sharedMesh();
  else if (Ref<engine::SkinnedMeshRenderer> skinned = GetComponent<engine::SkinnedMeshRenderer>())
    tagMesh_ = skinned->sharedMesh();
  else
    throw engine::NullReferenceException("EffectRendererTag: the object has no MeshFilter or SkinnedMeshRenderer.");
  Register();
  // Must precede ApplyProperties, which treats an empty block as a tag not yet enabled.
  propertyBlock_.emplace();
  ApplyProperties();
}

void EffectRendererTag::ApplyProperties() {
  // A disabled tag keeps its block current but stays out of the registry.
  if (isActiveAndEnabled()) Register();
  try {
    if (!propertyBlock_ || !tagRenderer_) throw engine::NullReferenceException("the tag has no renderer block yet");
    engine::MaterialPropertyBlock& block = *propertyBlock_;
    // Loads the renderer's current overrides first, so that values set by other code survive the
    // write back.
    tagRenderer_->GetPropertyBlock(block);
    block.SetColor(kColorProperty, tagColor_);
    block.SetFloat(kValueCProperty, tagValueC_);
    block.SetFloat(kValueAProperty, tagValueA_);
    block.SetFloat(kValueBProperty, tagValueB_);
    block.SetTexture(engine::Shader::PropertyToID(kTextureProperty),
                     tagTexture_ ? tagTexture_ : Ref<engine::Texture>(engine::Texture2D::whiteTexture()));
    tagRenderer_->SetPropertyBlock(block);
  } catch (const engine::NullReferenceException& e) {
    // With a block present the failure is a real one and goes on to the caller. Without one, a
    // setter ran before the first enable: the value is kept in its field, the error is logged, and
    // Init writes the value later.
    if (propertyBlock_) throw;
    engine::Debug::LogError(std::string(kNotEnabledText) + e.what(), this);
  }
}

void EffectRendererTag::set_tagColor(const engine::Color& c) {
  tagColor_ = c;
  ApplyProperties();
}
void EffectRendererTag::set_tagTexture(const Ref<engine::Texture>& t) {
  tagTexture_ = t;
  ApplyProperties();
}
void EffectRendererTag::set_tagValueA(float v) {
  tagValueA_ = v;
  ApplyProperties();
}
void EffectRendererTag::set_tagValueB(float v) {
  tagValueB_ = v;
  ApplyProperties();
}
void EffectRendererTag::set_tagValueC(float v) {
  tagValueC_ = v;
  ApplyProperties();
}

void EffectRendererTag::Draw(engine::CommandBuffer& cmd, const Planes& planes) {
  engine::Renderer* r = tagRenderer_.get();
  engine::Mesh* mesh = tagMesh_.get();
  if (!r || !mesh) return;
  // The bounds test comes before any command is recorded, so a tag outside the view adds nothing
  // to the buffer.
  if (!engine::GeometryUtility::TestPlanesAABB(planes, r->bounds())) return;
  try {
    const int count = mesh->subMeshCount();
    for (int i = 0; i < count; ++i) cmd.DrawRenderer(tagRenderer_, drawMaterial_, i, 0);
    if (!drawMaterial_) throw engine::ArgumentNullException("material");
    const int mode = static_cast<int>(drawMaterial_->GetFloat(kDrawModeProperty));
    // The second pass follows the first for the whole mesh: three sub-meshes in mode 5 give pass 0
    // for 0, 1, 2, then pass 1 for 0, 1, 2. Other modes stop after pass 0.
    if (mode == 5 || mode == 7)
      for (int i = 0; i < count; ++i) cmd.DrawRenderer(tagRenderer_, drawMaterial_, i, 1);
  } catch (const engine::ArgumentNullException& e) {
    // A missing material is logged here and does not throw into the code that invoked the
    // registry.
    engine::Debug::LogError(std::string(kDrawFailedText) + e.what(), this);
  }
}

}  // namespace game
