// The texts that report the outcome of a run, the same in the results list and on the command line.
#include "generate/generation_report.h"

#include <string>

#include "engine/number_text.h"
#include "generate/generation_state.h"
#include "generate/rebuild_plan.h"
#include "platform/clock.h"

namespace gen {

std::vector<std::string> AcceptedLines(int64_t n, std::string_view number, int64_t elapsedMs, std::string_view stamp) {
  return {engine::NumberLine(number), ReportLine(n, AttemptCount, PowerTestCount, PassedCount),
          clk::DoneIn(elapsedMs) + std::string(stamp)};
}

std::string LimitLine(std::string_view t) {
  return std::string(t) + "The internal limit has been reached; it will not be possible to recreate the number, sorry!";
}

std::string StoppedLine(std::string_view t) { return std::string(t) + "Generation was stopped..."; }

}  // namespace gen
