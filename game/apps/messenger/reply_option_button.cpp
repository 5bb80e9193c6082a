/*
 * Turns a click on a reply option into a sent message and a delayed answer. OnClick hides the
 * choices, looks the option up by contact, step and index, sends its text through the screen and
 * fires the hook that bears this object's name. The answer is a chain of two coroutines that carry
 * the same three indexes, the first run here and the second on the screen.
 */
#include "game/apps/messenger/reply_option_button.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/apps/messenger/chat_script_book.h"
#include "game/apps/messenger/messenger_screen.h"

using namespace engine;

namespace game {

void ReplyOptionButton::Declare(Declaration<ReplyOptionButton>& d) {
  d.Field("optionIndex", &ReplyOptionButton::optionIndex)
      .Field("contactIndex", &ReplyOptionButton::contactIndex)
      .Field("conversation", &ReplyOptionButton::conversation)
      .Field("screen", &ReplyOptionButton::screen)
      .Method("OnClick", &ReplyOptionButton::OnClick);
}

ENGINE_REGISTER(ReplyOptionButton)

void ReplyOptionButton::Start() {
  Ref<Button> button = GetComponent<Button>();
  button->onClick().AddListener(Delegate<>(this, &ReplyOptionButton::OnClick));
}

void ReplyOptionButton::OnClick() {
  MessengerScreen& s = *screen;
  s.choicesAnimator->Play(MessengerScreen::kChoicesHiddenState);
  s.chosenOptionIndex = optionIndex;
  // Read once, before the send, so the answer belongs to the step that was clicked even if the
  // screen moves on meanwhile.
  const int step = s.choiceStepIndex;
  const ReplyOption* found = s.OptionAt(contactIndex, step, optionIndex);
  if (!found) {
    Debug::LogWarning("Reply option " + std::to_string(optionIndex) + " is not in the current choice step", this);
    return;
  }
  // Copied: the send below may run scripts that change what the book's lists hold.
  const ReplyOption option = *found;
  s.SendText(conversation, contactIndex, option.playerText);
  if (!option.replyText.empty()) StartCoroutine(OptionTypingWait(option.typingDelay, contactIndex, step, optionIndex));
  s.choicesPending = false;
  const std::string& name = gameObject()->name();
  for (auto& hook : s.hooks)
    if (hook.name == name) {
      // A copy: a listener may register further hooks.
      UnityEvent<> fire = hook.onFire;
      fire.Invoke();
      break;
    }
}

IEnumerator ReplyOptionButton::OptionTypingWait(float delay, int contact, int step, int option) {
  co_yield WaitForSeconds(delay);
  // The screen may have been destroyed during the wait.
  if (!screen) co_return;
  Ref<GameObject> bubble = screen->ShowTypingBubble(contact);
  // Started on the screen, so this second wait goes on when the option buttons are replaced.
  screen->StartCoroutine(screen->OptionAnswerWait(contact, step, option, bubble));
}

}  // namespace game
