// Reading a run's report line back: its number of digits and its procedure.
#include <gtest/gtest.h>

#include "generate/rebuild_plan.h"

namespace {

// Checks that a report line written by ReportLine can be read back by PlanRebuild, which then
// prefers the reported digit count to the stored length. Text that is no report, or whose count is
// zero, unreadable or too large, makes the plan fall back on the stored length with large unset.
TEST(RebuildPlan, FromTheReportLineOrTheStoredLength) {
  struct Case {
    int64_t stored;
    std::string below;
    int64_t digits;
    bool large;
    bool fromReport;
  };
  const Case cases[] = {
      {19, gen::ReportLine(20, 1, 0, 0), 20, false, true},  // the prime lost a digit
      {20, gen::ReportLine(20, 5, 0, 0), 20, false, true},
      {10003, gen::ReportLine(10003, 0, 1, 1), 10003, true, true},
      {10009, gen::ReportLine(10009, 2, 3, 1), 10009, true, true},
      {20, "Done in 0.047 s at 12:00 h - 01/02/2025", 20, false, false},
      {20, "", 20, false, false},
      {20, "A candidate with x digits was created in 1 / 0 / 0 attempt", 20, false, false},
      {20, "A candidate with 0 digits was created in 1 / 0 / 0 attempt", 20, false, false},
      {20, "A candidate with 99999999999999999999999 digits was created in 1 / 0 / 0 attempt", 20, false, false},
  };
  for (const Case& c : cases) {
    const gen::RebuildPlan p = gen::PlanRebuild(c.stored, c.below);
    // In the first case 19 digits are stored but 20 reported, and the plan must take 20.
    EXPECT_EQ(p.digits, c.digits) << c.below;
    EXPECT_EQ(p.large, c.large) << c.below;
    EXPECT_EQ(p.fromReport, c.fromReport) << c.below;
  }
  // The wording is compared in full because PlanRebuild depends on it; 1 / 0 / 0 takes the
  // singular "attempt".
  EXPECT_EQ(gen::ReportLine(20, 1, 0, 0), "A candidate with 20 digits was created in 1 / 0 / 0 attempt and it's in memory.");
  EXPECT_EQ(gen::ReportLine(20, 5, 0, 0), "A candidate with 20 digits was created in 5 / 0 / 0 attempts and it's in memory.");
  EXPECT_EQ(gen::ReportLine(10003, 0, 1, 1), "A candidate with 10003 digits was created in 0 / 1 / 1 attempts and it's in memory.");
}

}  // namespace
