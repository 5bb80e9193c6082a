#pragma once
// The handle of a scene load started with SceneManager::LoadSceneAsync. The frame loop
// completes it: the load runs at the end of the frame it was asked in, and then isDone
// is true and progress 1. A coroutine waits for it with WaitUntil on isDone.
#include <memory>

namespace engine {

class SceneManager;

class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }

 private:
  friend class SceneManager;
  // Once the load has run, whether it succeeded or not.
  void Complete() {
    done_ = true;
    progress_ = 1.0f;
  }

  bool done_ = false;
  float progress_ = 0.0f;
};

using AsyncOperationHandle = std::shared_ptr<AsyncOperation>;

}  // namespace engine
