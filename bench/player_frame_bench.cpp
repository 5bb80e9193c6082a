// One frame of the player set (motor, camera motion, input state, footsteps) walking in a
// circle on a level of 1,000 static colliders, against the same frame without the camera
// motion. Run it on one core (taskset -c N build/bench/player_frame_bench).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/player/first_person_camera_motion.h"
#include "game/player/first_person_motor.h"
#include "game/player/footstep_clip_player.h"
#include "game/player/player_input_state.h"

namespace bench {

using namespace engine;

struct PlayerLevel {
  explicit PlayerLevel(bool withCameraMotion) : world(std::make_unique<World>(WorldOptions{1.0 / 60.0, 0})) {
    auto floor = GameObject::Create("Floor");
    floor->set_tag("Concrete");
    floor->transform()->set_position(Vector3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->set_size(Vector3(400, 1, 400));
    // 999 crates on a grid, leaving the circle the player walks clear.
    int placed = 0;
    for (int i = 0; placed < 999; ++i) {
      const float x = static_cast<float>(i % 40) * 5.0f - 100.0f;
      const float z = static_cast<float>(i / 40) * 5.0f - 100.0f;
      if (x * x + z * z < 20.0f * 20.0f) continue;
      auto box = GameObject::Create("Crate");
      box->transform()->set_position(Vector3(x, 0.5f, z));
      box->AddComponent<BoxCollider>();
      ++placed;
    }
    Physics::SyncTransforms();

    auto player = GameObject::Create("Player");
    player->SetActive(false);
    player->transform()->set_position(Vector3(0, 1.1f, 0));
    player->AddComponent<CharacterController>();
    player->AddComponent<game::PlayerInputState>()->useTouchControls = false;
    auto clips = player->AddComponent<game::FootstepClipPlayer>();
    game::SurfaceClipSet set;
    set.tag = "Concrete";
    for (const char* name : {"a", "b", "c"}) set.clips.push_back(AudioClip::Create(name, 4410, 1, 44100, false));
    clips->clipSets.push_back(set);
    player->AddComponent<game::FirstPersonMotor>();
    auto head = GameObject::Create("Head");
    head->transform()->SetParent(player->transform(), false);
    head->transform()->set_localPosition(Vector3(0, 0.8f, 0));
    auto camera = GameObject::Create("Camera");
    camera->transform()->SetParent(head->transform(), false);
    camera->AddComponent<Camera>();
    if (withCameraMotion) {
      auto motion = player->AddComponent<game::FirstPersonCameraMotion>();
      motion->pitchPivot = head->transform();
      motion->bobSettings.camera = camera->transform();
    }
    player->SetActive(true);
    body = player->transform();
    InputState::SetAxis("Vertical", 1.0f);
    InputState::SetAxis(game::CameraMotionBase::kMouseXAxis, 0.2f);
    for (int i = 0; i < 120; ++i) {
      if (!withCameraMotion) body->Rotate(Vector3::up(), 0.9f);
      world->Step();
    }
  }
  ~PlayerLevel() { InputState::Reset(); }

  std::unique_ptr<World> world;
  Ref<Transform> body;
};

void PlayerFrame(benchmark::State& state) {
  const bool withCameraMotion = state.range(0) != 0;
  PlayerLevel level(withCameraMotion);
  for (auto _ : state) {
    // Without the camera motion the body is turned here, so both walk the same circle.
    if (!withCameraMotion) level.body->Rotate(Vector3::up(), 0.9f);
    level.world->Step();
  }
}
BENCHMARK(PlayerFrame)->ArgName("cameraMotion")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace bench

BENCHMARK_MAIN();
