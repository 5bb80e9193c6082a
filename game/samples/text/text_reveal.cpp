/*
 * Typing effects that lay a text out and then raise the limit on drawn characters, so the string
 * itself is never cut up. TextRevealLoop steps the limit from a tick counter and swaps its two
 * strings once the full count shows. TextRevealDual advances once per frame; the text-changed
 * listener merely sets textDirty, and the running coroutine rereads the count on its next pass.
 */
#include "game/samples/text/text_reveal.h"

#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/text/tmp_text.h"

using namespace engine;

namespace game {

void TextRevealLoop::Awake() {
  revealText = GetComponent<TMP_Text>();
  revealText->set_text(firstText);
  revealText->set_enableWordWrapping(true);
  revealText->set_alignment(TextAlignmentOptions::Top);
}

void TextRevealLoop::Start() { StartCoroutine(RevealLoop()); }

IEnumerator TextRevealLoop::RevealLoop() {
  revealText->ForceMeshUpdate();
  // Taken once: the second text is shown with the first one's count as its limit.
  const int charTotal = revealText->textInfo().characterCount;
  int tick = 0;
  int shown = 0;
  while (true) {
    revealText->set_maxVisibleCharacters(shown);
    if (shown >= charTotal) {
      co_yield WaitForSeconds(1.0f);
      revealText->set_text(secondText);
      co_yield WaitForSeconds(1.0f);
      revealText->set_text(firstText);
      co_yield WaitForSeconds(1.0f);
    }
    ++tick;
    co_yield WaitForSeconds(0.05f);
    // The modulus is charTotal + 1, so the full count is reached and an empty text cannot divide
    // by zero: with 31 characters, tick 31 gives 31 and tick 32 gives 0.
    shown = tick % (charTotal + 1);
  }
}

void TextRevealLoop::Declare(Declaration<TextRevealLoop>& d) {
  d.Field("firstText", &TextRevealLoop::firstText)
      .Field("secondText", &TextRevealLoop::secondText)
      .Field("revealText", &TextRevealLoop::revealText)
      .Routine("RevealLoop", &TextRevealLoop::RevealLoop);
}

ENGINE_REGISTER(TextRevealLoop)

void TextRevealDual::Awake() { revealText = GetComponent<TMP_Text>(); }

void TextRevealDual::OnEnable() {
  // The callback tests its Ref before use; the returned id is what OnDisable needs to remove it.
  listener_ = TMPro_EventManager::TEXT_CHANGED_EVENT.Add([self = Ref<TextRevealDual>(this)](Object* o) {
    if (self) self->MarkTextDirty(o);
  });
}

void TextRevealDual::OnDisable() { TMPro_EventManager::TEXT_CHANGED_EVENT.Remove(listener_); }

void TextRevealDual::Start() { StartCoroutine(TypeByCharacter(revealText)); }

// Any text's change marks it, not only this object's.
void TextRevealDual::MarkTextDirty(Object*) { textDirty = true; }

IEnumerator TextRevealDual::TypeByCharacter(Ref<TMP_Text> text) {
  text->ForceMeshUpdate();
  // The text info is the text's one object, so its count follows every rebuild.
  int charTotal = text->textInfo().characterCount;
  int shownChars = 0;
  while (true) {
    if (textDirty) {
      charTotal = text->textInfo().characterCount;
      textDirty = false;
    }
    // With three characters the limits 0 to 3 are drawn, then 4 is past the count: the full text
    // stays for a second and typing restarts at 0.
    if (shownChars > charTotal) {
      co_yield WaitForSeconds(1.0f);
      shownChars = 0;
    }
    text->set_maxVisibleCharacters(shownChars);
    ++shownChars;
    co_yield nullptr;
  }
}

IEnumerator TextRevealDual::TypeByWord(Ref<TMP_Text> text) {
  text->ForceMeshUpdate();
  const int wordTotal = text->textInfo().wordCount;
  const int charTotal = text->textInfo().characterCount;
  int tick = 0;
  while (true) {
    const int w = tick % (wordTotal + 1);
    int shownChars = 0;
    // The last step takes the full count, not the last word's end, so closing punctuation shows
    // too. Tested first, it also covers a text without words.
    if (w == wordTotal) shownChars = charTotal;
    else if (w > 0) shownChars = text->textInfo().wordInfo[static_cast<size_t>(w - 1)].lastCharacterIndex + 1;
    text->set_maxVisibleCharacters(shownChars);
    if (shownChars >= charTotal) co_yield WaitForSeconds(1.0f);
    ++tick;
    co_yield WaitForSeconds(0.1f);
  }
}

void TextRevealDual::Declare(Declaration<TextRevealDual>& d) {
  d.Field("revealText", &TextRevealDual::revealText)
      .Field("textDirty", &TextRevealDual::textDirty)
      .Routine("TypeByCharacter", &TextRevealDual::TypeByCharacter)
      .Routine("TypeByWord", &TextRevealDual::TypeByWord);
}

ENGINE_REGISTER(TextRevealDual)

}  // namespace game
