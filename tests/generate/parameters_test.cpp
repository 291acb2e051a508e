// Digit sets, the parameter sum, the run seed and the refusals of a run.
#include <gtest/gtest.h>

#include "generate/generation_parameters.h"

namespace {

using gen::GenerationFields;
using gen::Refusal;

// Checks how the fields of a generation request become a run: ticked digits become digit sets,
// several fields are added into one parameter sum, and that sum is added to a first number to give
// the seed. Oversized values wrap to 64 bits where they feed the sum, but saturate where they are
// counts or positions. The last test fixes the order in which unusable fields are refused, and
// which refusals reset the counters.
TEST(GenerationParameters, DigitSets) {
  GenerationFields f;
  gen::DigitSets s = gen::CollectDigitSets(f);
  EXPECT_EQ(s.finalSet, "1379");
  EXPECT_EQ(s.startSet, "123456789");
  for (int d = 0; d < 10; ++d) EXPECT_EQ(s.finalAllowed[static_cast<size_t>(d)], d == 1 || d == 3 || d == 7 || d == 9);

  // The four flags stand for 1, 3, 7 and 9 by position, so the third gives "7", while finalAllowed
  // is indexed by the digit itself.
  f.finalDigits = {false, false, true, false};
  f.startDigits = {true, false, false, false, false, false, false, false, false, true};
  s = gen::CollectDigitSets(f);
  EXPECT_EQ(s.finalSet, "7");
  EXPECT_EQ(s.startSet, "10");  // 0 comes after 9
  for (int d = 0; d < 10; ++d) EXPECT_EQ(s.finalAllowed[static_cast<size_t>(d)], d == 7);
}

TEST(GenerationParameters, SumAndSeed) {
  GenerationFields f;
  EXPECT_EQ(gen::ComputeParameterSum(f), 4);
  EXPECT_EQ(gen::RunSeed(1111, gen::ComputeParameterSum(f)), 1115);

  f.totalDigits = "500";
  f.allowReturn = true;
  f.phi = true;
  f.blockSize = "7";
  f.segment = "";
  f.chaosIndex = 6;
  EXPECT_EQ(gen::ComputeParameterSum(f), 23);
  // The 500 digits are not in the sum of 23; they enter the seed as the first argument, 500 + 23 =
  // 523.
  EXPECT_EQ(gen::RunSeed(500, gen::ComputeParameterSum(f)), 523);

  f = GenerationFields{};
  f.chaosIndex = 0;  // the heading item counts 0
  f.onSegment = true;
  f.segment = "1000";
  // The segment adds its 1000 and onSegment the other 5.
  EXPECT_EQ(gen::ComputeParameterSum(f), 1005);
}

TEST(GenerationParameters, ValuesTooLargeForSixtyFourBits) {
  // A field value keeps its low 64 bits: 2^64 + 5 counts as 5, the same seed every time.
  GenerationFields big, small;
  big.blockSize = "18446744073709551621";
  small.blockSize = "5";
  EXPECT_EQ(gen::ComputeParameterSum(big), gen::ComputeParameterSum(small));
  // 10^40 - 1 keeps its low 64 bits.
  EXPECT_EQ(gen::FieldValueWrapped(std::string(40, '9')), 13399722918938673151u);
  big.segment = std::string(40, '9');
  // The unsigned total 13399722918938673160 is above INT64_MAX, so the expected signed sum is
  // negative, -5047021154770878456.
  EXPECT_EQ(gen::ComputeParameterSum(big), static_cast<int64_t>(13399722918938673151u + 5u + 4u));  // + block size + "4-medium"

  // Counts and positions never wrap round to a small value.
  EXPECT_EQ(gen::FieldValueSaturated("9223372036854775807"), INT64_MAX);
  // This is 2^64 + 20, which would come out as 20 if it wrapped.
  EXPECT_EQ(gen::FieldValueSaturated("18446744073709551636"), INT64_MAX);
  EXPECT_EQ(gen::FieldValueSaturated(""), 0);
  EXPECT_EQ(gen::FieldValueSaturated("0012"), 12);

  // A wrapped seed stays a positive line value that seeds the same low 32 bits.
  for (int64_t seed : {int64_t{1115}, int64_t{-5}, INT64_MIN, int64_t{0}, int64_t{-4294967296}}) {
    const int64_t data = gen::SeedLineData(seed);
    // INT64_MIN, 0 and -4294967296 all have 32 zero low bits, so a positive result must have a bit
    // set above them.
    EXPECT_GT(data, 0);
    EXPECT_EQ(static_cast<uint32_t>(data), static_cast<uint32_t>(seed));
  }
  EXPECT_EQ(gen::SeedLineData(1115), 1115);
}

TEST(GenerationParameters, Refusals) {
  struct Case {
    std::array<bool, 4> final;
    std::array<bool, 10> start;
    const char* n;
    Refusal refusal;
  };
  const std::array<bool, 4> allFinal{true, true, true, true}, noFinal{};
  // The one initialiser ticks the first flag, which is digit 1; the rest become false.
  const std::array<bool, 10> someStart{true}, noStart{};
  const Case cases[] = {
      {noFinal, noStart, "20", Refusal::kNoFinalDigit},  // the starting digits are not examined
      {allFinal, noStart, "20", Refusal::kNoStartDigit},
      {allFinal, someStart, "78000001", Refusal::kTooManyDigits},
      {allFinal, someStart, "99999999999999999999999", Refusal::kTooManyDigits},
      {allFinal, someStart, "78000000", Refusal::kNone},
      {allFinal, someStart, "", Refusal::kNoDigits},
      {allFinal, someStart, "0", Refusal::kNoDigits},
      {allFinal, someStart, "1", Refusal::kNone},
  };
  for (const Case& c : cases) {
    GenerationFields f;
    f.finalDigits = c.final;
    f.startDigits = c.start;
    f.totalDigits = c.n;
    // The limit itself is still accepted: 78000000 passes and 78000001 is refused.
    EXPECT_EQ(gen::CheckGenerationParameters(f, 78000000), c.refusal) << c.n;
  }
  EXPECT_FALSE(gen::CountersReset(Refusal::kNoFinalDigit));
  EXPECT_FALSE(gen::CountersReset(Refusal::kNoStartDigit));
  // A refusal over the digit count resets the counters, while one over a missing digit choice
  // leaves them alone.
  EXPECT_TRUE(gen::CountersReset(Refusal::kTooManyDigits));
  EXPECT_TRUE(gen::CountersReset(Refusal::kNoDigits));
  EXPECT_EQ(gen::RefusalText(Refusal::kNoFinalDigit, 0), "At least one final digit must be defined!");
  EXPECT_EQ(gen::RefusalText(Refusal::kNoStartDigit, 0), "You need to define at least one initial digit!");
  EXPECT_NE(gen::RefusalText(Refusal::kTooManyDigits, 78000000).find("78,000,000"), std::string::npos);
  EXPECT_FALSE(gen::RefusalText(Refusal::kNoDigits, 78000000).empty());
}

}  // namespace
