// Which controls drive the action input: keys with simple controls, interface buttons and
// the HUD alone otherwise.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/declare.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/flow/quality_settings_applier.h"
#include "game/items/item_look_raycast.h"
#include "game/items/items_fixture.h"
#include "game/player/player_action_input.h"

namespace items_test {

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

TEST_F(ActionInputSchemeTest, WithSimpleControlsTheKeysAreLive) {
  GameObject::Create("Quality")->AddComponent<QualitySettingsApplier>()->simpleControls = true;
  EXPECT_TRUE(PlayerActionInput::SimpleControls());
  EXPECT_TRUE(PressInteract());
}

TEST_F(ActionInputSchemeTest, TheSchemeChoosesKeysOrTheHud) {
  auto scheme = GameObject::Create("Quality")->AddComponent<QualitySettingsApplier>();
  scheme->simpleControls = false;
  EXPECT_FALSE(PlayerActionInput::SimpleControls());
  EXPECT_FALSE(PressInteract());             // buttons drive it: the key does nothing
  EXPECT_TRUE(input->actionIcon->enabled());  // but the HUD shows the target's action
  scheme->simpleControls = true;
  EXPECT_TRUE(PlayerActionInput::SimpleControls());
}

// No by-name default: a scene without the applier is a scene fault, reported each frame.
TEST_F(ActionInputSchemeTest, WithoutTheApplierTheUpdateFailsAndTheKeysAreDead) {
  Log::SetCapture(true);
  EXPECT_THROW(PlayerActionInput::SimpleControls(), NullReferenceException);
  EXPECT_FALSE(PressInteract());
  EXPECT_TRUE(Log::Contains(LogType::Error, "Object reference not set"));
  Log::SetCapture(false);
}

}  // namespace
}  // namespace items_test
