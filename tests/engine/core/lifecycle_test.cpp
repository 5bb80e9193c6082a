/*
 * Runs small scenes and compares the exact order of the lifecycle messages their components
 * receive. Recorders write label and message into one shared list, Messages(), which outlives each
 * world and so has to be cleared between cases. A case builds objects, steps the world and often
 * clears the list after a first frame, so that only the messages of interest remain. Changes in
 * the middle of a frame are made from a recorder's onUpdate hook.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "recorder.h"

using namespace engine;
using testing_support::Messages;
using testing_support::Recorder;

namespace {

Ref<Recorder> AddRecorder(GameObject& go, const std::string& label) {
  auto r = go.AddComponent<Recorder>();
  r->label = label;
  return r;
}

// Objects as a scene load makes them: built staged, then committed together.
Ref<Recorder> StagedRecorder(World& w, const std::string& label, bool enabled = true) {
  // The true asks for a staged object, whose messages wait for CommitStaged. That leaves time to
  // disable the component first, so that it gets Awake but no OnEnable.
  GameObject* go = w.CreateGameObject(label, true);
  auto r = AddRecorder(*go, label);
  r->set_enabled(enabled);
  return r;
}

// run gets a fresh world and must leave in Messages() exactly what expected lists.
struct LifecycleCase {
  std::string name;
  std::function<void(World&)> run;
  std::vector<std::string> expected;
};

const std::vector<LifecycleCase>& Cases() {
  static const std::vector<LifecycleCase> cases = {
      {"scene objects, one disabled until the second frame",
       [](World& w) {
         auto a = StagedRecorder(w, "A");
         auto b = StagedRecorder(w, "B", false);
         w.CommitStaged(*a->gameObject());
         w.CommitStaged(*b->gameObject());
         w.Step();
         // B's Start comes before any FixedUpdate of frame 2, A's included: pending starts are
         // sent ahead of the frame's other messages.
         b->set_enabled(true);
         w.Step();
       },
       {"A.Awake", "A.OnEnable", "B.Awake",                                  // load
        "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate",              // frame 1
        "B.OnEnable",                                                        // enabled
        "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",  // frame 2
        "A.LateUpdate", "B.LateUpdate"}},
      {"component created mid-frame starts on the next frame",
       [](World& w) {
         auto a = AddRecorder(*GameObject::Create("A"), "A");
         w.Step();
         Messages().clear();
         // The list expects a single C over two frames, so the case relies on the hook acting in
         // the first frame only.
         a->onUpdate = [](Recorder&) { AddRecorder(*GameObject::Create("C"), "C"); };
         w.Step(2);
       },
       {"A.FixedUpdate", "A.Update", "C.Awake", "C.OnEnable", "A.LateUpdate",
        "C.Start", "A.FixedUpdate", "C.FixedUpdate", "A.Update", "C.Update", "A.LateUpdate",
        "C.LateUpdate"}},
      {"destroyed object: messages at the end of the frame, then none",
       [](World& w) {
         auto a = AddRecorder(*GameObject::Create("A"), "A");
         w.Step();
         Messages().clear();
         a->onUpdate = [](Recorder& r) {
           // Destroy only marks the object. A still gets its LateUpdate, and OnDisable and
           // OnDestroy follow when the frame ends.
           Object::Destroy(r.gameObject());
           r.Rec("destroy requested");
         };
         w.Step(2);
       },
       {"A.FixedUpdate", "A.Update", "A.destroy requested", "A.LateUpdate", "A.OnDisable",
        "A.OnDestroy"}},
      {"component destroyed before its Start never gets it",
       [](World& w) {
         auto a = AddRecorder(*GameObject::Create("A"), "A");
         w.Step();
         Messages().clear();
         a->onUpdate = [](Recorder&) {
           auto d = AddRecorder(*GameObject::Create("D"), "D");
           // D has been enabled, so it gets OnDisable and OnDestroy although it never had a Start.
           Object::Destroy(d);  // at the end of this frame, before D's first frame
         };
         w.Step(2);
       },
       {"A.FixedUpdate", "A.Update", "D.Awake", "D.OnEnable", "A.LateUpdate", "D.OnDisable",
        "D.OnDestroy", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
      {"deactivating and reactivating the object",
       [](World& w) {
         auto a = AddRecorder(*GameObject::Create("A"), "A");
         w.Step();
         Messages().clear();
         // The step while A is inactive must add nothing, and waking it again sends OnEnable
         // without a second Awake or Start.
         a->gameObject()->SetActive(false);
         w.Step();
         a->gameObject()->SetActive(true);
       },
       {"A.OnDisable", "A.OnEnable"}},
      {"an inactive child wakes only when activated",
       [](World& w) {
         auto parent = GameObject::Create("P");
         auto child = GameObject::Create("K");
         child->transform()->SetParent(parent->transform());
         // Done before the component is added, so that even Awake is held back until the
         // activation.
         child->SetActive(false);
         AddRecorder(*child, "K");
         w.Step();
         child->SetActive(true);
       },
       {"K.Awake", "K.OnEnable"}},
      {"scene load keeps an object marked to stay",
       [](World& w) {
         auto kept = AddRecorder(*GameObject::Create("K"), "K");
         Object::DontDestroyOnLoad(kept->gameObject());
         AddRecorder(*GameObject::Create("S"), "S");
         w.Step();
         Messages().clear();
         // The function does not run at the request: K and S get the whole frame first, up to
         // LateUpdate. Then S is torn down before N wakes, and N starts with the second frame.
         w.RequestSceneLoad([&w] {
           w.UnloadSceneObjects();
           auto n = StagedRecorder(w, "N");
           w.CommitStaged(*n->gameObject());
         });
         w.Step(2);
       },
       {"K.FixedUpdate", "S.FixedUpdate", "K.Update", "S.Update", "K.LateUpdate", "S.LateUpdate",
        "S.OnDisable", "S.OnDestroy", "N.Awake", "N.OnEnable",
        "N.Start", "K.FixedUpdate", "N.FixedUpdate", "K.Update", "N.Update", "K.LateUpdate",
        "N.LateUpdate"}},
      {"quit",
       [](World& w) {
         AddRecorder(*GameObject::Create("A"), "A");
         w.Step();
         Messages().clear();
         w.Quit();
       },
       {"A.OnApplicationQuit"}},
  };
  return cases;
}

}  // namespace

TEST(Lifecycle, MessageOrderTable) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    Messages().clear();
    {
      // At 0.02 s a frame, each frame has exactly one FixedUpdate, which the expected lists count
      // on.
      World w(WorldOptions{0.02, 0});
      c.run(w);
      // Compared while the world still lives, because its teardown would add OnDisable and
      // OnDestroy. The block then ends this world before the next case builds its own.
      EXPECT_EQ(Messages(), c.expected);
    }
  }
}

TEST(Lifecycle, WorldTeardownSendsDisableAndDestroy) {
  Messages().clear();
  {
    World w(WorldOptions{0.02, 0});
    AddRecorder(*GameObject::Create("A"), "A");
    w.Step();
    Messages().clear();
  }
  EXPECT_EQ(Messages(), (std::vector<std::string>{"A.OnDisable", "A.OnDestroy"}));
}
