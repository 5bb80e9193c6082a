/*
 * Exercises object handles, lookups, messages by name, failing callbacks and events on small
 * worlds. A test that needs objects declares its World first, since neither GameObject::Create nor
 * the static Find calls take a world. Results come back in three ways: Receiver keeps the calls it
 * got in its own list, Recorder writes to the list read with MessagesOf, and errors are read from
 * Log's records. Step runs a frame, which deferred destroys and Update wait for.
 */
#include <gtest/gtest.h>

#include "engine/core/events.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "recorder.h"

using namespace engine;
using testing_support::Recorder;

namespace objs {

// Update throws each time it runs, so stepping a world that holds a Receiver logs an error. The
// tests that read got do not step their world.
class Receiver : public MonoBehaviour {
  ENGINE_OBJECT(Receiver, MonoBehaviour)

 public:
  std::vector<std::string> got;
  void Ping() { got.push_back("Ping"); }
  void Damage(int amount) { got.push_back("Damage " + std::to_string(amount)); }
  void Say(const std::string& text) { got.push_back("Say " + text); }
  void Update() override { throw NullReferenceException("from Update"); }
  // The strings given here are the names that SendMessage, BroadcastMessage and
  // PersistentCall::methodName use in the tests below.
  static void Declare(Declaration<Receiver>& d) {
    d.Method("Ping", &Receiver::Ping).Method("Damage", &Receiver::Damage).Method("Say", &Receiver::Say);
  }
};
ENGINE_REGISTER(Receiver)

}  // namespace objs

using objs::Receiver;

TEST(Handles, DestroyedObjectComparesNullAndThrowsOnUse) {
  World w;
  Ref<GameObject> go = GameObject::Create("A");
  Ref<Transform> t = go->transform();
  Ref<GameObject> empty;
  EXPECT_TRUE(go);
  EXPECT_FALSE(empty);
  EXPECT_THROW(empty->name(), NullReferenceException);
  Object::Destroy(go);
  EXPECT_TRUE(go) << "Destroy takes effect at the end of the frame";
  w.Step();
  EXPECT_FALSE(go);
  EXPECT_TRUE(go == nullptr);
  EXPECT_FALSE(t) << "a destroyed object's components die with it";
  EXPECT_THROW(go->SetActive(true), NullReferenceException);
  // A handle whose object died tests false just as empty does, but assigned() stays true for it.
  EXPECT_TRUE(go.assigned());
}

TEST(Handles, DestroyImmediateAndStaticHandlesAcrossWorlds) {
  // Static, so the handle outlives the first world and is still set when w2 starts. Nothing resets
  // it, so the end of its world must be what turns it null.
  static Ref<GameObject> instance;
  {
    World w;
    instance = GameObject::Create("Singleton");
    auto other = GameObject::Create("B");
    Object::DestroyImmediate(other);
    EXPECT_FALSE(other);
    EXPECT_TRUE(instance);
  }
  World w2;
  EXPECT_FALSE(instance) << "a new world sees the old world's singletons as null";
}

TEST(Find, ByTypeNameTagAndPath) {
  World w;
  auto a = GameObject::Create("A");
  auto b = GameObject::Create("B");
  auto c = GameObject::Create("C");
  c->transform()->SetParent(b->transform());
  b->set_tag("Player");
  auto ra = a->AddComponent<Recorder>();
  auto rb = b->AddComponent<Recorder>();
  auto rc = c->AddComponent<Recorder>();
  ra->set_enabled(false);

  auto all = FindObjectsOfType<Recorder>();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], ra) << "creation order; a disabled component on an active object is found";
  EXPECT_EQ(FindObjectOfType<Recorder>(), ra);
  a->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Recorder>(), rb) << "inactive objects are skipped";
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u);

  EXPECT_EQ(GameObject::Find("C"), c);
  EXPECT_EQ(GameObject::Find("B/C"), c);
  EXPECT_FALSE(GameObject::Find("A")) << "Find sees active objects only";
  EXPECT_EQ(GameObject::FindWithTag("Player"), b);
  EXPECT_EQ(b->transform()->Find("C"), c->transform());
  // Both searches start at the object itself, so b yields its own rb before the child's rc, and c
  // its own rc before the parent's rb.
  EXPECT_EQ(b->GetComponentInChildren<Recorder>(), rb);
  EXPECT_EQ(c->GetComponentInParent<Recorder>(), rc);
  EXPECT_EQ(b->GetComponentsInChildren<Recorder>().size(), 2u);
}

TEST(Messages, SendAndBroadcastByName) {
  World w;
  auto root = GameObject::Create("Root");
  auto child = GameObject::Create("Child");
  child->transform()->SetParent(root->transform());
  auto r1 = root->AddComponent<Receiver>();
  auto r2 = child->AddComponent<Receiver>();
  root->SendMessage("Ping");
  // SendMessage stays with root's own components while BroadcastMessage also goes down to the
  // child, so r2 hears Damage and nothing else.
  root->BroadcastMessage("Damage", std::any(5));
  // A C string reaches a string-reference parameter as a string that outlives the call.
  root->SendMessage("Say", std::any("a text longer than any short-string buffer"));
  EXPECT_EQ(r1->got, (std::vector<std::string>{"Ping", "Damage 5", "Say a text longer than any short-string buffer"}));
  EXPECT_EQ(r2->got, (std::vector<std::string>{"Damage 5"}));
  root->SendMessage("Nobody");
  EXPECT_TRUE(Log::Contains(LogType::Error, "SendMessage Nobody has no receiver"));
  // The error just provoked has to go first, or the empty check below would fail whatever the next
  // call did.
  Log::Clear();
  // The last argument drops the demand for a receiver, so an unknown name leaves no record.
  root->SendMessage("Nobody", std::any(), false);
  EXPECT_TRUE(Log::records().empty());
}

TEST(Failures, ThrowingUpdateIsLoggedAndTheLoopGoesOn) {
  World w;
  auto go = GameObject::Create("R");
  go->AddComponent<Receiver>();
  auto rec = go->AddComponent<Recorder>();
  rec->label = "Rec";
  w.Step(2);
  EXPECT_TRUE(Log::Contains(LogType::Error, "from Update"));
  // The shared list is not cleared here, so the count of 2 depends on no Rec.Update entry being
  // left over from earlier.
  auto ups = testing_support::MessagesOf("Rec");
  EXPECT_EQ(std::count(ups.begin(), ups.end(), "Update"), 2);
}

TEST(Events, AddRemoveAndInvokeOrder) {
  struct Counter {
    std::vector<int> seen;
    void On(int v) { seen.push_back(v); }
  } a, b;
  Event<int> e;
  e += Delegate<int>(&a, &Counter::On);
  e += Delegate<int>(&b, &Counter::On);
  // A freshly built delegate removes the earlier one, so delegates match by target and method. The
  // list goes from a, b to b and then to b, a, and 7 reaches each counter once.
  e -= Delegate<int>(&a, &Counter::On);
  e += Delegate<int>(&a, &Counter::On);  // remove then add: registered once
  e.Invoke(7);
  EXPECT_EQ(a.seen, std::vector<int>{7});
  EXPECT_EQ(b.seen, std::vector<int>{7});
  EXPECT_EQ(e.count(), 2u);
  e -= Delegate<int>(&b, &Counter::On);
  e -= Delegate<int>(&b, &Counter::On);  // removing what is not there is harmless
  e.Invoke(8);
  EXPECT_EQ(b.seen, std::vector<int>{7});
}

TEST(Events, InterfaceEventCallsPersistentThenRuntimeListeners) {
  World w;
  auto go = GameObject::Create("R");
  auto r = go->AddComponent<Receiver>();
  UnityEvent<int> ev;
  // A call bound by target and method name. Invoke passes its own argument on, so 3 arrives as
  // "Damage 3".
  PersistentCall call;
  call.target = r;
  call.methodName = "Damage";
  ev.persistentCalls().push_back(call);
  std::vector<int> runtime;
  ev.AddListener([&](int v) { runtime.push_back(v); });
  ev.Invoke(3);
  EXPECT_EQ(r->got, std::vector<std::string>{"Damage 3"});
  EXPECT_EQ(runtime, std::vector<int>{3});
  ev.RemoveAllListeners();
  ev.Invoke(4);
  EXPECT_EQ(runtime.size(), 1u) << "runtime listeners removed";
  EXPECT_EQ(r->got.size(), 2u) << "scene-bound listeners stay";
}

TEST(Find, AComponentsLookupsAreItsObjects) {
  World w;
  auto go = GameObject::Create("A");
  auto child = GameObject::Create("B");
  child->transform()->SetParent(go->transform());
  auto r = go->AddComponent<Recorder>();
  auto rc = child->AddComponent<Recorder>();
  EXPECT_EQ(r->GetComponent<Recorder>(), r);
  EXPECT_EQ(r->GetComponent<Transform>(), go->transform());
  EXPECT_EQ(rc->GetComponentInParent<Recorder>(), rc);
  EXPECT_EQ(r->GetComponentsInChildren<Recorder>().size(), 2u);
  EXPECT_EQ(r->name(), "A") << "a component is named after its object";
  Ref<Object> asObject = r;
  EXPECT_EQ(asObject->name(), "A");
}

namespace objs {
// An interface first, so the engine part of the object is not at its start.
struct Pingable {
  virtual ~Pingable() = default;
  virtual int Pong() const = 0;
};
// With Pingable as first base, the MonoBehaviour part usually sits at a non-zero offset. A lookup
// that handed back that part's address unadjusted as a Sensor would make Pong go through the wrong
// table.
class Sensor : public Pingable, public MonoBehaviour {
  ENGINE_OBJECT(Sensor, MonoBehaviour)

 public:
  int Pong() const override { return 7; }
};
ENGINE_DEFINE_TYPE(Sensor)
}  // namespace objs

// Lookups by type answer from the type registry; each must match what a C++ cast says.
TEST(Find, ByOwnClassEngineBaseClassesAndAcrossTheHierarchy) {
  World w;
  auto parent = GameObject::Create("P");
  auto go = GameObject::Create("A");
  go->transform()->SetParent(parent->transform());
  auto rec = go->AddComponent<Recorder>();
  auto sensor = go->AddComponent<objs::Sensor>();
  auto up = parent->AddComponent<objs::Sensor>();
  auto gone = go->AddComponent<objs::Sensor>();
  // Destroyed at once, so the counts below leave it out without a Step: go holds its transform,
  // rec and sensor, and parent holds its transform and up.
  Object::DestroyImmediate(gone);

  ASSERT_EQ(go->GetComponent<objs::Sensor>(), sensor);
  EXPECT_EQ(go->GetComponent<objs::Sensor>()->Pong(), 7) << "the object's own address, not its engine part's";
  EXPECT_EQ(go->GetComponents<objs::Sensor>().size(), 1u) << "a destroyed one is not found";
  EXPECT_EQ(go->GetComponents<MonoBehaviour>().size(), 2u);
  EXPECT_EQ(go->GetComponents<Behaviour>().size(), 2u);
  EXPECT_EQ(go->GetComponents<Component>().size(), 3u) << "the transform too";
  EXPECT_FALSE(parent->GetComponent<Recorder>());
  EXPECT_EQ(go->GetComponentsInParent<objs::Sensor>().size(), 2u);
  EXPECT_EQ(parent->GetComponentsInChildren<MonoBehaviour>().size(), 3u);
  EXPECT_EQ(FindObjectsOfType<objs::Sensor>().size(), 2u);
  Ref<Component> asComponent = sensor;
  EXPECT_EQ(RefCast<objs::Sensor>(asComponent), sensor);
  EXPECT_FALSE(RefCast<Recorder>(asComponent));
  EXPECT_EQ(RefCast<Recorder>(Ref<Component>(rec)), rec);
  EXPECT_FALSE(RefCast<GameObject>(asComponent));
  // go becomes inactive along with its parent, so both sensors drop out of the default search and
  // need the true flag.
  parent->SetActive(false);
  EXPECT_TRUE(FindObjectsOfType<objs::Sensor>().empty()) << "inactive objects are skipped";
  EXPECT_EQ(FindObjectsOfType<objs::Sensor>(true).size(), 2u);
}

namespace objs {
class FindsInAwake : public MonoBehaviour {
  ENGINE_OBJECT(FindsInAwake, MonoBehaviour)

 public:
  bool foundOther = false;
  void Awake() override { foundOther = static_cast<bool>(GameObject::Find("Later")); }
};
ENGINE_REGISTER(FindsInAwake)
}  // namespace objs

TEST(Find, ObjectsCommittedTogetherSeeEachOtherInAwake) {
  World w;
  GameObject* first = w.CreateGameObject("First", true);
  auto finder = first->AddComponent<objs::FindsInAwake>();
  GameObject* later = w.CreateGameObject("Later", true);
  EXPECT_FALSE(GameObject::Find("Later")) << "staged objects are not found";
  // First comes before Later in the list, so a commit that woke each object before making the next
  // one visible would leave foundOther false.
  w.CommitStaged(std::vector<GameObject*>{first, later});
  EXPECT_TRUE(finder->foundOther);
}
