// SAVE (24) and LOAD (25): the whole working state of the window to a parameters file and back.
#pragma once

namespace files {

// Writes the number in memory, the calculator operand and memory, the settings, the generation
// fields, boxes and list, and the last result lines to a .qzl file the user names.
void SaveParameters();

// Reads a .qzl file the user chooses, checks all of it, and only then puts every value back.
void LoadParameters();

}  // namespace files
