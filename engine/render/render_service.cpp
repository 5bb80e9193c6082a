/*
 * Renders the enabled cameras once a frame and logs the work as RenderCommand entries. OnRender
 * passes the sorted cameras to RenderCamera, which sends callbacks, picks a scene target, calls
 * DrawRenderers and the scene hooks, then runs post-processing and image effects over the result.
 * Record stamps commands from current_ and active_, so both must be set before drawing is
 * recorded. Callbacks can change the scene in the middle of a pass, so the loops that call them
 * work on copies or test objects again. Intermediate targets come from a pool that is trimmed at
 * the end of OnRender.
 */
#include "engine/render/render_service.h"

#include <algorithm>

#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/camera_callbacks.h"
#include "engine/render/display.h"
#include "engine/render/geometry_utility.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/render/shader.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/volume_manager.h"

namespace engine {

namespace {

[[maybe_unused]] const bool kRegistered =
    (World::AddServiceFactory([](World&) { return std::make_unique<RenderService>(); }), true);

// Temporary targets left unused this many frames are freed.
constexpr int kPoolFrames = 15;

}  // namespace

// behaviour points into the same object as component, so component is tested first; a component
// that is not a Behaviour has no switch and counts as on.
bool RenderService::Participant::usable() const {
  if (!component) return false;
  return behaviour ? behaviour->isActiveAndEnabled() : true;
}

// Builds the list with one dynamic_cast per interface and leaves it in the cache. The interface
// pointers are views of the component stored beside them, good only while component tests true.
// Callers must hold the shared_ptr as long as they use pointers into the list.
std::shared_ptr<const RenderService::ParticipantList> RenderService::ParticipantsOf(const GameObject& go) {
  return participants_.Get(go, [](const GameObject& g, ParticipantList& list) {
    for (auto& c : g.GetAllComponents()) {
      Participant p;
      p.willRender = dynamic_cast<WillRenderCallback*>(c.get());
      p.callbacks = dynamic_cast<CameraCallbacks*>(c.get());
      p.effect = dynamic_cast<ImageEffect*>(c.get());
      if (!p.willRender && !p.callbacks && !p.effect) continue;
      p.behaviour = dynamic_cast<Behaviour*>(c.get());
      p.component = c;
      list.push_back(std::move(p));
    }
  });
}

RenderService* RenderService::CurrentOrNull() {
  World* w = World::CurrentOrNull();
  return w ? w->GetService<RenderService>() : nullptr;
}

RenderService& RenderService::Current() {
  RenderService* s = World::Current().GetService<RenderService>();
  if (!s) throw InvalidOperationException("The world has no render service.");
  return *s;
}

// ---- log ----------------------------------------------------------------------------

void RenderService::SyncFrame() {
  // The log is emptied lazily by the first call in a new frame, from Record, frameLog or OnRender,
  // so entries of two frames never mix. A reference taken from frameLog changes content with it.
  const int frame = Time::frameCount();
  if (frame == logFrame_) return;
  logFrame_ = frame;
  log_.clear();
  if (passSet_) {
    currentPass_ = MaterialState();
    passSet_ = false;
  }
}

const std::vector<RenderCommand>& RenderService::frameLog() {
  SyncFrame();
  return log_;
}

void RenderService::Record(RenderCommand c) {
  SyncFrame();
  c.frame = logFrame_;
  if (current_) c.camera = cameraName_.Follow(current_->name());
  // Camera entries name their own target; everything else draws into the active one.
  if (c.kind != RenderCommandKind::BeginCamera && c.kind != RenderCommandKind::EndCamera &&
      c.kind != RenderCommandKind::ImageEffect && c.kind != RenderCommandKind::SetGlobal) {
    c.target = active_ ? active_ : Ref<RenderTexture>();
  }
  if (RenderTexture* t = c.target.get()) {
    c.targetName = targetName_.Follow(t->name());
    c.targetWidth = t->width();
    c.targetHeight = t->height();
  } else if (c.kind != RenderCommandKind::SetGlobal) {
    c.target = nullptr;
    static const LogName screen("<screen>");
    c.targetName = screen;
    // No target means the screen. Its size is the camera's pixel size while a camera without a
    // target texture is rendering; otherwise, as for a draw outside any camera, it is the main
    // display's rendering size.
    if (current_ && !current_->targetTexture()) {
      c.targetWidth = current_->pixelWidth();
      c.targetHeight = current_->pixelHeight();
    } else {
      c.targetWidth = Display::main().renderingWidth();
      c.targetHeight = Display::main().renderingHeight();
    }
  }
  log_.push_back(std::move(c));
}

// ---- targets ------------------------------------------------------------------------

void RenderService::set_active(const Ref<RenderTexture>& rt) {
  active_ = rt ? rt : Ref<RenderTexture>();
  if (RenderTexture* t = active_.get()) t->Create();
}

Ref<RenderTexture> RenderService::GetTemporary(int width, int height, int depth, RenderTextureFormat format) {
  const int frame = Time::frameCount();
  // Only an exact match of size, depth and format is reused: a free 800x600 target serves the next
  // 800x600 request of the same depth and format, while 801x600 gets a new one.
  for (auto& e : pool_) {
    RenderTexture* t = e.rt.get();
    if (!e.inUse && t && t->width() == width && t->height() == height && t->depth() == depth &&
        t->format() == format) {
      e.inUse = true;
      e.lastUsedFrame = frame;
      return e.rt;
    }
  }
  Ref<RenderTexture> rt = RenderTexture::New(width, height, depth, format);
  rt->set_name("TempBuffer " + std::to_string(pool_.size()) + " " + std::to_string(width) + "x" +
               std::to_string(height));
  rt->Create();
  pool_.push_back({rt, true, frame});
  return rt;
}

void RenderService::ReleaseTemporary(const Ref<RenderTexture>& rt) {
  // Releasing only marks the entry free and restarts its age; the texture lives on for
  // GetTemporary or FreeStalePool. Null is ignored and cannot match an entry whose own reference
  // is empty.
  for (auto& e : pool_)
    if (e.rt == rt && rt) {
      e.inUse = false;
      e.lastUsedFrame = Time::frameCount();
      return;
    }
  if (rt) Debug::LogError("ReleaseTemporary: '" + rt->name() + "' is not a temporary render texture.", rt.get());
}

void RenderService::FreeStalePool() {
  if (pool_.empty()) return;
  const int frame = Time::frameCount();
  // Collected first and destroyed after the erase, because OnObjectDestroyed also erases from
  // pool_ and must not do so during this pass.
  std::vector<Ref<RenderTexture>> stale;
  std::erase_if(pool_, [&](const PoolEntry& e) {
    if (!e.rt) return true;
    // A target released in frame 100 survives frame 114 (14 < 15) and goes in frame 115; one still
    // in use is kept however old it is.
    if (e.inUse || frame - e.lastUsedFrame < kPoolFrames) return false;
    stale.push_back(e.rt);
    return true;
  });
  for (auto& rt : stale) Object::DestroyImmediate(rt);
}

// Creates a shader on first request and shares it by name afterwards. An entry whose shader is
// gone is replaced. An unknown name returns null without being remembered, so a description added
// later is still found.
Ref<Shader> RenderService::FindShader(const std::string& name) {
  auto it = shaders_.find(name);
  if (it != shaders_.end() && it->second) return it->second;
  const ShaderDesc* desc = Shader::FindDesc(name);
  if (!desc) return nullptr;
  Ref<Shader> s(World::Current().CreateAsset<Shader>(*desc));
  shaders_[name] = s;
  return s;
}

// ---- cameras ------------------------------------------------------------------------

void RenderService::AddCamera(Camera& camera) {
  for (auto& c : cameras_)
    if (c.get() == &camera) return;
  cameras_.emplace_back(&camera);
}

void RenderService::RemoveCamera(Camera& camera) {
  std::erase_if(cameras_, [&](const Ref<Camera>& c) { return !c || c.get() == &camera; });
}

// Returns a new list, so callbacks that add or remove cameras do not disturb a caller's loop.
// Depth 0 with ID 12, depth -1 with ID 30 and depth 0 with ID 8 come out as 30, 8, 12.
std::vector<Ref<Camera>> RenderService::cameras() const {
  std::vector<Ref<Camera>> out;
  if (cameras_.empty()) return out;
  for (auto& c : cameras_)
    if (c && c->isActiveAndEnabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Ref<Camera>& a, const Ref<Camera>& b) {
    if (a->depth() != b->depth()) return a->depth() < b->depth();
    return a->GetInstanceID() < b->GetInstanceID();
  });
  return out;
}

// ---- renderers ----------------------------------------------------------------------

void RenderService::AddRenderer(Renderer& renderer) {
  for (auto& r : renderers_)
    if (r.get() == &renderer) return;
  renderers_.emplace_back(&renderer);
}

void RenderService::RemoveRenderer(Renderer& renderer) {
  std::erase_if(renderers_, [&](const Ref<Renderer>& r) { return !r || r.get() == &renderer; });
}

// Culls, calls back, reads sort keys, sorts and records in separate passes. All OnWillRenderObject
// callbacks have run before the first sort key is read, so a material or sorting order they change
// already counts in this pass.
void RenderService::DrawRenderers(Camera& camera) {
  if (renderers_.empty()) return;
  const auto planes = GeometryUtility::CalculateFrustumPlanes(camera);
  const int mask = camera.cullingMask();
  struct Item {
    Ref<Renderer> renderer;
    int queue, layer, order;
    size_t index;
  };
  std::vector<Item> visible;
  const std::vector<Ref<Renderer>> all = renderers_;  // a callback may add or remove renderers
  for (size_t i = 0; i < all.size(); ++i) {
    Renderer* r = all[i].get();
    if (!r || !r->isVisibleCandidate()) continue;
    // Layer 5 is tested with mask value 32; the & 31 keeps the shift within an int.
    if (!(mask & (1 << (r->gameObjectPtr()->layer() & 31)))) continue;
    if (!GeometryUtility::TestPlanesAABB(planes, r->bounds())) continue;
    visible.push_back({all[i], 0, 0, 0, i});
  }
  for (auto& item : visible) {
    GameObject* go = item.renderer->gameObjectPtr();
    const auto participants = ParticipantsOf(*go);  // callbacks may change the components
    for (auto& p : *participants) {
      if (!p.willRender || !p.usable()) continue;
      World::Guard(p.component.get(), [cb = p.willRender] { cb->OnWillRenderObject(); });
    }
  }
  // Callbacks may have switched renderers or changed their order.
  std::erase_if(visible, [](const Item& it) { return !it.renderer || !it.renderer->isVisibleCandidate(); });
  for (auto& item : visible) {
    Renderer& r = *item.renderer;
    r.NoteSeen();
    Ref<Material> m = r.sharedMaterial();
    // The first material alone decides the queue, so all of a renderer's submeshes are recorded
    // together at that place in the order.
    item.queue = m ? m->renderQueue() : 2000;
    item.layer = SortingLayer::GetLayerValueFromID(r.sortingLayerID());
    item.order = r.sortingOrder();
  }
  std::stable_sort(visible.begin(), visible.end(), [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.index < b.index;
  });
  for (auto& item : visible) {
    Renderer& r = *item.renderer;
    Ref<Mesh> mesh = r.drawMesh();
    if (!mesh) continue;
    const Mesh::Data& data = mesh->uploaded();
    const int subMeshes = static_cast<int>(data.subMeshes.size());
    const auto& materials = r.sharedMaterials();
    for (size_t i = 0; i < materials.size(); ++i) {
      Material* mat = materials[i].get();
      if (!mat || subMeshes == 0) continue;
      // Material i draws submesh i, and surplus materials draw the last one again: three materials
      // on two submeshes give 0, 1, 1. An empty slot is skipped but still counts, so later
      // materials keep their submesh.
      const int sub = std::min(static_cast<int>(i), subMeshes - 1);
      RenderCommand c;
      c.kind = RenderCommandKind::DrawMesh;
      c.renderer = r.logName();
      c.material = mat->Snapshot(-1);
      c.material.values.Overlay(r.propertyBlock().values());
      c.mesh = mesh;
      c.meshName = mesh->logName();
      c.vertexCount = static_cast<int>(data.vertices.size());
      c.indexCount = static_cast<int>(data.subMeshes[static_cast<size_t>(sub)].indices.size());
      c.submesh = sub;
      c.matrix = r.transform()->localToWorldMatrix();
      Record(std::move(c));
    }
  }
}

int RenderService::AddSceneHook(SceneHook hook) {
  const int id = nextHookId_++;
  hooks_.emplace_back(id, std::move(hook));
  return id;
}

void RenderService::RemoveSceneHook(int id) {
  std::erase_if(hooks_, [id](const auto& h) { return h.first == id; });
}

// The camera must sit on a game object. current_ is put back at the end, so a camera rendered from
// inside another's callback leaves the outer one current.
void RenderService::RenderCamera(Camera& camera) {
  Ref<Camera> cam(&camera);
  GameObject* go = camera.gameObjectPtr();
  Ref<Camera> previous = current_;
  current_ = cam;

  // The camera object's participants, in component order, as they are now.
  std::vector<const Participant*> callbacks;
  std::vector<const Participant*> effects;
  // callbacks and effects point into this list, so it must stay held for the whole method, even if
  // a callback changes the object's components.
  const auto participants = ParticipantsOf(*go);
  for (auto& p : *participants) {
    if (!p.usable()) continue;
    if (p.callbacks) callbacks.push_back(&p);
    if (p.effect) effects.push_back(&p);
  }
  auto send = [&](void (CameraCallbacks::*message)()) {
    for (const Participant* p : callbacks)
      if (p->usable()) World::Guard(p->component.get(), [&, cb = p->callbacks] { (cb->*message)(); });
  };

  // Read once before the callbacks run, so a callback that assigns another target texture affects
  // the next render and not this one's output.
  const Ref<RenderTexture> finalTarget = camera.targetTexture();
  {
    RenderCommand begin;
    begin.kind = RenderCommandKind::BeginCamera;
    begin.target = finalTarget;
    Record(std::move(begin));
  }
  World::Guard(&camera, [&] { RenderPipelineManager::BeginCamera(camera); });
  send(&CameraCallbacks::OnPreCull);
  send(&CameraCallbacks::OnPreRender);

  VolumeManager* volumes = VolumeManager::Current();
  const bool postProcess = volumes && volumes->Prepare(camera);
  // With image effects or the pipeline's post-processing the scene goes to an
  // intermediate target of the camera's size.
  Ref<RenderTexture> sceneTarget = finalTarget;
  // The lower bound of 1 matters because RenderTexture::Create refuses smaller sizes.
  if (!effects.empty() || postProcess)
    sceneTarget = GetTemporary(std::max(1, camera.pixelWidth()), std::max(1, camera.pixelHeight()), 24,
                               RenderTextureFormat::Default);
  set_active(sceneTarget);
  // The clear must follow set_active to reach this camera's target. Skybox clears just like
  // SolidColor here, and Depth leaves the colour alone.
  switch (camera.clearFlags()) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: GL::Clear(true, true, camera.backgroundColor()); break;
    case CameraClearFlags::Depth: GL::Clear(true, false, camera.backgroundColor()); break;
    case CameraClearFlags::Nothing: break;
  }
  {
    RenderCommand scene;
    scene.kind = RenderCommandKind::RenderScene;
    scene.cullingMask = camera.cullingMask();
    Record(std::move(scene));
  }
  DrawRenderers(camera);
  for (size_t i = 0; i < hooks_.size(); ++i) {
    auto hook = hooks_[i].second;  // a hook may add or remove hooks
    World::Guard(&camera, [&] { hook(camera); });
  }
  send(&CameraCallbacks::OnPostRender);

  Ref<RenderTexture> source = sceneTarget;
  if (postProcess) {
    Ref<RenderTexture> dest = effects.empty() ? finalTarget
                                              : GetTemporary(std::max(1, camera.pixelWidth()),
                                                             std::max(1, camera.pixelHeight()), 24,
                                                             RenderTextureFormat::Default);
    World::Guard(&camera, [&] { volumes->Run(camera, source, dest); });
    // With postProcess set, the source is always a pooled target and never the camera's own, so it
    // needs no test.
    ReleaseTemporary(source);
    source = dest;
  }
  // Each effect reads the previous output and the last one writes the final target. A source is
  // released before the next target is requested, so two temporaries are enough: with an otherwise
  // empty pool, three effects run T0 to T1, T1 to T0, T0 to the final target.
  for (size_t i = 0; i < effects.size(); ++i) {
    const Ref<Component>& component = effects[i]->component;
    ImageEffect* fx = effects[i]->effect;
    const bool last = i + 1 == effects.size();
    Ref<RenderTexture> dest = last ? finalTarget
                                   : GetTemporary(std::max(1, camera.pixelWidth()), std::max(1, camera.pixelHeight()),
                                                  24, RenderTextureFormat::Default);
    if (effects[i]->usable()) {
      RenderCommand step;
      step.kind = RenderCommandKind::ImageEffect;
      step.effect = LogName(component->GetType().name);
      step.source = source;
      step.sourceName = LogName(source ? std::string_view(source->name()) : std::string_view("<screen>"));
      step.target = dest;
      Record(std::move(step));
      ImageEffect* effect = fx;
      World::Guard(component.get(), [&] { effect->OnRenderImage(source.get(), dest.get()); });
    } else {
      // An effect switched off by an earlier one passes the image through.
      Graphics::Blit(source, dest);
    }
    if (source && source != finalTarget) ReleaseTemporary(source);
    source = dest;
  }

  {
    RenderCommand end;
    end.kind = RenderCommandKind::EndCamera;
    end.target = finalTarget;
    Record(std::move(end));
  }
  set_active(nullptr);
  current_ = previous;
}

void RenderService::OnRender() {
  // currentPass does not sync by itself, so this makes it forget last frame's pass even when no
  // camera renders.
  SyncFrame();
  for (auto& cam : cameras())
    if (cam && cam->isActiveAndEnabled()) RenderCamera(*cam);
  ScreenCapture::WritePending();
  FreeStalePool();
}

// Drops what the service holds on a dying object, matched by identity. The casts need the object
// still whole: once its derived destructor has run, it is no longer a Camera or Renderer. A pooled
// target is removed even while in use.
void RenderService::OnObjectDestroyed(Object& obj) {
  if (active_.get() == &obj) active_ = nullptr;
  if (auto* cam = dynamic_cast<Camera*>(&obj)) RemoveCamera(*cam);
  if (auto* r = dynamic_cast<Renderer*>(&obj)) RemoveRenderer(*r);
  if (auto* go = ObjectAs<GameObject>(&obj)) participants_.Forget(go);
  std::erase_if(pool_, [&](const PoolEntry& e) { return e.rt.get() == &obj; });
  for (auto it = shaders_.begin(); it != shaders_.end();)
    it = it->second.get() == &obj ? shaders_.erase(it) : std::next(it);
}

}  // namespace engine
