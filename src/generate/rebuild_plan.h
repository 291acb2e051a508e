// How a listed number is rebuilt: its run's number of digits and procedure, read from the run's own
// report line below the number line ("A candidate with N digits was created in a / b / c ...").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gen {

struct RebuildPlan {
  int64_t digits = 0;  // N of the run
  bool large = false;  // the large-number procedure (its counts are not "/ 0 / 0")
  bool fromReport = false;
};

// The plan from the line below the number line; without a report line there, the stored length
// and the small-number procedure.
RebuildPlan PlanRebuild(int64_t selectedLength, std::string_view lineBelow);

// The report line of an accepted number.
std::string ReportLine(int64_t n, int64_t attempts, int64_t powerTests, int64_t passed);

}  // namespace gen
