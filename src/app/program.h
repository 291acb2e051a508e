// The whole program between its entry and its exit: start-up, the event loop, shut-down.
#pragma once

#include <string>

namespace program {

// Needs the application object. Returns the exit code, which is always 0.
int Run(const std::string& libraryFolder);

}  // namespace program
