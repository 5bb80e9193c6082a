#pragma once
// One reply option under the messenger's choices panel. A click posts the player's line,
// then the contact's answer after the option's typing delays; the first of those waits
// runs on this button, so replacing the options before it ends cancels the answer.
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"

namespace game {

class MessengerScreen;

class ReplyOptionButton : public engine::MonoBehaviour {
  ENGINE_OBJECT(ReplyOptionButton, engine::MonoBehaviour)

 public:
  // The label text child of the option button prefab.
  static constexpr const char* kLabelChild = "Label";

  int optionIndex = 0;
  int contactIndex = 0;
  engine::Ref<engine::Transform> conversation;
  engine::Ref<MessengerScreen> screen;

  void Start() override;
  void OnClick();
  engine::IEnumerator OptionTypingWait(float delay, int contact, int step, int option);

  static void Declare(engine::Declaration<ReplyOptionButton>& d);
};

}  // namespace game
