// The results list: the program's activity log, one text and one signed 64-bit data value per line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace results {

// The separator line: 122 hyphen-minus characters.
const std::string& Separator();

void Append(std::string_view text);
// Appends many lines in one model change (loading a parameters file, the start-up notes).
void AppendMany(const std::vector<std::string>& lines);
int64_t Count();
// Index -1 or past the end reads "" and 0; writing there does nothing.
std::string Text(int64_t line);
int64_t Data(int64_t line);
void SetData(int64_t line, int64_t value);
void Remove(int64_t line);
void Clear();

// Selected line, or -1.
int64_t Selected();
void Select(int64_t line);  // -1 clears the selection

// Selects the last line, then clears the selection: the list shows its end, no line stays selected.
void ScrollResultsToEnd();
// Empties the list when line 1, trimmed of spaces, is "N O T E S" (the start-up notes are shown).
void ClearNotesIfShown();

// The "PLEASE WAIT..." line: its count is the line count right after it was appended.
void SetWaitLineCount(int64_t count);
int64_t WaitLineCount();
// Removes line (wait-line count - 1) when the count is not 0.
void RemoveWaitLine();
// Appends a wait line and records its count.
void AppendWaitLine(std::string_view text);
// True from AppendWaitLine until RemoveWaitLine or Clear: the waiting line is on the list now.
bool WaitLineShown();

// Redrawing suspended for bulk changes; resuming repaints the list as a whole.
void SuspendRedraw();
void ResumeRedraw();

}  // namespace results
