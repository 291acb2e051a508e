// What start-up asks of the calculator, without GMP's header (the window code includes it).
#pragma once

namespace calc {

// The calculator memory is set from the text "0": empty. The undo copy and the last operation
// start empty too.
void CreateCalculatorMemory();

}  // namespace calc
