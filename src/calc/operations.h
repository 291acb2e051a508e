// The calculator's operations, one row each: adding an operation is adding its row.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "calc/operation_checks.h"
#include "calc/operation_codes.h"
#include "calc/operation_compute.h"
#include "calc/operation_entries.h"
#include "core/program_tables.h"
#include "engine/bigint.h"

namespace calc {

enum class Kind {
  kNumber,       // computed on the number in memory as a number (on the worker when it is long)
  kPrimeSearch,  // a prime search, always on the worker through its runner
  kText,         // changes the number in memory as text
};

// What the result line names after "Value used ".
enum class ValueUsed { kNone, kOperand, kMemory };

// The lengths a check and a bound work with: the number in memory's text, its canonical text and
// the operand's text.
struct Lengths {
  int64_t number = 0;
  int64_t canonical = 0;
  int64_t operand = 0;
};

struct Operation {
  core::OperationEntry entry;  // code, button and description ("through addition")
  Kind kind;
  ValueUsed valueUsed;
  // Its questions and refusals, on r with r.n already the operand's low 64 bits (null: none).
  void (*check)(const CheckInput& in, const Lengths& lengths, CheckResult& r);
  // The most digits its result can have where the check asked nothing (null: it never grows
  // beyond its inputs).
  int64_t (*bound)(const Lengths& lengths);
  // kNumber and kPrimeSearch: the result into w.Accumulator; true when it is exact (Root).
  bool (*compute)(WorkingNumbers& w, uint64_t n, const BigInt& memory);
  // kText: the number in memory changed as text.
  void (*computeText)(DigitString& number, std::string_view operandText);
};

// The rows in the order of their codes, 1 to 19.
std::span<const Operation, kOperationCount> Operations();
// The row of code, or null when no operation has it.
const Operation* FindOperation(int64_t code);

}  // namespace calc
