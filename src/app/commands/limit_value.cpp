// Reading a typed limit value safely: overflow is detected, not wrapped.
#include "app/commands/limit_value.h"

#include "core/settings.h"
#include "engine/number_text.h"

namespace shell {

LimitValue ResolveLimitValue(core::Limit limit, std::string_view text) {
  const core::LimitRange& range = core::RangeOf(limit);
  const std::optional<int64_t> typed = engine::FieldValue(text);
  if (typed && *typed >= range.minimum && *typed <= range.maximum) return {*typed, false};
  return {range.fallback, true};
}

}  // namespace shell
