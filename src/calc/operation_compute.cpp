// Where each operation's computation runs: on the GUI thread for small numbers, on the worker for
// long ones.
#include "calc/operation_compute.h"

#include <algorithm>

#include "calc/operation_codes.h"
#include "calc/operations.h"
#include "engine/runners.h"
#include "engine/worker_task.h"

namespace calc {
namespace {

// The number and the second input the operation reads (the calculator memory or the operand).
bool Long(const Operation& operation, const WorkingNumbers& w, const BigInt& memory, int64_t estimatedDigits) {
  const BigInt& other = operation.valueUsed == ValueUsed::kMemory ? memory : w.OperandNumber;
  const auto inputs = static_cast<int64_t>(
      std::max(mpz_sizeinbase(w.Accumulator.get(), 10), mpz_sizeinbase(other.get(), 10)));
  return std::max(inputs, estimatedDigits) > kWorkerLength;
}

}  // namespace

void LoadWorkingNumbers(WorkingNumbers& w, std::string_view number, std::string_view operand) {
  engine::RunFromDigits(w.Accumulator, number);
  engine::RunFromDigits(w.OperandNumber, operand);
}

bool ComputeNumeric(int code, WorkingNumbers& w, uint64_t n, const BigInt& memory, int64_t estimatedDigits) {
  const Operation* operation = FindOperation(code);
  if (!operation || !operation->compute) return false;
  // A prime search runs on the worker through its runner already.
  if (operation->kind == Kind::kPrimeSearch || !Long(*operation, w, memory, estimatedDigits))
    return operation->compute(w, n, memory);
  bool exact = false;
  engine::RunWorkerTask([&](const std::atomic<bool>&) { exact = operation->compute(w, n, memory); });
  return exact;
}

int64_t DecimalLength(const BigInt& x) {
  size_t digits = mpz_sizeinbase(x.get(), 10);
  // 10^(digits - 1) is the smallest number with that many digits, so a smaller magnitude means the
  // size was one too many: 9 reported as 2 digits is below 10 and becomes 1.
  const auto settle = [&] {
    BigInt power;
    mpz_ui_pow_ui(power.get(), 10, digits - 1);
    if (mpz_cmpabs(x.get(), power.get()) < 0) --digits;
  };
  if (digits > 1) {
    if (static_cast<int64_t>(digits) > kWorkerLength)
      engine::RunWorkerTask([&](const std::atomic<bool>&) { settle(); });
    else
      settle();
  }
  return static_cast<int64_t>(digits) + (mpz_sgn(x.get()) < 0 ? 1 : 0);
}

void ComputeText(int code, DigitString& number, std::string_view operandText) {
  const Operation* operation = FindOperation(code);
  if (operation && operation->computeText) operation->computeText(number, operandText);
}

}  // namespace calc
