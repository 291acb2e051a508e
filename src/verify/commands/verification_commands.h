// The verification commands and the editing commands of the "Your Number" field (39).
#pragma once

namespace verify {

// "< Check" (42): verifies the digits of field 39.
void CheckYourNumber();
// "Is P?" (105): verifies the number in memory.
void VerifyNumberInMemory();
// "Verify number ClipBoard" (37): verifies the digits of the clipboard, after the user confirms.
void VerifyClipboardNumber();
// "VERIFY number < File" (36): verifies the digits of a text file the user chooses.
void VerifyFileNumber();

// Pastes the clipboard's digits into a digits field, refusing more than the Operating number limit
// (the field is then emptied). Field 39 here; the calculator's operand field uses it too.
void PasteDigits(int field);
// The clipboard text = a field's text without its leading and trailing spaces (field 39 here; the
// calculator's operand field uses it too).
void CopyFieldText(int field);
// "Paste" (41), "Copy" (45) and "Clear" (46) of field 39.
void PasteYourNumber();
void CopyYourNumber();
void ClearYourNumber();

}  // namespace verify
