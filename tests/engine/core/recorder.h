#pragma once
// A behaviour that writes every engine message it gets into one shared list, so a test
// can compare the order with a table.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace testing_support {

std::vector<std::string>& Messages();

class Recorder : public engine::MonoBehaviour {
  ENGINE_OBJECT(Recorder, engine::MonoBehaviour)

 public:
  std::string label;
  // What the next Update should do to the world, for mid-frame cases.
  std::function<void(Recorder&)> onUpdate;

  void Awake() override { Rec("Awake"); }
  void OnEnable() override { Rec("OnEnable"); }
  void Start() override { Rec("Start"); }
  void Update() override {
    Rec("Update");
    if (onUpdate) {
      auto f = std::move(onUpdate);
      onUpdate = nullptr;
      f(*this);
    }
  }
  void LateUpdate() override { Rec("LateUpdate"); }
  void FixedUpdate() override { Rec("FixedUpdate"); }
  void OnDisable() override { Rec("OnDisable"); }
  void OnDestroy() override { Rec("OnDestroy"); }
  void OnApplicationQuit() override { Rec("OnApplicationQuit"); }

  void Rec(const std::string& what) { Messages().push_back((label.empty() ? name() : label) + "." + what); }
};

// Counts fixed steps and keeps what the last one read of time.
class FixedCounter : public engine::MonoBehaviour {
  ENGINE_OBJECT(FixedCounter, engine::MonoBehaviour)

 public:
  int steps = 0;
  float seenDelta = 0;
  float seenUnscaledDelta = 0;
  void FixedUpdate() override;
};

// Messages of one label only, without the label.
std::vector<std::string> MessagesOf(const std::string& label);

}  // namespace testing_support
