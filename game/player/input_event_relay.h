#pragma once
// Interface events wired in scene data pass on to the virtual input layer: one name used
// as a button and as an axis (InputEventRelay), and a slider's 0..1 as an axis in -1..1
// (SliderAxisInput). Both need the touch back-end active; the desktop one refuses.
#include <string>

#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class InputEventRelay : public engine::MonoBehaviour {
  ENGINE_OBJECT(InputEventRelay, engine::MonoBehaviour)

 public:
  std::string name;

  void OnButtonDown();
  void OnButtonUp();
  void OnAxisPositive();
  void OnAxisNeutral();
  void OnAxisNegative();

  static void Declare(engine::Declaration<InputEventRelay>& d);
};

class SliderAxisInput : public engine::MonoBehaviour {
  ENGINE_OBJECT(SliderAxisInput, engine::MonoBehaviour)

 public:
  std::string axisName;

  void OnValueChanged(float v);

  static void Declare(engine::Declaration<SliderAxisInput>& d);
};

}  // namespace game
