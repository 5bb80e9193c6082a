#pragma once
// One download entry of the browser: its progress bar fills at the connected network's
// speed (the wired speed with networking off, not at all while nothing is connected);
// when full, the open button becomes usable, the completed state is saved and, when
// `notify`, a notification says so.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/data/declare.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace game {

class BrowserApp;
class NotificationSender;

class TimedNotificationTrigger : public engine::MonoBehaviour {
  ENGINE_OBJECT(TimedNotificationTrigger, engine::MonoBehaviour)

 public:
  // The scene object whose NotificationSender announces completed downloads.
  static constexpr const char* kNotifierName = "DownloadNotifier";
  static constexpr const char* kDefaultMessage = "Download complete";
  static constexpr const char* kCompleteState = "DownloadComplete";
  static constexpr const char* kFinishRoutine = "FinishRoutine";
  static constexpr const char* kNumberFormat = "F1";
  static constexpr const char* kSeparator = " / ";
  static constexpr const char* kUnit = " MB";
  static constexpr int kStateComplete = 2;

  engine::Ref<engine::Slider> progressSlider;
  engine::Ref<engine::Text> progressText;
  float duration = 0.0f;
  float rate = 0.0f;
  std::string message = kDefaultMessage;
  bool notify = false;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Animator> animator;
  engine::Ref<NotificationSender> notifier;
  bool running = false;
  engine::Ref<BrowserApp> browser;

  void Start() override;
  void Update() override;
  void Remove();
  engine::IEnumerator FinishRoutine();

  static void Declare(engine::Declaration<TimedNotificationTrigger>& d);

 private:
  void Complete();
};

}  // namespace game
