// Reading back the report line of a run.
#include "generate/rebuild_plan.h"

#include <cstdint>
#include <string>

namespace gen {
namespace {

// Reads a plain decimal number at text[at...]; false when there is none.
bool ReadNumber(std::string_view text, size_t& at, int64_t& value) {
  const size_t start = at;
  value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    // Stops before value * 10 + 9 could overflow, so a number too long for 64 bits makes the whole
    // line count as no report.
    if (value > (INT64_MAX - 9) / 10) return false;
    value = value * 10 + (text[at] - '0');
    ++at;
  }
  return at > start;
}

// Moves at only on a match, so at never passes the end of text and substr cannot throw.
bool Expect(std::string_view text, size_t& at, std::string_view word) {
  if (text.substr(at, word.size()) != word) return false;
  at += word.size();
  return true;
}

}  // namespace

std::string ReportLine(int64_t n, int64_t attempts, int64_t powerTests, int64_t passed) {
  return "A candidate with " + std::to_string(n) + " digits was created in " + std::to_string(attempts) +
         " / " + std::to_string(powerTests) + " / " + std::to_string(passed) + " attempt" +
         (attempts == 1 ? "" : "s") + " and it's in memory.";
}

RebuildPlan PlanRebuild(int64_t selectedLength, std::string_view lineBelow) {
  RebuildPlan plan;
  plan.digits = selectedLength;
  size_t at = 0;
  int64_t n = 0, a = 0, b = 0, c = 0;
  // Must follow the wording of ReportLine exactly. Matching stops at " attempt", which accepts
  // singular and plural, and plan changes only if everything matched.
  if (Expect(lineBelow, at, "A candidate with ") && ReadNumber(lineBelow, at, n) &&
      Expect(lineBelow, at, " digits was created in ") && ReadNumber(lineBelow, at, a) &&
      Expect(lineBelow, at, " / ") && ReadNumber(lineBelow, at, b) && Expect(lineBelow, at, " / ") &&
      ReadNumber(lineBelow, at, c) && Expect(lineBelow, at, " attempt") && n > 0) {
    plan.digits = n;
    // Counts 7 / 0 / 0 give the small-number procedure, 340 / 12 / 3 the large one.
    plan.large = !(b == 0 && c == 0);
    plan.fromReport = true;
  }
  return plan;
}

}  // namespace gen
