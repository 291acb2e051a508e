// The calculator's program-wide state: the memory, the undo copy and what the last operation used.
#pragma once

#include <cstdint>

#include "engine/bigint.h"
#include "engine/digit_string.h"

namespace calc {

// The calculator memory; 0 means empty (there is no separate flag). Lives until the process ends.
inline BigInt CalculatorMemory;
// The number in memory before the last operation (or the last MR); "" = nothing to undo.
inline DigitString UndoCopy;
// The code of the last operation run (0 before the first) and its cleaned operand text.
inline int64_t OperationCode = 0;
inline DigitString OperandText;

}  // namespace calc
