// The interactive half of reading a number file: the message for a failed read and the event drains.
#include "files/commands/read_digit_file.h"

#include "app/command_guard.h"
#include "engine/number_state.h"
#include "files/digit_file_reader.h"
#include "platform/dialogs.h"

namespace files {

int64_t ReadDigitFile(const std::string& path) {
  const DigitFileRead read =
      ReadDigitBytes(engine::NumberInMemory, path, kMaxDigitFileBytes, [] { cmd::DrainEvents(); });
  if (read.status != ReadStatus::kRead) {
    dlg::Message("Problem!", ReadProblemText(read, path, kMaxDigitFileBytes), dlg::Buttons::Ok);
    return 0;
  }
  // The count goes with the number it read.
  engine::DigitCount = static_cast<int64_t>(engine::NumberInMemory.size());
  return engine::DigitCount;
}

}  // namespace files
