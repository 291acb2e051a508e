// The limits' ranges and defaults, and the settings tables they fill.
#include "core/settings.h"

namespace core {

const std::array<LimitRange, 9> kLimitRanges = {{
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

std::array<int64_t, 53> LimitsTable{};
std::array<std::string, 53> SettingsLines;
std::string WorkDirectory;

void SetDefaultLimits() {
  SettingsLines[1].clear();
  for (int k = 1; k <= 8; ++k) {
    LimitsTable[static_cast<size_t>(k)] = kLimitRanges[static_cast<size_t>(k)].fallback;
    SettingsLines[static_cast<size_t>(k + 1)] = std::to_string(LimitsTable[static_cast<size_t>(k)]);
  }
}

}  // namespace core
