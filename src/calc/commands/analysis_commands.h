// The analysis commands of the calculator frame: Analyze (104) and Fact (106).
#pragma once

namespace calc {

// "Analyze" (104): asks for a digit (or ALL) and a number of positions, lists the digit-position lines.
void AnalyzeDigits();
// "Fact" (106): lists the prime factors of the number in memory, up to the "Digits factorization" length.
void FactorizeNumber();

}  // namespace calc
