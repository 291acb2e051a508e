// The digit-position analysis: how often a digit occurs and where it first and last occurs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace calc {

// Allocates the position tables (a start-up step); later calls do nothing.
void AllocatePositionTables();

// The result line for digit d of number, using at most n positions each way (n <= 0 or above 1000
// uses 1000): "D" d ": " count " " percentage "% F: " first positions " L: " last positions, each
// position followed by a space and each list cut to 70 characters. A d outside 0..9 matches
// nothing. "" for an empty number.
std::string AnalyzeDigitPositions(std::string_view number, int64_t d, int64_t n);

// The integer a typed text begins with: leading blanks and one sign allowed, 0 when it does not
// begin with a number, held at the 64-bit bounds when too large.
int64_t LeadingInteger(std::string_view text);

}  // namespace calc
