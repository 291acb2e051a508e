// The spreadsheet records of the activity-log export (a BIFF2 worksheet), written one by one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/number_file.h"

namespace files {

// One spreadsheet file being written. Records go to a temporary file beside the target, which
// replaces the target only when XlsClose has written the end record and every write succeeded.
struct XlsWriter {
  PendingFile file;
};

// Cell attribute bits: font 1 (bold), the alignments, the number formats the export uses.
inline constexpr int kXlsFontBold = 64;
enum XlsAlign : int { kXlsLeft = 1, kXlsCentred = 2, kXlsRight = 3 };
inline constexpr int kXlsFormatGeneral = 0;
inline constexpr int kXlsFormatInteger = 1;     // "0"
inline constexpr int kXlsFormatTwoDigits = 27;  // "00"

// Each operation writes its record at the end of the file and returns false when no file is open
// or the write failed (the failure is kept: XlsClose then reports it and leaves no file).

// Opens a temporary file for path and writes BOF, the formats count and the 28 FORMAT records.
bool XlsOpen(XlsWriter& w, const std::string& path);
bool XlsWriteFont(XlsWriter& w, std::string_view name, int points, int flags);
bool XlsPrintGridlines(XlsWriter& w, bool on);
bool XlsColumnWidth(XlsWriter& w, int firstColumn, int lastColumn, int widthChars);
// text is UTF-8; it is written in Windows-1252, at most 255 bytes. Attribute byte 1 is
// fontBits | format.
bool XlsWriteLabel(XlsWriter& w, std::string_view text, int row, int column, int fontBits, int align,
                   int lockedHidden, int format);
bool XlsWriteNumber(XlsWriter& w, double value, int row, int column, int fontBits, int align,
                    int lockedHidden, int format);
// Writes EOF and puts the file in place of the target; false (no file left) when any write failed.
bool XlsClose(XlsWriter& w);
// The text's bytes (already in the code page), no length, no terminator.
bool XlsText(XlsWriter& w, std::string_view ansi);

}  // namespace files
