// Changing the limits and the work directory from the window.
#include "app/commands/settings_commands.h"

#include <cstdlib>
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
constexpr char kFolderSeparator = '\\';
#else
constexpr char kFolderSeparator = '/';
#endif

constexpr int kLimitCount = 8;

// Where the folder dialog starts while no work directory was chosen: the user's home folder
// ("c:\" on Windows).
std::string DefaultFolderStart() {
#ifdef _WIN32
  return "c:\\";
#else
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) : std::string(1, kFolderSeparator);
#endif
}

}  // namespace

void SelectLimit() {
  const int k = ctl::Selection(ctl::kLimits);
  if (k > 0 && k <= kLimitCount) {
    ctl::SetText(ctl::kLimitValue, std::to_string(core::LimitsTable[static_cast<size_t>(k)]));
    ctl::SetEnabled(ctl::kApplyLimit, true);
  } else {
    ctl::SetEnabled(ctl::kApplyLimit, false);
    ctl::SetText(ctl::kLimitValue, "");
  }
}

void ApplyLimit() {
  const int k = ctl::Selection(ctl::kLimits);
  if (k <= 0 || k > kLimitCount) return;
  const int64_t i = ctl::ItemData(ctl::kLimits, k);
  const std::string name = ctl::ItemText(ctl::kLimits, k);
  const LimitValue v = ResolveLimitValue(k, ctl::Text(ctl::kLimitValue));
  const std::string value_text = std::to_string(v.value);

  if (i >= 0 && i < static_cast<int64_t>(core::SettingsLines.size()))
    core::SettingsLines[static_cast<size_t>(i)] = value_text;
  core::LimitsTable[static_cast<size_t>(k)] = v.value;

  ctl::SetEnabled(ctl::kApplyLimit, false);
  ctl::SetText(ctl::kLimitValue, "");
  ctl::SetSelection(ctl::kLimits, 0);

  const std::string grouped = engine::GroupThousands(v.value);
  const std::string line = name + " has been changed to " + grouped;
  std::string note;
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
  std::string start = core::SettingsLines[1];
  if (start.empty()) start = DefaultFolderStart();
  std::string chosen =
      dlg::BrowseFolder("Define in which directory the generated files will be saved...", start);
  if (chosen.empty()) return;
  if (chosen.back() != kFolderSeparator) chosen += kFolderSeparator;
  core::WorkDirectory = chosen;
  if (core::SettingsLines[1] != chosen) {
    core::SettingsLines[1] = chosen;
    ctl::SetText(ctl::kWorkDir, chosen);
  }
}

}  // namespace shell
