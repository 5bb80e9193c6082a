#pragma once
// A world with a main camera at the origin, for the text samples.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/render/camera.h"
#include "engine/text/tmp_text.h"

namespace textsamples {

using namespace engine;

struct SampleWorld {
  explicit SampleWorld(double dt = 1.0 / 60.0) : world(WorldOptions{dt}) {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    camera = GameObject::Create("Main Camera");
    camera->set_tag("MainCamera");
    camera->AddComponent<Camera>();
  }
  ~SampleWorld() { Resources::SetRoot("data"); }
  // One frame whose real clock reads `now` (the game delta stays the world's).
  void StepAtRealTime(double now) {
    TimeState::Get().realtime = now - world.frameDelta();
    world.Step();
  }
  World world;
  Ref<GameObject> camera;
};

// Every text rebuilt, as (frame, text, alpha of its first vertex colour).
struct RebuildLog {
  struct Entry {
    int frame;
    std::string text;
    int alpha;
  };
  RebuildLog() {
    id = TMPro_EventManager::TEXT_CHANGED_EVENT.Add([this](Object* o) {
      auto* t = dynamic_cast<TMP_Text*>(o);
      if (!t) return;
      entries.push_back({Time::frameCount(), t->text(), static_cast<int>(Color32(t->color()).a)});
    });
  }
  ~RebuildLog() { TMPro_EventManager::TEXT_CHANGED_EVENT.Remove(id); }
  int id;
  std::vector<Entry> entries;
};

}  // namespace textsamples
