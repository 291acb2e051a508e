// LOAD: the open dialog, the whole file read, checked and its calculator memory converted on the
// worker, then every value put back in the order of the file's lines, the limits taken from the
// settings lines.
#include <algorithm>
#include <atomic>
#include <string>

#include "app/command_guard.h"
#include "app/commands/limit_value.h"
#include "app/controls.h"
#include "app/results_list.h"
#include "app/window_steps.h"
#include "calc/calculator_state.h"
#include "calc/operation_checks.h"
#include "core/settings.h"
#include "engine/number_state.h"
#include "engine/number_text.h"
#include "engine/runners.h"
#include "engine/worker_task.h"
#include "files/commands/parameters_commands.h"
#include "files/commands/parameters_controls.h"
#include "files/parameters_file.h"
#include "platform/dialogs.h"

namespace files {
namespace {

// Line 3 replaces the calculator memory unless it is "0" or empty.
bool StoresMemory(const ParametersRecord& r) { return !r.memory.empty() && r.memory != "0"; }

// `memory` is line 3 already converted, so nothing that can run out of memory is left once the
// first value has been put back.
void ApplyRecord(ParametersRecord& r, BigInt& memory) {
  engine::NumberInMemory = std::move(r.number);
  std::ranges::copy(r.settings, core::KeptSettingsLines().begin());
  for (size_t i = 0; i < r.fields.size(); ++i) ctl::SetText(kParameterFields[i], r.fields[i]);
  ctl::SetSelection(ctl::kChaos, r.chaosIndex);
  for (size_t i = 0; i < r.boxes.size(); ++i) ctl::SetChecked(kParameterBoxes[i], r.boxes[i]);

  // The list is replaced: its lines carry no data, and no earlier selection can be rebuilt.
  results::Clear();
  results::SuspendRedraw();
  results::AppendMany(r.history);
  results::ResumeRedraw();
  results::ScrollResultsToEnd();
  ctl::SetEnabled(ctl::kRetrieve, false);
  cmd::DrainEvents();

  ctl::SetText(ctl::kWorkDir, core::WorkDirectoryLine());
  // Each limit from its settings line, held to its range as Apply holds it; the line then shows
  // the value in force.
  for (const core::Limit limit : core::kLimits) {
    const shell::LimitValue v = shell::ResolveLimitValue(limit, core::LimitLine(limit));
    core::SetLimit(limit, v.value);
    if (v.reset) core::LimitLine(limit) = std::to_string(v.value);
  }

  engine::DigitCount = static_cast<int64_t>(engine::NumberInMemory.size());
  steps::ShowNumber(engine::NumberInMemory);
  ctl::SetText(ctl::kDigitCount, engine::GroupThousands(engine::DigitCount));
  ctl::SetText(ctl::kOperand, r.operand);
  if (StoresMemory(r)) mpz_swap(calc::CalculatorMemory.get(), memory.get());
}

}  // namespace

void LoadParameters() {
  const std::string path =
      dlg::OpenFile("Locate the file with parameters.", "Quorinell QZL (*.qzl)|*.qzl", core::WorkDirectory);
  if (path.empty()) return;
  ParametersRead read;
  BigInt memory;
  engine::RunWorkerTask([&](const std::atomic<bool>&) {
    read = ReadParametersFile(path);
    if (read.status == ParametersReadStatus::kRead && StoresMemory(read.record))
      BigIntFromDigits(memory, read.record.memory);
  });
  switch (read.status) {
    case ParametersReadStatus::kNotOpened:
      return;
    case ParametersReadStatus::kNotRegular:
      dlg::Message("Problem!", "The file cannot be loaded:\r" + path + "\r" + read.problem, dlg::Buttons::Ok);
      return;
    case ParametersReadStatus::kTooManyDigits:
      dlg::Message("Problem!",
                   calc::TooManyDigitsMessage() + "\r\rNothing was loaded from " + path + ": " + read.problem,
                   dlg::Buttons::Ok);
      return;
    case ParametersReadStatus::kNotParameters:
      dlg::Message("Problem!",
                   "The file is not a parameters file:\r" + path + "\r\rNothing was loaded: " + read.problem,
                   dlg::Buttons::Ok);
      return;
    case ParametersReadStatus::kRead:
      ApplyRecord(read.record, memory);
      return;
  }
}

}  // namespace files
