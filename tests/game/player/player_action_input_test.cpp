// Which controls drive the action input: keys with simple controls (or without quality
// settings in the scene), interface buttons and the HUD alone otherwise.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/declare.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/items/item_look_raycast.h"
#include "game/items/items_fixture.h"
#include "game/player/player_action_input.h"

namespace items_test {

// Stands in for the quality settings: only the control scheme is read.
class SchemeFlag : public MonoBehaviour, public ControlSchemeReport {
  ENGINE_OBJECT(SchemeFlag, MonoBehaviour)
 public:
  bool simple = true;
  bool SimpleControls() const override { return simple; }
};
ENGINE_REGISTER(SchemeFlag)

namespace {

class ActionInputSchemeTest : public ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    if (HasFatalFailure()) return;
    camera->AddComponent<ItemLookRaycast>()->maxDistance = 5.0f;
    input = GameObject::Create("HUD")->AddComponent<PlayerActionInput>();
    input->captionPanel = GameObject::Create("Caption");
    input->captionText = GameObject::Create("Caption text")->AddComponent<Text>();
    input->actionIcon = GameObject::Create("Icon")->AddComponent<Image>();
    input->actionIcon->set_enabled(false);
    input->holdingIndicator = GameObject::Create("Holding")->AddComponent<AudioSource>();
    for (int i = 0; i < 4; ++i)
      input->stateSprites.push_back(Sprite::Create(nullptr, Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f)));
    input->toolFlags = HintPanel();
  }
  // Presses the interact key in front of a cup; true when the cup was taken.
  bool PressInteract() {
    auto cup = Item("cup", kEye + Vector3(0, 0, 2));
    world.Step(2);
    InputService::Current()->PlayScript(ParseInputScript("0 key down E\n", "press"));
    world.Step();
    return hands->heldPickup == cup;
  }
  Ref<PlayerActionInput> input;
};

TEST_F(ActionInputSchemeTest, WithoutQualitySettingsTheKeysAreLive) {
  EXPECT_TRUE(PlayerActionInput::SimpleControls());
  EXPECT_TRUE(PressInteract());
}

TEST_F(ActionInputSchemeTest, TheSchemeChoosesKeysOrTheHud) {
  auto scheme = GameObject::Create("Quality")->AddComponent<SchemeFlag>();
  scheme->simple = false;
  EXPECT_FALSE(PlayerActionInput::SimpleControls());
  EXPECT_FALSE(PressInteract());             // buttons drive it: the key does nothing
  EXPECT_TRUE(input->actionIcon->enabled());  // but the HUD shows the target's action
  scheme->simple = true;
  EXPECT_TRUE(PlayerActionInput::SimpleControls());
}

}  // namespace
}  // namespace items_test
