/*
 * Supplies what the scene pass asks of a renderer: whether it can be drawn, its world box, mesh
 * and materials. LifecycleEnable puts it on the RenderService's list, DrawRenderers culls it by
 * isVisibleCandidate and bounds and reports back through NoteSeen, and LifecycleDisable or the
 * destructor takes it off again, with registered_ keeping the two in balance. Materials are shared
 * until material() or materials() is called, which puts private copies into the slots.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_service.h"
#include "engine/render/sorting_layer.h"

namespace engine {

namespace {

// The world box of a local box under a matrix: the centre moves, the extents spread over
// the absolute axes.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
  const Vector3 c = m.MultiplyPoint3x4(local.center());
  const Vector3 e = local.extents();
  const Vector3 ax(m.m00, m.m10, m.m20), ay(m.m01, m.m11, m.m21), az(m.m02, m.m12, m.m22);
  // Absolute values keep the box large enough under rotation and its extents positive under
  // mirroring. Extents (1, 1, 1) turned 45 degrees about z become about (1.41, 1.41, 1).
  const Vector3 ext(std::fabs(ax.x) * e.x + std::fabs(ay.x) * e.y + std::fabs(az.x) * e.z,
                    std::fabs(ax.y) * e.x + std::fabs(ay.y) * e.y + std::fabs(az.y) * e.z,
                    std::fabs(ax.z) * e.x + std::fabs(ay.z) * e.y + std::fabs(az.z) * e.z);
  Bounds b;
  b.set_center(c);
  b.set_extents(ext);
  return b;
}

}  // namespace

void Renderer::Declare(Declaration<Renderer>& d) {
  d.Field("enabled", &Renderer::enabled_)
      .Field("materials", &Renderer::materials_)
      .Field("sortingLayerID", &Renderer::sortingLayerID_)
      .Field("sortingOrder", &Renderer::sortingOrder_)
      .Field("shadowCastingMode", &Renderer::shadowCastingMode_)
      .Field("receiveShadows", &Renderer::receiveShadows_)
      .Field("reflectionProbeUsage", &Renderer::reflectionProbeUsage_)
      .Field("lightProbeUsage", &Renderer::lightProbeUsage_);
}
ENGINE_REGISTER(Renderer)
ENGINE_REGISTER(MeshRenderer)

void SkinnedMeshRenderer::Declare(Declaration<SkinnedMeshRenderer>& d) { d.Field("sharedMesh", &SkinnedMeshRenderer::mesh_); }
ENGINE_REGISTER(SkinnedMeshRenderer)

Renderer::~Renderer() {
  if (!registered_) return;
  // CurrentOrNull instead of Current, because a destructor must not throw when the world is
  // already gone.
  if (RenderService* s = RenderService::CurrentOrNull()) s->RemoveRenderer(*this);
}

bool Renderer::isVisible() const {
  // A negative override means that none is set.
  if (visibleOverride_ >= 0) return visibleOverride_ == 1;
  // Seen in frame 41 means visible in frames 41 and 42: early in a frame, before the cameras have
  // run, only the previous frame's result exists.
  return seenFrame_ >= Time::frameCount() - 1;
}

void Renderer::NoteSeen() { seenFrame_ = Time::frameCount(); }

bool Renderer::isVisibleCandidate() const {
  GameObject* go = gameObjectPtr();
  // Requiring a game object here lets DrawRenderers use gameObjectPtr() unchecked.
  return enabled_ && go && go->activeInHierarchy() && !go->staged();
}

Bounds Renderer::bounds() const {
  Bounds b;
  if (Ref<Transform> t = transform()) b.set_center(t->position());
  return b;
}

Ref<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }

void Renderer::set_sharedMaterial(const Ref<Material>& m) {
  if (materials_.empty()) materials_.push_back(m);
  else materials_[0] = m;
}

Ref<Material> Renderer::material() {
  Ref<Material> shared = sharedMaterial();
  // The copy is reused only while it still sits in slot 0; after another material is assigned
  // there, the next call copies that one.
  if (instance_ && shared == instance_) return instance_;
  if (!shared) return nullptr;
  instance_ = Material::New(shared);
  instance_->set_name(shared->name() + " (Instance)");
  set_sharedMaterial(instance_);
  return instance_;
}

std::vector<Ref<Material>> Renderer::materials() {
  std::vector<Ref<Material>> kept;
  for (auto& m : materials_) {
    if (!m) continue;
    const bool own = m == instance_ || std::find(instances_.begin(), instances_.end(), m) != instances_.end();
    if (own) {
      kept.push_back(m);
      continue;
    }
    Ref<Material> copy = Material::New(m);
    copy->set_name(m->name() + " (Instance)");
    // m refers to the slot itself, so this swaps the copy in. A shared material used in two slots
    // gets two separate copies, and a later call finds both in instances_ and copies nothing.
    m = copy;
    kept.push_back(copy);
  }
  // Copies no longer in a slot are not this renderer's to keep.
  instances_ = std::move(kept);
  return materials_;
}

const LogName& Renderer::logName() const { return logName_.Follow(gameObjectPtr()->name()); }

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }

void Renderer::set_sortingLayerName(const std::string& name) { sortingLayerID_ = SortingLayer::NameToID(name); }

void Renderer::LifecycleEnable() {
  if (registered_) return;
  RenderService::Current().AddRenderer(*this);
  // Set after AddRenderer, so a throw from Current leaves the renderer marked as unregistered.
  registered_ = true;
}

void Renderer::LifecycleDisable() {
  if (!registered_) return;
  registered_ = false;
  if (RenderService* s = RenderService::CurrentOrNull()) s->RemoveRenderer(*this);
}

Ref<Mesh> MeshRenderer::drawMesh() const {
  // The filter is kept after the first lookup and searched for again only when the reference tests
  // false.
  if (!filter_) filter_ = GetComponent<MeshFilter>();
  return filter_ ? filter_->sharedMesh() : nullptr;
}

Bounds MeshRenderer::localBounds() const {
  Ref<Mesh> m = drawMesh();
  return m ? m->bounds() : Bounds();
}

Bounds SkinnedMeshRenderer::localBounds() const { return mesh_ ? mesh_->bounds() : Bounds(); }

Bounds SkinnedMeshRenderer::bounds() const {
  if (!mesh_) return Renderer::bounds();
  return TransformBounds(transform()->localToWorldMatrix(), mesh_->bounds());
}

Bounds MeshRenderer::bounds() const {
  Ref<Mesh> m = drawMesh();
  if (!m) return Renderer::bounds();
  return TransformBounds(transform()->localToWorldMatrix(), m->bounds());
}

}  // namespace engine
