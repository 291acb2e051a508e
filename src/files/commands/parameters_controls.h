// The controls whose values the parameters file keeps, in the order of its lines.
#pragma once

#include <array>

#include "core/control_ids.h"
#include "files/parameters_file.h"

namespace files {

// Lines 55..61.
inline constexpr std::array<int, kFieldLineCount> kParameterFields = {
    ctl::kTotalDigits, ctl::kWorkDir, ctl::kBlockSize, ctl::kSegment,
    ctl::kSegmentStart, ctl::kSegmentEnd, ctl::kYourNumber};

// Lines 63..79: the final digits 1, 3, 7, 9, the first digits 1..9 and 0, then Allow Return,
// on segment? and Phi?.
inline constexpr std::array<int, kBoxLineCount> kParameterBoxes = {
    ctl::kFinal1, ctl::kFinal3, ctl::kFinal7, ctl::kFinal9, ctl::kFirst1, ctl::kFirst2,
    ctl::kFirst3, ctl::kFirst4, ctl::kFirst5, ctl::kFirst6, ctl::kFirst7, ctl::kFirst8,
    ctl::kFirst9, ctl::kFirst0, ctl::kAllowReturn, ctl::kOnSegment, ctl::kPhi};

}  // namespace files
