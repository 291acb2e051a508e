// Drives the real main window in tests: real clicks and key presses, scripted dialog answers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"

class QWidget;

namespace harness {

// Once per process: the application object, the real window (offscreen) and the whole start-up,
// with the primality library from the build folder. Later calls do nothing.
void Start();
QWidget* Window();

// A real mouse click on control id, then the pending events are processed.
void Click(int id);
// Real key presses into a field.
void Type(int id, std::string_view text);
// The paste keystroke (Ctrl+V) into a field.
void PasteKeys(int id);
// Chooses a drop-down item as a user does: opens the list, moves to the item, presses Enter.
void Choose(int id, int index);
// A real click on a line of the results list (the left button, or the right one).
void ClickLine(int64_t line);
void RightClickLine(int64_t line);
// The results list's texts.
std::vector<std::string> Lines();

// Queues the user's next answer to a message box.
void Answer(dlg::Answer a);
// Queues the next file, folder or input dialog answer ("" = cancel).
void AnswerText(std::string text);
// Every dialog shown since the last ResetDialogs. A dialog shown with no queued answer fails the
// test and is answered Cancel / "".
const std::vector<dlg::Request>& Seen();
// Forgets queued answers and seen dialogs (and puts the scripted answers back in place).
void ResetDialogs();

// A failing test fails, it never hangs. A generation or a rebuild that a test starts ends once it
// has tried more candidates than the test allows, and a test that runs longer than it allows
// fails; either way the harness fails the test and ends the run (STOP, and the attempt limit for a
// small rebuild, which STOP does not end), and ends the program when even that does not help.
inline constexpr int64_t kDefaultAttempts = 1000;
inline constexpr int kDefaultSeconds = 20;
void AllowAttempts(int64_t attempts);
void AllowSeconds(int seconds);
// Both bounds back to their defaults and the test's clock started (done before every test).
void ResetBounds();

}  // namespace harness
