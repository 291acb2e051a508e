// The calculator window tests' fixture.
#include "calc_fixture.h"

#include <algorithm>

#include "app/controls.h"
#include "app/results_list.h"
#include "calc/calculator_state.h"
#include "core/settings.h"
#include "engine/number_state.h"
#include "support/app_harness.h"

namespace calctest {

// As wide as a full View Number line, 122 characters; the tests expect it as the last line of a
// button's output.
const std::string kSeparator(122, '-');

void CalcWindow::SetUpTestSuite() { harness::Start(); }

// The calculator's state is global and outlives a test, so the values the tests depend on are set
// again here, before each one.
void CalcWindow::SetUp() {
  harness::ResetDialogs();
  SetAutoUndo(false);
  results::Clear();
  calc::UndoCopy.clear();
  calc::OperationCode = 0;
  calc::OperandText.clear();
  SetMemory("0");
  engine::NumberInMemory.clear();
  ctl::SetText(ctl::kOperand, "2");
  ctl::SetText(ctl::kNumberDisplay, "0");
  core::SetLimit(core::kDigitsViewNumber, 3000);
  core::SetLimit(core::kOperatingNumber, 10000);
}

void CalcWindow::TearDown() {
  SetAutoUndo(false);
  harness::ResetDialogs();
}

void CalcWindow::SetAutoUndo(bool on) {
  // A click toggles the box, so it is sent only when the state differs; the click also lists an
  // announcement, which the clear below removes.
  if (ctl::Checked(ctl::kAutoUndo) != on) harness::Click(ctl::kAutoUndo);
  results::Clear();
}

Lines CalcWindow::Press(int button, const std::string& number, const std::string& operand) {
  engine::NumberInMemory = number;
  ctl::SetText(ctl::kOperand, operand);
  results::Clear();
  harness::Click(button);
  return harness::Lines();
}

Lines CalcWindow::PressAgain(int button) {
  const size_t before = static_cast<size_t>(results::Count());
  harness::Click(button);
  Lines lines = harness::Lines();
  // Only lines past the earlier count are kept: 4 before and 8 after leave the last 4. The min
  // keeps the erase in range should the list have shrunk.
  lines.erase(lines.begin(), lines.begin() + static_cast<long>(std::min(before, lines.size())));
  return lines;
}

void CalcWindow::SetMemory(const std::string& digits) { BigIntFromDigits(calc::CalculatorMemory, digits); }

std::string CalcWindow::MemoryDigits() { return BigIntToDigits(calc::CalculatorMemory); }

std::vector<std::string> CalcWindow::MessagesSeen() {
  std::vector<std::string> texts;
  for (const dlg::Request& r : harness::Seen())
    if (r.kind == dlg::Kind::Message) texts.push_back(r.caption + ": " + r.text);
  return texts;
}

}  // namespace calctest
