// Program-wide state of the shell: the start-up tables, the limits and the work directory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace shell {

inline constexpr const char* kVersionText = "0.91a beta";
inline constexpr const char* kCR = "\r";
inline constexpr const char* kCRCR = "\r\r";
inline constexpr const char* kCRLF = "\r\n";
inline constexpr int64_t kSmallPrimeCount = 111111;
inline constexpr int64_t kSmallPrimeTableSize = 1000;
inline constexpr int64_t kMaxResultDigits = 78'000'000;
// The waiting line of the long computations of generation and verification.
inline constexpr const char* kLongWaitLine = "PLEASE WAIT... This process can take seconds or several hours!";
// The waiting line of shorter computations (a verification by the probable-prime test, the calculator).
inline constexpr const char* kShortWaitLine = "PLEASE WAIT...";
// The separator line that ends a report is this many hyphen-minus characters.
inline constexpr size_t kSeparatorLength = 122;
// Numbers up to this many digits keep their seed or length as data on their report lines.
inline constexpr int64_t kLineDataMaxDigits = 10'000'000;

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

// Verdict texts 0..6 and operation descriptions 11..29; the rest stay empty.
extern std::array<std::string, 41> TestVerdict;
// Operation button number as decimal text -> calculator operation code.
extern std::unordered_map<std::string, int64_t> OperationMap;
// "u1".."u9" final digits and "f1".."f0" first digits -> digit check box number.
extern std::unordered_map<std::string, int> DigitBoxKeys;

extern std::array<int64_t, 53> LimitsTable;
extern std::array<std::string, 53> SettingsLines;
extern std::string WorkDirectory;

extern bool QuitRequested;

void BuildVerdicts();
void BuildDigitBoxKeys();
void BuildOperationMap();
// LimitsTable 1..8 and SettingsLines 2..9 to their defaults; SettingsLines 1 empty.
void SetDefaultLimits();

}  // namespace shell
