// How numbers are written for people: "," thousands groups and the shortened forms of long numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The value of a digits field's text: its digits read as one decimal number (any other character is
// skipped; "" is 0), or nothing when that number does not fit a signed 64-bit integer.
std::optional<int64_t> FieldValue(std::string_view text);

// 78000000 -> "78,000,000"; -1234 -> "-1,234".
std::string GroupThousands(int64_t value);
// A number as the result lines show it: whole up to 113 digits, else its first 54 digits, "..." and
// its last 54.
std::string ShortNumber(std::string_view digits);
// The results-list line of a number: "Number >>> " + the number, or above 113 digits its first
// 54 digits, "..." and its last 54.
std::string NumberLine(std::string_view digits);
// The number display: the number, or above 99 digits its first 48 digits, "..." and its last 48.
std::string DisplayForm(std::string_view digits);

}  // namespace engine
