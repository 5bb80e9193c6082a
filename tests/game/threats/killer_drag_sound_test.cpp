// The killer's body drag tool and its drag sound, in the killer's test level.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_state.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/player/first_person_motor.h"
#include "game/player/footstep_clip_player.h"
#include "game/player/player_input_state.h"
#include "game/player/rigidbody_mouse_drag.h"
#include "killer_level_fixture.h"

namespace {

using namespace engine;
using game::RigidbodyMouseDrag;

// The sound depends on two things at once: a body part held by the drag tool and a walking player.
// The fixture supplies both far from the level's own geometry, so neither disturbs the other.
class KillerDragTest : public testing_support::KillerLevelTest {
 protected:
  void SetUp() override {
    KillerLevelTest::SetUp();
    if (HasFatalFailure()) return;
    // The tool is added before the world's first step and never assigned to the killer. The test
    // relies on the killer finding it by itself.
    bodyDrag = killer->gameObject()->AddComponent<RigidbodyMouseDrag>();
    bodyDrag->set_enabled(false);
    sound = killer->gameObject()->AddComponent<AudioSource>();
    sound->set_loop(true);
    sound->set_playOnAwake(false);
    // 44100 samples at 44100 Hz make one second. As the source loops, the sound cannot end just
    // because the clip ran out.
    sound->set_clip(AudioClip::Create("Drag", 44100, 1, 44100));
    killer->dragSound = sound;

    // A walker of its own, far from the level, and a view looking at a body part.
    auto floor = GameObject::Create("Walker Floor");
    // A box 1 high centred at -0.5 puts the floor's top at height 0, just under the walker.
    floor->transform()->set_position(Vector3(200, -0.5f, 200));
    floor->AddComponent<BoxCollider>()->set_size(Vector3(50, 1, 50));
    auto walker = GameObject::Create("Walker");
    walker->transform()->set_position(Vector3(200, 1.1f, 200));
    walker->AddComponent<CharacterController>();
    walker->AddComponent<game::PlayerInputState>()->useTouchControls = false;
    walker->AddComponent<game::FootstepClipPlayer>();
    walker->AddComponent<game::FirstPersonMotor>();
    auto view = GameObject::Create("View");
    view->set_tag("MainCamera");
    view->transform()->set_position(Vector3(100, 5, 100));
    view->AddComponent<Camera>();
    auto part = GameObject::Create("Body Part");
    part->set_layer(LayerMask::NameToLayer(RigidbodyMouseDrag::kPickLayer));
    // The part sits 2 ahead of the unrotated view, on its centre line. Without gravity it stays
    // there until it is dragged.
    part->transform()->set_position(Vector3(100, 5, 102));
    part->AddComponent<BoxCollider>()->set_size(Vector3(0.4f, 0.4f, 0.4f));
    part->AddComponent<Rigidbody>()->set_useGravity(false);
  }
  void TearDown() override {
    // The input state outlives the fixture, so an axis left at 1 would keep the player walking in
    // the next test.
    InputState::Reset();
    KillerLevelTest::TearDown();
  }
  void Moving(bool on) {
    InputState::SetAxis("Horizontal", on ? 1.0f : 0.0f);
    world.Step(2);
  }

  Ref<RigidbodyMouseDrag> bodyDrag;
  Ref<AudioSource> sound;
};

TEST_F(KillerDragTest, TheDragSoundPlaysWhileTheKnockedOutBodyIsDraggedAndThePlayerMoves) {
  world.Step();
  EXPECT_EQ(killer->bodyDrag, bodyDrag);
  Moving(true);
  EXPECT_FALSE(sound->isPlaying());  // moving, nothing dragged

  killer->SetKnockedOut(true);
  EXPECT_TRUE(bodyDrag->enabled());
  bodyDrag->dragHeld = true;
  // Besides stopping the walker, this steps the world, which lets the held drag take hold of the
  // part before dragging is checked.
  Moving(false);
  ASSERT_TRUE(bodyDrag->dragging);
  EXPECT_FALSE(sound->isPlaying());  // dragged, standing still
  Moving(true);
  EXPECT_TRUE(sound->isPlaying());
  Moving(false);
  EXPECT_FALSE(sound->isPlaying());
  Moving(true);
  EXPECT_TRUE(sound->isPlaying());
  // The axis is still at 1, so the silence that follows comes from letting go alone.
  bodyDrag->dragHeld = false;
  world.Step(2);
  EXPECT_FALSE(sound->isPlaying());  // let go

  killer->SetKnockedOut(false);
  EXPECT_FALSE(bodyDrag->enabled());
}

}  // namespace
