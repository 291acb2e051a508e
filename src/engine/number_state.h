// The number in memory and its digit count: the program's current number, shared by every command.
#pragma once

#include <cstdint>

#include "engine/digit_string.h"

namespace engine {

// "" when there is none.
inline DigitString NumberInMemory;
// The number of characters of the number in memory (or of the number under analysis).
inline int64_t DigitCount = 0;

}  // namespace engine
