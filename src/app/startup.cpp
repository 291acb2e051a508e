// Start-up, in the order of its steps; steps of later subsystems join at their numbered places.
#include "app/startup.h"

#include <QApplication>

#include <memory>

#include "app/command_guard.h"
#include "app/control_registry.h"
#include "app/main_window.h"
#include "app/results_list.h"
#include "app/startup_notes.h"
#include "app/window_fonts.h"
#include "app/window_style.h"
#include "calc/analyze_digit_positions.h"
#include "calc/calculator_setup.h"
#include "calc/operation_entries.h"
#include "core/program_tables.h"
#include "core/settings.h"
#include "engine/engine_setup.h"
#include "engine/worker_task.h"
#include "generate/seeded_generator.h"
#include "help/commands/help_commands.h"
#include "platform/dialogs.h"
#include "platform/scheduling.h"

namespace startup {
namespace {
std::unique_ptr<ui::MainWindow> g_window;
}  // namespace

bool Run(const std::string& libraryFolder) {
  // 1. Platform set-up: the application object exists (created by the caller); the style.
  QApplication::setStyle(new ui::WindowStyle);
  // 2. The default font of every control created from now on.
  QApplication::setFont(ui::WindowFont());
  // 3. The seeded generator gets its seed here.
  gen::RngSeed(1959);
  // 4. Scheduling: the highest ordinary priority, no realtime class, no pinning.
  prio::RequestHighPriority();
  // 5. The window and its controls, titled "Quorinell".
  g_window = std::make_unique<ui::MainWindow>();
  // 6. Shown, then titled with the version.
  g_window->ShowCentred();
  // 7. The program-wide tables are static (src/core, the subsystems' own state headers);
  //    HelpLines waits for the manual and the help, which are looked for beside the program.
  help::SetProgramFolder(libraryFolder);
  // 8. The list font.
  (void)ui::ListFont();
  // 9-10. The line-break texts, the separator line and MaxResultDigits are constants.
  // 11-13. Verdict texts, the digit-box key map, the operation map (the calculator's rows give
  //        the operations' buttons and descriptions).
  core::BuildVerdicts(calc::OperationEntries());
  core::BuildDigitBoxKeys();
  core::BuildOperationMap(calc::OperationEntries());
  // 14. The list font on its controls, and the drop-down lists' items.
  g_window->FillLists();
  // 15. The per-digit tables of the digit statistics are allocated here.
  // 16. The libraries: GMP is linked with the program; the primality library is loaded by path.
  const engine::BindResult bound = engine::BindPrimalityLibrary(libraryFolder);
  if (!bound.ok) {
    dlg::Message("Erro", bound.message, dlg::Buttons::Ok);
    return false;
  }
  // 17. The small-prime product and table.
  engine::BuildSmallPrimeData();
  // 18. The runners keep no state between tasks.
  // 19. The position tables of the analysis tools.
  calc::AllocatePositionTables();
  // 20. The controls' initial states.
  g_window->ApplyStartStates();
  // 21. The start-up notes.
  results::AppendMany(ui::StartupNotes());
  // 22. The calculator memory, created empty.
  calc::CreateCalculatorMemory();
  // 23. The limits' defaults.
  core::SetDefaultLimits();
  // Long library work keeps the window alive by draining its events.
  engine::SetPollHook(cmd::DrainEvents);
  return true;
}

ui::MainWindow* Window() { return g_window.get(); }

void ShutDown() {
  ctl::UnregisterAll();
  g_window.reset();
}

}  // namespace startup
