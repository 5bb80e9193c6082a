/*
 * Keeps the calculation in the display texts, one stored operand and a few flags. Digits build the
 * entry; the first operator press stores it as the left operand, and later presses compute with
 * the entry as the right one. Equals has no arithmetic of its own: it calls the last operator
 * again by name. Both paths meet in Apply, which leaves the operand and flags alone when a text
 * cannot be read as a number.
 */
#include "game/apps/calculator/calculator_panel.h"

#include "engine/core/convert.h"
#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/math/float_format.h"

using namespace engine;

namespace game {

namespace {

// The sign is shown alone, the suffix brings its own space to follow the first operand, and the
// name is what Equals later calls.
struct OperatorTexts {
  const char* sign;
  const char* suffix;
  const char* name;
};

// Indexed by the panel's Op.
constexpr OperatorTexts kOperators[] = {
    {"+", " +", CalculatorPanel::kAdd},
    {"\u2212", " \u2212", CalculatorPanel::kSubtract},
    {"\u00D7", " \u00D7", CalculatorPanel::kMultiply},
    {"\u00F7", " \u00F7", CalculatorPanel::kDivide},
};

}  // namespace

// The operators are declared under the same constants that Apply stores, so the name Equals passes
// to Invoke matches a declared method.
void CalculatorPanel::Declare(Declaration<CalculatorPanel>& d) {
  d.Field("entryText", &CalculatorPanel::entryText)
      .Field("operatorText", &CalculatorPanel::operatorText)
      .Field("resultText", &CalculatorPanel::resultText)
      .Field("expressionText", &CalculatorPanel::expressionText)
      .Field("storedOperand", &CalculatorPanel::storedOperand)
      .Field("pendingOperation", &CalculatorPanel::pendingOperation)
      .Field("startNewEntry", &CalculatorPanel::startNewEntry)
      .Field("decimalAllowed", &CalculatorPanel::decimalAllowed)
      .Field("awaitingFirstOperand", &CalculatorPanel::awaitingFirstOperand)
      .Method("AppendDigit", &CalculatorPanel::AppendDigit)
      .Method("AppendDecimalPoint", &CalculatorPanel::AppendDecimalPoint)
      .Method("Backspace", &CalculatorPanel::Backspace)
      .Method("Clear", &CalculatorPanel::Clear)
      .Method(kAdd, &CalculatorPanel::Add)
      .Method(kSubtract, &CalculatorPanel::Subtract)
      .Method(kMultiply, &CalculatorPanel::Multiply)
      .Method(kDivide, &CalculatorPanel::Divide)
      .Method("Equals", &CalculatorPanel::Equals);
}

ENGINE_REGISTER(CalculatorPanel)

void CalculatorPanel::Start() {
  if (!entryText || !resultText || !expressionText) {
    Debug::LogError("The calculator is missing one of its texts", this);
    return;
  }
  entryText->set_text(kZero);
  resultText->set_text(kZero);
  expressionText->set_text("");
}

void CalculatorPanel::AppendDigit(int digit) {
  const std::string d = std::to_string(digit);
  // A lone zero is replaced, not extended: 0 then 7 gives 7, not 07.
  if (entryText->text() != kZero) entryText->set_text(entryText->text() + d);
  else entryText->set_text(d);
  // After an operator the old number is still in the entry, so the first digit overwrites what was
  // just appended: 12 then 5 gives 5, and a point is allowed again.
  if (startNewEntry) {
    entryText->set_text(d);
    startNewEntry = false;
    decimalAllowed = true;
  }
}

void CalculatorPanel::AppendDecimalPoint() {
  if (!decimalAllowed) return;
  entryText->set_text(entryText->text() + kPoint);
  decimalAllowed = false;
}

void CalculatorPanel::Backspace() {
  const std::string& text = entryText->text();
  if (text.size() >= 2) {
    // Whole characters: the entry may hold a sign that is more than one byte.
    size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    entryText->set_text(text.substr(0, cut));
  } else {
    // A single digit falls back to zero instead of leaving the entry blank: 5 becomes 0.
    entryText->set_text(kZero);
    decimalAllowed = true;
  }
}

// The stored operand and pending name can stay, because the next operator press takes the
// first-operand branch and overwrites both.
void CalculatorPanel::Clear() {
  entryText->set_text(kZero);
  resultText->set_text(kZero);
  decimalAllowed = true;
  awaitingFirstOperand = true;
}

void CalculatorPanel::Add() { Apply(Op::Add); }
void CalculatorPanel::Subtract() { Apply(Op::Subtract); }
void CalculatorPanel::Multiply() { Apply(Op::Multiply); }
void CalculatorPanel::Divide() { Apply(Op::Divide); }

void CalculatorPanel::Apply(Op op) {
  const OperatorTexts& texts = kOperators[static_cast<int>(op)];
  try {
    if (awaitingFirstOperand) {
      // Reading comes before any change, so an unreadable entry jumps to the handler with the
      // calculator still waiting for its first operand.
      storedOperand = Convert::ToSingle(entryText->text());
      expressionText->set_text(FormatGeneral(storedOperand) + texts.suffix);
      operatorText->set_text(texts.sign);
      pendingOperation = texts.name;
      startNewEntry = true;
      awaitingFirstOperand = false;
      return;
    }
    // A first operand of exactly 0 counts as none: the shown result is the left side.
    const float left = storedOperand == 0.0f ? Convert::ToSingle(resultText->text()) : storedOperand;
    const float right = Convert::ToSingle(entryText->text());
    float result = 0.0f;
    switch (op) {
      case Op::Add: result = left + right; break;
      case Op::Subtract: result = left - right; break;
      case Op::Multiply: result = left * right; break;
      // Float division does not throw: 5 / 0 gives infinity and 0 / 0 gives NaN, which are then
      // shown as text.
      case Op::Divide: result = left / right; break;
    }
    // Zero makes the next call continue from the result. With 6, minus, 2, equals the result is 4;
    // another equals finds no stored operand and computes 4 - 2 = 2, as the entry still holds 2.
    storedOperand = 0.0f;
    resultText->set_text(FormatGeneral(result));
    operatorText->set_text(texts.sign);
    pendingOperation = texts.name;
    startNewEntry = true;
    expressionText->set_text("");
  } catch (const FormatException&) {
    // Such as a digit typed after "NaN": nothing changes until the entry is cleared.
    Debug::LogError("The calculator cannot read '" + entryText->text() + "' or '" + resultText->text() +
                        "' as a number",
                    this);
  }
}

// The pending name is empty until an operator has been accepted, so an earlier click does nothing.
void CalculatorPanel::Equals() {
  // After the click has been handled, at the next delayed-call step.
  if (!pendingOperation.empty()) Invoke(pendingOperation, 0.0f);
}

}  // namespace game
