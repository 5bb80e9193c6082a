// The pending delayed calls are indexed by owner and name and by due time; the calls due
// in one pass still fire in the order they were asked for, whatever their due times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace invoke_index {

using namespace engine;

std::vector<std::string>& Fired() {
  static std::vector<std::string> f;
  return f;
}

class Caller : public MonoBehaviour {
  ENGINE_OBJECT(Caller, MonoBehaviour)

 public:
  Ref<Caller> other;
  void A() { Fired().push_back(name() + ".A"); }
  void B() { Fired().push_back(name() + ".B"); }
  // Cancels the other's B, which is due in the same pass.
  void CancelOther() {
    Fired().push_back(name() + ".CancelOther");
    other->CancelInvoke("B");
  }
  // Stops its own repeating call from inside it.
  void StopSelf() {
    Fired().push_back(name() + ".StopSelf");
    CancelInvoke("StopSelf");
  }
  // Asks again with no delay: the new call waits for the next pass.
  void Again() {
    Fired().push_back(name() + ".Again");
    if (Fired().size() < 3) Invoke("Again", 0);
  }

  static void Declare(Declaration<Caller>& d) {
    d.Method("A", &Caller::A)
        .Method("B", &Caller::B)
        .Method("CancelOther", &Caller::CancelOther)
        .Method("StopSelf", &Caller::StopSelf)
        .Method("Again", &Caller::Again);
  }
};
ENGINE_REGISTER(Caller)

struct Scene {
  // A frame is capped at the maximum delta, a third of a second.
  World world{WorldOptions{1.0 / 3.0, 0}};
  Ref<Caller> x = GameObject::Create("x")->AddComponent<Caller>();
  Ref<Caller> y = GameObject::Create("y")->AddComponent<Caller>();
  Scene() {
    Fired().clear();
    x->other = y;
    y->other = x;
  }
};

TEST(InvokeIndex, DueCallsFireInTheOrderAskedAndSeeCancelsMadeByEarlierOnes) {
  Scene s;
  // All due within the first frame, in an order of due times unlike the order asked.
  s.x->Invoke("A", 0.3f);
  s.y->Invoke("A", 0.05f);
  s.x->Invoke("CancelOther", 0.2f);
  s.y->Invoke("B", 0.1f);
  s.x->Invoke("B", 0.15f);
  s.world.Step();
  EXPECT_EQ(Fired(), (std::vector<std::string>{"x.A", "y.A", "x.CancelOther", "x.B"}));
  EXPECT_EQ(s.world.pendingInvokes(), 0u);
}

TEST(InvokeIndex, CancelByNameTouchesOnlyThatOwnersCallsOfThatName) {
  Scene s;
  for (int i = 0; i < 3; ++i) s.x->Invoke("A", 1);
  s.x->Invoke("B", 1);
  s.y->Invoke("A", 1);
  s.x->CancelInvoke("A");
  EXPECT_FALSE(s.x->IsInvoking("A"));
  EXPECT_TRUE(s.x->IsInvoking("B"));
  EXPECT_TRUE(s.x->IsInvoking());
  EXPECT_TRUE(s.y->IsInvoking("A"));
  EXPECT_EQ(s.world.pendingInvokes(), 2u);
  s.x->CancelInvoke();
  EXPECT_FALSE(s.x->IsInvoking());
  s.world.Step(4);
  EXPECT_EQ(Fired(), (std::vector<std::string>{"y.A"}));
}

TEST(InvokeIndex, RepeatingCallsCancelledFromInsideAndCallsAskedDuringAPass) {
  Scene s;
  s.x->InvokeRepeating("StopSelf", 0.2f, 0.25f);
  s.world.Step(3);
  EXPECT_EQ(Fired(), (std::vector<std::string>{"x.StopSelf"}));

  Fired().clear();
  s.y->Invoke("Again", 0);
  s.world.Step();
  EXPECT_EQ(Fired().size(), 1u);  // the call it asked for waits for the next pass
  s.world.Step(3);
  EXPECT_EQ(Fired().size(), 3u);
}

TEST(InvokeIndex, ADestroyedOwnerTakesItsCallsWithIt) {
  Scene s;
  s.x->Invoke("A", 0.5f);
  s.x->InvokeRepeating("B", 0.4f, 0.1f);
  Object::Destroy(s.x->gameObject());
  s.world.Step(4);
  EXPECT_EQ(Fired(), std::vector<std::string>{});
  EXPECT_EQ(s.world.pendingInvokes(), 0u);
}

}  // namespace invoke_index
