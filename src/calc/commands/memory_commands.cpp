// The calculator memory: M, MR, MC, M+ and M-.
#include <string>
#include <utility>

#include "app/controls.h"
#include "app/results_list.h"
#include "app/window_steps.h"
#include "calc/calculator_state.h"
#include "calc/calculator_texts.h"
#include "calc/commands/calculator_commands.h"
#include "calc/operand_check.h"
#include "calc/operation_compute.h"
#include "engine/number_state.h"
#include "engine/number_text.h"
#include "engine/runners.h"
#include "platform/dialogs.h"

namespace calc {
namespace {

void CloseReport() {
  results::Append(results::Separator());
  results::ScrollResultsToEnd();
}

// The number in memory may be combined with the calculator memory: it exists and is a decimal
// number. Otherwise the user is told why not.
bool NumberUsable() {
  if (engine::NumberInMemory.empty()) {
    dlg::Message(kProblem, kNeedNumber, dlg::Buttons::Ok);
    return false;
  }
  if (const std::string problem = NumberTextProblem(engine::NumberInMemory); !problem.empty()) {
    dlg::Message(kProblem, InvalidNumberMessage(problem), dlg::Buttons::Ok);
    return false;
  }
  return true;
}

bool MemoryEmpty() { return mpz_sgn(CalculatorMemory.get()) == 0; }

int64_t MemoryLength() { return DecimalLength(CalculatorMemory); }

// M+ and M-: the number in memory added to the memory, or subtracted from it and the difference
// made positive.
void CombineWithMemory(bool subtract) {
  if (!NumberUsable()) return;
  BigInt scratch;
  engine::RunFromDigits(scratch, engine::NumberInMemory);
  mpz_ptr memory = CalculatorMemory.get();
  if (subtract) {
    mpz_sub(memory, memory, scratch.get());
    mpz_abs(memory, memory);
  } else {
    mpz_add(memory, memory, scratch.get());
  }
  const int64_t length = MemoryLength();
  results::Append(subtract ? MemoryMinusLine(length) : MemoryPlusLine(length));
  CloseReport();
}

}  // namespace

void StoreInMemory() {
  engine::DigitCount = static_cast<int64_t>(engine::NumberInMemory.size());
  if (!NumberUsable()) return;
  engine::RunFromDigits(CalculatorMemory, engine::NumberInMemory);
  results::Append(engine::NumberLine(engine::NumberInMemory));
  results::Append(StoredLine(engine::DigitCount));
  CloseReport();
}

void RecallMemory() {
  if (MemoryEmpty()) {
    dlg::Message(kProblem, kMemoryEmptyForMR, dlg::Buttons::Ok);
    return;
  }
  // The number in memory moves to the undo copy once the memory is converted: no copy of its digits.
  DigitString recalled = engine::RunToDigits(CalculatorMemory);
  UndoCopy = std::move(engine::NumberInMemory);
  engine::NumberInMemory = std::move(recalled);
  engine::DigitCount = static_cast<int64_t>(engine::NumberInMemory.size());
  results::Append(kRecalledLine);
  steps::ShowNumber(engine::NumberInMemory);
  CloseReport();
}

void ClearMemory() {
  if (MemoryEmpty()) {
    dlg::Message(kAttention, kMemoryAlreadyEmpty, dlg::Buttons::Ok);
    return;
  }
  mpz_set_ui(CalculatorMemory.get(), 0);
  results::Append(kClearedLine);
  CloseReport();
}

void AddToMemory() { CombineWithMemory(false); }

void SubtractFromMemory() { CombineWithMemory(true); }

}  // namespace calc
