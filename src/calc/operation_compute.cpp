// The library calls of each operation, on the GUI thread for small numbers and on the worker for
// long ones.
#include "calc/operation_compute.h"

#include <algorithm>

#include "calc/operation_codes.h"
#include "engine/runners.h"

namespace calc {
namespace {

// GCF M reads the calculator memory, the others the operand, besides the number.
bool Long(int code, const WorkingNumbers& w, const BigInt& memory, int64_t estimatedDigits) {
  const BigInt& other = code == kGcfMemory ? memory : w.OperandNumber;
  // GMP's base-10 size is exact or one too many and ignores the sign, so a 100,000-digit number
  // may already count as 100,001 and go to the worker, which changes only where it runs.
  const auto inputs = static_cast<int64_t>(
      std::max(mpz_sizeinbase(w.Accumulator.get(), 10), mpz_sizeinbase(other.get(), 10)));
  // The estimate catches short inputs with a long result: 2,000 digits to the power 100 is
  // estimated at 200,000.
  return std::max(inputs, estimatedDigits) > kWorkerLength;
}

// The return value means something for kRoot alone; codes handled elsewhere fall to default and
// leave Accumulator as it was.
bool Compute(int code, WorkingNumbers& w, uint64_t n, const BigInt& memory) {
  mpz_ptr a = w.Accumulator.get();
  mpz_srcptr b = w.OperandNumber.get();
  switch (code) {
    case kAdd: mpz_add(a, a, b); break;
    case kSubtract: mpz_sub(a, a, b); break;
    // Truncates toward zero, so -7 / 2 gives -3, while kMod below never gives a negative result:
    // -7 mod 2 is 1. Both need a nonzero b, which CheckOperation ensures by refusing zero.
    case kDivide: mpz_tdiv_q(a, a, b); break;
    case kMultiply: mpz_mul(a, a, b); break;
    case kPower: mpz_pow_ui(a, a, n); break;
    // The root is truncated and the return tells whether it was exact: the cube root of 28 is 3
    // with false, of 27 it is 3 with true.
    case kRoot: return mpz_root(a, a, n) != 0;
    case kMod: mpz_mod(a, a, b); break;
    case kGcd: mpz_gcd(a, a, b); break;
    case kShiftLeft: mpz_mul_2exp(a, a, n); break;
    case kShiftRight: mpz_tdiv_q_2exp(a, a, n); break;
    case kAddUi: mpz_add_ui(a, a, n); break;
    case kLcm: mpz_lcm(a, a, b); break;
    case kGcfMemory: mpz_gcd(a, a, memory.get()); break;
    default: break;
  }
  return false;
}

}  // namespace

void LoadWorkingNumbers(WorkingNumbers& w, std::string_view number, std::string_view operand) {
  engine::RunFromDigits(w.Accumulator, number);
  engine::RunFromDigits(w.OperandNumber, operand);
}

bool ComputeNumeric(int code, WorkingNumbers& w, uint64_t n, const BigInt& memory, int64_t estimatedDigits) {
  if (code == kNextPrime) {
    engine::RunNextPrime(w.Accumulator);
    return false;
  }
  if (code == kPrevPrime) {
    engine::RunPrevPrime(w.Accumulator);
    return false;
  }
  if (!Long(code, w, memory, estimatedDigits)) return Compute(code, w, n, memory);
  bool exact = false;
  // The task writes exact and w by reference, so this relies on the call returning only after the
  // task has ended. The stop flag is unused: a GMP call runs to its end.
  engine::RunWorkerTask([&](const std::atomic<bool>&) { exact = Compute(code, w, n, memory); });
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
  switch (code) {
    // The text is not made canonical afterwards: "120" becomes "021".
    case kReverse: std::reverse(number.begin(), number.end()); break;
    case kTimes10: number += '0'; break;
    case kDiv10:
      if (!number.empty()) number.pop_back();
      break;
    case kConcat: number.append(operandText); break;
    default: break;
  }
}

}  // namespace calc
