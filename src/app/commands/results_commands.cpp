// Selecting, copying and clearing the lines of the results list.
#include "app/commands/results_commands.h"

#include <string>
#include <vector>

#include "app/commands/copy_all_text.h"
#include "app/controls.h"
#include "app/results_list.h"
#include "core/selection_state.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"

namespace shell {

// Reads the results list through its line texts and the number stored with each line. Selecting a
// line whose stored number is positive, and which carries ">>>", copies its details into core's
// selection state and enables Retrieve. The two copy commands only read the list, while clearing
// also resets Retrieve and the counters.
void SelectResultLine() {
  const int64_t s = results::Selected();
  const int64_t d = results::Data(s);
  ctl::SetEnabled(ctl::kCopyLine, true);
  if (d <= 0) {
    ctl::SetEnabled(ctl::kRetrieve, false);
    return;
  }
  std::string t = results::Text(s);
  const size_t marker = t.find(">>>");
  const bool analyzed_above = s >= 1 && results::Text(s - 1).find("Analyzing") != std::string::npos;
  // Otherwise Retrieve Selected Number keeps whatever state it had.
  if (marker == std::string::npos || s < 1 || analyzed_above) return;
  core::SelectedSeed = d;
  // The length comes from the line above, so the s < 1 exit must precede this read.
  core::SelectedLength = results::Data(s - 1);
  // Stored counting from 1: a marker at offset 12 gives 13.
  core::MarkerPosition = static_cast<int64_t>(marker) + 1;
  core::SelectedLine = std::move(t);
  ctl::SetEnabled(ctl::kRetrieve, true);
}

void CopyAllResults() {
  const int64_t n = results::Count();
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) lines.push_back(results::Text(i));
  clip::SetText(JoinLinesCRLF(lines));
}

void CopyResultLine() { clip::SetText(results::Text(results::Selected())); }

void ClearResults() {
  if (dlg::Message("Attention!", "Do you want To clear the activity logs?", dlg::Buttons::YesNo) !=
      dlg::Answer::Yes)
    return;
  results::Clear();
  // No line is left for Retrieve to work on.
  ctl::SetEnabled(ctl::kRetrieve, false);
  ctl::SetText(ctl::kAttemptCounter, "0");
  ctl::SetText(ctl::kPowerCounter, "0");
  ctl::SetText(ctl::kPassedCounter, "0");
}

}  // namespace shell
