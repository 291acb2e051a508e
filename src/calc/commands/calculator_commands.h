// The calculator frame's commands: the nineteen operations, the memory, undo, View Number and the
// operand field.
#pragma once

namespace calc {

// The nineteen operation buttons; control is the button pressed (its code comes from OperationMap).
void RunCalculatorOperation(int control);

// "Undo last calculation" (81), the Auto Undo box (89), "View Number" (92).
void UndoLastCalculation();
void SwitchAutoUndo();
void ViewNumber();

// M (97), MR (98), MC (99), M+ (111), M- (112).
void StoreInMemory();
void RecallMemory();
void ClearMemory();
void AddToMemory();
void SubtractFromMemory();

// The operand field (68): Paste (74), Copy (75), Clear (76), "1" (82), "2" (83).
void PasteOperand();
void CopyOperand();
void ClearOperand();
void SetOperandOne();
void SetOperandTwo();

}  // namespace calc
