// The settings: the eight limits with their ranges and texts, and the work directory.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace core {

// Indexes of the eight limits in LimitsTable (their texts sit at index + 1 in SettingsLines).
enum Limit : int {
  kLargeNumbersStart = 1,
  kDigitsFactorization = 2,
  kDigitsViewNumber = 3,
  kLimitNextPrevPrime = 4,
  kLinesForExcel = 5,
  kOperatingNumber = 6,
  kHistoryLinesSaved = 7,
  kLimitDigitsGeneration = 8,
};

struct LimitRange {
  int64_t minimum;
  int64_t maximum;
  int64_t fallback;  // the default, also set when an applied value lies outside the range
};
// Entry k for limit k (entry 0 unused).
extern const std::array<LimitRange, 9> kLimitRanges;

extern std::array<int64_t, 53> LimitsTable;
extern std::array<std::string, 53> SettingsLines;
extern std::string WorkDirectory;

// LimitsTable 1..8 and SettingsLines 2..9 to their defaults; SettingsLines 1 empty.
void SetDefaultLimits();

}  // namespace core
