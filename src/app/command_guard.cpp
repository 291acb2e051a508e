// The running-command flag and the event drain used while a command works.
#include "app/command_guard.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <new>
#include <optional>
#include <utility>

#include "app/controls.h"
#include "app/results_list.h"
#include "app/window_steps.h"
#include "core/control_ids.h"
#include "core/program_constants.h"
#include "engine/number_state.h"
#include "platform/dialogs.h"

namespace cmd {
namespace {
bool g_running = false;
long long g_drains = 0;
}  // namespace

bool Running() { return g_running; }

Scope::Scope() : outer_(!g_running) { g_running = true; }
Scope::~Scope() {
  if (outer_) g_running = false;
}

namespace {

// What the command found, put back when memory runs out halfway: the number and the list length.
struct CommandStart {
  // The number before the command: copied at its start, or kept by ReplaceNumber (none while the
  // command has not changed it).
  std::optional<DigitString> digits;
  int64_t digitCount;
  int64_t lines;  // the results list's line count
};

void EndOutOfMemory(std::optional<CommandStart>& kept) {
  if (kept) {
    if (kept->digits) engine::NumberInMemory = std::move(*kept->digits);
    engine::DigitCount = kept->digitCount;
  }
  if (results::WaitLineShown()) results::RemoveWaitLine();
  // The lines the command had begun its report with go again.
  if (kept)
    while (results::Count() > kept->lines) results::Remove(results::Count() - 1);
  results::ResumeRedraw();
  steps::SetBusyState(false);
  ctl::SetEnabled(ctl::kExit, true);
  steps::ShowNumber(engine::NumberInMemory);
  results::ScrollResultsToEnd();
  dlg::Message("Problem!",
               std::string("Memory ran out; the command was ended.") + core::kCRCR +
                   "The number in memory and the results list are as they were before it.",
               dlg::Buttons::Ok);
}

std::optional<CommandStart>* g_kept = nullptr;  // the running command's, while RunCommand runs

}  // namespace

void RunCommand(const std::function<void()>& command, bool numberStays) {
  std::optional<CommandStart> kept;
  struct Current {
    explicit Current(std::optional<CommandStart>* k) { g_kept = k; }
    ~Current() { g_kept = nullptr; }
  } current(&kept);
  try {
    kept.emplace(CommandStart{std::nullopt, engine::DigitCount, results::Count()});
    if (!numberStays) kept->digits = engine::NumberInMemory;
    command();
  } catch (const std::bad_alloc&) {
    EndOutOfMemory(kept);
  }
}

void ReplaceNumber(std::string digits) {
  if (g_kept && *g_kept && !(*g_kept)->digits) (*g_kept)->digits.emplace(std::move(engine::NumberInMemory));
  engine::NumberInMemory = std::move(digits);
}

void DrainEvents() {
  ++g_drains;
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

long long DrainCount() { return g_drains; }

}  // namespace cmd
