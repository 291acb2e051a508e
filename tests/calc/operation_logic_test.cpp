// The calculator's checks that need no window: operand cleaning, the number-in-memory test, the
// checks' estimates and bounds, and the prime searches against a naive reference.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "calc/operand_check.h"
#include "calc/operation_checks.h"
#include "calc/operation_codes.h"
#include "calc/operation_compute.h"
#include "core/program_constants.h"
#include "engine/bigint.h"
#include "engine/engine_setup.h"
#include "engine/worker_task.h"

namespace {

// CleanOperand edits its argument in place. Blanks and tabs go, and so does a CR with or without
// its LF. In "1\r \n2" the CR and LF count as a pair once the blank is gone, giving 12; in
// "1\r\r\n\n2" one pair is taken out and the second LF stays.
TEST(CalcOperand, CleaningKeepsOnlyALoneLineFeed) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"12 34", "1234"},       {" 1\t2\r\n3\r4 ", "1234"}, {"1\n2", "1\n2"},
      {"1\r\r\n\n2", "1\n2"},  {"1\r \n2", "12"},         {"", ""},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.in);
    calc::CleanOperand(c.in);
    EXPECT_EQ(c.in, c.out);
  }
}

TEST(CalcOperand, CheckRefusesTheFirstBadCharacterAndTooLongValues) {
  int drains = 0;
  const std::function<void()> drain = [&] { ++drains; };
  // Only the first bad character is reported, a for 12a3b, and a lone line feed, which cleaning
  // keeps, is refused here. Length is judged without blanks: 10000 digits plus two spaces pass,
  // 10001 digits do not.
  struct Case {
    std::string text;
    bool tooLong;
    std::string bad;
  } cases[] = {
      {"12a3b", false, "a"},
      {"1\n2", false, "\n"},
      {"12\xC3\xA9", false, "\xC3\xA9"},  // a UTF-8 letter is named whole
      {"-5", false, "-"},
      {"", false, ""},
      {std::string(10000, '7') + "  ", false, ""},
      {std::string(10001, '7'), true, ""},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 10));
    const calc::OperandVerdict v = calc::CheckOperand(c.text, drain);
    EXPECT_EQ(v.tooLong, c.tooLong);
    EXPECT_EQ(v.badCharacter, c.bad);
  }
}

TEST(CalcOperand, CheckDrainsOnItsTimeBudgetNotPerCharacter) {
  int drains = 0;
  std::string text(10000, '5');
  calc::CheckOperand(text, [&] { ++drains; }, 0);  // a budget of 0 drains at every clock reading
  // The clock is read once per 64 characters: at 0, 64 and so on up to 9984, which is 156 + 1 =
  // 157 readings for 10000 characters.
  EXPECT_EQ(drains, 10000 / 64 + 1);
  drains = 0;
  text.assign(10000, '5');
  calc::CheckOperand(text, [&] { ++drains; }, 1000);
  EXPECT_EQ(drains, 0);
}

TEST(CalcNumberText, ProblemsAndCanonicalLengths) {
  // Positions in the messages count from 1, and a minus is accepted only at the front. The
  // canonical length leaves out leading zeros but counts the minus: -007 has 2, as -7; -0 has 1,
  // as 0.
  struct Case {
    std::string text, problem;
    int64_t canonical;
  } cases[] = {
      {"123", "", 3},
      {"-77", "", 3},
      {"0021", "", 2},
      {"-007", "", 2},
      {"000", "", 1},
      {"-0", "", 1},
      {"-", "it has no digits", 1},
      {"", "it has no digits", 1},
      {"21-", "the character '-' at position 3 is not a digit", 3},
      {"1 2", "the character ' ' at position 2 is not a digit", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(calc::NumberTextProblem(c.text), c.problem);
    if (c.problem.empty()) {
      BigInt x;
      BigIntFromDigits(x, c.text);
      EXPECT_EQ(calc::CanonicalLength(c.text), static_cast<int64_t>(BigIntToDigits(x).size()));
    }
  }
}

// The length the memory lines report is the length of the digits MR would give back, at every
// power-of-ten edge (where mpz_sizeinbase may count one too many), with a sign, and on the worker.
TEST(CalcNumberText, DecimalLengthIsTheLengthOfTheDigits) {
  BigInt x;
  for (const char* text : {"0", "1", "-1", "9", "-9", "10", "99", "100", "-100", "-999"}) {
    SCOPED_TRACE(text);
    BigIntFromDigits(x, text);
    EXPECT_EQ(calc::DecimalLength(x), static_cast<int64_t>(std::string(text).size()));
  }
  // 10^k has k + 1 digits and 10^k - 1 has k, so each k tests both sides of an edge: for k = 2,
  // 100 gives 3 and 99 gives 2. The values around 19 and 38 lie near 2^64 and 2^128.
  for (unsigned long k : {1ul, 2ul, 19ul, 20ul, 38ul, 39ul, 64ul, 1000ul, 100'000ul, 100'001ul}) {
    SCOPED_TRACE(k);
    mpz_ui_pow_ui(x.get(), 10, k);
    EXPECT_EQ(calc::DecimalLength(x), static_cast<int64_t>(k + 1));
    mpz_sub_ui(x.get(), x.get(), 1);
    EXPECT_EQ(calc::DecimalLength(x), static_cast<int64_t>(k));
    mpz_neg(x.get(), x.get());
    EXPECT_EQ(calc::DecimalLength(x), static_cast<int64_t>(BigIntToDigits(x).size()));
  }
}

calc::CheckResult Check(int code, const std::string& number, const std::string& operand, bool memoryEmpty = false) {
  BigInt a, b;
  // Only the sign of the number (and for PrevP whether it is above 2) is read by a check; long test
  // numbers are not converted.
  if (number.size() < 100'000) BigIntFromDigits(a, number);
  BigIntFromDigits(b, operand);
  return calc::CheckOperation({code, number, operand, &b, &a, memoryEmpty});
}

TEST(CalcChecks, LevelsTextsAndEstimates) {
  // The digit limit is held against the longest possible result: 77999990 + 11 and 77999000 + 1001
  // both give 78000001, one too many, and adding 1 to 78000000 digits is refused because a carry
  // could add one. Times 10 from 77999999 digits gives exactly 78000000 and passes.
  const std::string tooMany = "Currently, the system does not work with more than 78000000 digits!";
  struct Case {
    int code;
    std::string number, operand;
    // 0 comes without text; 1 warns of a long run, a large result or a shift to 0; 2 marks a zero
    // divisor or a one-digit number; 3 marks a result that does not exist, an empty memory or too
    // many digits.
    int level;
    std::string text;
    // Multiplying adds the two lengths, 2 + 3 = 5 for 0012 times 345; a power multiplies length by
    // exponent, 3 * 100 = 300 for -12, minus sign included. A left shift counts about 0.30103
    // digits per bit plus the number's own: 300000000 bits and one digit give 90309001.
    int64_t estimated;
    // The operand as a 64-bit count after the check has adjusted it: a power is capped at 100, a
    // root is held between 2 and 1000, and oversized factors and shift counts become UINT64_MAX
    // instead of wrapping. The kAddUi row takes the low 64 bits.
    uint64_t n;
    std::string note;
  } cases[] = {
      {calc::kDivide, "100", "", 2, "Division by zero?", 0, 0, ""},
      {calc::kMod, "100", "0", 2, "Modulo by zero?", 0, 0, ""},
      {calc::kMultiply, "0012", "345", 0, "", 5, 345, ""},  // the canonical length of the number
      {calc::kMultiply, std::string(9'999'000, '9'), std::string(1001, '9'), 1, "Result would have ~10000001 digits!", 10'000'001, UINT64_MAX, ""},
      {calc::kPower, "-12", "150", 0, "", 300, 100, " reduced value for 100"},
      {calc::kPower, "12", "3", 0, "", 6, 3, ""},
      {calc::kPower, std::string(100'001, '9'), "100", 1, "Result would have ~10000100 digits!", 10'000'100, 100, ""},
      {calc::kRoot, "144", "5000", 0, "", 0, 1000, " reduced value for 1000"},
      {calc::kRoot, "144", "1", 0, "", 0, 2, " value changed to 2"},
      {calc::kRoot, "-27", "3", 0, "", 0, 3, ""},
      {calc::kRoot, "-16", "0", 3, "An even root of a negative number does not exist!", 0, 2, " value changed to 2"},
      {calc::kRoot, "-16", "4", 3, "An even root of a negative number does not exist!", 0, 4, ""},
      {calc::kNextPrime, std::string(10000, '1'), "", 0, "", 0, 0, ""},
      {calc::kNextPrime, std::string(10001, '1'), "", 1, "NextPrime can take a long time. Continue?", 0, 0, ""},
      {calc::kPrevPrime, std::string(10000, '1'), "", 0, "", 0, 0, ""},
      {calc::kPrevPrime, std::string(10001, '1'), "", 1, "PrevPrime can take a long time. Continue?", 0, 0, ""},
      // No prime lies below 2: nothing is searched (the library would give 0), also behind leading zeros.
      {calc::kPrevPrime, "2", "", 3, "There is no prime smaller than the number in memory!", 0, 0, ""},
      {calc::kPrevPrime, "-5", "", 3, "There is no prime smaller than the number in memory!", 0, 0, ""},
      {calc::kPrevPrime, std::string(10001, '0'), "", 3, "There is no prime smaller than the number in memory!", 0, 0, ""},
      {calc::kPrevPrime, "3", "", 0, "", 0, 0, ""},
      {calc::kShiftLeft, "5", "300000000", 1, "Result would have ~90309001 digits!", 90'309'001, 300'000'000, ""},
      {calc::kShiftRight, "1234567890", "33", 1, "Shift exceeds number size, result will be 0. Continue?", 0, 33, ""},
      {calc::kShiftRight, "1234567890", "32", 0, "", 0, 32, ""},
      // Counts beyond 64 bits are not cut to their low bits (2^64 would shift by 0).
      {calc::kShiftLeft, "5", "18446744073709551616", 1, "Result would have ~5553023368508786324 digits!", INT64_MAX, UINT64_MAX, ""},
      {calc::kShiftRight, "1234567890", "18446744073709551616", 1, "Shift exceeds number size, result will be 0. Continue?", 0, UINT64_MAX, ""},
      {calc::kDiv10, "7", "", 2, "Number has only 1 digit!", 0, 0, ""},
      {calc::kDiv10, "70", "", 0, "", 0, 0, ""},
      {calc::kAddUi, "1", "18446744073709551621", 0, "", 0, 5, ""},  // 2^64 + 5: the low 64 bits
      {calc::kGcdMemory, "12", "", 3, "Calculator memory is empty! Use M button first.", 0, 0, ""},
      // Results that could exceed MaxResultDigits are never computed.
      {calc::kTimes10, std::string(78'000'000, '1'), "", 3, tooMany, 0, 0, ""},
      {calc::kTimes10, std::string(77'999'999, '1'), "", 0, "", 0, 0, ""},
      {calc::kConcat, std::string(77'999'990, '1'), "12345678901", 3, tooMany, 0, 0, ""},
      {calc::kLcm, std::string(77'999'000, '7'), std::string(1001, '3'), 3, tooMany, 0, 0, ""},
      {calc::kAdd, std::string(78'000'000, '1'), "1", 3, tooMany, 0, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " of " + std::to_string(c.number.size()) + " digits, operand " +
                 c.operand.substr(0, 20));
    const calc::CheckResult r = Check(c.code, c.number, c.operand, c.code == calc::kGcdMemory);
    EXPECT_EQ(r.level, c.level);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.estimated, c.estimated);
    EXPECT_EQ(r.note, c.note);
    // The rows for these three codes hold 0 as a filler, so n is not compared.
    if (c.code != calc::kConcat && c.code != calc::kLcm && c.code != calc::kTimes10) {
      EXPECT_EQ(r.n, c.n);
    }
  }
  EXPECT_EQ(Check(calc::kGcdMemory, "12", "", false).level, 0);
  // 2^64 - 1 is the largest count that fits 64 bits; its estimate must stay above the limit rather
  // than overflow to a small or negative value.
  const calc::CheckResult farShift = Check(calc::kShiftLeft, "5", "18446744073709551615");
  EXPECT_EQ(farShift.level, 1);
  EXPECT_GT(farShift.estimated, core::kMaxResultDigits);
  EXPECT_EQ(farShift.n, UINT64_MAX);
}

bool IsPrimeNaive(long long x) {
  if (x < 2) return false;
  // d * d <= x includes the square root itself; with < the loop would take 4 and 9 for primes.
  for (long long d = 2; d * d <= x; ++d)
    if (x % d == 0) return false;
  return true;
}

TEST(CalcPrimeSearch, NextAndPreviousPrimeMatchANaiveSearch) {
  // The prime searches need the library bound first, so a failed binding ends the test here.
  ASSERT_TRUE(engine::BindPrimalityLibrary(QZ_BUILD_DIR).ok);
  const BigInt memory;
  // 3 is the lowest start with a prime below it; from 2 the search for prev would find nothing on
  // its way down. The odd step makes x alternate between odd and even: 3, 40, 77.
  for (long long x = 3; x < 2000; x += 37) {
    SCOPED_TRACE(x);
    long long next = x + 1, prev = x - 1;
    while (!IsPrimeNaive(next)) ++next;
    while (!IsPrimeNaive(prev)) --prev;
    calc::WorkingNumbers w;
    calc::LoadWorkingNumbers(w, std::to_string(x), "");
    calc::ComputeNumeric(calc::kNextPrime, w, 0, memory);
    EXPECT_EQ(BigIntToDigits(w.Accumulator), std::to_string(next));
    calc::LoadWorkingNumbers(w, std::to_string(x), "");
    calc::ComputeNumeric(calc::kPrevPrime, w, 0, memory);
    EXPECT_EQ(BigIntToDigits(w.Accumulator), std::to_string(prev));
  }
}

TEST(CalcCompute, LongOperandsOnTheWorkerGiveTheSameResults) {
  const BigInt memory;
  const std::string big(150'000, '3');
  const int codes[] = {calc::kMultiply, calc::kDivide, calc::kMod, calc::kGcd, calc::kLcm, calc::kRoot, calc::kShiftLeft};
  for (int code : codes) {
    SCOPED_TRACE(code);
    calc::WorkingNumbers w;
    calc::LoadWorkingNumbers(w, big, "12345");
    // Read after the loading, whose conversion can poll too; a higher count afterwards shows that
    // the computation itself ran on the worker.
    const long long polls = engine::PollCount();
    // The 7 serves as root degree and shift count; the other codes take 12345 from the working
    // numbers.
    const bool exact = calc::ComputeNumeric(code, w, 7, memory);
    EXPECT_GT(engine::PollCount(), polls);
    BigInt a, b, expected;
    BigIntFromDigits(a, big);
    BigIntFromDigits(b, "12345");
    // The reference calls GMP directly on the same values. A code added to the list without a case
    // here would leave expected at 0 and fail the comparison.
    switch (code) {
      case calc::kMultiply: mpz_mul(expected.get(), a.get(), b.get()); break;
      case calc::kDivide: mpz_tdiv_q(expected.get(), a.get(), b.get()); break;
      case calc::kMod: mpz_mod(expected.get(), a.get(), b.get()); break;
      case calc::kGcd: mpz_gcd(expected.get(), a.get(), b.get()); break;
      case calc::kLcm: mpz_lcm(expected.get(), a.get(), b.get()); break;
      case calc::kRoot: EXPECT_FALSE(exact); mpz_root(expected.get(), a.get(), 7); break;
      case calc::kShiftLeft: mpz_mul_2exp(expected.get(), a.get(), 7); break;
    }
    EXPECT_EQ(mpz_cmp(w.Accumulator.get(), expected.get()), 0);
  }
  // Short numbers are computed at once, without a worker.
  calc::WorkingNumbers w;
  calc::LoadWorkingNumbers(w, "100", "23");
  long long polls = engine::PollCount();
  calc::ComputeNumeric(calc::kMultiply, w, 23, memory);
  EXPECT_EQ(engine::PollCount(), polls);
  EXPECT_EQ(BigIntToDigits(w.Accumulator), "2300");
  // GCF M with a long calculator memory too: gcd(333...3, 12) = 3.
  BigInt longMemory;
  BigIntFromDigits(longMemory, big);
  calc::LoadWorkingNumbers(w, "12", "");
  calc::ComputeNumeric(calc::kGcdMemory, w, 0, longMemory);
  EXPECT_GT(engine::PollCount(), polls);
  // 333...3 is odd and divisible by 3, so of 12 = 2 * 2 * 3 only the 3 is shared.
  EXPECT_EQ(BigIntToDigits(w.Accumulator), "3");
  // A short number with a long result (here 50,000 digits squared) goes to the worker as well.
  calc::LoadWorkingNumbers(w, std::string(50'000, '9'), "2");
  polls = engine::PollCount();  // after the conversion, which runs on the worker itself
  // The last argument announces a result of about 100001 digits, which is what sends this short
  // number to the worker. (10^50000 - 1)^2 lies just below 10^100000, so it has exactly 100000
  // digits.
  calc::ComputeNumeric(calc::kPower, w, 2, memory, 100'000 + 1);
  EXPECT_GT(engine::PollCount(), polls);
  EXPECT_EQ(BigIntToDigits(w.Accumulator).size(), 100'000u);
}

}  // namespace
