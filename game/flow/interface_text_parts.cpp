/*
 * Three independent interface components. The chat box listens for submitted lines while it is
 * enabled, and Submit stamps each one and appends it to the log. The formatter rebuilds its
 * sentence from two dropdowns, and the graphic clears its mesh.
 */
#include "game/flow/interface_text_parts.h"

#include <cstdio>

#include "engine/core/local_clock.h"
#include "engine/data/declare.h"

using namespace engine;

namespace game {

namespace {

std::string Number(int v) {
  // Two digits are a minimum: 7 becomes "07". The buffer also holds the longest 32-bit value, 11
  // characters and the terminator.
  char buf[16];
  std::snprintf(buf, sizeof buf, InputFieldHandler::kNumberFormat, v);
  return buf;
}

}  // namespace

void InputFieldHandler::OnEnable() {
  if (inputField) inputField->onSubmit().AddListener(Delegate<std::string>(this, &InputFieldHandler::Submit));
}

void InputFieldHandler::OnDisable() {
  // Must name the same object and method as OnEnable; a listener left behind would still receive
  // lines while disabled.
  if (inputField) inputField->onSubmit().RemoveListener(Delegate<std::string>(this, &InputFieldHandler::Submit));
}

std::string InputFieldHandler::Stamp() {
  // Read once, so that hour, minute and second belong to the same instant.
  const LocalTime now = LocalClock::Now();
  return kStampOpening + Number(now.hour) + kStampSeparator + Number(now.minute) + kStampSeparator +
         Number(now.second) + kStampClosing;
}

void InputFieldHandler::Submit(std::string line) {
  inputField->set_text("");
  const std::string stamped = Stamp() + line;
  // The first line gets no separator, so the log does not begin with an empty line.
  if (logText) logText->set_text(logText->text().empty() ? stamped : logText->text() + kLineSeparator + stamped);
  inputField->ActivateInputField();
  scrollbar->set_value(0);
}

void InputFieldHandler::Declare(Declaration<InputFieldHandler>& d) {
  d.Field("inputField", &InputFieldHandler::inputField)
      .Field("logText", &InputFieldHandler::logText)
      .Field("scrollbar", &InputFieldHandler::scrollbar)
      .Method("Submit", &InputFieldHandler::Submit);
}

ENGINE_REGISTER(InputFieldHandler)

void TextFormatter::Refresh() {
  // The numbers are dropdown indices, not captions: 0 and 2 give "Picked 0 and 2".
  if (secondDropdown->value() > -1)
    text->set_text(kPrefix + std::to_string(firstDropdown->value()) + kMiddle + std::to_string(secondDropdown->value()));
  else
    text->set_text(kPlaceholder);
}

void TextFormatter::Declare(Declaration<TextFormatter>& d) {
  d.Field("text", &TextFormatter::text)
      .Field("firstDropdown", &TextFormatter::firstDropdown)
      .Field("secondDropdown", &TextFormatter::secondDropdown)
      .Method("Refresh", &TextFormatter::Refresh);
}

ENGINE_REGISTER(TextFormatter)

void EmptyGraphic::OnPopulateMesh(VertexHelper& vh) { vh.Clear(); }

ENGINE_REGISTER(EmptyGraphic)

}  // namespace game
