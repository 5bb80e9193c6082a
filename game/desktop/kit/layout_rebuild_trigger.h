#pragma once
// Forces an immediate layout rebuild of its rect, at once or a moment later in real time.
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/data/declare.h"

namespace game {

class LayoutRebuildTrigger : public engine::MonoBehaviour {
  ENGINE_OBJECT(LayoutRebuildTrigger, engine::MonoBehaviour)

 public:
  static constexpr const char* kRebuildRoutine = "RebuildLater";

  bool rebuildAtStart = true;
  bool delayed = true;
  float delay = 0.025f;

  void Start() override;
  void Rebuild();
  engine::IEnumerator RebuildLater();

  static void Declare(engine::Declaration<LayoutRebuildTrigger>& d);

 private:
  void RebuildNow();
};

}  // namespace game
