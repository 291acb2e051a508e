// The settings: the eight limits with their ranges and texts, and the work directory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace core {

// The eight limits, numbered as the limits list shows them and LimitsTable keeps them.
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
inline constexpr std::array<Limit, 8> kLimits = {
    kLargeNumbersStart, kDigitsFactorization, kDigitsViewNumber,  kLimitNextPrevPrime,
    kLinesForExcel,     kOperatingNumber,     kHistoryLinesSaved, kLimitDigitsGeneration,
};

struct LimitRange {
  int64_t minimum;
  int64_t maximum;
  int64_t fallback;  // the default, also set when an applied value lies outside the range
};

// The folder saves are proposed in ("" until SET chose one).
extern std::string WorkDirectory;

// LimitsTable holds the limits' values and SettingsLines their texts after the work directory's,
// then the other lines a parameters file keeps (settings.cpp); these are the ways to them.

const LimitRange& RangeOf(Limit limit);
// The value in force.
int64_t LimitOf(Limit limit);
void SetLimit(Limit limit, int64_t value);
// The limit's text: the value as the parameters file keeps it.
std::string& LimitLine(Limit limit);
// The work directory as the parameters file keeps it ("" until one is chosen).
std::string& WorkDirectoryLine();
// The settings lines a parameters file keeps: SettingsLines 1..51.
inline constexpr size_t kKeptSettingsLines = 51;
std::span<std::string, kKeptSettingsLines> KeptSettingsLines();

// Every limit to its default, its text to match; the work directory's line empty.
void SetDefaultLimits();

}  // namespace core
