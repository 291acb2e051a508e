// The value Apply stores for a limit: the typed number when it lies in the limit's range, else its default.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/settings.h"

namespace shell {

struct LimitValue {
  int64_t value = 0;
  bool reset = false;  // the typed value lay outside the range and the default was set
};

// The limit's value for the text typed in its field. A number too large for 64 bits is outside
// every range: it resets to the default and never wraps into the range.
LimitValue ResolveLimitValue(core::Limit limit, std::string_view text);

}  // namespace shell
