/*
 * Runs one download entry from an empty bar to a saved completion. Start looks up the saved state
 * under the object's name and either shows the entry as finished or arms the bar. Update then adds
 * progress while `running` is set and calls Complete once the bar is full. Complete saves the
 * result and leaves the removal of the bar to a delayed routine.
 */
#include "game/desktop/shell/timed_notification_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/io/player_prefs.h"
#include "engine/math/float_format.h"
#include "game/apps/browser/browser_app.h"
#include "game/desktop/shell/network_list.h"
#include "game/desktop/shell/notification_sender.h"

using namespace engine;

namespace game {

void TimedNotificationTrigger::Declare(Declaration<TimedNotificationTrigger>& d) {
  d.Field("progressSlider", &TimedNotificationTrigger::progressSlider)
      .Field("progressText", &TimedNotificationTrigger::progressText)
      .Field("duration", &TimedNotificationTrigger::duration)
      .Field("rate", &TimedNotificationTrigger::rate)
      .Field("message", &TimedNotificationTrigger::message)
      .Field("notify", &TimedNotificationTrigger::notify)
      .Field("button", &TimedNotificationTrigger::button)
      .Field("animator", &TimedNotificationTrigger::animator)
      .Field("notifier", &TimedNotificationTrigger::notifier)
      .Field("running", &TimedNotificationTrigger::running)
      .Field("browser", &TimedNotificationTrigger::browser)
      .Method("Remove", &TimedNotificationTrigger::Remove)
      .Routine(kFinishRoutine, &TimedNotificationTrigger::FinishRoutine);
}

ENGINE_REGISTER(TimedNotificationTrigger)

void TimedNotificationTrigger::Start() {
  if (!browser) browser = FindObjectOfType<BrowserApp>();
  const int state = browser->DownloadState(gameObject()->name());
  // States 0 and 1 both start the bar from zero. Any other value, such as the 2 that Complete
  // saves, takes the finished path, where `running` is not set and the component turns itself off.
  if (state != 0 && state != 1) {
    button = GetComponent<Button>();
    if (button) button->set_interactable(true);
    if (progressText) Destroy(progressText->gameObject());
    set_enabled(false);
    return;
  }
  if (notify && !notifier)
    if (Ref<GameObject> holder = GameObject::Find(kNotifierName)) notifier = holder->GetComponent<NotificationSender>();
  button = GetComponent<Button>();
  animator = progressSlider->GetComponent<Animator>();
  progressSlider->set_value(0.0f);
  progressSlider->set_maxValue(duration);
  running = true;
}

void TimedNotificationTrigger::Update() {
  if (!running) return;
  const NetworkList& network = *browser->network;
  float speed = network.wiredSpeed;
  // Also stands still while the saved connection names no network of the list.
  if (network.networkingEnabled && !network.ConnectedSpeed(browser->ProfilePrefix(), speed)) return;
  if (rate != speed) rate = speed;

  // Progress is seconds times rate. With a duration of 10, a value of 9.5, a rate of 2 and a frame
  // of 0.5 s, the sum 10.5 is clamped to 10, which completes the entry.
  progressSlider->set_value(progressSlider->value() + Time::deltaTime() * rate);
  const float value = progressSlider->value();
  if (progressText)
    progressText->set_text(FormatFloat(value, kNumberFormat) + kSeparator +
                           FormatFloat(progressSlider->maxValue(), kNumberFormat) + kUnit);
  // The slider's clamp makes the value reach the duration exactly.
  if (value == duration) Complete();
}

void TimedNotificationTrigger::Complete() {
  if (button) button->set_interactable(true);
  if (animator) animator->Play(kCompleteState);
  StartCoroutine(kFinishRoutine);
  // Update has to stop here, because it uses the slider that FinishRoutine destroys a second
  // later.
  running = false;
  PlayerPrefs::SetInt(browser->DownloadStateKey(gameObject()->name()), kStateComplete);
  if (notify && notifier) {
    notifier->title = gameObject()->name();
    notifier->body = message;
    notifier->Show();
  }
}

IEnumerator TimedNotificationTrigger::FinishRoutine() {
  // The animator belongs to the slider's object, so the wait gives the completion state time to
  // play before that object goes.
  co_yield WaitForSeconds(1.0f);
  if (progressSlider) Destroy(progressSlider->gameObject());
  if (progressText) Destroy(progressText->gameObject());
  set_enabled(false);
}

void TimedNotificationTrigger::Remove() {
  // Looked up here too, so that an entry can be removed before its Start has run.
  if (!browser) browser = FindObjectOfType<BrowserApp>();
  browser->RemoveDownload(gameObject()->name());
}

}  // namespace game
