// The limits' ranges and defaults, and the settings tables they fill.
#include "core/settings.h"

namespace core {
namespace {

// Entry k for limit k (entry 0 unused).
constexpr std::array<LimitRange, 9> kLimitRanges = {{
    {0, 0, 0},
    {10000, 50000, 10000},
    {10, 50, 30},
    {100, 10000, 3000},
    {100, 100000, 10000},
    {100, 16383, 16383},
    {1000, 10000, 10000},
    {20, 90000, 500},
    {3, 78000000, 78000000},
}};

constexpr size_t kWorkDirectoryLine = 1;

// Entries 1..8: the limits' values.
std::array<int64_t, 53> LimitsTable{};
// Entry 1: the work directory; 2..9: the limits' texts; up to 51: the lines a parameters file keeps.
std::array<std::string, 53> SettingsLines;

}  // namespace

std::string WorkDirectory;

const LimitRange& RangeOf(Limit limit) { return kLimitRanges[static_cast<size_t>(limit)]; }

int64_t LimitOf(Limit limit) { return LimitsTable[static_cast<size_t>(limit)]; }

void SetLimit(Limit limit, int64_t value) { LimitsTable[static_cast<size_t>(limit)] = value; }

// The limits' texts follow the work directory's line.
std::string& LimitLine(Limit limit) { return SettingsLines[static_cast<size_t>(limit) + kWorkDirectoryLine]; }

std::string& WorkDirectoryLine() { return SettingsLines[kWorkDirectoryLine]; }

std::span<std::string, kKeptSettingsLines> KeptSettingsLines() {
  return std::span<std::string, kKeptSettingsLines>(SettingsLines.data() + kWorkDirectoryLine, kKeptSettingsLines);
}

void SetDefaultLimits() {
  WorkDirectoryLine().clear();
  for (const Limit limit : kLimits) {
    SetLimit(limit, RangeOf(limit).fallback);
    LimitLine(limit) = std::to_string(LimitOf(limit));
  }
}

}  // namespace core
