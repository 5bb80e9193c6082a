#pragma once
// A behaviour for the animation tests: runs code in Update or LateUpdate and records the
// by-name calls that animation events make.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace anim_test {

class AnimProbe : public engine::MonoBehaviour {
  ENGINE_OBJECT(AnimProbe, engine::MonoBehaviour)

 public:
  std::function<void()> onUpdate, onLateUpdate;
  std::vector<std::string> calls;

  void Update() override {
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
  void Ping() { calls.push_back("Ping"); }
  void Say(std::string text) { calls.push_back("Say " + text); }
  void Count(int n) { calls.push_back("Count " + std::to_string(n)); }

  static void Declare(engine::Declaration<AnimProbe>& d);
};

}  // namespace anim_test
