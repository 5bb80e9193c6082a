/*
 * Covers clip playback from three sides: the Animation component stepped frame by frame, the event
 * collector called on plain time ranges, and clips, a scene and UnityEvents that reach the
 * component through data. The fixture tests build their clips in code, advance time with
 * World::Step and read back each state's time, weight and playing flag. Event calls are recorded
 * by an AnimProbe on the same object as the Animation. State carries over within a test, so the
 * order of its steps matters.
 */
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <string>
#include <vector>

#include "anim_probe.h"
#include "engine/anim/animation.h"
#include "engine/core/events.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_loader.h"
#include "engine/io/temp_dir.h"

using namespace engine;
using anim_test::AnimProbe;

namespace {

// One eighth is exact in binary, so eight steps add up to exactly 1.0 and the cases that end on a
// clip's boundary do not depend on rounding.
constexpr double kDt = 0.125;

// One object with four states, one for each wrap mode under test. No default clip is set, which is
// why a bare Play() fails until a test calls set_clip. The clip behind "Open" is kept so that
// tests can add events to it.
class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() : world(WorldOptions{kDt}) {
    go = GameObject::Create("Door");
    anim = go->AddComponent<Animation>();
    open = AnimationClip::Create("Open", 1.0f, WrapMode::Once);
    anim->AddClip(open, "Open");
    anim->AddClip(AnimationClip::Create("Spin", 1.0f, WrapMode::Loop), "Spin");
    anim->AddClip(AnimationClip::Create("Hold", 0.5f, WrapMode::ClampForever), "Hold");
    anim->AddClip(AnimationClip::Create("Bounce", 1.0f, WrapMode::PingPong), "Bounce");
  }
  Ref<AnimationState> S(const std::string& n) const { return anim->GetState(n); }

  // Declared first, so it exists before the objects made in the constructor body and outlives the
  // handles below.
  World world;
  Ref<GameObject> go;
  Ref<Animation> anim;
  Ref<AnimationClip> open;
};

TEST_F(AnimationTest, PlayStopAndIsPlaying) {
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_TRUE(anim->Play("Open"));
  EXPECT_TRUE(anim->IsPlaying("Open"));
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_FLOAT_EQ(S("Open")->weight(), 1.0f);

  // Another state of the same layer stops the first; other layers go on unless StopAll.
  anim->Play("Spin");
  EXPECT_FALSE(anim->IsPlaying("Open"));
  EXPECT_TRUE(anim->IsPlaying("Spin"));
  S("Open")->set_layer(1);
  anim->Play("Open");
  EXPECT_TRUE(anim->IsPlaying("Spin"));
  anim->Play("Open", PlayMode::StopAll);
  EXPECT_FALSE(anim->IsPlaying("Spin"));
  // Two steps bring "Open" to 0.25 s, so the zero read after Stop shows a rewind and not a state
  // that never moved.
  world.Step(2);
  anim->Stop("Open");
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FLOAT_EQ(S("Open")->time(), 0.0f);  // stopping rewinds

  // Missing states: a warning and false, a null handle that throws when used.
  EXPECT_FALSE(anim->Play("Close"));
  EXPECT_TRUE(Log::Contains(LogType::Warning, "no state 'Close'"));
  EXPECT_FALSE(anim->GetState("Close"));
  EXPECT_THROW((*anim)["Close"]->speed(), NullReferenceException);

  // Play() plays the default clip.
  EXPECT_FALSE(anim->Play());
  anim->set_clip(open);
  EXPECT_TRUE(anim->Play());
  EXPECT_TRUE(anim->IsPlaying("Open"));
  // Still the four clips of the fixture: neither the failed Play("Close") nor set_clip with a clip
  // already added makes another state.
  EXPECT_EQ(anim->GetClipCount(), 4);
  EXPECT_EQ(anim->GetClip("Open"), open);
  std::vector<std::string> names;
  for (auto& s : anim->states()) names.push_back(s->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Open", "Spin", "Hold", "Bounce"}));
}

TEST_F(AnimationTest, StateTimeFollowsSpeedAndWrapMode) {
  struct Case {
    const char* name;
    const char* state;
    float startTime, speed;
    int frames;  // of 0.125 s
    bool playing;
    float time;
  };
  // Time moves by frames x 0.125 x speed. Landing exactly on the end counts as past it: "Open"
  // after 8 frames is at 1.0, so it stops and reads 0. The other modes let time run beyond the
  // length: "Spin" reaches 1.5 on a 1 s clip, and "Hold" 1.0 on a 0.5 s one.
  const std::vector<Case> cases = {
      {"once, on its way", "Open", 0.0f, 1.0f, 4, true, 0.5f},
      {"once, past the end: stops and rewinds", "Open", 0.0f, 1.0f, 8, false, 0.0f},
      {"once, backwards on its way", "Open", 1.0f, -1.0f, 4, true, 0.5f},
      {"once, backwards past the start", "Open", 1.0f, -1.0f, 8, false, 0.0f},
      {"speed 0 holds", "Open", 0.25f, 0.0f, 8, true, 0.25f},
      {"loop is not wrapped", "Spin", 0.0f, 1.0f, 12, true, 1.5f},
      {"loop at double speed", "Spin", 0.0f, 2.0f, 4, true, 1.0f},
      {"clamp forever keeps playing", "Hold", 0.0f, 1.0f, 8, true, 1.0f},
      {"ping-pong runs on", "Bounce", 0.0f, 1.0f, 12, true, 1.5f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one component, so the last one must be stopped first. The start time is set
    // after this because Stop rewinds, and Play then goes on from the time it finds.
    anim->Stop();
    Ref<AnimationState> s = S(c.state);
    s->set_time(c.startTime);
    s->set_speed(c.speed);
    ASSERT_TRUE(anim->Play(c.state));
    world.Step(c.frames);
    EXPECT_EQ(anim->IsPlaying(c.state), c.playing);
    EXPECT_FLOAT_EQ(s->time(), c.time);
  }

  // Scaled time, and the normalised views of time and speed.
  anim->Stop();
  // Four steps at half scale give 4 x 0.125 x 0.5 = 0.25 s, half of the 0.5 s clip. The normalised
  // setters multiply by that length: 0.2 becomes 0.1 s, and a normalised speed of 2 becomes a
  // speed of 1.
  Time::set_timeScale(0.5f);
  S("Hold")->set_speed(1.0f);
  anim->Play("Hold");
  world.Step(4);
  EXPECT_FLOAT_EQ(S("Hold")->time(), 0.25f);
  EXPECT_FLOAT_EQ(S("Hold")->normalizedTime(), 0.5f);
  S("Hold")->set_normalizedTime(0.2f);
  EXPECT_FLOAT_EQ(S("Hold")->time(), 0.1f);
  S("Hold")->set_normalizedSpeed(2.0f);
  EXPECT_FLOAT_EQ(S("Hold")->speed(), 1.0f);
  EXPECT_FLOAT_EQ(S("Hold")->length(), 0.5f);
}

// A door leaf: one state played forwards to open and backwards to close, with an event
// at its closed end.
TEST_F(AnimationTest, ReversePlaybackPassesTheEventsBackwards) {
  auto probe = go->AddComponent<AnimProbe>();
  open->AddEvent({0.0f, "Ping", "", 0.0f, 0});
  open->AddEvent({1.0f, "Say", "open", 0.0f, 0});
  anim->Play("Open");
  // Eight steps land on 1.0, where the state stops; the event at the very end must still fire in
  // that last step.
  world.Step(8);
  EXPECT_FALSE(anim->IsPlaying("Open"));
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping", "Say open"}));

  Ref<AnimationState> s = S("Open");
  s->set_speed(-1.0f);
  // Starting at 0.6 leaves the event at 1.0 behind, so "Say" is not called again. Four steps back
  // reach 0.1 with nothing passed; the fifth crosses 0, fires "Ping" and stops the state.
  s->set_normalizedTime(0.6f);
  anim->Play("Open");
  world.Step(4);
  EXPECT_TRUE(anim->IsPlaying("Open"));
  EXPECT_EQ(probe->calls.size(), 2u);
  world.Step();
  EXPECT_FALSE(anim->IsPlaying("Open"));
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping", "Say open", "Ping"}));
}

TEST_F(AnimationTest, CrossFadeMovesWeightsAndStopsTheFadedOut) {
  anim->Play("Spin");
  // The fade lasts 0.5 s, four steps, so after two of them both weights are 0.5. "Open" plays from
  // the start of the fade, hence its time of 0.5 at the end, while "Spin" is stopped and rewound
  // once its weight has gone.
  anim->CrossFade("Open", 0.5f);
  EXPECT_TRUE(anim->IsPlaying("Open"));
  EXPECT_FLOAT_EQ(S("Open")->weight(), 0.0f);
  world.Step(2);
  EXPECT_FLOAT_EQ(S("Open")->weight(), 0.5f);
  EXPECT_FLOAT_EQ(S("Spin")->weight(), 0.5f);
  EXPECT_TRUE(anim->IsPlaying("Spin"));
  world.Step(2);
  EXPECT_FLOAT_EQ(S("Open")->weight(), 1.0f);
  EXPECT_FALSE(anim->IsPlaying("Spin"));
  EXPECT_FLOAT_EQ(S("Spin")->time(), 0.0f);
  EXPECT_FLOAT_EQ(S("Open")->time(), 0.5f);

  anim->CrossFade("Hold", 0.0f);  // no fade: as Play
  EXPECT_FALSE(anim->IsPlaying("Open"));
  EXPECT_FLOAT_EQ(S("Hold")->weight(), 1.0f);
}

TEST_F(AnimationTest, InactiveComponentsDoNotPlayAndActivationPlaysTheDefaultClip) {
  Ref<GameObject> bird = GameObject::Create("Bird");
  bird->SetActive(false);
  Ref<Animation> a = bird->AddComponent<Animation>();
  a->set_clip(AnimationClip::Create("Glide", 1.0f, WrapMode::Loop));
  EXPECT_FALSE(a->Play("Glide"));
  EXPECT_FALSE(a->isPlaying());
  bird->SetActive(true);  // playAutomatically
  EXPECT_TRUE(a->IsPlaying("Glide"));
  world.Step(2);
  // Disabling pauses and does not rewind: the four steps in between leave the time at 0.25, and
  // two more after enabling take it to 0.5.
  a->set_enabled(false);
  world.Step(4);
  EXPECT_FLOAT_EQ(a->GetState("Glide")->time(), 0.25f);
  a->set_enabled(true);
  world.Step(2);
  EXPECT_FLOAT_EQ(a->GetState("Glide")->time(), 0.5f);

  // States go with their clip or their component.
  Ref<AnimationState> glide = a->GetState("Glide");
  // The local handle does not keep the state alive; it turns null as soon as the clip is removed.
  a->RemoveClip("Glide");
  EXPECT_FALSE(glide);
  EXPECT_EQ(a->GetClipCount(), 0);
  Ref<AnimationState> spin = S("Spin");
  Object::DestroyImmediate(anim);
  EXPECT_FALSE(spin);
}

TEST(AnimationEvents, FallOnPlaybacksTimeline) {
  World world;
  auto clip = AnimationClip::Create("Flap", 1.0f);
  // A, B and C are labels to compare, not methods to call: CollectEvents fills a list and invokes
  // nothing.
  clip->AddEvent({0.0f, "A", "", 0.0f, 0});
  clip->AddEvent({0.5f, "B", "", 0.0f, 0});
  clip->AddEvent({1.0f, "C", "", 0.0f, 0});
  using anim_detail::EventRepeat;
  struct Case {
    const char* name;
    EventRepeat repeat;
    double from, to;
    bool includeEnd;
    std::vector<std::string> expected;
  };
  // A forward step takes in its start but not its end, so an event on the border of two steps
  // fires once; includeEnd adds the end for a step that stops there. In the loop case 1.0 both
  // ends one pass and starts the next, and the start event A comes before C; B follows at 1.5,
  // then A and C at 2.0. Ping-pong gives C once, at the turn, and leaves out the A at 2.0.
  const std::vector<Case> cases = {
      {"start included", EventRepeat::Once, 0.0, 0.5, false, {"A"}},
      {"end excluded", EventRepeat::Once, 0.5, 1.0, false, {"B"}},
      {"end included at a stop", EventRepeat::Once, 0.5, 1.0, true, {"B", "C"}},
      {"backwards, in reverse order", EventRepeat::Once, 0.6, 0.0, true, {"B", "A"}},
      {"backwards, start excluded", EventRepeat::Once, 0.5, 0.2, false, {"B"}},
      {"no step, nothing", EventRepeat::Once, 0.5, 0.5, false, {}},
      {"loops repeat", EventRepeat::Loop, 0.9, 2.1, false, {"A", "C", "B", "A", "C"}},
      {"ping-pong mirrors", EventRepeat::PingPong, 0.0, 2.0, false, {"A", "B", "C", "B"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<AnimationEvent> out;
    anim_detail::CollectEvents(*clip, c.repeat, c.from, c.to, c.includeEnd, out);
    std::vector<std::string> got;
    for (auto& e : out) got.push_back(e.functionName);
    EXPECT_EQ(got, c.expected);
  }
  // A step over many loops of a short clip is bounded.
  std::vector<AnimationEvent> many;
  // The range spans a billion passes of the 1 s clip; the list may hold at most 1001 passes of its
  // three events.
  anim_detail::CollectEvents(*clip, EventRepeat::Loop, 0.0, 1e9, false, many);
  EXPECT_LE(many.size(), 3u * 1001u);
}

TEST(AnimationData, ClipsAndComponentLoadFromData) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "assets/Anim");
  test::WriteBytes(dir / "assets/Anim/Flap.json", R"({"type": "AnimationClip", "fields": {
      "length": 0.5, "wrapMode": "PingPong",
      "events": [{"time": 0.25, "functionName": "Count", "intParameter": 2}]}})");
  test::WriteBytes(dir / "assets/Anim/Glide.json", R"({"type": "AnimationClip", "fields": {"length": 1}})");
  const std::string broken = R"({"type": "AnimationClip", "fields": {"wrapMode": "Sideways"}})";
  test::WriteBytes(dir / "assets/Anim/Broken.json", broken);

  World world(WorldOptions{kDt});
  // Load paths are relative to the assets folder under this root and leave out the extension.
  // Flap.json gives no name, so the clip takes that of its file.
  Resources::SetRoot(dir.str());
  Ref<AnimationClip> flap = Resources::Load<AnimationClip>("Anim/Flap");
  ASSERT_TRUE(flap);
  EXPECT_EQ(flap->name(), "Flap");
  EXPECT_FLOAT_EQ(flap->length(), 0.5f);
  EXPECT_EQ(flap->wrapMode(), WrapMode::PingPong);
  ASSERT_EQ(flap->events().size(), 1u);
  EXPECT_EQ(flap->events()[0].intParameter, 2);

  // A clip with a bad field loads as null with an error in the log, and its file is left byte for
  // byte as it was.
  EXPECT_FALSE(Resources::Load<AnimationClip>("Anim/Broken"));
  EXPECT_TRUE(Log::Contains(LogType::Error, "unknown wrap mode 'Sideways'"));
  EXPECT_EQ(test::ReadBytes(dir / "assets/Anim/Broken.json"), broken);

  // Flap is named both as the default clip and in the list, yet the component ends up with two
  // clips, not three.
  const Json scene = Json::parse(R"({"objects": [{"id": 1, "name": "Bird", "components": [
      {"type": "AnimProbe"},
      {"type": "Animation", "fields": {"clip": "Anim/Flap", "clips": ["Anim/Flap", "Anim/Glide"],
                                       "wrapMode": "Loop", "playAutomatically": true}}]}]})");
  SceneLoader::Load(scene, "Bird.json").Commit(world.activeScene().handle);
  Ref<GameObject> bird = GameObject::Find("Bird");
  ASSERT_TRUE(bird);
  Ref<Animation> a = bird->GetComponent<Animation>();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetClipCount(), 2);
  EXPECT_TRUE(a->IsPlaying("Flap"));
  // Seven steps reach 0.875 s, short of the 1.25 s where a third call would fall.
  world.Step(7);  // ping-pong: 0.25 going out, 0.75 coming back
  EXPECT_EQ(bird->GetComponent<AnimProbe>()->calls, (std::vector<std::string>{"Count 2", "Count 2"}));

  // Glide's own wrap mode is Default, so the component's Loop applies.
  UnityEvent<> glide, stop;
  // A persistent call holds its target, a method name and an argument mode; String mode passes the
  // stored text to Play, Void passes nothing to Stop.
  glide.persistentCalls().push_back(
      {Ref<Object>(a.get()), "Play", PersistentListenerMode::String, std::any(std::string("Glide"))});
  stop.persistentCalls().push_back({Ref<Object>(a.get()), "Stop", PersistentListenerMode::Void, std::any()});
  glide.Invoke();
  EXPECT_TRUE(a->IsPlaying("Glide"));
  EXPECT_FALSE(a->IsPlaying("Flap"));
  // Twelve steps make 1.5 s on a 1 s clip, so still playing with an unwrapped time shows that Loop
  // is in force; Once would have stopped at 1.0.
  world.Step(12);
  EXPECT_TRUE(a->IsPlaying("Glide"));
  EXPECT_FLOAT_EQ(a->GetState("Glide")->time(), 1.5f);
  stop.Invoke();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(Log::Contains(LogType::Error, "missing method"));
}

}  // namespace
