#pragma once
// Places its rect in a row or column with the siblings that carry one too, spaced by
// their sizes: notification popups stack upwards with the newest at the anchor, answer
// buttons line up left to right. Objects made at run time land anywhere in their parent
// (some are parented keeping a world position), so each one re-places itself every frame.
#include "engine/core/behaviour.h"
#include "engine/data/declare.h"

namespace game {

class StackInParent : public engine::MonoBehaviour {
  ENGINE_OBJECT(StackInParent, engine::MonoBehaviour)

 public:
  bool horizontal = false;
  float spacing = 10.0f;
  // Later siblings sit nearer the anchor and push earlier ones away.
  bool newestFirst = true;

  void LateUpdate() override;
  // The offset from the anchor this rect takes among its siblings.
  float Offset() const;

  static void Declare(engine::Declaration<StackInParent>& d);
};

}  // namespace game
