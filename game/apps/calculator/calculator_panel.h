#pragma once
// The in-game computer's calculator: digit, point, backspace, clear, four operator and
// equals buttons over 32-bit floats kept as display texts and one stored operand. After
// the first computation every operator or equals continues from the shown result with
// the number still in the entry.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/text.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class CalculatorPanel : public engine::MonoBehaviour {
  ENGINE_OBJECT(CalculatorPanel, engine::MonoBehaviour)

 public:
  static constexpr const char* kZero = "0";
  static constexpr const char* kPoint = ".";
  // The operator operations by the names equals calls them with.
  static constexpr const char* kAdd = "Add";
  static constexpr const char* kSubtract = "Subtract";
  static constexpr const char* kMultiply = "Multiply";
  static constexpr const char* kDivide = "Divide";

  engine::Ref<engine::Text> entryText;
  engine::Ref<engine::Text> operatorText;
  engine::Ref<engine::Text> resultText;
  engine::Ref<engine::Text> expressionText;
  float storedOperand = 0.0f;
  std::string pendingOperation;
  bool startNewEntry = false;
  bool decimalAllowed = true;
  bool awaitingFirstOperand = true;

  void Start() override;
  void AppendDigit(int digit);
  void AppendDecimalPoint();
  void Backspace();
  void Clear();
  void Add();
  void Subtract();
  void Multiply();
  void Divide();
  void Equals();

  static void Declare(engine::Declaration<CalculatorPanel>& d);

 private:
  enum class Op { Add, Subtract, Multiply, Divide };
  void Apply(Op op);
};

}  // namespace game
