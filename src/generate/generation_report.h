// The lines that report the outcome of a run, the same in the results list and on the command line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gen {

// The lines of an accepted number's report, before the separator: "Number >>> ", the report line
// of a run asked for n digits, and "Done in" with its stamp.
std::vector<std::string> AcceptedLines(int64_t n, std::string_view number, int64_t elapsedMs, std::string_view stamp);
// t = the time of now with "%hh:%ii h - ".
std::string LimitLine(std::string_view t);
std::string StoppedLine(std::string_view t);

}  // namespace gen
