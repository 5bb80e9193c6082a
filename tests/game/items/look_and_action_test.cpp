// The look ray, the caption and action icon it drives, and the action input's
// interact, release and crouch.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/data/declare.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/flow/quality_settings_applier.h"
#include "game/items/drag_joint.h"
#include "game/items/item_look_raycast.h"
#include "game/items/use_target_animation.h"
#include "game/player/first_person_motor.h"
#include "game/player/footstep_clip_player.h"
#include "game/player/player_action_input.h"
#include "game/player/player_input_state.h"
#include "game/player/player_state_fx.h"
#include "items_fixture.h"

namespace items_test {

// Stands in for a carried body part: records how it was dropped.
class CarriedPart : public InteractableItem {
  ENGINE_OBJECT(CarriedPart, InteractableItem)
 public:
  // One entry for each Drop, so comparing the vector checks both how often it was dropped and
  // whether it was thrown.
  std::vector<bool> drops;
  // Leaves the hands alone, so the carried slot keeps what the test put there.
  void Drop(bool throwForward) override { drops.push_back(throwForward); }
  static void Declare(Declaration<CarriedPart>&) {}
};
ENGINE_REGISTER(CarriedPart)

namespace {

// The ray on the camera finds the target, and the action input reads that target for its icon and
// its buttons. Both run with the world's frames, while UpdateHud and the buttons are called by the
// tests directly.
class LookTest : public ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    look = camera->AddComponent<ItemLookRaycast>();
    // Long enough for the items at a distance of 2, and short of the far wall at 10 used further
    // down.
    look->maxDistance = 5.0f;
    auto hud = GameObject::Create("HUD");
    captionPanel = GameObject::Create("Caption");
    captionPanel->SetActive(false);
    auto textObject = GameObject::Create("Caption text");
    auto iconObject = GameObject::Create("Icon");
    input = hud->AddComponent<PlayerActionInput>();
    input->captionPanel = captionPanel;
    input->captionText = textObject->AddComponent<Text>();
    input->actionIcon = iconObject->AddComponent<Image>();
    input->holdingIndicator = GameObject::Create("Holding")->AddComponent<AudioSource>();
    // One sprite for each target state from 0 to 3. They are separate objects, so comparing them
    // shows which index was chosen.
    for (int i = 0; i < 4; ++i) input->stateSprites.push_back(Sprite::Create(nullptr, Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f)));
    // Only its stun flag is read here; its own update needs a controller it has not.
    stun = hud->AddComponent<PlayerStateFx>();
    stun->set_enabled(false);
    input->toolFlags = HintPanel();
    GameObject::Create("Quality")->AddComponent<QualitySettingsApplier>()->simpleControls = true;
  }
  std::string Caption() const { return input->captionText->text(); }
  // An item straight ahead of the camera.
  Ref<PickupView1> Ahead(const std::string& captionKey = "cup") {
    // The camera is not rotated, so it looks along +z and the item lies in the middle of its view.
    return Item("ahead", kEye + Vector3(0, 0, 2), captionKey);
  }

  Ref<ItemLookRaycast> look;
  Ref<PlayerActionInput> input;
  Ref<GameObject> captionPanel;
  Ref<PlayerStateFx> stun;
};

TEST_F(LookTest, TargetCaptionAndIconFollowWhatIsInFront) {
  auto item = Ahead();
  // Two frames: the item starts in the first, and by the second the ray and the caption have
  // caught up with it.
  world.Step();
  world.Step();
  ASSERT_EQ(look->target, item);
  EXPECT_EQ(look->GetTargetState(), 0);
  EXPECT_TRUE(captionPanel->activeSelf());
  EXPECT_EQ(Caption(), "cup");  // no language file: the first language is chosen

  input->UpdateHud();  // the interface-buttons mode
  EXPECT_TRUE(input->actionIcon->enabled());
  EXPECT_EQ(input->actionIcon->sprite(), input->stateSprites[0]);
  // The state is the index of the sprite: state 2 has to show stateSprites[2].
  item->SetHoldState(2, true);
  input->UpdateHud();
  EXPECT_EQ(input->actionIcon->sprite(), input->stateSprites[2]);

  struct Case {
    const char* name;
    std::function<void()> make;
  };
  Ref<GameObject> wall;
  // Three separate reasons for having no usable target while the item is still in place. The last
  // one writes holdState directly, so the state alone must be enough, without the layer change
  // that SetHoldState makes.
  const std::vector<Case> cases = {
      {"blocking object between", [&] {
         // At a distance of 1 the wall stands between the camera and the item at 2.
         wall = Surface("Wall", "", kEye + Vector3(0, 0, 1));
         wall->set_layer(LayerMask::NameToLayer(ItemLookRaycast::kBlockingLayer));
       }},
      {"carrying a body part", [&] { hands->carried = Item<InteractableItem>("part", kArea + Vector3(3, 0, 0), ""); }},
      {"unavailable target", [&] { item->holdState = HoldState::Unavailable; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the previous case, and the panel is shown again so that hiding it must be the work of
    // this case's frame.
    item->SetHoldState(0, false);
    captionPanel->SetActive(true);
    c.make();
    world.Step();
    // -1 stands for no target that can be acted on, so it can't be confused with state 0, an
    // available item.
    EXPECT_EQ(look->GetTargetState(), -1);
    EXPECT_FALSE(captionPanel->activeSelf());
    input->UpdateHud();
    EXPECT_FALSE(input->actionIcon->enabled());
    // Removed at once and not at the end of a frame, so the next case starts with a clear line of
    // sight.
    if (wall) Object::DestroyImmediate(wall);
    wall = nullptr;
    hands->carried = nullptr;
  }
}

TEST_F(LookTest, ATargetWithoutCaptionLeavesThePanelAsItWas) {
  // The fixture has caption entries for "cup" and "key" but none for this key, so the item is a
  // target without a text.
  Ahead("nothing");
  captionPanel->SetActive(true);
  input->captionText->set_text("previous");
  world.Step();
  world.Step();
  EXPECT_TRUE(look->HasTarget());
  EXPECT_TRUE(captionPanel->activeSelf());
  EXPECT_EQ(Caption(), "previous");
}

TEST_F(LookTest, InteractTakesTheTargetUnlessItIsUnavailable) {
  auto item = Ahead();
  world.Step();
  world.Step();
  // No frame passes after this, so the item is still the ray's target and the refusal must come
  // from its state.
  item->holdState = HoldState::Unavailable;
  input->InteractButton();
  EXPECT_FALSE(hands->HasHeldItem());
  item->holdState = HoldState::Available;
  input->InteractButton();
  EXPECT_EQ(hands->heldPickup, item);
  // The holding indicator is brought up to date by the frame, not by InteractButton itself.
  world.Step();
  EXPECT_TRUE(input->holdingIndicator->enabled());

  input->ReleaseAll();  // throws what is in the hand
  EXPECT_FALSE(hands->IsHoldingAnything());
  EXPECT_TRUE(item->impactArmed);
  // Forward is +z here, so a high z speed means the item was thrown and not just let go.
  EXPECT_GT(item->body->velocity().z, 4.9f);
}

TEST_F(LookTest, ToggleCrouchReturnsTheMotorsFlagAlsoWhileStunned) {
  auto player = GameObject::Create("Motor");
  // Ten units to the side of the camera, clear of the items and surfaces of the fixture.
  player->transform()->set_position(kArea + Vector3(10, 1, 0));
  player->AddComponent<CharacterController>();
  player->AddComponent<PlayerInputState>()->useTouchControls = false;
  player->AddComponent<FootstepClipPlayer>();
  auto motor = player->AddComponent<FirstPersonMotor>();
  // The motor and its helpers have to start before the input is connected to them.
  world.Step();
  input->motor = motor;
  input->stateFx = stun;

  // The fields are in the order of the table. Without a stun the player ends up crouched only if
  // he was standing and standUp is false; with a stun the crouched value comes back unchanged,
  // whatever standUp says.
  struct Case {
    const char* name;
    bool stunned, crouched, standUp, expected;
  };
  // Open sky: the player can always stand up here.
  const std::vector<Case> cases = {
      {"standing crouches", false, false, false, true},
      {"crouched stands", false, true, false, false},
      {"stand-up flag stands", false, true, true, false},
      {"stunned crouched stays crouched", true, true, false, true},
      {"stunned standing stays standing", true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stun->stunned = c.stunned;
    motor->crouched = c.crouched;
    // The return value and the motor's own flag must agree, so both are compared with the same
    // expectation.
    EXPECT_EQ(input->ToggleCrouch(c.standUp), c.expected);
    EXPECT_EQ(motor->crouched, c.expected);
  }
  stun->stunned = true;
  motor->crouched = false;
  EXPECT_TRUE(input->CrouchButton(false));  // the button ignores the stun
}

TEST_F(LookTest, EveryItemLayerIsSeenAndComesBackAfterBeingUnavailable) {
  // Goes through the list the ray itself uses, so a layer added there is tested without a change
  // here.
  for (const char* layerName : ItemLookRaycast::kItemLayers) {
    SCOPED_TRACE(layerName);
    const int layer = LayerMask::NameToLayer(layerName);
    // NameToLayer gives a negative number for an unknown name, and such a layer can't be set on
    // the item.
    ASSERT_GE(layer, 0) << "not in the project's layers";
    auto item = Ahead();
    item->gameObject()->set_layer(layer);
    world.Step();
    world.Step();
    EXPECT_EQ(look->target, item);

    // Becoming unavailable moves the object to another layer, so the item must remember its own
    // one for the way back. That is why each layer is tried and not just "Item".
    item->SetHoldState(4, true);
    EXPECT_EQ(item->gameObject()->layer(), LayerMask::NameToLayer(InteractableItem::kUnavailableLayer));
    world.Step();
    EXPECT_FALSE(look->HasTarget());  // the ray passes an unavailable item by
    item->SetHoldState(0, true);
    EXPECT_EQ(item->gameObject()->layer(), layer);
    world.Step();
    EXPECT_EQ(look->target, item);
    // The next pass puts its item in the same place, so this one must be gone first.
    Object::DestroyImmediate(item->gameObject());
  }
}

TEST_F(LookTest, PickupView14WaitsForItsTargetsFirstUse) {
  auto target = GameObject::Create("Hinge")->AddComponent<UseTargetAnimation>();
  auto item = Item<PickupView14>("late", kEye + Vector3(0, 0, 2));
  // Linked before the first frame, so the item already knows what it waits for when it starts.
  item->linkedTarget = target;
  captionPanel->SetActive(true);
  world.Step();
  world.Step();
  EXPECT_EQ(item->holdState, HoldState::Unavailable);
  EXPECT_EQ(item->gameObject()->layer(), LayerMask::NameToLayer(InteractableItem::kUnavailableLayer));
  EXPECT_EQ(look->GetTargetState(), -1);
  EXPECT_FALSE(captionPanel->activeSelf());
  // Set by hand, because the ray doesn't report an item on the unavailable layer.
  look->target = item;  // even under the crosshair, neither the key nor a direct call takes it
  input->InteractButton();
  item->Interact();
  EXPECT_FALSE(hands->HasHeldItem());
  EXPECT_TRUE(item->gameObject()->activeSelf());

  // Nothing calls the item here: it has to notice the flag in its own update, go back to its layer
  // and then be found by the ray, hence two frames.
  target->firstDone = true;
  world.Step();
  world.Step();
  EXPECT_EQ(item->holdState, HoldState::Available);
  EXPECT_EQ(item->gameObject()->layer(), LayerMask::NameToLayer("Item"));
  ASSERT_EQ(look->target, item);
  EXPECT_EQ(Caption(), "cup");
  input->InteractButton();
  EXPECT_EQ(hands->heldPickup, item);
  // The view slot has the same number as the pickup type.
  EXPECT_TRUE(ActiveView(14));
}

// A body part in the carried slot, 1.5 ahead of the camera, free of gravity.
class ReleaseTest : public LookTest {
 protected:
  void SetUp() override {
    LookTest::SetUp();
    auto go = GameObject::Create("Part");
    go->transform()->set_position(kEye + Vector3(0, 0, 1.5f));
    go->set_layer(LayerMask::NameToLayer("Item"));
    go->AddComponent<BoxCollider>()->set_size(Vector3(0.2f, 0.2f, 0.2f));
    // Without gravity the part moves only by what the release does to it, so small speeds can be
    // checked.
    go->AddComponent<Rigidbody>()->set_useGravity(false);
    joint = go->AddComponent<DragJoint>();
    part = go->AddComponent<CarriedPart>();
    // Put in the slot directly, without taking it through Interact, so the test decides what the
    // hands hold.
    hands->carried = part;
    // On the blocking layer but 10 away, so it doesn't shorten the pull point at 2.5.
    auto wall = Surface("Far wall", "", kEye + Vector3(0, 0, 10));
    wall->set_layer(LayerMask::NameToLayer(ItemLookRaycast::kBlockingLayer));
    world.Step();
  }
  Ref<DragJoint> joint;
  Ref<CarriedPart> part;
};

TEST_F(ReleaseTest, ReleaseAllClearsTheToolFlagsAndFlingsTheCarriedPartAlongTheView) {
  input->toolFlags->flagA = input->toolFlags->flagB = input->toolFlags->flagC = true;
  input->ReleaseAll();
  EXPECT_FALSE(input->toolFlags->flagA);
  EXPECT_FALSE(input->toolFlags->flagB);
  EXPECT_FALSE(input->toolFlags->flagC);

  ASSERT_TRUE(joint->joint);
  // The spring sits on its own object and pulls the part's body towards it.
  EXPECT_EQ(joint->joint->connectedBody(), joint->body);
  // 1.0 past the part along the view: the wall is further.
  EXPECT_LT(Vector3::Distance(joint->joint->transform()->position(), kEye + Vector3(0, 0, 2.5f)), 1e-4f);
  EXPECT_EQ(part->drops, std::vector<bool>{true});  // then dropped through its own Drop, thrown

  // Three frames are 0.05 s, so the spring is still attached and has given the part some forward
  // speed but no sideways speed.
  world.Step(3);
  EXPECT_GT(joint->body->velocity().z, 0.2f);
  EXPECT_LT(std::abs(joint->body->velocity().x), 1e-3f);
  // Eight frames in all, about 0.13 s.
  world.Step(5);  // past 0.1 s the spring lets go
  EXPECT_FALSE(joint->joint->connectedBody());
}

TEST_F(ReleaseTest, ReleaseAllDropsOnlyTheFirstOccupiedSlot) {
  auto cup = Ahead();
  world.Step();
  hands->carried = nullptr;  // taking would drop the part first
  cup->Interact();
  // Both slots are now filled, a state that normal taking doesn't lead to, so ReleaseAll has to
  // choose. The pickup comes first.
  hands->carried = part;
  input->ReleaseAll();
  EXPECT_FALSE(hands->HasHeldItem());
  EXPECT_GT(cup->body->velocity().z, 4.9f);  // thrown
  // The spring is attached whichever slot is dropped, so a fling alone doesn't mean that the part
  // has left the hands.
  EXPECT_TRUE(part->drops.empty());          // the part is flung but stays carried
  EXPECT_TRUE(joint->joint);
  EXPECT_EQ(hands->carried, part);
}

}  // namespace
}  // namespace items_test
