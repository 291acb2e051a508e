// The generation parameters as read from the window: digit sets, the parameter sum, the run seed and
// the checks a run makes before it starts. Pure: the commands copy the control values in first.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gen {

// The parameter controls' values at the moment a run or a rebuild starts.
struct GenerationFields {
  std::array<bool, 4> finalDigits{true, true, true, true};  // boxes 3..6: digits 1, 3, 7, 9
  std::array<bool, 10> startDigits{true, true, true, true, true,
                                   true, true, true, true, false};  // boxes 8..17: 1..9, then 0
  std::string totalDigits = "1111";  // field 19
  std::string blockSize;             // field 31
  std::string segment;               // field 33
  bool allowReturn = false;          // box 28
  bool onSegment = false;            // box 29
  bool phi = false;                  // box 34
  int chaosIndex = 4;                // list 58
};

struct DigitSets {
  std::string finalSet;                  // in the order 1, 3, 7, 9
  std::array<bool, 10> finalAllowed{};   // indexed by digit
  std::string startSet;                  // in the order 1, 2, ..., 9, 0
};

void CollectFinalDigits(const GenerationFields& f, DigitSets& sets);
void CollectStartDigits(const GenerationFields& f, DigitSets& sets);
DigitSets CollectDigitSets(const GenerationFields& f);

// The value of a digits-only field ("" is 0), reduced modulo 2^64: a value too large for 64 bits
// keeps its low 64 bits. The generator takes the low 32 bits of the seed, so the sum of reduced
// values seeds exactly as the sum of the written values would.
uint64_t FieldValueWrapped(std::string_view text);
// The value of a digits-only field ("" is 0), held at INT64_MAX when it is larger: used for the
// number of digits and the segment positions, which must never wrap round to a small value.
int64_t FieldValueSaturated(std::string_view text);

// value(31) + value(33) + 3 x box 28 + 5 x box 29 + 7 x box 34 + index(58), modulo 2^64.
int64_t ComputeParameterSum(const GenerationFields& f);
// N + the parameter sum, modulo 2^64.
int64_t RunSeed(int64_t n, int64_t parameterSum);

// The per-line data that keeps a seed: the seed itself when it is positive; a seed that wrapped to 0
// or below (only field values near 2^63 do that) is kept by its low 32 bits, with 2^32 standing for
// 0, which seeds the generator the same way and still marks the line as rebuildable.
int64_t SeedLineData(int64_t seed);

enum class Refusal { kNone, kNoFinalDigit, kNoStartDigit, kTooManyDigits, kNoDigits };

// The checks of a run, in order: final digits, starting digits, then N against the digit limit and
// N = 0. The counters are reset between the second and the third check (the caller does that:
// CountersReset tells whether it happens for a refusal).
Refusal CheckGenerationParameters(const GenerationFields& f, int64_t digitLimit);
bool CountersReset(Refusal r);
// The "Problem!" text of a refusal.
std::string RefusalText(Refusal r, int64_t digitLimit);

}  // namespace gen
