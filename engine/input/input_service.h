#pragma once
// The frame's input phase: each frame it drops the last frame's edges, applies queued
// changes and the scripted events that are due, then delivers scripted clicks.
#include <cstddef>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_script.h"

namespace engine {

class InputService : public EngineService {
 public:
  // The current world's service; null without a world.
  static InputService* Current();

  // Replaces the script; its events are applied from the next frame on.
  void PlayScript(std::vector<InputEvent> events);
  bool scriptFinished() const { return next_ >= script_.size(); }

  void OnInput() override;

 private:
  void Queue(const InputEvent& e);
  void Click(const InputEvent& e);
  void DeliverService(const InputEvent& e);

  std::vector<InputEvent> script_;
  size_t next_ = 0;
};

}  // namespace engine
