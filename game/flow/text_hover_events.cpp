/*
 * Turns the mouse position into hover events for one text component. Awake finds the text and the
 * camera that the hit tests need, and Update runs those tests each frame. The four last indices
 * are the only memory between frames: a hit is raised when its index differs from the stored one.
 */
#include "game/flow/text_hover_events.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/input/input.h"
#include "engine/io/text_reader.h"
#include "engine/text/tmp_text_utilities.h"

using namespace engine;

namespace game {

void TextHoverEvents::Awake() {
  text = GetComponent<TMP_Text>();
  if (text && dynamic_cast<TextMeshProUGUI*>(text.get())) {
    canvas = GetComponentInParent<Canvas>();
    // An overlay canvas is drawn straight to the screen, so its hit tests take no camera; other
    // canvas modes use the canvas's own.
    eventCamera = !canvas || canvas->renderMode() == RenderMode::ScreenSpaceOverlay ? Ref<Camera>() : canvas->worldCamera();
  } else {
    eventCamera = Camera::main();
  }
}

void TextHoverEvents::Update() {
  if (!text) return;
  const Vector3 mouse = Input::mousePosition();
  if (!TMP_TextUtilities::IsIntersectingRectTransform(*text->rectTransform(), mouse, eventCamera)) {
    lastCharacter = lastWord = lastLine = lastLink = -1;
    return;
  }
  const TMP_TextInfo& info = text->textInfo();

  const int c = TMP_TextUtilities::FindIntersectingCharacter(*text, mouse, eventCamera, true);
  // A miss inside the rect keeps the old index, so going from word 3 into a gap and back to word 3
  // raises nothing new.
  if (c != -1 && c != lastCharacter) {
    lastCharacter = c;
    const TMP_CharacterInfo& ci = info.characterInfo[c];
    if (ci.isSprite) SendSprite(ci.character, c);
    else SendCharacter(ci.character, c);
  }

  const int w = TMP_TextUtilities::FindIntersectingWord(*text, mouse, eventCamera);
  if (w != -1 && w != lastWord) {
    lastWord = w;
    const TMP_WordInfo& wi = info.wordInfo[w];
    SendWord(info.GetWord(w), wi.firstCharacterIndex, wi.characterCount);
  }

  const int l = TMP_TextUtilities::FindIntersectingLine(*text, mouse, eventCamera);
  if (l != -1 && l != lastLine) {
    lastLine = l;
    const TMP_LineInfo& li = info.lineInfo[l];
    std::string line;
    // The end is clamped to the character array: a line starting at 10 with count 5 in an array of
    // 12 copies characters 10 and 11. The event still reports the unclamped first index and count.
    const int end = std::min(li.firstCharacterIndex + li.characterCount, static_cast<int>(info.characterInfo.size()));
    for (int k = std::max(0, li.firstCharacterIndex); k < end; ++k) AppendUtf8(line, info.characterInfo[k].character);
    SendLine(line, li.firstCharacterIndex, li.characterCount);
  }

  const int k = TMP_TextUtilities::FindIntersectingLink(*text, mouse, eventCamera);
  if (k != -1 && k != lastLink) {
    lastLink = k;
    const TMP_LinkInfo& link = info.linkInfo[k];
    SendLink(link.GetLinkID(), link.GetLinkText(), k);
  }
}

void TextHoverEvents::Declare(Declaration<TextHoverEvents>& d) {
  d.Field("text", &TextHoverEvents::text)
      .Field("eventCamera", &TextHoverEvents::eventCamera)
      .Field("canvas", &TextHoverEvents::canvas)
      .ReadOnly("lastCharacter", &TextHoverEvents::lastCharacter)
      .ReadOnly("lastLink", &TextHoverEvents::lastLink)
      .ReadOnly("lastWord", &TextHoverEvents::lastWord)
      .ReadOnly("lastLine", &TextHoverEvents::lastLine);
}

ENGINE_REGISTER(TextHoverEvents)

}  // namespace game
