// Each operation's row: its button and description, its check and bound, and its computation.
#include "calc/operations.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/control_ids.h"
#include "core/program_constants.h"
#include "engine/runners.h"

namespace calc {
namespace {

// The tilde marks the count as an estimate. This overload takes the digits as text because the
// estimate for a shift count beyond 64 bits may not fit an int64_t; the other one is for estimates
// that do fit.
std::string WouldHave(std::string_view digits) { return "Result would have ~" + std::string(digits) + " digits!"; }
std::string WouldHave(int64_t digits) { return WouldHave(std::to_string(digits)); }

// The estimate of a shift left by a count beyond 64 bits (at most 10,000 digits), n x 0.30103 + L
// rounded, in whole numbers: far above any bound, it is only ever shown.
std::string FarShiftEstimate(const BigInt& count, int64_t L) {
  // The factor 0.30103 becomes 30103 over 100000, so everything stays in integers. Adding 50000,
  // half the divisor, before the floor division rounds to the nearest whole number. With a count
  // of 2^64 and L = 1 the sum is 555302336850878632446448, and the quotient 5553023368508786324.
  BigInt e;
  mpz_mul_ui(e.get(), count.get(), 30103);
  mpz_add_ui(e.get(), e.get(), static_cast<unsigned long>(L) * 100000 + 50000);
  mpz_fdiv_q_ui(e.get(), e.get(), 100000);
  return BigIntToDigits(e);
}

// round(x) with halves to even, as the checks' estimates are defined.
int64_t RoundEven(double x) { return static_cast<int64_t>(std::nearbyint(x)); }

// Setting a level other than kNoQuestion also keeps CheckOperation from testing the row's bound,
// so the text given here is the one that stays. The estimate, the note and n are left as the check
// set them.
void Ask(CheckResult& r, int level, std::string text) {
  r.level = level;
  r.text = std::move(text);
}

// Compares the whole operand and not r.n, which holds only its low 64 bits: for 2^64 those bits
// are 0 although the operand is not. An empty operand converts to 0 and so counts as zero here.
bool OperandIsZero(const CheckInput& in) { return mpz_cmp_ui(in.operand->get(), 0) == 0; }

// The library shifts by 64-bit counts; the low bits of a longer count would shift by little or
// nothing (2^64 would leave the number as it is), so such a count is taken as the largest.
bool FarShift(const CheckInput& in, CheckResult& r) {
  // Where the count fits, r.n already holds it in full from CheckOperation and is left alone.
  if (mpz_fits_ulong_p(in.operand->get())) return false;
  r.n = UINT64_MAX;
  return true;
}

// GMP raises a division error on a zero divisor, so the level chosen is one that never leads to
// the computation, whatever the user answers.
void CheckDivide(const CheckInput& in, const Lengths&, CheckResult& r) {
  if (OperandIsZero(in)) Ask(r, kAskNeverCompute, "Division by zero?");
}

// A product has as many digits as its factors together, or one fewer: 99 x 99 = 9801 has 4, 10 x
// 10 = 100 has 3. The sum is therefore an upper estimate, and a minus sign or leading zeros in the
// operand only raise it. The row has no bound of its own, so the estimate left in r is what tells
// the caller about the size.
void CheckMultiply(const CheckInput&, const Lengths& l, CheckResult& r) {
  r.estimated = l.canonical + l.operand;
  if (r.estimated > kLargeProductDigits) Ask(r, kAskThenCompute, WouldHave(r.estimated));
}

void CheckPower(const CheckInput& in, const Lengths& l, CheckResult& r) {
  // The cap is tested on the whole operand, since 2^64 + 3 would look like 3 in r.n. It comes
  // before the estimate, which must describe the power really computed: an operand of 250 on a
  // number of 200,000 digits gives n = 100 and an estimate of 20,000,000, so the question is
  // asked.
  if (mpz_cmp_ui(in.operand->get(), kMaxPower) > 0) r.n = kMaxPower, r.note = " reduced value for 100";
  r.estimated = l.canonical * static_cast<int64_t>(r.n);
  if (r.estimated > kLargeProductDigits) Ask(r, kAskThenCompute, WouldHave(r.estimated));
}

void CheckRoot(const CheckInput& in, const Lengths&, CheckResult& r) {
  if (mpz_cmp_ui(in.operand->get(), kMaxRootDegree) > 0) r.n = kMaxRootDegree, r.note = " reduced value for 1000";
  // Degrees 0 and 1, and an empty operand, become 2. Both replacements come before the parity test
  // below, which must judge the degree that mpz_root will get; GMP raises an error for an even
  // root of a negative number.
  if (r.n < 2) r.n = 2, r.note = " value changed to 2";
  if (r.n % 2 == 0 && mpz_sgn(in.accumulator->get()) < 0)
    Ask(r, kInformNeverCompute, "An even root of a negative number does not exist!");
}

// The length is that of the text as it stands, leading zeros and sign included. No estimate is
// made, so r.estimated stays 0.
void CheckNextPrime(const CheckInput&, const Lengths& l, CheckResult& r) {
  if (l.number > kLongPrimeSearchLength) Ask(r, kAskThenCompute, "NextPrime can take a long time. Continue?");
}

void CheckPrevPrime(const CheckInput& in, const Lengths& l, CheckResult& r) {
  // The library answers 0 there, which is no prime.
  if (mpz_cmp_ui(in.accumulator->get(), 2) <= 0)
    Ask(r, kInformNeverCompute, "There is no prime smaller than the number in memory!");
  else if (l.number > kLongPrimeSearchLength)
    Ask(r, kAskThenCompute, "PrevPrime can take a long time. Continue?");
}

void CheckMod(const CheckInput& in, const Lengths&, CheckResult& r) {
  if (OperandIsZero(in)) Ask(r, kAskNeverCompute, "Modulo by zero?");
}

void CheckShiftLeft(const CheckInput& in, const Lengths& l, CheckResult& r) {
  // The saturated estimate lies above any limit it is compared with, while the text shows the true
  // size, worked out from the whole count.
  if (FarShift(in, r)) {
    r.estimated = INT64_MAX;
    Ask(r, kAskThenCompute, WouldHave(FarShiftEstimate(*in.operand, l.number)));
    return;
  }
  // Each doubling adds log10(2), about 0.30103, digits. A shift of 100 on a one-digit number gives
  // 30.103 + 1, rounded to 31, and 2^100 does have 31 digits.
  const double e = static_cast<double>(r.n) * 0.30103 + static_cast<double>(l.number);
  // Far beyond any bound the estimate only has to stay above it.
  r.estimated = e > 9e18 ? INT64_MAX : RoundEven(e);
  if (r.estimated > core::kMaxResultDigits) Ask(r, kAskThenCompute, WouldHave(r.estimated));
}

void CheckShiftRight(const CheckInput& in, const Lengths& l, CheckResult& r) {
  // The return value is not needed: a far count has become the largest one, which passes the
  // comparison below by itself. The factor 3.32193 is the number of bits in a decimal digit. For
  // 999 it gives 9.97, rounded to 10, and a shift by 10 does leave 0, while a shift by 9 leaves 1
  // and is not asked about.
  FarShift(in, r);
  if (static_cast<double>(r.n) >= static_cast<double>(RoundEven(static_cast<double>(l.number) * 3.32193)))
    Ask(r, kAskThenCompute, "Shift exceeds number size, result will be 0. Continue?");
}

void CheckDiv10(const CheckInput&, const Lengths& l, CheckResult& r) {
  if (l.number <= 1) Ask(r, kAskNeverCompute, "Number has only 1 digit!");
}

void CheckGcdMemory(const CheckInput& in, const Lengths&, CheckResult& r) {
  if (in.memoryEmpty) Ask(r, kInformNeverCompute, "Calculator memory is empty! Use M button first.");
}

// Shorthands for the rows' computations on the working numbers.
mpz_ptr A(WorkingNumbers& w) { return w.Accumulator.get(); }
mpz_srcptr B(WorkingNumbers& w) { return w.OperandNumber.get(); }

using enum Kind;
using enum ValueUsed;
using L = const Lengths&;
using W = WorkingNumbers&;
using M = const BigInt&;

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr. Results overwrite the accumulator, which GMP allows to be input and output at once.
// Signs differ by row: mpz_tdiv_q rounds toward zero, so -7 / 2 gives -3, while mpz_mod never
// gives a negative result, so -7 mod 2 gives 1.
constexpr Operation kRows[kOperationCount] = {
    {{kAdd, ctl::kAdd, "through addition"}, kNumber, kOperand, nullptr,
     [](L l) { return std::max(l.canonical, l.operand) + 1; },
     [](W w, uint64_t, M) { mpz_add(A(w), A(w), B(w)); return false; }, nullptr},
    {{kSubtract, ctl::kSubtract, "through subtraction"}, kNumber, kOperand, nullptr,
     [](L l) { return std::max(l.canonical, l.operand) + 1; },
     [](W w, uint64_t, M) { mpz_sub(A(w), A(w), B(w)); return false; }, nullptr},
    {{kDivide, ctl::kDivide, "through division"}, kNumber, kOperand, CheckDivide, nullptr,
     [](W w, uint64_t, M) { mpz_tdiv_q(A(w), A(w), B(w)); return false; }, nullptr},
    {{kMultiply, ctl::kMultiply, "through multiplication"}, kNumber, kOperand, CheckMultiply, nullptr,
     [](W w, uint64_t, M) { mpz_mul(A(w), A(w), B(w)); return false; }, nullptr},
    {{kPower, ctl::kPower, "through power"}, kNumber, kOperand, CheckPower, nullptr,
     [](W w, uint64_t n, M) { mpz_pow_ui(A(w), A(w), n); return false; }, nullptr},
    {{kRoot, ctl::kRoot, "through root"}, kNumber, kOperand, CheckRoot, nullptr,
     [](W w, uint64_t n, M) { return mpz_root(A(w), A(w), n) != 0; }, nullptr},
    {{kNextPrime, ctl::kNextPrime, "through next prime"}, kPrimeSearch, kNone, CheckNextPrime,
     [](L l) { return l.canonical + 1; },
     [](W w, uint64_t, M) { engine::RunNextPrime(w.Accumulator); return false; }, nullptr},
    {{kPrevPrime, ctl::kPrevPrime, "through previous prime"}, kPrimeSearch, kNone, CheckPrevPrime, nullptr,
     [](W w, uint64_t, M) { engine::RunPrevPrime(w.Accumulator); return false; }, nullptr},
    {{kMod, ctl::kMod, "through mod"}, kNumber, kOperand, CheckMod, nullptr,
     [](W w, uint64_t, M) { mpz_mod(A(w), A(w), B(w)); return false; }, nullptr},
    {{kGcd, ctl::kGcd, "through GCD"}, kNumber, kOperand, nullptr, nullptr,
     [](W w, uint64_t, M) { mpz_gcd(A(w), A(w), B(w)); return false; }, nullptr},
    {{kShiftLeft, ctl::kShiftLeft, "through shift left (* 2^n)"}, kNumber, kOperand, CheckShiftLeft, nullptr,
     [](W w, uint64_t n, M) { mpz_mul_2exp(A(w), A(w), n); return false; }, nullptr},
    {{kShiftRight, ctl::kShiftRight, "through shift right (/ 2^n)"}, kNumber, kOperand, CheckShiftRight, nullptr,
     [](W w, uint64_t n, M) { mpz_tdiv_q_2exp(A(w), A(w), n); return false; }, nullptr},
    {{kReverse, ctl::kReverse, "through reverse function"}, kText, kNone, nullptr, nullptr, nullptr,
     [](DigitString& number, std::string_view) { std::reverse(number.begin(), number.end()); }},
    {{kTimes10, ctl::kTimes10, "through *10"}, kText, kNone, nullptr, [](L l) { return l.number + 1; }, nullptr,
     [](DigitString& number, std::string_view) { number += '0'; }},
    {{kDiv10, ctl::kDiv10, "through /10"}, kText, kNone, CheckDiv10, nullptr, nullptr,
     [](DigitString& number, std::string_view) {
       // Calling pop_back on an empty string is undefined behaviour.
       if (!number.empty()) number.pop_back();
     }},
    {{kAddUi, ctl::kAddUi, "through +UI"}, kNumber, kOperand, nullptr,
     [](L l) { return std::max<int64_t>(l.canonical, 20) + 1; },
     [](W w, uint64_t n, M) { mpz_add_ui(A(w), A(w), n); return false; }, nullptr},
    {{kLcm, ctl::kLcm, "through LCM"}, kNumber, kOperand, nullptr, [](L l) { return l.canonical + l.operand; },
     [](W w, uint64_t, M) { mpz_lcm(A(w), A(w), B(w)); return false; }, nullptr},
    {{kConcat, ctl::kConcat, "through Concat"}, kText, kOperand, nullptr, [](L l) { return l.number + l.operand; },
     nullptr, [](DigitString& number, std::string_view operandText) { number.append(operandText); }},
    {{kGcdMemory, ctl::kGcdMemory, "through GCF M"}, kNumber, kMemory, CheckGcdMemory, nullptr,
     [](W w, uint64_t, M memory) { mpz_gcd(A(w), A(w), memory.get()); return false; }, nullptr},
};

// FindOperation takes a row by position and never looks at its code, so a misplaced row would run
// another operation under this code. Checking at compile time makes that a build error.
constexpr bool InCodeOrder() {
  for (int i = 0; i < kOperationCount; ++i)
    if (kRows[i].entry.code != i + 1) return false;
  return true;
}
static_assert(InCodeOrder(), "the rows are in the order of their codes, 1 to 19");

}  // namespace

std::span<const Operation, kOperationCount> Operations() { return kRows; }

// The range is tested before the index is formed: code 6 gives kRows[5], while 0 and 20 give null,
// which callers must test for.
const Operation* FindOperation(int64_t code) {
  return code >= 1 && code <= kOperationCount ? &kRows[code - 1] : nullptr;
}

std::span<const core::OperationEntry, kOperationCount> OperationEntries() {
  // The entries lie inside the larger rows, so a span cannot view them there and they are copied
  // out once, on the first call. The array is static because the returned span points into it.
  static const auto entries = [] {
    std::array<core::OperationEntry, kOperationCount> e{};
    for (int i = 0; i < kOperationCount; ++i) e[static_cast<size_t>(i)] = kRows[i].entry;
    return e;
  }();
  return entries;
}

}  // namespace calc
