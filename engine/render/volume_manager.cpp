/*
 * Keeps a world's enabled volumes and runs their custom post-process components for a camera.
 * Prepare walks the volumes by priority, sets up components met for the first time and leaves the
 * active ones in running_; Run consumes that list, so each Run needs a Prepare before it. setUp_
 * and setUpRaw_ run in parallel, with the same component at the same index, and must change
 * together.
 */
#include "engine/render/volume_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_service.h"

namespace engine {

namespace {

[[maybe_unused]] const bool kRegistered =
    (World::AddServiceFactory([](World&) { return std::make_unique<VolumeManager>(); }), true);

bool HighDefinitionSelected() {
  RenderPipelineAsset* a = GraphicsSettings::currentRenderPipeline().get();
  return a && a->GetType().IsSubclassOf(HighDefinitionRenderPipelineAsset::StaticType());
}

}  // namespace

VolumeManager* VolumeManager::Current() {
  World* w = World::CurrentOrNull();
  return w ? w->GetService<VolumeManager>() : nullptr;
}

void VolumeManager::Register(Volume& v) {
  // A second registration keeps the first entry and its place in the order.
  for (auto& e : volumes_)
    if (e.volume.get() == &v) return;
  volumes_.push_back({Ref<Volume>(&v), nextOrder_++});
}

void VolumeManager::Unregister(Volume& v) {
  // Entries whose volume is gone are swept out along the way.
  std::erase_if(volumes_, [&](const Entry& e) { return !e.volume || e.volume.get() == &v; });
}

std::vector<Ref<Volume>> VolumeManager::volumes() const {
  std::vector<Entry> live;
  for (auto& e : volumes_)
    if (e.volume && e.volume->isActiveAndEnabled()) live.push_back(e);
  std::stable_sort(live.begin(), live.end(), [](const Entry& a, const Entry& b) {
    // Priorities 1, 5, 5 registered in that order come out as second, third, first.
    if (a.volume->priority != b.volume->priority) return a.volume->priority > b.volume->priority;
    return a.order < b.order;
  });
  std::vector<Ref<Volume>> out;
  out.reserve(live.size());
  for (auto& e : live) out.push_back(e.volume);
  return out;
}

std::vector<Ref<CustomPostProcessVolumeComponent>> VolumeManager::CustomComponents() {
  std::vector<Ref<CustomPostProcessVolumeComponent>> out;
  if (volumes_.empty()) return out;
  std::vector<const TypeInfo*> seen;
  for (auto& v : volumes()) {
    Ref<VolumeProfile> p = v->profileRef();
    if (!p) continue;
    for (auto& c : p->components()) {
      auto* custom = ObjectAs<CustomPostProcessVolumeComponent>(c.get());
      // Skipped before its type is noted, so an inactive component does not block an active one of
      // the same type further down.
      if (!custom || !custom->active) continue;
      const TypeInfo* type = &custom->GetType();
      if (std::find(seen.begin(), seen.end(), type) != seen.end()) continue;
      seen.push_back(type);
      // Recorded before Setup is called, so the component is set up once and is owed a Cleanup
      // even if Setup fails.
      if (std::find(setUpRaw_.begin(), setUpRaw_.end(), custom) == setUpRaw_.end()) {
        setUp_.emplace_back(custom);
        setUpRaw_.push_back(custom);
        World::Guard(custom, [custom] { custom->Setup(); });
      }
      out.emplace_back(custom);
    }
  }
  return out;
}

bool VolumeManager::Prepare(Camera&) {
  // Emptied first, so an early return leaves nothing from the previous camera.
  running_.clear();
  if (volumes_.empty() || !HighDefinitionSelected()) return false;
  for (auto& c : CustomComponents())
    if (c && c->IsActive()) running_.push_back(c);
  return !running_.empty();
}

void VolumeManager::Run(Camera& camera, const Ref<RenderTexture>& source, const Ref<RenderTexture>& destination) {
  RenderService& service = RenderService::Current();
  HDCamera hd{Ref<Camera>(&camera)};
  CommandBuffer cmd("Custom Post Process");
  // Taken into a local, so a further Run without Prepare finds no components. The clear is needed
  // because a moved-from vector has no guaranteed content.
  const auto running = std::move(running_);
  running_.clear();
  std::vector<Ref<RenderTexture>> temporaries;
  RTHandlePtr from = RTHandles::Alloc(source);
  for (size_t i = 0; i < running.size(); ++i) {
    CustomPostProcessVolumeComponent* c = running[i].get();
    if (!c) continue;
    // Only the last one writes to the destination. Three components go source, first temporary,
    // second temporary, destination.
    const bool last = i + 1 == running.size();
    Ref<RenderTexture> out = destination;
    if (!last) {
      out = service.GetTemporary(std::max(1, hd.actualWidth), std::max(1, hd.actualHeight), 0,
                                 RenderTextureFormat::DefaultHDR);
      temporaries.push_back(out);
    }
    RTHandlePtr to = RTHandles::Alloc(out);
    World::Guard(c, [&] { c->Render(cmd, hd, *from, *to); });
    from = to;
  }
  lastCommandCount_ = cmd.count();
  cmd.Execute();
  // Released after Execute, because the recorded commands may still use them.
  for (auto& t : temporaries) service.ReleaseTemporary(t);
}

void VolumeManager::CleanupOne(CustomPostProcessVolumeComponent& c) {
  auto it = std::find(setUpRaw_.begin(), setUpRaw_.end(), &c);
  // The records are removed before Cleanup is called, so a repeated call for the same component
  // ends here.
  if (it == setUpRaw_.end()) return;
  const size_t i = static_cast<size_t>(it - setUpRaw_.begin());
  setUpRaw_.erase(it);
  setUp_.erase(setUp_.begin() + static_cast<std::ptrdiff_t>(i));
  World::Guard(&c, [&c] { c.Cleanup(); });
}

void VolumeManager::OnObjectDestroyed(Object& obj) {
  if (auto* c = ObjectAs<CustomPostProcessVolumeComponent>(&obj)) CleanupOne(*c);
  if (auto* v = ObjectAs<Volume>(&obj)) Unregister(*v);
}

VolumeManager::~VolumeManager() {
  // Whatever the world's teardown did not destroy still gets its clean-up.
  const auto left = setUp_;
  // Walks a copy, because CleanupOne erases from setUp_.
  for (auto& c : left)
    if (c) CleanupOne(*c);
}

}  // namespace engine
