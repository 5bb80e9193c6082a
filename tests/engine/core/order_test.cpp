// The frame's documented order: when destroys take effect, who gets messages, when a
// delayed call with no delay runs, and what time reads inside a fixed step.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "recorder.h"

using namespace engine;
using testing_support::Messages;

namespace order {

// What rendering and the end of the frame see of one watched object.
Ref<GameObject>& Watched() {
  static Ref<GameObject> w;
  return w;
}
// Gates the probe factory below, which is registered for the whole test program. Left true, it
// would let RenderProbe add lines to the shared list from other tests' worlds.
bool& ProbeWanted() {
  static bool wanted = false;
  return wanted;
}
// Relies on a handle testing false once its object is destroyed, even though nothing has cleared
// Watched().
std::string WatchedState() { return Watched() ? "alive" : "gone"; }

class RenderProbe : public EngineService {
 public:
  void OnRender() override { Messages().push_back("render sees " + WatchedState()); }
};
// Registers during static initialisation; the comma operator drops the call's result and gives the
// constant the value true. A null return leaves the world without a probe.
[[maybe_unused]] const bool kProbe = (World::AddServiceFactory([](World&) -> std::unique_ptr<EngineService> {
  if (!ProbeWanted()) return nullptr;
  return std::make_unique<RenderProbe>();
}), true);

// Destroys its object from one chosen message, and records what it receives.
class Doomed : public MonoBehaviour {
  ENGINE_OBJECT(Doomed, MonoBehaviour)

 public:
  std::string destroyIn;  // "Update", "LateUpdate" or "FixedUpdate"
  // Read in Start, which runs in the first Step, so a case can still set it after MakeDoomed
  // returns.
  bool invokeFromStart = false;
  void Start() override {
    Messages().push_back("Start");
    if (invokeFromStart) Invoke("Ping", 0);
  }
  void FixedUpdate() override { Got("FixedUpdate"); }
  void Update() override { Got("Update"); }
  void LateUpdate() override { Got("LateUpdate"); }
  void OnDestroy() override { Messages().push_back("OnDestroy"); }
  void Ping() { Messages().push_back("Ping"); }
  static void Declare(Declaration<Doomed>& d) { d.Method("Ping", &Doomed::Ping); }

 private:
  // Records first, then acts. destroyIn is emptied before Destroy is asked for, so one choice
  // gives one request even if more messages arrive before the object dies.
  void Got(const std::string& what) {
    Messages().push_back(what);
    if (what == destroyIn) {
      destroyIn.clear();
      Object::Destroy(gameObject());
    }
  }
};
ENGINE_REGISTER(Doomed)

// Records at the end of every frame what it sees of the watched object.
class EndWatcher : public MonoBehaviour {
  ENGINE_OBJECT(EndWatcher, MonoBehaviour)

 public:
  void Start() override { StartCoroutine(Watch()); }
  IEnumerator Watch() {
    while (true) {
      co_yield WaitForEndOfFrame();
      Messages().push_back("end of frame sees " + WatchedState());
    }
  }
};
ENGINE_DEFINE_TYPE(EndWatcher)

struct Case {
  std::string name;
  std::function<void(World&)> run;
  std::vector<std::string> expected;
};

// The watcher lives on its own object, so its routine goes on after the Doomed object is
// destroyed. No frame has run on return, so Start is still to come.
Ref<Doomed> MakeDoomed() {
  auto go = GameObject::Create("Doomed");
  Watched() = go;
  auto d = go->AddComponent<Doomed>();
  GameObject::Create("Watcher")->AddComponent<EndWatcher>();
  return d;
}

std::vector<Case> Cases() {
  return {
      {"Destroy in Update: LateUpdate still comes, rendering and the end of the frame see it gone",
       [](World& w) {
         auto d = MakeDoomed();
         // Uses up Start in a frame of its own, whose lines the clear then drops, so the expected
         // list begins with the next FixedUpdate. The second frame of Step(2) shows that the
         // destroyed object gets nothing more.
         w.Step();
         Messages().clear();
         d->destroyIn = "Update";
         w.Step(2);
       },
       {"FixedUpdate", "Update", "LateUpdate", "OnDestroy", "render sees gone", "end of frame sees gone",
        "render sees gone", "end of frame sees gone"}},
      {"Destroy in LateUpdate: gone before rendering",
       [](World& w) {
         auto d = MakeDoomed();
         w.Step();
         Messages().clear();
         d->destroyIn = "LateUpdate";
         w.Step();
       },
       {"FixedUpdate", "Update", "LateUpdate", "OnDestroy", "render sees gone", "end of frame sees gone"}},
      {"Destroy in the first of three fixed steps: no later step, no Update",
       [](World& w) {
         // 0.06 over the default fixed step of 0.02 gives three fixed steps a frame. The destroy
         // is carried out after the first, so the other two and Update find no object.
         w.set_frameDelta(0.06);
         auto d = MakeDoomed();
         w.Step();
         Messages().clear();
         d->destroyIn = "FixedUpdate";
         w.Step();
       },
       {"FixedUpdate", "OnDestroy", "render sees gone", "end of frame sees gone"}},
      {"Invoke with no delay from Start runs in the same frame before Update",
       [](World& w) {
         MakeDoomed()->invokeFromStart = true;
         w.Step(2);
       },
       {"Start", "FixedUpdate", "Ping", "Update", "LateUpdate", "render sees alive", "end of frame sees alive",
        "FixedUpdate", "Update", "LateUpdate", "render sees alive", "end of frame sees alive"}},
      {"SendMessage and BroadcastMessage skip an inactive object",
       [](World& w) {
         auto d = MakeDoomed();
         w.Step();
         Messages().clear();
         // No frame runs after the clear, so the single expected Ping comes from the last send,
         // when the object is active again.
         d->gameObject()->SetActive(false);
         d->gameObject()->SendMessage("Ping", false);
         auto parent = GameObject::Create("Parent");
         d->transform()->SetParent(parent->transform());
         parent->BroadcastMessage("Ping", false);
         d->gameObject()->SetActive(true);
         d->gameObject()->SendMessage("Ping", false);
       },
       {"Ping"}},
  };
}
}  // namespace order

TEST(FrameOrder, DocumentedOrderTable) {
  order::ProbeWanted() = true;
  for (const auto& c : order::Cases()) {
    SCOPED_TRACE(c.name);
    Messages().clear();
    {
      // Each case gets a fresh world and is compared inside the block, before anything the world's
      // destruction may record can enter the list.
      World w(WorldOptions{0.02, 0});
      c.run(w);
      EXPECT_EQ(Messages(), c.expected);
    }
    order::Watched() = nullptr;
  }
  order::ProbeWanted() = false;
}

TEST(FrameOrder, TimeInsideAndAcrossFixedSteps) {
  {
    World w(WorldOptions{0.1, 0});
    auto f = GameObject::Create("F")->AddComponent<testing_support::FixedCounter>();
    // Half speed makes the scaled frame 0.05, enough for two fixed steps of 0.02, each spanning
    // 0.02 / 0.5 = 0.04 unscaled seconds.
    Time::set_timeScale(0.5f);
    w.Step();
    EXPECT_GT(f->steps, 0);
    EXPECT_FLOAT_EQ(f->seenUnscaledDelta, 0.04f) << "unscaled delta inside FixedUpdate is the unscaled fixed step";
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f) << "outside it, the frame's";
  }
  {
    World w(WorldOptions{0.25, 0});
    // Asks for 0.25 * 2 = 0.5 scaled seconds, above the limit of one third.
    Time::set_timeScale(2.0f);
    w.Step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f) << "maximumDeltaTime bounds the scaled delta";
    Time::set_maximumDeltaTime(0.001f);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), Time::fixedDeltaTime()) << "never below the fixed step";
    Time::set_fixedDeltaTime(0.05f);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 0.05f) << "a longer fixed step raises it";
  }
  // A fixed step set equal to the frame delta (through the float API).
  for (double dt : {1.0 / 60.0, 0.02, 1.0 / 30.0, 0.1}) {
    SCOPED_TRACE(dt);
    World w(WorldOptions{dt, 0});
    // The cast moves the step off the frame delta: 0.1 as a float is about 0.1000000015, longer
    // than one frame, so a plain comparison would miss the first step and end at 599.
    Time::set_fixedDeltaTime(static_cast<float>(dt));
    auto f = GameObject::Create("F")->AddComponent<testing_support::FixedCounter>();
    w.Step(600);
    EXPECT_EQ(f->steps, 600) << "one fixed step per frame, none lost";
  }
}
