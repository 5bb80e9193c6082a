#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/apps/calculator/calculator_panel.h"
#include "support/log_problems.h"

namespace calculatortest {
namespace {

using namespace engine;
using namespace game;

struct CalculatorScene {
  World world{WorldOptions{0.1, 0}};
  Ref<CalculatorPanel> panel;

  explicit CalculatorScene(bool withTexts = true) {
    Log::Clear();
    Ref<GameObject> go = GameObject::Create("Calculator");
    go->SetActive(false);
    panel = go->AddComponent<CalculatorPanel>();
    if (withTexts) {
      panel->entryText = Label("Entry");
      panel->operatorText = Label("Operator");
      panel->resultText = Label("Result");
      panel->expressionText = Label("Expression");
    }
    go->SetActive(true);
    world.Step();
  }
  static Ref<Text> Label(const std::string& name) { return GameObject::Create(name)->AddComponent<Text>(); }

  // Keys: digits, '.', '<' backspace, 'C' clear, + - * / and =. Each key is one click,
  // followed by a frame, so equals has run its delayed call before the next key.
  void Press(const std::string& keys) {
    for (const char k : keys) {
      switch (k) {
        case '.': panel->AppendDecimalPoint(); break;
        case '<': panel->Backspace(); break;
        case 'C': panel->Clear(); break;
        case '+': panel->Add(); break;
        case '-': panel->Subtract(); break;
        case '*': panel->Multiply(); break;
        case '/': panel->Divide(); break;
        case '=': panel->Equals(); break;
        default: panel->AppendDigit(k - '0'); break;
      }
      world.Step();
    }
  }
};

TEST(CalculatorPanel, KeysGiveTheSpecifiedEntryAndResultTexts) {
  struct Case {
    const char* keys;
    const char* entry;
    const char* result;
  };
  const Case cases[] = {
      {"05", "5", "0"},
      {"50", "50", "0"},
      {"7-2=", "2", "5"},
      {"7-2==", "2", "3"},            // = again continues from the result
      {"C0+4=", "4", "4"},            // a first operand of 0 counts as none
      {"7-2=+", "2", "7"},            // an operator after = computes at once
      {"=", "0", "0"},                // equals before any operator changes nothing
      {"12=", "12", "0"},
      {"3*4=", "4", "12"},
      {"1/4=", "4", "0.25"},
      {"1/0=", "0", "Infinity"},
      {"1.5<<", "1", "0"},            // backspace over the point
      {"1.5<<.", "1", "0"},           // no new point after it
      {"1.5<<<.", "0.", "0"},         // until the entry is back at zero
      {"2.5+1.25=", "1.25", "3.75"},
      {"9-4=7", "7", "5"},            // a new number after a result
  };
  for (const Case& c : cases) {
    CalculatorScene s;
    s.Press(c.keys);
    EXPECT_EQ(s.panel->entryText->text(), c.entry) << c.keys;
    EXPECT_EQ(s.panel->resultText->text(), c.result) << c.keys;
    EXPECT_EQ(testing_support::LogProblems(), "") << c.keys;
  }
}

TEST(CalculatorPanel, TheOperatorAndExpressionTextsFollowTheFirstOperandAndClearKeepsThem) {
  CalculatorScene s;
  s.Press("7-");
  EXPECT_EQ(s.panel->expressionText->text(), "7 \u2212");
  EXPECT_EQ(s.panel->operatorText->text(), "\u2212");
  EXPECT_EQ(s.panel->pendingOperation, CalculatorPanel::kSubtract);
  s.Press("C");
  EXPECT_EQ(s.panel->expressionText->text(), "7 \u2212");
  s.Press("3*");
  EXPECT_EQ(s.panel->expressionText->text(), "3 \u00D7");
  s.Press("2=");
  EXPECT_EQ(s.panel->expressionText->text(), "");
  EXPECT_EQ(s.panel->operatorText->text(), "\u00D7");
  EXPECT_EQ(s.panel->resultText->text(), "6");
}

TEST(CalculatorPanel, ATextThatIsNoNumberIsReportedAndChangesNothing) {
  CalculatorScene s;
  s.Press("1/0=");
  s.Press("0-0=");  // computing goes on from the shown result: Infinity − 0
  ASSERT_EQ(s.panel->resultText->text(), "Infinity");
  s.panel->entryText->set_text("NaN5");  // as a digit typed after a not-a-number text
  s.Press("+");
  EXPECT_EQ(s.panel->resultText->text(), "Infinity");
  EXPECT_TRUE(Log::Contains(LogType::Error, "cannot read 'NaN5'"));
}

TEST(CalculatorPanel, StartWithoutItsTextsIsReported) {
  CalculatorScene missing(false);
  EXPECT_TRUE(Log::Contains(LogType::Error, "missing one of its texts"));
}

}  // namespace
}  // namespace calculatortest
