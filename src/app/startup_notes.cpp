// The start-up notes, in the order they are added to the results list.
#include "app/startup_notes.h"

#include "app/results_list.h"

namespace ui {

// Builds the start-up notes once, on the first call, and hands out the same vector for the rest of
// the run. Start-up passes it to results::AppendMany, which adds the entries as one block, each
// entry becoming one line. Adjacent string literals without a comma between them join into a
// single entry, so a comma added or lost there changes the line count. The heading must stay at
// index 1 with its exact letters, because ClearNotesIfShown recognises the notes by it; the 55
// leading spaces are trimmed before that comparison.
const std::vector<std::string>& StartupNotes() {
  static const std::vector<std::string> notes = {
      results::Separator(),
      std::string(55, ' ') + "N O T E S",
      results::Separator(),
      "Attention! These early versions of my system are still receiving the more complex generation "
      "modules I have.",
      "I'm working on it, please be patient. I decided to make the program available to receive "
      "feedback on its behavior.",
      "This is Not the Holy Grail of prime number generation, but I hope it will be someday!",
      "",
      "The last generated number will always be saved in the 'last_number.txt' file in the "
      "program's directory, remember",
      "to save your created numbers using the 'Save NUMBER' button.",
      "",
      "When loading numbers with millions of digits, the screen may freeze for a while, but this "
      "will disappear later.",
      "",
      "Don't start your tests and analyses with large numbers; run tests and familiarize yourself "
      "with the program's methodology",
      "before embarking on major projects.",
      "",
      "Check the program's link regularly to see if I've released a new version with bug fixes.",
      "",
      "I am still moving older routines of mine into this program, which means building libraries "
      "for them first;",
      "it takes a while, but they will all arrive in time.",
      "",
      results::Separator(),
  };
  return notes;
}

}  // namespace ui
