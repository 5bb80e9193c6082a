#pragma once
// The level's side of the points: a completed mode adds its reward to the saved total
// and unlocks one of three store achievements.
#include <string>

#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class UnlockProgress : public engine::MonoBehaviour {
  ENGINE_OBJECT(UnlockProgress, engine::MonoBehaviour)

 public:
  int total = 0;
  int rewardModeFive = 30;
  int rewardModeFour = 60;
  int rewardModeThree = 120;
  int rewardModeTwo = 450;
  int rewardModeOne = 750;
  int rewardModeZero = 1500;
  std::string modeTag;
  std::string achievementModesTwoToFive;
  std::string achievementModeOne;
  std::string achievementModeZero;

  // Set at start; the level exit and the escape sequence reach it.
  static inline engine::Ref<UnlockProgress> instance;

  // Needs the run's GameContext.
  void Start() override;

  // The store calls are guarded: a failing or absent client is logged and the reward is
  // still saved.
  void RecordModeCompletion();
  void AddPoints(int n);
  int GetTotal() const { return total; }
  void LoadTotal();
  void SaveTotal();
  void SelectModeTag();
  void LogAchievementState(const std::string& id);
  void UnlockAchievement(const std::string& id);

  static void Declare(engine::Declaration<UnlockProgress>& d);
};

}  // namespace game
