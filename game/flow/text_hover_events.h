#pragma once
// The text event source: each frame, while the mouse lies over its text's rect, it asks
// for the character, word, line and link under the mouse and raises, in that order, the
// event of each one that differs from the one found last (up to four events a frame).
// Leaving the rect forgets them all, so the next one found is raised again.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/events.h"
#include "engine/render/camera.h"
#include "engine/text/tmp_text.h"
#include "engine/ui/canvas.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class TextHoverEvents : public engine::MonoBehaviour {
  ENGINE_OBJECT(TextHoverEvents, engine::MonoBehaviour)

 public:
  engine::Event<char32_t, int> characterEvent;           // character, its index
  engine::Event<char32_t, int> spriteEvent;              // character, its index
  engine::Event<std::string, int, int> wordEvent;        // text, first character, length
  engine::Event<std::string, int, int> lineEvent;        // text, first character, count
  engine::Event<std::string, std::string, int> linkEvent;  // id, text, link index
  engine::Ref<engine::TMP_Text> text;
  engine::Ref<engine::Camera> eventCamera;
  engine::Ref<engine::Canvas> canvas;
  int lastCharacter = -1;
  int lastLink = -1;
  int lastWord = -1;
  int lastLine = -1;

  void Awake() override;
  void Update() override;

  static void Declare(engine::Declaration<TextHoverEvents>& d);

 private:
  void SendCharacter(char32_t c, int index) { characterEvent.Invoke(c, index); }
  void SendSprite(char32_t c, int index) { spriteEvent.Invoke(c, index); }
  void SendWord(const std::string& word, int first, int length) { wordEvent.Invoke(word, first, length); }
  void SendLine(const std::string& line, int first, int count) { lineEvent.Invoke(line, first, count); }
  void SendLink(const std::string& id, const std::string& linkText, int index) { linkEvent.Invoke(id, linkText, index); }
};

}  // namespace game
