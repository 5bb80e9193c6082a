#include "engine/ui/gui.h"

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {

struct PassState {
  std::vector<GUIRecordEntry> record;
  Ref<Object> drawing;
};

PassState& S() {
  static PassState s;
  return s;
}

[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { S() = PassState(); }), true);

// Services render in the order they were registered, and engine/render registers before
// engine/ui, so this pass follows the cameras (the GUI pass test holds it to that).
class GUIService : public EngineService {
 public:
  void OnRender() override {
    S().record.clear();
    if (GUIMessages::live() > 0) Pass();
  }

 private:
  [[gnu::noinline]] void Pass() {
    // Taken first: a receiver that creates or destroys objects cannot upset the walk.
    std::vector<Ref<Behaviour>> receivers;
    World::Current().ForEachObject([&](GameObject& g) {
      if (!g.activeInHierarchy()) return;
      g.ForEachComponent<Behaviour>([&](Behaviour* b) {
        if (dynamic_cast<GUIMessages*>(b)) receivers.emplace_back(b);
        return true;
      });
    });
    for (const Ref<Behaviour>& r : receivers) {
      Behaviour* b = r.get();
      if (!b || !b->isActiveAndEnabled()) continue;
      S().drawing = r;
      World::Guard(b, [&] { dynamic_cast<GUIMessages&>(*b).OnGUI(); });
    }
    S().drawing = nullptr;
  }
};

[[maybe_unused]] const bool kRegistered =
    (World::AddServiceFactory([](World&) { return std::make_unique<GUIService>(); }), true);

}  // namespace

const std::vector<GUIRecordEntry>& GUI::frameRecord() { return S().record; }

bool GUI::Recorded(const std::string& control, const std::string& text) {
  for (const auto& e : S().record)
    if (e.control == control && e.text == text) return true;
  return false;
}

void GUILayout::Label(const std::string& text) {
  S().record.push_back(GUIRecordEntry{"Label", text, S().drawing, Time::frameCount()});
}

}  // namespace engine
