#pragma once
// The level's on-screen buttons: use the held tool, toggle crouch, show the pickup
// helper's flag, start the scripted sequence, and a slider group over four floats.
#include <cstddef>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class DelayedActivationSequence;

class ToolUseButton : public engine::MonoBehaviour {
  ENGINE_OBJECT(ToolUseButton, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Image> image;

  void Awake() override;
  // Enabled, and a raycast target, only while the held tool is ready to act.
  void Update() override;
  void Click();

  static void Declare(engine::Declaration<ToolUseButton>& d);
};

class CrouchToggleButton : public engine::MonoBehaviour {
  ENGINE_OBJECT(CrouchToggleButton, engine::MonoBehaviour)

 public:
  std::vector<engine::Ref<engine::Sprite>> icons;  // [0] crouched, [1] standing

  void Click();

  static void Declare(engine::Declaration<CrouchToggleButton>& d);
};

class FlagSpriteSwitch : public engine::MonoBehaviour {
  ENGINE_OBJECT(FlagSpriteSwitch, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Sprite> spriteOff;
  engine::Ref<engine::Sprite> spriteOn;

  static inline engine::Ref<FlagSpriteSwitch> instance;

  void Awake() override;
  // spriteOn while the pickup helper's flag is set, else spriteOff.
  void Refresh();

  static void Declare(engine::Declaration<FlagSpriteSwitch>& d);
};

class SequenceStartButton : public engine::MonoBehaviour {
  ENGINE_OBJECT(SequenceStartButton, engine::MonoBehaviour)

 public:
  engine::Ref<DelayedActivationSequence> sequence;

  void Start() override;
  void Click();

  static void Declare(engine::Declaration<SequenceStartButton>& d);
};

// Writes each slider's value into one of four consecutive float fields of `target`,
// starting at declared field `firstField` (0 the first, base-most class first). A field
// that is not a float is logged and left alone.
class TuningSliders : public engine::MonoBehaviour {
  ENGINE_OBJECT(TuningSliders, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Component> target;
  int firstField = 0;

  void SetFirst(float value) { Set(0, value); }
  void SetSecond(float value) { Set(1, value); }
  void SetThird(float value) { Set(2, value); }
  void SetFourth(float value) { Set(3, value); }

  static void Declare(engine::Declaration<TuningSliders>& d);

 private:
  void Set(std::size_t offset, float value);
};

}  // namespace game
