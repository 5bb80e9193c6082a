/*
 * Checks two small components, one that destroys its own object and one that destroys the children
 * of a container. Both only request the destruction, so the tests look at the objects before and
 * after a world step. A Ref turns false once its object is destroyed, which is how the tests tell.
 */
#include "game/desktop/kit/self_destroyer.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace {

using namespace engine;
using game::ChildClearer;
using game::SelfDestroyer;

// The false keeps the child's local placement rather than its place in the world.
Ref<GameObject> ChildOf(const Ref<GameObject>& parent, const char* name) {
  Ref<GameObject> go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  return go;
}

TEST(SelfDestroyer, TheObjectGoesAtTheEndOfTheFrame) {
  World world;
  Ref<GameObject> go = GameObject::Create("Popup");
  Ref<GameObject> child = ChildOf(go, "Text");
  go->AddComponent<SelfDestroyer>()->DestroySelf();
  EXPECT_TRUE(go);
  world.Step();
  EXPECT_FALSE(go);
  EXPECT_FALSE(child);
}

TEST(ChildClearer, ClearsEveryChildWithItsOwnButKeepsTheContainer) {
  World world;
  Ref<GameObject> list = GameObject::Create("List");
  Ref<GameObject> a = ChildOf(list, "A"), b = ChildOf(list, "B"), inner = ChildOf(a, "Inner");
  Ref<ChildClearer> clearer = list->AddComponent<ChildClearer>();
  // No container has been set at this point, so the component falls back to its own transform and
  // stores it.
  clearer->Clear();
  EXPECT_EQ(clearer->container.get(), list->transform().get());  // taken and kept
  EXPECT_EQ(list->transform()->childCount(), 2);  // still listed until the frame ends
  world.Step();
  EXPECT_TRUE(list);
  EXPECT_EQ(list->transform()->childCount(), 0);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_FALSE(inner);
  clearer->Clear();  // nothing left: nothing happens
  world.Step();
  EXPECT_TRUE(list);

  // A container set in scene data is cleared instead of the own object.
  Ref<GameObject> other = GameObject::Create("Other");
  Ref<GameObject> c = ChildOf(other, "C");
  // This child sits under the component's own object and must survive, which shows that an
  // explicit container replaces the default and is not added to it.
  Ref<GameObject> own = ChildOf(list, "Own");
  clearer->container = other->transform();
  clearer->Clear();
  world.Step();
  EXPECT_FALSE(c);
  EXPECT_TRUE(own);
}

}  // namespace
