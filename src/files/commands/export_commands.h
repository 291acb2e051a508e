// Export to Excel (23): the activity log saved as a spreadsheet file.
#pragma once

namespace files {

// The dialog procedure: the proposed name, the save dialog, the replace question, the export,
// the success question and, on Yes, the file opened with the system's program.
void ExportToSpreadsheet();

}  // namespace files
