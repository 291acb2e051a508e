// The save dialog and the replace question shared by Save NUMBER, Export to Excel and SAVE.
#include "files/commands/choose_save_path.h"

#include "files/number_file.h"
#include "platform/dialogs.h"

namespace files {

std::string ChooseSavePath(const std::string& title, const std::string& filter, const std::string& proposed,
                           std::string (*normalize)(std::string)) {
  for (;;) {
    const std::string chosen = dlg::SaveFile(title, filter, proposed);
    if (chosen.empty()) return {};
    std::string path = normalize ? normalize(chosen) : chosen;
    if (!FileExists(path)) return path;
    const dlg::Answer a =
        dlg::Message("The file already exists!", "Do you want to replace the existing one?", dlg::Buttons::YesNoCancel);
    if (a == dlg::Answer::Yes) return path;
    if (a != dlg::Answer::No) return {};  // Cancel: nothing written
  }
}

}  // namespace files
