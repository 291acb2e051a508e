// The editing commands of the digits fields: Paste with the Operating number limit, Copy, Clear.
#include <string>

#include "app/controls.h"
#include "app/results_list.h"
#include "core/settings.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "verify/commands/verification_commands.h"
#include "verify/keep_digits.h"
#include "verify/verification_texts.h"

namespace verify {

void PasteDigits(int field) {
  std::string text = clip::Text();
  results::ClearNotesIfShown();
  // An empty clipboard leaves the field as it was, whereas text without a single digit goes on
  // with a count of 0 and blanks it.
  if (text.empty()) return;
  const int64_t count = KeepDigits(text);
  const int64_t limit = core::LimitOf(core::kOperatingNumber);
  // The limit counts digits, not pasted characters, because KeepDigits has already filtered the
  // text in place. A count equal to the limit passes.
  if (count > limit) {
    ctl::SetText(field, "");
    dlg::Message(kProblem, PasteLimitMessage(limit), dlg::Buttons::Ok);
    return;
  }
  ctl::SetText(field, text);
}

void PasteYourNumber() { PasteDigits(ctl::kYourNumber); }

void CopyFieldText(int field) {
  const std::string text = ctl::Text(field);
  const size_t first = text.find_first_not_of(' ');
  // Empty or all-space text has no first character to keep, and substr would throw on npos.
  if (first == std::string::npos) {
    clip::SetText("");
    return;
  }
  const size_t last = text.find_last_not_of(' ');
  // " 12 3 " has first = 1 and last = 4, so the length is 4 and "12 3" is copied, inner space
  // kept.
  clip::SetText(std::string_view(text).substr(first, last - first + 1));
}

void CopyYourNumber() { CopyFieldText(ctl::kYourNumber); }

void ClearYourNumber() { ctl::SetText(ctl::kYourNumber, ""); }

}  // namespace verify
