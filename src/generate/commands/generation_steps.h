// The steps shared by a generation run and a rebuild: reading the parameter controls, the two
// procedures, and the outcomes and report of a run.
#pragma once

#include <cstdint>

#include "engine/bigint.h"
#include "generate/generation_parameters.h"

namespace gen {


// The parameter controls' values now.
GenerationFields ReadGenerationFields();

enum class Outcome { kAccepted, kLimit, kStopped };

// Candidates of n digits, each replaced by the prime below it, until that prime ends in an
// allowed digit (or the attempt limit). The number in memory holds the latest prime.
Outcome SmallNumberProcedure(int64_t n, BigInt& candidate);

// Candidates of n digits until one has no small prime factor and is no perfect power, or STOP is
// ticked. Counters go to labels 50, 56 and 59; with showExponent the power test writes the index of
// the exponent it reached into the Segment field (33).
Outcome LargeNumberProcedure(int64_t n, BigInt& candidate, BigInt& lastPassed, bool showExponent);

// The perfect-power test on the worker: 0 when x is no p-th power for any of the 1000 exponents,
// else the index of the first exponent with an exact root.
int PerfectPowerTest(const BigInt& x, bool showExponent);

// The report of an accepted number (the number in memory) of a run asked for n digits: display,
// lines, per-line data, counters, "last_number.txt".
void ReportAccepted(int64_t n, int64_t startMs);
// The limit and stop lines.
void ReportLimit();
void ReportStopped(const BigInt& lastPassed);

}  // namespace gen
