#pragma once
// Small interface parts on the text package: a chat box that time-stamps submitted
// lines, a two-dropdown text formatter and a graphic that draws nothing but is still hit.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/text/tmp_dropdown.h"
#include "engine/text/tmp_input_field.h"
#include "engine/text/tmp_text.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scrollbar.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class InputFieldHandler : public engine::MonoBehaviour {
  ENGINE_OBJECT(InputFieldHandler, engine::MonoBehaviour)

 public:
  // A stamp reads "<opening>HH:MM:SS<closing>" from the local clock, each number in
  // kNumberFormat's two digits.
  static constexpr const char* kStampOpening = "<color=#9FD7FF>[";
  static constexpr const char* kStampSeparator = ":";
  static constexpr const char* kStampClosing = "]</color> ";
  static constexpr const char* kNumberFormat = "%02d";
  static constexpr const char* kLineSeparator = "\n";

  engine::Ref<engine::TMP_InputField> inputField;
  engine::Ref<engine::TMP_Text> logText;
  engine::Ref<engine::Scrollbar> scrollbar;

  void OnEnable() override;
  void OnDisable() override;
  void Submit(std::string line);
  static std::string Stamp();

  static void Declare(engine::Declaration<InputFieldHandler>& d);
};

class TextFormatter : public engine::MonoBehaviour {
  ENGINE_OBJECT(TextFormatter, engine::MonoBehaviour)

 public:
  static constexpr const char* kPrefix = "Picked ";
  static constexpr const char* kMiddle = " and ";
  static constexpr const char* kPlaceholder = "Pick two values";

  engine::Ref<engine::TMP_Text> text;
  engine::Ref<engine::TMP_Dropdown> firstDropdown;
  engine::Ref<engine::TMP_Dropdown> secondDropdown;

  // The dropdowns' value-changed handler.
  void Refresh();

  static void Declare(engine::Declaration<TextFormatter>& d);
};

// Invisible but still a raycast target: it builds no geometry.
class EmptyGraphic : public engine::Graphic {
  ENGINE_OBJECT(EmptyGraphic, engine::Graphic)

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override;
};

}  // namespace game
