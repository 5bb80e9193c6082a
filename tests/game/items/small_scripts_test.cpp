/*
 * Checks small, independent scene components, one test for each, by building the objects a
 * component works on, stepping the world and reading the result. The fixture points the resources
 * at the game's own data so that layer names resolve as they do in play, and restores the previous
 * root afterwards. Several tests start objects in mixed or opposite states, so that a component
 * which does nothing, or treats everything alike, fails.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/render/renderer.h"
#include "game/flow/unlock_switches.h"
#include "game/items/menu_scripts.h"
#include "game/items/minor_props.h"
#include "engine/data/resources.h"
#include "engine/physics/layer_mask.h"
#include "support/expect_math.h"

namespace {

using namespace engine;
using namespace game;

struct SmallScripts : ::testing::Test {
  std::string previousRoot = Resources::root();
  World world;
  void SetUp() override {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    // The reload comes after the root is set, so the layers are read again with the game's data in
    // place.
    LayerSettings::Reload();
  }
  void TearDown() override { Resources::SetRoot(previousRoot); }
};

// The event stays quiet while one object is off and fires in the frame after the last one comes
// on. Switching that object off and on again must not fire it twice, because done is already set.
TEST_F(SmallScripts, TheProbeFiresOnceWhenEverySetObjectIsActive) {
  auto a = GameObject::Create("A"), b = GameObject::Create("B");
  a->SetActive(false);
  auto probe = GameObject::Create("Probe")->AddComponent<ActiveStateProbe>();
  probe->objects = {a, nullptr, b};  // an unset entry does not hold it back
  int fired = 0;
  probe->onAllActive.AddListener([&fired] { ++fired; });
  world.Step(3);
  EXPECT_EQ(fired, 0);
  a->SetActive(true);
  world.Step();
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(probe->done);
  a->SetActive(false);
  world.Step();
  a->SetActive(true);
  world.Step(2);
  EXPECT_EQ(fired, 1);
}

// The first step only detaches the follower, which keeps its world position: parent (1, 0, 0) plus
// local (0, 2, 0) gives (1, 2, 0). Once follow is set, the position jumps to the target at once
// while the rotation closes only part of the gap.
TEST_F(SmallScripts, TheFollowerLeavesItsParentWhereItStandsThenKeepsToTheTargetTurningAtItsSpeed) {
  auto parent = GameObject::Create("Parent");
  parent->transform()->set_position(Vector3(1.0f, 0.0f, 0.0f));
  auto go = GameObject::Create("Follower");
  go->transform()->SetParent(parent->transform(), false);
  go->transform()->set_localPosition(Vector3(0.0f, 2.0f, 0.0f));
  auto follower = go->AddComponent<SmoothFollow>();
  auto target = GameObject::Create("Target");
  target->transform()->set_position(Vector3(5.0f, 1.0f, 5.0f));
  target->transform()->set_rotation(Quaternion::Euler(Vector3(0.0f, 90.0f, 0.0f)));
  follower->target = target->transform();
  world.Step();
  EXPECT_FALSE(go->transform()->parent());
  ExpectNear(go->transform()->position(), Vector3(1.0f, 2.0f, 0.0f), 1e-5f);  // not following yet

  follower->follow = true;
  world.Step();
  ExpectNear(go->transform()->position(), Vector3(5.0f, 1.0f, 5.0f), 1e-5f);
  const float left = Quaternion::Angle(go->transform()->rotation(), target->transform()->rotation());
  // One frame covers the share deltaTime times speed of the 90 degree gap; if that product were
  // 0.1, 81 degrees would be left.
  EXPECT_NEAR(left, 90.0f * (1.0f - Time::deltaTime() * follower->speed), 0.05f);
}

TEST_F(SmallScripts, AttachToParentSetsTheParentAndTheLocalPose) {
  auto parent = GameObject::Create("Hand");
  parent->transform()->set_position(Vector3(0.0f, 1.0f, 0.0f));
  auto attach = GameObject::Create("Torch")->AddComponent<AttachToParent>();
  attach->parent = parent->transform();
  attach->localPosition = Vector3(0.1f, 0.0f, 0.3f);
  attach->localRotation = Vector3(0.0f, 45.0f, 0.0f);
  world.Step();
  EXPECT_EQ(attach->transform()->parent(), parent->transform());
  // The parent is not rotated, so the world position is the plain sum of (0, 1, 0) and (0.1, 0,
  // 0.3).
  ExpectNear(attach->transform()->position(), Vector3(0.1f, 1.0f, 0.3f), 1e-5f);
  EXPECT_NEAR(attach->transform()->localEulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(SmallScripts, AnIndexOutsideItsListIsLoggedAndChangesNothing) {
  auto shown = GameObject::Create("Shown");
  auto deactivator = GameObject::Create("Deactivator")->AddComponent<IndexedDeactivator>();
  deactivator->objects = {shown};
  auto colours = GameObject::Create("Colours")->AddComponent<IndexedColorSetter>();
  // The two values lie just below and just past a list of one. The colour list is empty, so both
  // are outside it as well.
  for (int index : {-1, 1}) {
    SCOPED_TRACE(index);
    // The log is cleared in each round so that a message from the first index cannot satisfy the
    // second.
    Log::Clear();
    deactivator->Hide(index);
    colours->SetColour(index);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_TRUE(Log::Contains(LogType::Error, "Deactivator: index " + std::to_string(index) + " is outside its list of 1"));
    EXPECT_TRUE(Log::Contains(LogType::Error, "Colours: index " + std::to_string(index) + " is outside its list of 0"));
  }
  // A valid index still works after the refused ones.
  deactivator->Hide(0);
  EXPECT_FALSE(shown->activeSelf());
}

// Each renderer is flipped from its own state and not set to a common one: the enabled one goes
// off and the disabled one comes on. In mode 1 the materials are emptied and the enabled flag is
// left alone.
TEST_F(SmallScripts, TheRendererToggleFlipsEveryRendererOrTakesTheirMaterials) {
  auto a = GameObject::Create("A")->AddComponent<MeshRenderer>();
  auto b = GameObject::Create("B")->AddComponent<MeshRenderer>();
  b->set_enabled(false);
  auto toggle = GameObject::Create("Toggle")->AddComponent<RendererToggle>();
  world.Step();
  ASSERT_EQ(toggle->renderers.size(), 2u);
  toggle->Toggle();
  EXPECT_FALSE(a->enabled());
  EXPECT_TRUE(b->enabled());
  a->set_materials({nullptr, nullptr});
  toggle->mode = 1;
  toggle->Toggle();
  EXPECT_TRUE(a->sharedMaterials().empty());
  EXPECT_FALSE(a->enabled());
}

TEST_F(SmallScripts, TheGatedObjectShowsOnlyWithTheFifthUnlock) {
  // Every call makes a new object and steps once, so each answer comes from a fresh start and not
  // from an object that was already hidden.
  auto Gated = [this] {
    auto gated = GameObject::Create("Gated");
    gated->AddComponent<UnlockGatedObject>();
    world.Step();
    return gated->activeSelf();
  };
  EXPECT_FALSE(Gated());  // a level started without the menu's switches
  auto switches = GameObject::Create("Unlocks")->AddComponent<UnlockSwitches>();
  EXPECT_FALSE(Gated());
  switches->switchFive = true;
  EXPECT_TRUE(Gated());
}

// Switch turns behaviour1 on and behaviour4 off, and each begins in the opposite state. The three
// actions are reached by message name, as a scene event would do it.
TEST_F(SmallScripts, TheLayerSwitcherEnablesItsBehavioursAndPutsTheObjectOnThePlayersLayer) {
  auto holder = GameObject::Create("Behaviours");
  auto one = holder->AddComponent<SelfHider>();
  auto four = holder->AddComponent<ObjectHider>();
  one->set_enabled(false);
  auto sw = GameObject::Create("Switcher")->AddComponent<LayerSwitcher>();
  sw->behaviour1 = one;
  sw->behaviour4 = four;
  sw->objectL = GameObject::Create("L");
  sw->objectS = GameObject::Create("S");
  sw->objectS->SetActive(false);
  sw->gameObject()->SendMessage("Switch");
  EXPECT_TRUE(one->enabled());
  EXPECT_FALSE(four->enabled());
  EXPECT_EQ(sw->objectL->layer(), LayerMask::NameToLayer(TagLayerSwitcher::kPlayerLayer));
  sw->gameObject()->SendMessage("Reset");
  // Reset puts the object on layer 0, the default layer.
  EXPECT_EQ(sw->objectL->layer(), 0);
  sw->gameObject()->SendMessage("Show");
  EXPECT_TRUE(sw->objectS->activeSelf());
}

}  // namespace
