// The window's side of a generation run and a rebuild: reading the parameter controls, the hooks
// that show a run's progress, and the outcomes as results lines.
#pragma once

#include <cstdint>

#include "engine/bigint.h"
#include "generate/generation_parameters.h"
#include "generate/generation_procedures.h"
#include "generate/generation_report.h"

namespace gen {

// The parameter controls' values now.
GenerationFields ReadGenerationFields();

// The counters go to labels 50, 56 and 59 and every pause drains the window's events; with
// showExponent the power test writes the index of the exponent it reached into the Segment field (33).
RunHooks WindowHooks(bool showExponent);
// The question of a run's StopScope: is the STOP box ticked?
bool StopTicked();

// The perfect-power test with the window's hooks.
int PerfectPowerTest(const BigInt& x, bool showExponent);

// The report of an accepted number (the number in memory) of a run asked for n digits: display,
// lines, per-line data, counters, "last_number.txt".
void ReportAccepted(int64_t n, int64_t startMs);
// The limit and stop lines (the stop unticks STOP: the run consumed it).
void ReportLimit();
void ReportStopped();

}  // namespace gen
