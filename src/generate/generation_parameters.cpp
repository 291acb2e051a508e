// Reading and checking the generation parameters.
#include "generate/generation_parameters.h"

#include <limits>

#include "engine/number_text.h"

namespace gen {

// Turns copied control values into the digit sets, the seed and the decision whether a run may
// start. CheckGenerationParameters judges the fields, and BeginRun later derives the sets, the
// digit count and the seed from the same values. Seed parts wrap modulo 2^64, while counts and
// positions saturate. Nothing is remembered between calls.
void CollectFinalDigits(const GenerationFields& f, DigitSets& sets) {
  static constexpr char kDigits[4] = {'1', '3', '7', '9'};
  sets.finalSet.clear();
  sets.finalAllowed.fill(false);
  for (int i = 0; i < 4; ++i) {
    if (!f.finalDigits[static_cast<size_t>(i)]) continue;
    sets.finalSet += kDigits[i];
    // SmallNumberProcedure looks up a found prime's last digit here; 2 and 5 have no box, so
    // primes ending in them are never accepted.
    sets.finalAllowed[static_cast<size_t>(kDigits[i] - '0')] = true;
  }
}

void CollectStartDigits(const GenerationFields& f, DigitSets& sets) {
  static constexpr char kDigits[10] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'};
  sets.startSet.clear();
  for (int i = 0; i < 10; ++i)
    if (f.startDigits[static_cast<size_t>(i)]) sets.startSet += kDigits[i];
}

DigitSets CollectDigitSets(const GenerationFields& f) {
  DigitSets sets;
  CollectFinalDigits(f, sets);
  CollectStartDigits(f, sets);
  return sets;
}

uint64_t FieldValueWrapped(std::string_view text) {
  uint64_t v = 0;
  // Characters other than digits are skipped, so "1,234" reads as 1234.
  for (char c : text)
    if (c >= '0' && c <= '9') v = v * 10 + static_cast<uint64_t>(c - '0');
  return v;
}

int64_t FieldValueSaturated(std::string_view text) {
  // A missing result is read as too large, so an oversized digit count is refused instead of
  // passing as a small one.
  return engine::FieldValue(text).value_or(std::numeric_limits<int64_t>::max());
}

int64_t ComputeParameterSum(const GenerationFields& f) {
  uint64_t sum = FieldValueWrapped(f.blockSize) + FieldValueWrapped(f.segment);
  // Each combination of the three boxes adds a different amount, from 0 to 15. With block size 10,
  // segment 20, allowReturn, phi and index 4 the sum is 10 + 20 + 3 + 7 + 4 = 44.
  sum += 3u * f.allowReturn + 5u * f.onSegment + 7u * f.phi;
  // A negative index adds 0; cast directly, it would become a huge unsigned value.
  sum += static_cast<uint64_t>(f.chaosIndex < 0 ? 0 : f.chaosIndex);
  return static_cast<int64_t>(sum);
}

int64_t RunSeed(int64_t n, int64_t parameterSum) {
  // Added as unsigned because signed overflow is undefined in C++.
  return static_cast<int64_t>(static_cast<uint64_t>(n) + static_cast<uint64_t>(parameterSum));
}

int64_t SeedLineData(int64_t seed) {
  if (seed > 0) return seed;
  // A seed of -1 is kept as 4294967295, and a seed of 0 as 4294967296.
  const int64_t low = static_cast<int64_t>(static_cast<uint64_t>(seed) & 0xFFFFFFFFu);
  return low == 0 ? int64_t{1} << 32 : low;
}

Refusal CheckGenerationParameters(const GenerationFields& f, int64_t digitLimit) {
  const DigitSets sets = CollectDigitSets(f);
  if (sets.finalSet.empty()) return Refusal::kNoFinalDigit;
  if (sets.startSet.empty()) return Refusal::kNoStartDigit;
  const int64_t n = FieldValueSaturated(f.totalDigits);
  if (n > digitLimit) return Refusal::kTooManyDigits;
  if (n == 0) return Refusal::kNoDigits;
  return Refusal::kNone;
}

bool CountersReset(Refusal r) { return r != Refusal::kNoFinalDigit && r != Refusal::kNoStartDigit; }

std::string RefusalText(Refusal r, int64_t digitLimit) {
  switch (r) {
    case Refusal::kNoFinalDigit:
      return "At least one final digit must be defined!";
    case Refusal::kNoStartDigit:
      return "You need to define at least one initial digit!";
    case Refusal::kTooManyDigits:
      return "This version is limited to " + engine::GroupThousands(digitLimit) + " digits!";
    case Refusal::kNoDigits:
      return "The number of digits must be at least 1!";
    // There is no default label, so a compiler that checks enum switches can point out a new
    // Refusal that has no text.
    case Refusal::kNone:
      break;
  }
  return {};
}

}  // namespace gen
