// Reading a typed limit value safely: overflow is detected, not wrapped.
#include "app/commands/limit_value.h"

#include <limits>

#include "app/shell_state.h"

namespace shell {

std::optional<int64_t> ParseFieldNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    if (value > (kMax - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

LimitValue ResolveLimitValue(int k, std::string_view text) {
  const LimitRange& range = kLimitRanges[static_cast<size_t>(k)];
  const std::optional<int64_t> typed = ParseFieldNumber(text);
  if (typed && *typed >= range.minimum && *typed <= range.maximum) return {*typed, false};
  return {range.fallback, true};
}

}  // namespace shell
