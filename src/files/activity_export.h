// The activity log as a spreadsheet: each results-list line becomes the cells its wording calls for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace files {

// The default of "Lines for Excel" and the most the sheet's rows allow (rows 0..16383).
inline constexpr int64_t kMaxExportLines = 16383;

// The line at an index of the list being exported (UTF-8).
using LineSource = std::function<std::string(int64_t)>;

struct ExportOutcome {
  std::string path;        // the file written (".xls" appended when missing)
  bool written = false;    // false: nothing was put in place of the target
  int64_t rows = 0;        // rows used, the heading row included
  std::string why;         // when not written: the system's reason ("Permission denied", ...)
};

// Appends ".xls" unless path already ends in exactly that.
std::string WithXlsExtension(std::string path);

// Writes the last `limit` of the `count` lines (all when fewer) as one worksheet at path, through
// a temporary file that replaces the target only when every record was written.
ExportOutcome ExportActivityLog(const std::string& path, int64_t count, const LineSource& lineAt,
                                int64_t limit = kMaxExportLines);

// The value of a field: its leading digits, with an optional sign, as an integer (0 when none).
double LeadingValue(std::string_view field);
// Field k (from 1) of text split at sep; "" when there is no such field.
std::string_view Field(std::string_view text, std::string_view sep, int k);

}  // namespace files
