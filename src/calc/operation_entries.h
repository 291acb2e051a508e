// The calculator's operations as start-up's tables and the dispatcher see them, without GMP: each
// one's code, button and description.
#pragma once

#include <span>

#include "core/program_tables.h"

namespace calc {

inline constexpr int kOperationCount = 19;

// In the order of the codes, 1 to 19 (operations.cpp holds the rows).
std::span<const core::OperationEntry, kOperationCount> OperationEntries();

}  // namespace calc
