// Start-up, the event loop until the quit flag, and shut-down; a failed start goes straight to the end.
#include "app/program.h"

#include "app/event_loop.h"
#include "app/startup.h"

namespace program {

int Run(const std::string& libraryFolder) {
  if (startup::Run(libraryFolder)) loop::Run();
  startup::ShutDown();
  return 0;
}

}  // namespace program
