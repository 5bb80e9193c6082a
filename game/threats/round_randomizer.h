#pragma once
// The level's catch (death) counter. Only the counter so far: the per-mode activation of
// level objects at start-up comes with the level scripts.
#include <string>

#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class RoundRandomizer : public engine::MonoBehaviour {
  ENGINE_OBJECT(RoundRandomizer, engine::MonoBehaviour)

 public:
  static constexpr int kCatchLimit = 5;

  int catchCount = 0;

  static inline engine::Ref<RoundRandomizer> instance;

  void Awake() override;
  void AddCatch() { ++catchCount; }
  // More than five catches end the level.
  bool IsCatchLimitReached() const { return catchCount > kCatchLimit; }
  int GetCatchCount() const { return catchCount; }
  std::string GetCatchText() const;

  static void Declare(engine::Declaration<RoundRandomizer>& d);
};

}  // namespace game
