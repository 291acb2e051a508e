// The commands of the results list and its buttons Copy ALL, Copy Line and Clear results.
#pragma once

namespace shell {

// The list's own command, run on every event of the list: Copy Line becomes usable, and a line
// that can be rebuilt enables Retrieve Selected Number and is remembered (app/selection_state.h).
void SelectResultLine();
// Copy ALL: every line followed by CR LF onto the clipboard.
void CopyAllResults();
// Copy Line: the selected line's text onto the clipboard ("" when no line is selected).
void CopyResultLine();
// Clear results, after the user confirms.
void ClearResults();

}  // namespace shell
