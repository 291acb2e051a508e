// What each operation checks before it computes, and the upper bound on every result's length.
#include "calc/operation_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "calc/operand_check.h"
#include "calc/operation_codes.h"
#include "core/program_constants.h"

namespace calc {
namespace {

std::string WouldHave(std::string_view digits) { return "Result would have ~" + std::string(digits) + " digits!"; }
std::string WouldHave(int64_t digits) { return WouldHave(std::to_string(digits)); }

// The estimate of a shift left by a count beyond 64 bits (at most 10,000 digits), n x 0.30103 + L
// rounded, in whole numbers: far above any bound, it is only ever shown.
std::string FarShiftEstimate(const BigInt& count, int64_t L) {
  BigInt e;
  mpz_mul_ui(e.get(), count.get(), 30103);
  mpz_add_ui(e.get(), e.get(), static_cast<unsigned long>(L) * 100000 + 50000);
  mpz_fdiv_q_ui(e.get(), e.get(), 100000);
  return BigIntToDigits(e);
}

// round(x) with halves to even, as the checks' estimates are defined.
int64_t RoundEven(double x) { return static_cast<int64_t>(std::nearbyint(x)); }

// The most digits the result of an operation without a question of its own can have (0: it never
// grows beyond its inputs).
int64_t UpperBound(int code, int64_t number, int64_t canonical, int64_t operand) {
  switch (code) {
    case kAdd:
    case kSubtract: return std::max(canonical, operand) + 1;
    case kNextPrime: return canonical + 1;
    case kAddUi: return std::max<int64_t>(canonical, 20) + 1;
    case kLcm: return canonical + operand;
    case kTimes10: return number + 1;
    case kConcat: return number + operand;
    default: return 0;
  }
}

}  // namespace

std::string TooManyDigitsMessage() {
  return "Currently, the system does not work with more than " + std::to_string(core::kMaxResultDigits) +
         " digits!";
}

CheckResult CheckOperation(const CheckInput& in) {
  CheckResult r;
  const BigInt& b = *in.operand;
  const int64_t L = static_cast<int64_t>(in.number.size());
  const int64_t canonical = CanonicalLength(in.number);
  const int64_t operandLength = static_cast<int64_t>(in.operandText.size());
  r.n = mpz_get_ui(b.get());
  // The library shifts by 64-bit counts; the low bits of a longer count would shift by little or
  // nothing (2^64 would leave the number as it is), so such a count is taken as the largest.
  const bool farShift = (in.code == kShiftLeft || in.code == kShiftRight) && !mpz_fits_ulong_p(b.get());
  if (farShift) r.n = UINT64_MAX;
  switch (in.code) {
    case kDivide:
      if (mpz_cmp_ui(b.get(), 0) == 0) r.level = kAskNeverCompute, r.text = "Division by zero?";
      break;
    case kMultiply:
      r.estimated = canonical + operandLength;
      if (r.estimated > kLargeProductDigits) r.level = kAskThenCompute, r.text = WouldHave(r.estimated);
      break;
    case kPower:
      if (mpz_cmp_ui(b.get(), kMaxPower) > 0) r.n = kMaxPower, r.note = " reduced value for 100";
      r.estimated = canonical * static_cast<int64_t>(r.n);
      if (r.estimated > kLargeProductDigits) r.level = kAskThenCompute, r.text = WouldHave(r.estimated);
      break;
    case kRoot:
      if (mpz_cmp_ui(b.get(), kMaxRootDegree) > 0) r.n = kMaxRootDegree, r.note = " reduced value for 1000";
      if (r.n < 2) r.n = 2, r.note = " value changed to 2";
      if (r.n % 2 == 0 && mpz_sgn(in.accumulator->get()) < 0)
        r.level = kInformNeverCompute, r.text = "An even root of a negative number does not exist!";
      break;
    case kNextPrime:
      if (L > kLongPrimeSearchLength) r.level = kAskThenCompute, r.text = "NextPrime can take a long time. Continue?";
      break;
    case kPrevPrime:
      // The library answers 0 there, which is no prime.
      if (mpz_cmp_ui(in.accumulator->get(), 2) <= 0)
        r.level = kInformNeverCompute, r.text = "There is no prime smaller than the number in memory!";
      else if (L > kLongPrimeSearchLength) r.level = kAskThenCompute, r.text = "PrevPrime can take a long time. Continue?";
      break;
    case kMod:
      if (mpz_cmp_ui(b.get(), 0) == 0) r.level = kAskNeverCompute, r.text = "Modulo by zero?";
      break;
    case kShiftLeft: {
      if (farShift) {
        r.estimated = INT64_MAX;
        r.level = kAskThenCompute, r.text = WouldHave(FarShiftEstimate(b, L));
        break;
      }
      const double e = static_cast<double>(r.n) * 0.30103 + static_cast<double>(L);
      // Far beyond any bound the estimate only has to stay above it.
      r.estimated = e > 9e18 ? INT64_MAX : RoundEven(e);
      if (r.estimated > core::kMaxResultDigits) r.level = kAskThenCompute, r.text = WouldHave(r.estimated);
      break;
    }
    case kShiftRight:
      if (static_cast<double>(r.n) >= static_cast<double>(RoundEven(static_cast<double>(L) * 3.32193)))
        r.level = kAskThenCompute, r.text = "Shift exceeds number size, result will be 0. Continue?";
      break;
    case kDiv10:
      if (L <= 1) r.level = kAskNeverCompute, r.text = "Number has only 1 digit!";
      break;
    case kGcfMemory:
      if (in.memoryEmpty) r.level = kInformNeverCompute, r.text = "Calculator memory is empty! Use M button first.";
      break;
    default: break;
  }
  if (r.level == kNoQuestion && UpperBound(in.code, L, canonical, operandLength) > core::kMaxResultDigits)
    r.level = kInformNeverCompute, r.text = TooManyDigitsMessage();
  return r;
}

}  // namespace calc
