/*
 * Checks a label that shows a marker on a canvas over a world object while the player is inside
 * its trigger. The rig builds the camera, canvas, marker prefab and two colliders, and runs one
 * frame so that the marker exists. Tests then call the trigger handlers directly, with no physics
 * contact needed, and step the world to follow the marker's alpha and position. The alpha moves by
 * a tenth per frame, which the frame counts in the tests rely on.
 */
#include "game/desktop/kit/world_marker_label.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace engine;
using game::WorldMarkerLabel;

// A level object with a marker, a camera looking at it and a player who can enter.
struct Rig {
  Rig() {
    Ref<GameObject> cam = GameObject::Create("Camera");
    cam->transform()->set_position(Vector3(0, 0, -10));
    camera = cam->AddComponent<Camera>();
    Ref<GameObject> canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    prefab = GameObject::Create("Marker");
    prefab->AddComponent<CanvasGroup>();
    Ref<GameObject> icon = GameObject::Create("Icon");
    icon->transform()->SetParent(prefab->transform(), false);
    icon->AddComponent<Image>();
    // The prefab is inactive so that it does not show up in the scene itself.
    prefab->SetActive(false);
    sprite = Sprite::Create(nullptr, Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f));
    Ref<GameObject> thing = GameObject::Create("Door");
    thing->transform()->set_position(Vector3(2, 1, 0));
    // The fields below have to be set before the world step that ends this constructor, because
    // the label makes its marker from them in that first frame.
    label = thing->AddComponent<WorldMarkerLabel>();
    label->viewCamera = camera;
    label->markerParent = canvasGo->transform();
    label->markerPrefab = prefab;
    label->markerIcon = sprite;
    player = GameObject::Create("Player");
    player->set_tag(WorldMarkerLabel::kDefaultPlayerTag);
    playerCollider = player->AddComponent<BoxCollider>();
    Ref<GameObject> stranger = GameObject::Create("Cat");
    strangerCollider = stranger->AddComponent<BoxCollider>();
    world.Step();
  }
  // The group is read from the label's marker, so this works only after the first frame has made
  // it.
  float Alpha() const { return label->markerGroup->alpha(); }
  // The expected place of the marker, computed from the object's current position. Call it after
  // the step, when object and marker belong to the same frame.
  Vector3 Target() const { return camera->WorldToScreenPoint(label->transform()->position()); }

  World world;
  Ref<Camera> camera;
  Ref<GameObject> prefab, player;
  Ref<Sprite> sprite;
  Ref<WorldMarkerLabel> label;
  Ref<BoxCollider> playerCollider, strangerCollider;
};

TEST(WorldMarkerLabel, MadeHiddenAtStartWithItsIcon) {
  Rig r;
  ASSERT_TRUE(r.label->marker);
  EXPECT_EQ(r.label->marker->name(), "Marker");
  EXPECT_EQ(r.label->marker->transform()->parent().get(), r.label->markerParent.get());
  ASSERT_TRUE(r.label->markerImage);
  EXPECT_EQ(r.label->markerImage->sprite().get(), r.sprite.get());
  EXPECT_EQ(r.Alpha(), 0.0f);
}

TEST(WorldMarkerLabel, FadesInOverTenFramesAndOutAgainWithoutLeavingZeroToOne) {
  Rig r;
  r.label->OnTriggerEnter(*r.playerCollider);
  // Nine frames bring the alpha to about 0.9 and the tenth to exactly 1. Five more show that it
  // stays there.
  r.world.Step(9);
  EXPECT_LT(r.Alpha(), 1.0f);
  r.world.Step();
  EXPECT_EQ(r.Alpha(), 1.0f);
  r.world.Step(5);
  EXPECT_EQ(r.Alpha(), 1.0f);
  // Out and in again within a few frames: the fade turns where it was.
  r.label->OnTriggerExit(*r.playerCollider);
  // Three frames out take the alpha from 1 to 0.7, and two frames in bring it back up to 0.9. A
  // fade that restarted from an end would miss both values.
  r.world.Step(3);
  EXPECT_NEAR(r.Alpha(), 0.7f, 1e-4f);
  r.label->OnTriggerEnter(*r.playerCollider);
  r.world.Step(2);
  EXPECT_NEAR(r.Alpha(), 0.9f, 1e-4f);
  r.label->OnTriggerExit(*r.playerCollider);
  // Nine frames would be enough from 0.9, so the rest show that the alpha stops at 0.
  r.world.Step(20);
  EXPECT_EQ(r.Alpha(), 0.0f);
}

TEST(WorldMarkerLabel, WithNoSmoothingTheMarkerIsOnTheTargetEveryFrame) {
  Rig r;
  r.label->OnTriggerEnter(*r.playerCollider);
  for (int i = 0; i < 5; ++i) {
    // The object jumps 1.5 units in x and 0.5 in y before every frame, so a marker that was one
    // frame late would miss the tolerance.
    r.label->transform()->set_position(Vector3(-3.0f + static_cast<float>(i) * 1.5f, 0.5f * static_cast<float>(i), 0));
    r.world.Step();
    const Vector3 at = r.label->marker->transform()->position(), target = r.Target();
    EXPECT_NEAR(at.x, target.x, 0.05f) << i;
    EXPECT_NEAR(at.y, target.y, 0.05f) << i;
  }
  // With smoothing it trails behind the target.
  r.label->smoothing = 20.0f;
  r.label->transform()->set_position(Vector3(3, -2, 0));
  r.world.Step();
  EXPECT_GT(Vector3::Distance(r.label->marker->transform()->position(), r.Target()), 1.0f);
}

TEST(WorldMarkerLabel, AnotherTagShowsNothingAndAHiddenRendererHidesAtOnce) {
  Rig r;
  r.label->OnTriggerEnter(*r.strangerCollider);
  r.world.Step(15);
  EXPECT_EQ(r.Alpha(), 0.0f);
  // The flag is checked as well as the alpha, so a collider with another tag must not even be
  // recorded as inside.
  EXPECT_FALSE(r.label->playerInside);

  Ref<Renderer> renderer = r.label->gameObject()->AddComponent<MeshRenderer>();
  renderer->SetVisibleForTests(true);
  r.label->visibilityRenderer = renderer;
  r.label->OnTriggerEnter(*r.playerCollider);
  // Six frames give an alpha of about 0.6. A normal fade would still be near 0.5 one frame after
  // the renderer is hidden, so an exact 0 proves that the fade is skipped.
  r.world.Step(6);
  EXPECT_GT(r.Alpha(), 0.5f);
  renderer->SetVisibleForTests(false);
  r.world.Step();
  EXPECT_EQ(r.Alpha(), 0.0f);
}

TEST(WorldMarkerLabel, DestroyingTheComponentRemovesTheMarker) {
  Rig r;
  // The test keeps its own reference because the label is about to go. The marker hangs under the
  // canvas and not under the label's object, so the component has to remove it itself.
  Ref<GameObject> marker = r.label->marker;
  Object::Destroy(r.label);
  r.world.Step();
  EXPECT_FALSE(marker);
  EXPECT_TRUE(r.label.get() == nullptr || !r.label);
}

}  // namespace
