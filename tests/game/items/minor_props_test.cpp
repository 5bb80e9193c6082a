/*
 * Steps a small simulated world to check four item behaviours: a prop that falls and alerts the
 * killer, a volume fader driven by a blocked line, overlapping one-shot sounds and a hiding switch
 * with a separate exit. The tests call the components' entry points directly or set keys, then
 * advance the world so that physics, fades and per-frame updates can react before anything is
 * checked. The fixture supplies the killer, camera and noisy surface, while played clips and log
 * records serve as evidence of what happened.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "engine/input/input_state.h"
#include "engine/input/key_code.h"
#include "engine/physics/collider.h"
#include "game/items/falling_noise_prop.h"
#include "game/items/minor_props.h"
#include "game/items/prop_audio.h"
#include "items_fixture.h"

namespace items_test {
namespace {

struct MinorProps : ItemsFixture {
  // A box hanging over the noisy surface, held still until something drops it.
  Ref<FallingNoiseProp> Prop() {
    auto go = GameObject::Create("Falling prop");
    go->transform()->set_position(noisy->transform()->position() + Vector3(0.0f, 1.0f, 0.0f));
    go->AddComponent<BoxCollider>()->set_size(Vector3(0.2f, 0.2f, 0.2f));
    // Kinematic keeps gravity from moving the box, so a fall can only begin once the prop clears
    // this flag on its release.
    go->AddComponent<Rigidbody>()->set_isKinematic(true);
    return go->AddComponent<FallingNoiseProp>();
  }
  static Ref<Collider> Body(const std::string& name, const std::string& tag) {
    auto go = GameObject::Create(name);
    go->set_tag(tag);
    // The body stands 20 units from the area; tests hand its collider straight to OnTriggerEnter,
    // so no real overlap is needed.
    go->transform()->set_position(kArea + Vector3(20.0f, 0.0f, 0.0f));
    return go->AddComponent<BoxCollider>();
  }
  bool Fell(const Ref<FallingNoiseProp>& prop) {
    // Waits for the landing, not the release: armed stays true while the prop is in the air. False
    // means 120 steps passed without one.
    return world.RunUntil([&] { return !prop->armed; }, 120);
  }
  static int ImpactClips() {
    int n = 0;
    // Either impact clip counts, so the result does not depend on which one the prop picks. Each
    // match adds 1, and a clip at another volume adds 0.
    for (const Played& p : PlayedClips()) n += (p.clip == "impact A" || p.clip == "impact B") && p.volume == 0.75f;
    return n;
  }
};

TEST_F(MinorProps, TheFallingPropAlertsTheKillerOnceAtItsFirstLanding) {
  auto prop = Prop();
  world.Step();
  prop->OnTriggerEnter(*Body("Crate", "Untagged"));
  // Thirty steps leave room for a late release to show up, not just an immediate one.
  world.Step(30);
  EXPECT_FALSE(prop->released);

  auto player = Body("Player body", KillerAI::kPlayerTag);
  prop->OnTriggerEnter(*player);
  EXPECT_TRUE(prop->released);
  EXPECT_TRUE(prop->armed);
  EXPECT_FALSE(prop->ownBody->isKinematic());
  EXPECT_EQ(prop->gameObject()->layer(), LayerMask::NameToLayer(FallingNoiseProp::kFallingLayer));
  ASSERT_TRUE(Fell(prop));
  ASSERT_TRUE(killer->hasLastDestination);
  EXPECT_LT(Vector3::Distance(killer->lastDestination, prop->transform()->position()), 0.3f);
  EXPECT_EQ(ImpactClips(), 1);

  // The player passing again and a second landing stay silent.
  killer->hasLastDestination = false;
  prop->OnTriggerEnter(*player);
  EXPECT_FALSE(prop->armed);
  const float restY = prop->transform()->position().y;
  // Lifting the released body by 0.8 makes it fall a second time without another trigger.
  prop->transform()->set_position(prop->transform()->position() + Vector3(0.0f, 0.8f, 0.0f));
  world.Step(90);
  EXPECT_NEAR(prop->transform()->position().y, restY, 0.1f);  // it landed again
  EXPECT_FALSE(killer->hasLastDestination);
  EXPECT_EQ(ImpactClips(), 0);  // the first clip has ended and no second one began
}

TEST_F(MinorProps, TheFallingPropDropsByNameWithoutThePlayer) {
  auto prop = Prop();
  world.Step();
  // Drops the prop by method name, with no collider involved, so this path must not depend on a
  // player tag.
  prop->gameObject()->SendMessage(FallingNoiseProp::kDrop);
  ASSERT_TRUE(Fell(prop));
  EXPECT_TRUE(killer->hasLastDestination);
}

TEST_F(MinorProps, AnOccludedSourceSettlesAtAFifthOfItsVolumeAndComesBackWhenTheLineClears) {
  camera->AddComponent<AudioListener>();
  auto radio = GameObject::Create("Radio");
  radio->transform()->set_position(kEye + Vector3(0.0f, 0.0f, 6.0f));
  auto source = radio->AddComponent<AudioSource>();
  source->set_volume(0.8f);
  auto fader = radio->AddComponent<RaycastAudioFader>();
  fader->sources = {source};
  auto wall = GameObject::Create("Wall");
  wall->set_layer(LayerMask::NameToLayer(OcclusionLayers::kLayerB));
  // Three units out is halfway to the radio at six, so the wall cuts the line between them.
  wall->transform()->set_position(kEye + Vector3(0.0f, 0.0f, 3.0f));
  wall->AddComponent<BoxCollider>()->set_size(Vector3(4.0f, 4.0f, 0.2f));
  world.Step(2);
  ASSERT_TRUE(fader->IsOccluded());

  const float before = source->volume();
  world.Step();
  // The clamp caps the fraction at 1, so a long frame lands on the target instead of overshooting
  // it.
  const float step = Mathf::Clamp01(RaycastAudioFader::kFadeRate * Time::deltaTime());
  // One step closes a fixed fraction of the remaining gap towards 0.8 * 0.2 = 0.16. With a
  // fraction of 0.1, a volume of 0.8 would go to 0.8 - 0.64 * 0.1 = 0.736.
  EXPECT_NEAR(source->volume(), before + (0.16f - before) * step, 1e-5f);
  world.Step(240);
  // Each step covers only part of the gap, so the volume creeps up on its target and needs a
  // tolerance.
  EXPECT_NEAR(source->volume(), 0.16f, 1e-3f);

  wall->SetActive(false);
  world.Step(240);
  EXPECT_FALSE(fader->IsOccluded());
  EXPECT_NEAR(source->volume(), 0.8f, 1e-3f);
}

TEST_F(MinorProps, OneShotsOverlapOnExtraSourcesThatGoOnceFinished) {
  auto go = GameObject::Create("Speaker");
  auto player = go->AddComponent<OneShotAudioPlayer>();
  player->mainSource = go->AddComponent<AudioSource>();
  player->clips = {Clip("one"), Clip("two")};
  player->volumes = {0.5f, 0.25f};
  world.Step();

  player->Play(0);
  EXPECT_EQ(player->mainSource->clip()->name(), "one");
  EXPECT_TRUE(player->mainSource->isPlaying());
  world.Step(10);
  // Ten steps in, the main source is still busy, so both calls get a source of their own, even the
  // one repeating clip 0.
  player->Play(1);
  player->Play(0);
  ASSERT_EQ(player->extraSources.size(), 2u);
  EXPECT_EQ(player->extraSources[0]->clip()->name(), "two");
  EXPECT_FLOAT_EQ(player->extraSources[0]->volume(), 0.25f);
  EXPECT_TRUE(player->extraSources[1]->isPlaying());
  EXPECT_EQ(go->GetComponents<AudioSource>().size(), 3u);

  world.Step(70);  // every one-second clip has ended
  player->Cleanup();
  world.Step();
  EXPECT_TRUE(player->extraSources.empty());
  EXPECT_EQ(go->GetComponents<AudioSource>().size(), 1u);

  Log::Clear();
  // Two clips make 0 and 1 the valid indices, so 2 is the first one past the end.
  player->Play(2);
  EXPECT_TRUE(Log::Contains(LogType::Error, "no one-shot clip at index 2"));
  player->mode = 1;
  // Index 0 played earlier; with mode 1 and no points it ends in the same error.
  player->Play(0);  // no points
  EXPECT_TRUE(Log::Contains(LogType::Error, "no one-shot clip at index 0"));
}

TEST_F(MinorProps, TheHidingSwitchEntersOnEAndItsExitLeavesOnQFromAnywhere) {
  auto target = GameObject::Create("Player root");
  target->set_tag(KillerAI::kPlayerTag);
  target->set_layer(LayerMask::NameToLayer(TagLayerSwitcher::kPlayerLayer));
  auto sw = GameObject::Create("Locker")->AddComponent<TagLayerSwitcher>();
  sw->target = target;
  sw->objectV1 = GameObject::Create("V1");
  sw->objectW1 = GameObject::Create("W1");
  sw->objectW1->SetActive(false);
  // Any component that can be disabled would do here; the test only watches its enabled flag.
  auto motor = GameObject::Create("Motor")->AddComponent<SelfHider>();
  sw->behaviourB = motor;
  auto exit = GameObject::Create("Exit")->AddComponent<TagLayerSwitchExit>();
  exit->switcher = sw;
  world.Step();

  // Q out of hiding switches nothing: the motor a capture stopped stays stopped.
  motor->set_enabled(false);
  InputState::SetKey(KeyCode::Q, true);
  world.Step();
  EXPECT_FALSE(motor->enabled());
  EXPECT_TRUE(sw->objectV1->activeSelf());
  // The key goes up for a whole step so that the later Q counts as a new press.
  InputState::SetKey(KeyCode::Q, false);
  world.Step();
  // Enabled again so that the check after Interact shows the switch itself turning it off.
  motor->set_enabled(true);

  InputState::SetKey(KeyCode::E, true);
  world.Step();
  sw->Interact();
  EXPECT_TRUE(sw->active);
  EXPECT_EQ(target->tag(), TagLayerSwitcher::kHiddenTag);
  EXPECT_EQ(target->layer(), 0);
  EXPECT_FALSE(sw->objectV1->activeSelf());
  EXPECT_TRUE(sw->objectW1->activeSelf());
  EXPECT_FALSE(motor->enabled());
  InputState::SetKey(KeyCode::E, false);
  world.Step();

  InputState::SetKey(KeyCode::Q, true);
  // The exit sits on its own object and knows the switch only by reference; this one step must
  // undo the tag, layer, both objects and the motor together.
  world.Step();
  EXPECT_FALSE(sw->active);
  EXPECT_EQ(target->tag(), KillerAI::kPlayerTag);
  EXPECT_EQ(target->layer(), LayerMask::NameToLayer(TagLayerSwitcher::kPlayerLayer));
  EXPECT_TRUE(sw->objectV1->activeSelf());
  EXPECT_FALSE(sw->objectW1->activeSelf());
  EXPECT_TRUE(motor->enabled());
}

}  // namespace
}  // namespace items_test
