// Number formatting shared by every report.
#include "engine/number_text.h"

#include <limits>

namespace engine {

// Turns number text into values and values into text for display. A digits field becomes an
// integer, an integer gains thousands commas, and long digit strings lose their middle through one
// shared helper, each caller passing its own limits.
std::optional<int64_t> FieldValue(std::string_view text) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    const int digit = c - '0';
    // Tested before multiplying, so the signed value never overflows: after 922337203685477580 a
    // final 7 still fits, a final 8 does not.
    if (value > (kMax - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::string GroupThousands(int64_t value) {
  const bool negative = value < 0;
  // Work on the unsigned magnitude so INT64_MIN is written correctly.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) out += '-';
  // The first group has 1 to 3 digits, never 0, so no comma leads: 8 digits split 2+3+3.
  const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out.append(digits, 0, lead);
  for (size_t i = lead; i < digits.size(); i += 3) {
    out += ',';
    out.append(digits, i, 3);
  }
  return out;
}

// Needs above >= 2 * keep, or the two ends would overlap.
static std::string Shorten(std::string_view digits, size_t above, size_t keep) {
  if (digits.size() <= above) return std::string(digits);
  std::string out;
  out.reserve(2 * keep + 3);
  out.append(digits.substr(0, keep));
  out += "...";
  out.append(digits.substr(digits.size() - keep));
  return out;
}

std::string ShortNumber(std::string_view digits) { return Shorten(digits, 113, 54); }

std::string NumberLine(std::string_view digits) { return "Number >>> " + ShortNumber(digits); }

std::string DisplayForm(std::string_view digits) { return Shorten(digits, 99, 48); }

}  // namespace engine
