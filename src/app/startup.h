// Start-up: everything the commands take for granted, prepared in one fixed order.
#pragma once

#include <string>

namespace ui {
class MainWindow;
}

namespace startup {

// Runs start-up up to the event loop; the primality library is loaded from `libraryFolder` (the
// program's own folder). Returns false when a library could not be bound: the "Erro" message
// was shown and the caller shuts down.
bool Run(const std::string& libraryFolder);

// The main window once start-up created it, or nullptr.
ui::MainWindow* Window();

// Shut-down: destroys the window and forgets its controls.
void ShutDown();

}  // namespace startup
