// The stored form of a secret: one hash, one verify of the right text and one of a
// refused 4 GiB claim; and a desktop start with 1, 4 and 8 preset profiles (one per
// computer, each hashing its preset password at load).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/player_prefs.h"
#include "game/desktop/shell/secret_hash.h"
#include "game/desktop/shell/user_account_setup.h"

namespace {

using game::SecretHash;

void BM_Hash(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SecretHash::Hash("abcd"));
}
BENCHMARK(BM_Hash)->Unit(benchmark::kMillisecond);

void BM_Verify(benchmark::State& state) {
  const std::string stored = SecretHash::Hash("abcd");
  for (auto _ : state) benchmark::DoNotOptimize(SecretHash::Verify(stored, "abcd"));
}
BENCHMARK(BM_Verify)->Unit(benchmark::kMillisecond);

void BM_VerifyRefusedClaim(benchmark::State& state) {
  const std::string stored = "$argon2id$v=19$m=4194304,t=2,p=1$Zml4dHVyZXNhbHQwMTIz$"
                             "m5AEoL4QL8qBqoaHlmmdXVsqzpG85NBGzu9hGTa4vbk";
  for (auto _ : state) benchmark::DoNotOptimize(SecretHash::Verify(stored, "abcd"));
}
BENCHMARK(BM_VerifyRefusedClaim);

void BM_DesktopStart(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    engine::World world;
    engine::PlayerPrefs::DeleteAll();
    for (int i = 0; i < state.range(0); ++i) {
      auto profile = engine::GameObject::Create("Computer" + std::to_string(i))->AddComponent<game::UserAccountSetup>();
      profile->usePreset = true;
      profile->customKeyPrefix = true;
      profile->keyPrefix = "Computer" + std::to_string(i + 1);
    }
    state.ResumeTiming();
    world.Step();
  }
}
BENCHMARK(BM_DesktopStart)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
