#pragma once
// The menu's point total: shown in a label and spent by the unlock shop.
#include "engine/core/behaviour.h"
#include "engine/ui/text.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class ScoreCounterStore : public engine::MonoBehaviour {
  ENGINE_OBJECT(ScoreCounterStore, engine::MonoBehaviour)

 public:
  static constexpr const char* kLogPrefix = "Points: ";

  int total = 0;
  int shownTotal = 0;
  engine::Ref<engine::Text> label;

  void Start() override;
  void Update() override { RefreshLabel(); }

  // Each saves the new total and shows it.
  void Add(int n);
  void Spend(int n);
  void Load();
  void Save();
  void LogTotal();
  void RefreshLabel();

  static void Declare(engine::Declaration<ScoreCounterStore>& d);

 private:
  void Change(std::int64_t n);
};

}  // namespace game
