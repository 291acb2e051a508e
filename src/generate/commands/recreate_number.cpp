// Retrieve Selected Number: rebuilds a listed number from the seed kept on its line, with the run's
// own number of digits and procedure, and hands it over only when it is the listed number.
#include <string>

#include "app/command_guard.h"
#include "app/controls.h"
#include "app/results_list.h"
#include "app/window_steps.h"
#include "core/control_ids.h"
#include "core/program_constants.h"
#include "core/program_tables.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "engine/number_state.h"
#include "engine/number_text.h"
#include "engine/stop_request.h"
#include "files/commands/number_file_commands.h"
#include "generate/commands/generation_commands.h"
#include "generate/commands/generation_steps.h"
#include "generate/generation_state.h"
#include "generate/rebuild_plan.h"
#include "platform/dialogs.h"

namespace gen {
namespace {

// The results line that was selected: the clicked line when it is still selected, otherwise the
// last line with that text and seed; -1 when the list no longer has it.
int64_t SelectedLineIndex() {
  const int64_t selected = results::Selected();
  if (selected >= 0 && results::Text(selected) == core::SelectedLine && results::Data(selected) == core::SelectedSeed)
    return selected;
  for (int64_t i = results::Count() - 1; i >= 0; --i)
    if (results::Data(i) == core::SelectedSeed && results::Text(i) == core::SelectedLine) return i;
  return -1;
}

void TickDigitBox(const std::string& key) {
  const auto it = core::DigitBoxKeys.find(key);
  if (it != core::DigitBoxKeys.end()) ctl::SetChecked(it->second, true);
}

std::string Ends(const DigitString& number) {
  const size_t keep = number.size() < 10 ? number.size() : 10;
  return number.substr(0, keep) + " ... " + number.substr(number.size() - keep);
}

}  // namespace

void RecreateSelectedNumber() {
  const std::string line = core::SelectedLine;
  const int64_t seed = core::SelectedSeed;
  const int64_t length = core::SelectedLength;
  const std::string question = "The selected number with " + std::to_string(length) + " digits will be recreated!" +
                               core::kCR + "Use the 'Save Number' button To save it As a TXT file afterwards." +
                               core::kCRCR + line + core::kCRCR + "Do you wish To Continue?";
  if (dlg::Message("Attention!", question, dlg::Buttons::YesNo) != dlg::Answer::Yes) return;

  AttemptCount = 1;
  ctl::SetEnabled(ctl::kRetrieve, false);

  // The listed number's own ends: the first character after ">>> " and the last character.
  const int64_t first = core::MarkerPosition + 3;  // 0-based index of the character after ">>> "
  if (core::MarkerPosition > 0 && first < static_cast<int64_t>(line.size()))
    TickDigitBox(std::string("f") + line[static_cast<size_t>(first)]);
  if (!line.empty()) TickDigitBox(std::string("u") + line.back());
  const GenerationFields fields = ReadGenerationFields();
  Digits = CollectDigitSets(fields);
  if (Digits.finalSet.empty() || Digits.startSet.empty()) {
    const Refusal r = Digits.finalSet.empty() ? Refusal::kNoFinalDigit : Refusal::kNoStartDigit;
    dlg::Message("Problem!", RefusalText(r, 0), dlg::Buttons::Ok);
    return;
  }

  const int64_t index = SelectedLineIndex();
  const RebuildPlan plan = PlanRebuild(length, index >= 0 ? results::Text(index + 1) : std::string());
  const int64_t digitLimit = core::LimitOf(core::kLimitDigitsGeneration);
  if (plan.digits > digitLimit) {
    dlg::Message("Problem!", RefusalText(Refusal::kTooManyDigits, digitLimit), dlg::Buttons::Ok);
    return;
  }
  if (plan.digits < 1) {
    dlg::Message("Problem!", "The selected line does not hold the length of its number; it cannot be recreated!",
                 dlg::Buttons::Ok);
    return;
  }

  BeginRebuild(seed, Digits);
  results::AppendWaitLine(core::kLongWaitLine);
  results::ScrollResultsToEnd();
  cmd::DrainEvents();

  ctl::SetText(ctl::kAttemptCounter, "0");
  ctl::SetText(ctl::kPowerCounter, "0");
  ctl::SetText(ctl::kPassedCounter, "0");

  Outcome outcome;
  if (plan.large) {
    // The large-number procedure can run for long: the controls wait and STOP is offered.
    steps::SetBusyState(true);
    {
      engine::StopScope stoppable(StopTicked);
      outcome = RunProcedure(plan.digits, true, engine::NumberInMemory, WindowHooks(false));
    }
    if (outcome == Outcome::kStopped) ReportStopped();
    steps::SetBusyState(false);
  } else {
    outcome = RunProcedure(plan.digits, false, engine::NumberInMemory, WindowHooks(false));
    if (outcome == Outcome::kLimit) ReportLimit();
  }
  if (outcome != Outcome::kAccepted) return;
  results::RemoveWaitLine();

  const DigitString& number = engine::NumberInMemory;
  // The listed line shows the whole number, or its first and last 54 digits: both must be the
  // rebuilt number's, and so must the stored length.
  const std::string listed = core::MarkerPosition > 0 && first <= static_cast<int64_t>(line.size())
                                 ? line.substr(static_cast<size_t>(first))
                                 : std::string();
  const bool same = listed == engine::NumberLine(number).substr(11) &&
                    (length <= 0 || static_cast<int64_t>(number.size()) == length);
  if (!same) {
    dlg::Message("Problem!",
                 std::string("The recreated number is not the selected one!") + core::kCR +
                     "The valid final and starting digits must be set as they were when it was generated.",
                 dlg::Buttons::Ok);
    return;
  }
  if (dlg::Message("Attention!", Ends(number) + core::kCRCR + "Done, do you want to save now?", dlg::Buttons::YesNo) ==
      dlg::Answer::Yes)
    files::SaveNumberToFile();
}

}  // namespace gen
