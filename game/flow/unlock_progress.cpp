/*
 * Pays out the points and achievement for a finished mode. Start publishes the instance, loads the
 * saved total and turns the context's mode number into a tag. RecordModeCompletion later looks
 * that tag up to find the reward, saves the points and then asks the store for the unlock.
 * Achievement calls go through Guarded, so their exceptions end as warnings.
 */
#include "game/flow/unlock_progress.h"

#include <exception>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/flow/game_context.h"
#include "game/flow/steam_achievements.h"
#include "game/flow/unlock_keys.h"

namespace game {

namespace {
[[maybe_unused]] const bool kReset =
    (engine::World::RegisterStaticReset([] { UnlockProgress::instance = nullptr; }), true);

// A store failure must not cost the player the reward or stop the level's exit.
void Guarded(const UnlockProgress& owner, const std::string& what, const std::function<void()>& call) {
  // The call runs before Guarded returns, which is why the lambdas below may capture id by
  // reference. The second handler takes exceptions not derived from std::exception.
  try {
    call();
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("Achievement " + what + " failed: " + e.what(), &owner);
  } catch (...) {
    engine::Debug::LogWarning("Achievement " + what + " failed.", &owner);
  }
}

}  // namespace

void UnlockProgress::Start() {
  instance = engine::Ref<UnlockProgress>(this);
  LoadTotal();
  SelectModeTag();
}

void UnlockProgress::LoadTotal() { total = SavedIntOr(kPointsKey, 0); }
void UnlockProgress::SaveTotal() { SavePrefInt(kPointsKey, total); }

void UnlockProgress::SelectModeTag() {
  const int mode = GameContext::instance->mode;
  // A mode outside 0 to 5 leaves modeTag as it was, including any value set through its declared
  // field.
  if (mode >= 0 && mode < static_cast<int>(kModeTags.size())) modeTag = kModeTags[static_cast<size_t>(mode)];
}

void UnlockProgress::AddPoints(int n) {
  // The sum wraps at 32 bits: 2147483647 plus 1 becomes -2147483648. It is saved at once, so
  // memory and preferences agree after each award.
  total = AddWrapped(total, n);
  SaveTotal();
}

void UnlockProgress::LogAchievementState(const std::string& id) {
  Guarded(*this, "state of " + id, [&id] { SteamAchievements::LogState(id); });
}

void UnlockProgress::UnlockAchievement(const std::string& id) {
  Guarded(*this, "unlock of " + id, [&id] { SteamAchievements::Unlock(id); });
}

void UnlockProgress::RecordModeCompletion() {
  // The states are logged before the unlock, so the log shows how they stood before this
  // completion.
  LogAchievementState(achievementModesTwoToFive);
  LogAchievementState(achievementModeOne);
  LogAchievementState(achievementModeZero);
  struct Reward {
    int points;
    const std::string* achievement;
  };
  // Modes 0 to 5, as kModeTags.
  const Reward rewards[] = {
      {rewardModeZero, &achievementModeZero},        {rewardModeOne, &achievementModeOne},
      {rewardModeTwo, &achievementModesTwoToFive},   {rewardModeThree, &achievementModesTwoToFive},
      {rewardModeFour, &achievementModesTwoToFive},  {rewardModeFive, &achievementModesTwoToFive},
  };
  // The tag decides, not the context's current mode. With the default rewards, "modeTwo" matches
  // index 2 and gives 450 points and the achievement shared by modes 2 to 5. A tag that matches
  // nothing gives no reward.
  for (size_t mode = 0; mode < kModeTags.size(); ++mode) {
    if (modeTag != kModeTags[mode]) continue;
    // Points are added and saved before the store is called, so the reward does not depend on the
    // unlock.
    AddPoints(rewards[mode].points);
    UnlockAchievement(*rewards[mode].achievement);
    return;
  }
}

void UnlockProgress::Declare(engine::Declaration<UnlockProgress>& d) {
  d.Field("total", &UnlockProgress::total)
      .Field("rewardModeFive", &UnlockProgress::rewardModeFive)
      .Field("rewardModeFour", &UnlockProgress::rewardModeFour)
      .Field("rewardModeThree", &UnlockProgress::rewardModeThree)
      .Field("rewardModeTwo", &UnlockProgress::rewardModeTwo)
      .Field("rewardModeOne", &UnlockProgress::rewardModeOne)
      .Field("rewardModeZero", &UnlockProgress::rewardModeZero)
      .Field("modeTag", &UnlockProgress::modeTag)
      .Field("achievementModesTwoToFive", &UnlockProgress::achievementModesTwoToFive)
      .Field("achievementModeOne", &UnlockProgress::achievementModeOne)
      .Field("achievementModeZero", &UnlockProgress::achievementModeZero)
      .Method("RecordModeCompletion", &UnlockProgress::RecordModeCompletion)
      .Method("LoadTotal", &UnlockProgress::LoadTotal)
      .Method("SaveTotal", &UnlockProgress::SaveTotal);
}

ENGINE_REGISTER(UnlockProgress)

}  // namespace game
