#pragma once
// The volume stack of a world and the pipeline's custom post-process pass. With the
// high-definition pipeline asset selected, the render service asks Prepare for each
// camera before its scene pass; when it answers true the scene goes to an intermediate
// target and Run, after the scene pass, chains the active custom components from that
// image to `destination` (each output the next one's source) through one command buffer,
// which then executes into the frame's log.
#include <vector>

#include "engine/core/world.h"
#include "engine/render/custom_post_process.h"
#include "engine/render/volume.h"

namespace engine {

class VolumeManager : public EngineService {
 public:
  // Null without a world.
  static VolumeManager* Current();

  void Register(Volume& v);
  void Unregister(Volume& v);
  // Enabled volumes in stack order.
  std::vector<Ref<Volume>> volumes() const;
  // The custom components that count, in stack order, first of each type; Setup runs on
  // a component the first time it is met.
  std::vector<Ref<CustomPostProcessVolumeComponent>> CustomComponents();

  bool Prepare(Camera& camera);
  void Run(Camera& camera, const Ref<RenderTexture>& source, const Ref<RenderTexture>& destination);
  // Commands the last Run recorded.
  size_t lastCommandCount() const { return lastCommandCount_; }

  void OnObjectDestroyed(Object& obj) override;
  ~VolumeManager() override;

 private:
  void CleanupOne(CustomPostProcessVolumeComponent& c);
  struct Entry {
    Ref<Volume> volume;
    int order;
  };
  std::vector<Entry> volumes_;
  int nextOrder_ = 0;
  std::vector<Ref<CustomPostProcessVolumeComponent>> setUp_;
  std::vector<CustomPostProcessVolumeComponent*> setUpRaw_;
  std::vector<Ref<CustomPostProcessVolumeComponent>> running_;
  size_t lastCommandCount_ = 0;
};

}  // namespace engine
