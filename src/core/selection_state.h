// What a click on a results line remembers for rebuilding a listed candidate later.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// Set only when the clicked line qualifies (positive data, ">>>" in its text, a line above it
// without "Analyzing"); they keep their values until the next qualifying click.
inline int64_t SelectedSeed = 0;     // the clicked line's data: the run's seed
inline std::string SelectedLine;     // the clicked line's text
inline int64_t SelectedLength = 0;   // the data of the line above: the number's digit count
inline int64_t MarkerPosition = 0;   // where ">>>" starts in SelectedLine, counting from 1

}  // namespace core
