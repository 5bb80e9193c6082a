// The video player's full-screen idle logic: 1,000 routines started under one name and
// stopped by that name, and one 60 fps frame of a playing video in full screen with the
// pointer at rest (a hide routine started each such frame) or moving.
#include <benchmark/benchmark.h>

#include "engine/input/input_state.h"
#include "tests/game/apps/video/video_player_fixture.h"

namespace bench {

using namespace videotest;

void BM_StartThousandRoutinesThenStopByName(benchmark::State& state) {
  VideoRig rig;
  rig.library->videos.push_back(Video("A", VideoClip::Create("a", 30, 30.0)));
  rig.Start();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) rig.app->StartCoroutine(VideoPlayerApp::kHideControlsRoutine);
    rig.app->StopCoroutine(VideoPlayerApp::kHideControlsRoutine);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StartThousandRoutinesThenStopByName);

void FullScreenFrame(benchmark::State& state, bool moving) {
  VideoRig rig;
  rig.library->videos.push_back(Video("A", VideoClip::Create("a", 30ull * 60 * 60 * 30, 30.0)));
  rig.Start();
  rig.ClickEntry(0);
  rig.app->controlsAnimator->Play(VideoPlayerApp::kShownState);
  rig.app->controlsHideDelay = 1e9f;  // the controls stay up: every frame is an idle frame
  rig.app->EnterFullScreen();
  rig.world.Step(2);
  float x = 0;
  int frames = 0;
  for (auto _ : state) {
    if (moving) InputState::SetMousePosition(Vector2(x += 1.0f, 10.0f));
    rig.world.Step();
    // The routines a resting pointer piles up are cleared now and then, as a move would.
    if (!moving && ++frames % 600 == 0) rig.app->StopCoroutine(VideoPlayerApp::kHideControlsRoutine);
  }
}

void BM_FullScreenFrameResting(benchmark::State& state) { FullScreenFrame(state, false); }
void BM_FullScreenFrameMoving(benchmark::State& state) { FullScreenFrame(state, true); }
BENCHMARK(BM_FullScreenFrameResting);
BENCHMARK(BM_FullScreenFrameMoving);

}  // namespace bench

BENCHMARK_MAIN();
