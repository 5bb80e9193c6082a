/*
 * Checks what Instantiate copies, where it puts the copy and which messages the copy gets. The
 * fixture points Resources at the fixture folder, and the tests read the shared journal to see
 * which callbacks ran. Loading can write to that journal too, so some tests clear it between
 * loading an original and copying it. References into the copied tree must move to the copy, while
 * assets and objects outside it stay shared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data_test_types.h"
#include "engine/core/world.h"
#include "engine/data/instantiate.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"

using namespace engine;
using namespace data_test;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class InstantiateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(FixtureRoot());
    Journal().clear();
  }
  World world;
};

TEST_F(InstantiateTest, RemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
  Ref<GameObject> prefab = Resources::Load<GameObject>("DataTurret");
  ASSERT_TRUE(prefab);
  auto outside = GameObject::Create("Outside");
  // The reference is set on the loaded prefab itself, to a live object that is not part of its
  // tree.
  prefab->GetComponent<DataLink>()->prefab = outside;
  Journal().clear();  // the songs the prefab names woke when it loaded

  Ref<GameObject> copy = Instantiate(prefab);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name(), "DataTurret(Clone)");
  EXPECT_FALSE(copy->staged());
  auto link = copy->GetComponent<DataLink>();
  Ref<Transform> barrel = copy->transform()->Find("Barrel");
  ASSERT_TRUE(barrel);
  // Compared with the copy's own children, so a reference still aimed at the prefab's Barrel would
  // fail.
  EXPECT_EQ(link->target, barrel);
  EXPECT_EQ(link->other, copy->transform()->Find("Barrel/Muzzle")->gameObject());
  EXPECT_EQ(link->life, barrel->gameObject()->GetComponent<DataLife>());
  EXPECT_EQ(link->life->label, "barrel");
  EXPECT_EQ(link->song, Resources::Load<DataSong>("Songs/Intro"));  // an asset stays shared
  EXPECT_EQ(link->prefab, outside);                                 // outside the copied tree
  ExpectNear(barrel->localPosition(), Vector3(0, 0.5f, 1));
  ExpectNear(barrel->localEulerAngles(), Vector3(0, 90, 0));
  // Awake and OnEnable ran inside Instantiate.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"barrel.Awake", "barrel.OnEnable"}));

  // A copy of the copy points into itself; destroying the first leaves it whole.
  Ref<GameObject> second = Instantiate(copy);
  EXPECT_EQ(second->name(), "DataTurret(Clone)(Clone)");
  auto link2 = second->GetComponent<DataLink>();
  EXPECT_EQ(link2->target, second->transform()->Find("Barrel"));
  // Destruction waits for the step; after it, references to the object, its component and its
  // child all turn false.
  Object::Destroy(copy);
  world.Step();
  EXPECT_FALSE(copy);
  EXPECT_FALSE(link);
  EXPECT_FALSE(barrel);
  ASSERT_TRUE(link2->target);
  EXPECT_EQ(link2->target->gameObject()->name(), "Barrel");
  EXPECT_EQ(link2->life, second->transform()->Find("Barrel")->gameObject()->GetComponent<DataLife>());
  EXPECT_EQ(link2->prefab, outside);
  // The prefab asset itself never got a message and is not found.
  EXPECT_FALSE(GameObject::Find("DataTurret"));
  // Instantiating took the copy out of the staged state but left the prefab in it.
  EXPECT_TRUE(prefab->staged());
}

TEST_F(InstantiateTest, AComponentCopiesItsWholeObjectAndFlags) {
  Ref<DataDoor> door = Resources::Load<DataDoor>("DataDoor");
  ASSERT_TRUE(door);
  // Disabled on the original before copying, so the copied flag decides which messages run: Awake
  // does, OnEnable does not.
  door->gameObject()->GetComponent<DataLife>()->set_enabled(false);
  // Given a component, Instantiate copies the whole game object with its children and returns the
  // matching component of the copy.
  Ref<DataDoor> copy = Instantiate(door);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, door);
  EXPECT_EQ(copy->gameObject()->name(), "DataDoor(Clone)");
  EXPECT_EQ(copy->tag(), "Door");
  EXPECT_EQ(copy->gameObject()->layer(), 3);
  EXPECT_FLOAT_EQ(copy->speed, 3.0f);
  EXPECT_EQ(copy->hinge, copy->transform()->Find("Hinge"));
  EXPECT_FALSE(copy->gameObject()->GetComponent<DataLife>()->enabled());
  EXPECT_EQ(Journal(), (std::vector<std::string>{"door.Awake"}));  // woken, not enabled

  // An inactive original gives an inactive copy that gets no message.
  Journal().clear();
  // The copy's DataLife is already disabled, so switching the object off adds no OnDisable to the
  // cleared journal.
  copy->gameObject()->SetActive(false);
  Ref<DataDoor> third = Instantiate(copy);
  EXPECT_FALSE(third->gameObject()->activeSelf());
  EXPECT_TRUE(Journal().empty());
}

TEST_F(InstantiateTest, PlacesTheCopyAsEachOverloadSays) {
  auto parentObj = GameObject::Create("Parent");
  Ref<Transform> parent = parentObj->transform();
  parent->set_position(Vector3(10, 0, 0));
  parent->set_localScale(Vector3(2, 2, 2));
  auto original = GameObject::Create("Original");
  original->transform()->set_position(Vector3(1, 2, 3));
  original->transform()->set_eulerAngles(Vector3(0, 45, 0));

  auto at = Instantiate(original, Vector3(5, 0, 0), Quaternion::Euler(0, 90, 0));
  ExpectNear(at->transform()->position(), Vector3(5, 0, 0));
  ExpectNear(at->transform()->eulerAngles(), Vector3(0, 90, 0));
  EXPECT_FALSE(at->transform()->parent());

  // Without the flag the local values are kept: local (1, 2, 3) under this parent is (12, 4, 6) in
  // the world.
  auto local = Instantiate(original, parent);
  EXPECT_EQ(local->transform()->parent(), parent);
  ExpectNear(local->transform()->localPosition(), Vector3(1, 2, 3));

  // With true the world values are kept, so the local position becomes (-4.5, 1, 1.5) and the
  // local scale 0.5.
  auto kept = Instantiate(original, parent, true);
  ExpectNear(kept->transform()->position(), Vector3(1, 2, 3));
  ExpectNear(kept->transform()->lossyScale(), Vector3(1, 1, 1));

  // Position and rotation are world values even when a parent is given; as a local position, (0,
  // 1, 0) would land at (10, 2, 0).
  auto under = Instantiate(original, Vector3(0, 1, 0), Quaternion::identity(), parent);
  EXPECT_EQ(under->transform()->parent(), parent);
  ExpectNear(under->transform()->position(), Vector3(0, 1, 0));

  // A child copied without a parent lands at the root, where the original was.
  original->transform()->SetParent(parent, true);
  // The original's local position is now (-4.5, 1, 1.5), so copying local values alone would
  // misplace the loose copy.
  auto loose = Instantiate(original);
  EXPECT_FALSE(loose->transform()->parent());
  ExpectNear(loose->transform()->position(), Vector3(1, 2, 3));
  ExpectNear(loose->transform()->eulerAngles(), Vector3(0, 45, 0));

  // Into the active scene, or the parent's.
  EXPECT_EQ(loose->scene(), world.activeScene());
  ASSERT_TRUE(SceneManager::LoadSceneNow("DataOther", LoadSceneMode::Additive));
  Ref<GameObject> newcomer = GameObject::Find("Newcomer");
  // The original is in the active scene, but the new parent's scene decides where the copy goes.
  auto child = Instantiate(original, newcomer->transform());
  EXPECT_EQ(child->scene(), newcomer->scene());
  EXPECT_NE(child->scene(), world.activeScene());
}

TEST_F(InstantiateTest, ANullOriginalThrows) {
  Ref<GameObject> none;
  try {
    Instantiate(none);
    ADD_FAILURE() << "no exception";
  } catch (const ArgumentException& e) {
    EXPECT_NE(std::string(e.what()).find("The Object you want to instantiate is null."), std::string::npos);
  }
  auto gone = GameObject::Create("Gone");
  // Destroyed at once, so the reference is non-empty but its object is gone; that counts as null
  // too.
  Object::DestroyImmediate(gone);
  EXPECT_THROW(Instantiate(gone), ArgumentException);
}

TEST_F(InstantiateTest, AScriptableObjectIsCopiedFieldByField) {
  Ref<DataSong> intro = Resources::Load<DataSong>("Songs/Intro");
  ASSERT_TRUE(intro);
  Journal().clear();
  Ref<DataSong> copy = Instantiate(intro);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, intro);
  EXPECT_EQ(copy->name(), "Intro(Clone)");
  EXPECT_EQ(copy->title, "Intro");
  EXPECT_EQ(copy->bpm, 120);
  // The next song is an asset, so both songs refer to the same one.
  EXPECT_EQ(copy->next, intro->next);
  // The title already appears in the Awake entry, so fields are copied before the messages run.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"song Intro.Awake", "song Intro.OnEnable"}));

  auto made = ScriptableObject::CreateInstance<DataSong>();
  EXPECT_EQ(made->bpm, 90);
  Journal().clear();
  Object::Destroy(made);
  EXPECT_TRUE(made);  // at the end of the frame
  world.Step();
  EXPECT_FALSE(made);
  // The created song has no title, which leaves nothing between "song " and the dot.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"song .OnDestroy"}));
  EXPECT_FALSE(ScriptableObject::CreateInstance("DataDoor"));  // not an asset type
  EXPECT_TRUE(ScriptableObject::CreateInstance("DataSong"));
}

}  // namespace
