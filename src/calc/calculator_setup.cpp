// Start-up's step for the calculator state.
#include "calc/calculator_setup.h"

#include "calc/calculator_state.h"

namespace calc {

void CreateCalculatorMemory() {
  BigIntFromDigits(CalculatorMemory, "0");
  UndoCopy.clear();
  OperationCode = 0;
  OperandText.clear();
}

}  // namespace calc
