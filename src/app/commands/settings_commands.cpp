// Changing the limits and the work directory from the window.
#include "app/commands/settings_commands.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "app/commands/limit_value.h"
#include "app/controls.h"
#include "app/results_list.h"
#include "core/program_constants.h"
#include "core/settings.h"
#include "engine/number_text.h"
#include "platform/dialogs.h"

namespace shell {
namespace {

#ifdef _WIN32
// Changes limits and the work directory, keeping each stored value and its settings line in step.
// Choosing a limit shows its current value and enables Apply; applying then resolves the typed
// text, stores the result, resets the controls and reports it. Both steps find the limit through
// the list's current selection, so that selection must last until the value is stored.
constexpr char kFolderSeparator = '\\';
#else
constexpr char kFolderSeparator = '/';
#endif

// The limit chosen in the limits list, whose items after its heading are the limits in order.
std::optional<core::Limit> ChosenLimit() {
  const int item = ctl::Selection(ctl::kLimits);
  // Item 1 maps to index 0 of kLimits; the heading, item 0, and a negative index for no selection
  // give no limit.
  if (item <= 0 || item > static_cast<int>(core::kLimits.size())) return std::nullopt;
  return core::kLimits[static_cast<size_t>(item - 1)];
}

// Where the folder dialog starts while no work directory was chosen: the user's home folder
// ("c:\" on Windows).
std::string DefaultFolderStart() {
#ifdef _WIN32
  return "c:\\";
#else
  const char* home = std::getenv("HOME");
  // An unset or empty HOME falls back to the root folder.
  return home && *home ? std::string(home) : std::string(1, kFolderSeparator);
#endif
}

}  // namespace

void SelectLimit() {
  if (const std::optional<core::Limit> limit = ChosenLimit()) {
    ctl::SetText(ctl::kLimitValue, std::to_string(core::LimitOf(*limit)));
    ctl::SetEnabled(ctl::kApplyLimit, true);
  } else {
    ctl::SetEnabled(ctl::kApplyLimit, false);
    ctl::SetText(ctl::kLimitValue, "");
  }
}

void ApplyLimit() {
  const std::optional<core::Limit> limit = ChosenLimit();
  if (!limit) return;
  // Read before the selection returns to the heading, or the report would name the heading.
  const std::string name = ctl::ItemText(ctl::kLimits, ctl::Selection(ctl::kLimits));
  const LimitValue v = ResolveLimitValue(*limit, ctl::Text(ctl::kLimitValue));
  core::LimitLine(*limit) = std::to_string(v.value);
  core::SetLimit(*limit, v.value);

  // Selecting the heading from here does not run SelectLimit, since control events are discarded
  // while a command runs, so the button and field are reset directly.
  ctl::SetEnabled(ctl::kApplyLimit, false);
  ctl::SetText(ctl::kLimitValue, "");
  ctl::SetSelection(ctl::kLimits, 0);

  const std::string grouped = engine::GroupThousands(v.value);
  const std::string line = name + " has been changed to " + grouped;
  std::string note;
  // The note stays empty for an accepted value, leaving the message without a reset paragraph.
  if (v.reset) note = "Value out of range - reset to default: " + grouped + core::kCRCR;
  dlg::Message("Success!",
               line + core::kCRCR + note +
                   ">>> Remember to save these settings to your parameter file (.qzl) using the SAVE "
                   "button.",
               dlg::Buttons::Ok);

  results::Append(line);
  results::Append(results::Separator());
  results::ScrollResultsToEnd();
}

void ChooseWorkDirectory() {
  std::string start = core::WorkDirectoryLine();
  if (start.empty()) start = DefaultFolderStart();
  std::string chosen =
      dlg::BrowseFolder("Define in which directory the generated files will be saved...", start);
  // An empty path leaves the current directory unchanged.
  if (chosen.empty()) return;
  // A path already ending in the separator, such as a root folder, does not get a second one.
  if (chosen.back() != kFolderSeparator) chosen += kFolderSeparator;
  core::WorkDirectory = chosen;
  if (core::WorkDirectoryLine() != chosen) {
    core::WorkDirectoryLine() = chosen;
    ctl::SetText(ctl::kWorkDir, chosen);
  }
}

}  // namespace shell
