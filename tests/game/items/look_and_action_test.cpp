// The look ray, the caption and action icon it drives, and the action input's
// interact, release and crouch.
#include <gtest/gtest.h>

#include "engine/data/declare.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/items/item_look_raycast.h"
#include "game/player/first_person_motor.h"
#include "game/player/footstep_clip_player.h"
#include "game/player/player_action_input.h"
#include "game/player/player_input_state.h"
#include "items_fixture.h"

namespace items_test {

// Stands in for the player state effects: only its stun flag is read.
class StunFlag : public MonoBehaviour {
  ENGINE_OBJECT(StunFlag, MonoBehaviour)
 public:
  bool stunned = false;
  static void Declare(Declaration<StunFlag>& d) { d.Field("stunned", &StunFlag::stunned); }
};
ENGINE_REGISTER(StunFlag)

namespace {

class LookTest : public ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    look = camera->AddComponent<ItemLookRaycast>();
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
    for (int i = 0; i < 4; ++i) input->stateSprites.push_back(Sprite::Create(nullptr, Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f)));
    stun = hud->AddComponent<StunFlag>();
  }
  std::string Caption() const { return input->captionText->text(); }
  // An item straight ahead of the camera.
  Ref<PickupView1> Ahead(const std::string& captionKey = "cup") {
    return Item("ahead", kEye + Vector3(0, 0, 2), captionKey);
  }

  Ref<ItemLookRaycast> look;
  Ref<PlayerActionInput> input;
  Ref<GameObject> captionPanel;
  Ref<StunFlag> stun;
};

TEST_F(LookTest, TargetCaptionAndIconFollowWhatIsInFront) {
  auto item = Ahead();
  world.Step();
  world.Step();
  ASSERT_EQ(look->target, item);
  EXPECT_EQ(look->GetTargetState(), 0);
  EXPECT_TRUE(captionPanel->activeSelf());
  EXPECT_EQ(Caption(), "cup");  // no language file: the first language is chosen

  input->UpdateHud();  // the interface-buttons mode
  EXPECT_TRUE(input->actionIcon->enabled());
  EXPECT_EQ(input->actionIcon->sprite(), input->stateSprites[0]);
  item->SetHoldState(2, true);
  input->UpdateHud();
  EXPECT_EQ(input->actionIcon->sprite(), input->stateSprites[2]);

  struct Case {
    const char* name;
    std::function<void()> make;
  };
  Ref<GameObject> wall;
  const std::vector<Case> cases = {
      {"blocking object between", [&] {
         wall = Surface("Wall", "", kEye + Vector3(0, 0, 1));
         wall->set_layer(LayerMask::NameToLayer(ItemLookRaycast::kBlockingLayer));
       }},
      {"carrying a body part", [&] { hands->carried = Item<InteractableItem>("part", kArea + Vector3(3, 0, 0), ""); }},
      {"unavailable target", [&] { item->holdState = HoldState::Unavailable; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    item->SetHoldState(0, false);
    captionPanel->SetActive(true);
    c.make();
    world.Step();
    EXPECT_EQ(look->GetTargetState(), -1);
    EXPECT_FALSE(captionPanel->activeSelf());
    input->UpdateHud();
    EXPECT_FALSE(input->actionIcon->enabled());
    if (wall) Object::DestroyImmediate(wall);
    wall = nullptr;
    hands->carried = nullptr;
  }
}

TEST_F(LookTest, ATargetWithoutCaptionLeavesThePanelAsItWas) {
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
  item->holdState = HoldState::Unavailable;
  input->InteractButton();
  EXPECT_FALSE(hands->HasHeldItem());
  item->holdState = HoldState::Available;
  input->InteractButton();
  EXPECT_EQ(hands->heldPickup, item);
  world.Step();
  EXPECT_TRUE(input->holdingIndicator->enabled());

  input->ReleaseAll();  // throws what is in the hand
  EXPECT_FALSE(hands->IsHoldingAnything());
  EXPECT_TRUE(item->impactArmed);
  EXPECT_GT(item->body->velocity().z, 4.9f);
}

TEST_F(LookTest, ToggleCrouchReturnsTheMotorsFlagAlsoWhileStunned) {
  auto player = GameObject::Create("Motor");
  player->transform()->set_position(kArea + Vector3(10, 1, 0));
  player->AddComponent<CharacterController>();
  player->AddComponent<PlayerInputState>()->useTouchControls = false;
  player->AddComponent<FootstepClipPlayer>();
  auto motor = player->AddComponent<FirstPersonMotor>();
  world.Step();
  input->motor = motor;
  input->stateFx = stun;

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
    EXPECT_EQ(input->ToggleCrouch(c.standUp), c.expected);
    EXPECT_EQ(motor->crouched, c.expected);
  }
  stun->stunned = true;
  motor->crouched = false;
  EXPECT_TRUE(input->CrouchButton(false));  // the button ignores the stun
}

}  // namespace
}  // namespace items_test
