#pragma once
// Texts revealed a character or a word at a time by limiting how many characters are drawn.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"

namespace engine {
template <class C>
class Declaration;
class Object;
class TMP_Text;
}  // namespace engine

namespace game {

// Types its text out, flashes a second text, restores the first and starts again.
class TextRevealLoop : public engine::MonoBehaviour {
  ENGINE_OBJECT(TextRevealLoop, engine::MonoBehaviour)

 public:
  std::string firstText = "Typing one character at a time.";
  std::string secondText = "And now for something else.";
  engine::Ref<engine::TMP_Text> revealText;

  void Awake() override;
  void Start() override;
  engine::IEnumerator RevealLoop();

  static void Declare(engine::Declaration<TextRevealLoop>& d);
};

// Types its own text one character per frame, recounting after any text change.
class TextRevealDual : public engine::MonoBehaviour {
  ENGINE_OBJECT(TextRevealDual, engine::MonoBehaviour)

 public:
  engine::Ref<engine::TMP_Text> revealText;
  bool textDirty = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void MarkTextDirty(engine::Object* changed);
  engine::IEnumerator TypeByCharacter(engine::Ref<engine::TMP_Text> text);
  engine::IEnumerator TypeByWord(engine::Ref<engine::TMP_Text> text);

  static void Declare(engine::Declaration<TextRevealDual>& d);

 private:
  int listener_ = 0;
};

}  // namespace game
