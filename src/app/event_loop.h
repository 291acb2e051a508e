// The program's event loop: it runs until the quit flag is set after an event.
#pragma once

namespace loop {

// Waits for and handles window events until shell::QuitRequested is set.
void Run();

// Ends Run once the event being handled is done, if the quit flag is set; nothing when no loop runs.
void EndIfQuitRequested();

}  // namespace loop
