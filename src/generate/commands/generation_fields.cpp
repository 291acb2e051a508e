// Copies the parameter controls into the plain record the parameter logic reads.
#include "app/controls.h"
#include "core/control_ids.h"
#include "generate/commands/generation_steps.h"

namespace gen {

// Takes one snapshot of the parameter controls so that later checks and set-up work on plain
// values instead of the window. The final-digit boxes are stored in the order of finalBoxes, the
// first-digit boxes rely on ten consecutive control ids, and number fields stay unparsed text.
GenerationFields ReadGenerationFields() {
  GenerationFields f;
  const int finalBoxes[4] = {ctl::kFinal1, ctl::kFinal3, ctl::kFinal7, ctl::kFinal9};
  for (int i = 0; i < 4; ++i) f.finalDigits[static_cast<size_t>(i)] = ctl::Checked(finalBoxes[i]);
  for (int i = 0; i < 10; ++i) f.startDigits[static_cast<size_t>(i)] = ctl::Checked(ctl::kFirst1 + i);
  f.totalDigits = ctl::Text(ctl::kTotalDigits);
  f.blockSize = ctl::Text(ctl::kBlockSize);
  f.segment = ctl::Text(ctl::kSegment);
  f.allowReturn = ctl::Checked(ctl::kAllowReturn);
  f.onSegment = ctl::Checked(ctl::kOnSegment);
  f.phi = ctl::Checked(ctl::kPhi);
  f.chaosIndex = ctl::Selection(ctl::kChaos);
  return f;
}

}  // namespace gen
