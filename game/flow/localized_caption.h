#pragma once
// An interface text with a text and font size per language; it follows LanguageSelector.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/text.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class LocalizedCaption : public engine::MonoBehaviour {
  ENGINE_OBJECT(LocalizedCaption, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Text> text;  // its own object's text, taken at wake-up
  std::string secondText;
  int secondFontSize = 14;
  std::string firstText;
  int firstFontSize = 14;

  void Awake() override;
  // Shows the chosen language; needs the LanguageSelector instance.
  void Start() override;

  static void Declare(engine::Declaration<LocalizedCaption>& d);
};

}  // namespace game
