// The report of an operation's result and the end of the command, shared by the operations and Undo.
#pragma once

#include <memory>
#include <string>

#include "calc/operation_compute.h"

namespace calc {

struct ResultReport {
  std::string note;          // " (exact!)", " reduced value for 100", " Undo last calculation", ...
  std::string tail;          // ", placed in memory"
  bool inAccumulator = true; // false: the operation changed the number in memory as text
};

// Reports the number in memory (first taken from the accumulator when the working numbers are
// given and hold the result), applies Auto Undo, frees the working numbers and unlocks the controls.
void ShowCalculationResult(const ResultReport& report, std::unique_ptr<WorkingNumbers> working);

// The end of every operation that got past its operand checks, also a refused or declined one:
// Auto Undo, freeing, unlocking.
void FinishCalculation(const ResultReport& report, std::unique_ptr<WorkingNumbers> working);

}  // namespace calc
