// The program's event loop: it runs until the quit flag is set after an event.
#pragma once

namespace loop {

// The quit flag: set by EXIT and the close box, it ends the loop after the event being handled.
inline bool QuitRequested = false;

// Waits for and handles window events until QuitRequested is set.
void Run();

// Ends Run once the event being handled is done, if the quit flag is set; nothing when no loop runs.
void EndIfQuitRequested();

}  // namespace loop
