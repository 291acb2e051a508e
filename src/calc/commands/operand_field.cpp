// The operand field's small commands: Paste, Copy, Clear, "1" and "2".
#include "app/controls.h"
#include "calc/commands/calculator_commands.h"
#include "verify/commands/verification_commands.h"

namespace calc {

void PasteOperand() { verify::PasteDigits(ctl::kOperand); }
void CopyOperand() { verify::CopyFieldText(ctl::kOperand); }
void ClearOperand() { ctl::SetText(ctl::kOperand, "0"); }
void SetOperandOne() { ctl::SetText(ctl::kOperand, "1"); }
void SetOperandTwo() { ctl::SetText(ctl::kOperand, "2"); }

}  // namespace calc
