// The machine's available physical memory, as the system reports it.
#pragma once

#include <cstdint>

namespace mem {

// Bytes of physical memory available to new work (0 when the system does not say).
uint64_t AvailablePhysicalBytes();

}  // namespace mem
