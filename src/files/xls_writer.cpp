// BIFF2 records: little-endian type, length and data, written as soon as they are made.
#include "files/xls_writer.h"

#include <array>
#include <cstring>

#include "platform/codepage.h"

namespace files {
namespace {

// The number formats in index order 0..27; the count record says 27 although 28 follow.
constexpr std::array<const char*, 28> kFormats = {
    "General",
    "0",
    "0.00",
    "#,##0",
    "#,##0.00",
    "#,##0\\ \"$\";\\-#,##0\\ \"$\"",
    "#,##0\\ \"$\";[Red]\\-#,##0\\ \"$\"",
    "#,##0.00\\ \"$\";\\-#,##0.00\\ \"$\"",
    "#,##0.00\\ \"$\";[Red]\\-#,##0.00\\ \"$\"",
    "0%",
    "0.00%",
    "0.00E+00",
    "yyyy-mm-dd",
    "dd/\\ mmm\\ yy",
    "dd/\\ mmm",
    "mmm\\ yy",
    "h:mm\\ AM/PM",
    "h:mm:ss\\ AM/PM",
    "hh:mm",
    "hh:mm:ss",
    "dd/mm/yy\\ hh:mm",
    "##0.0E+0",
    "mm:ss",
    "@",
    "00",
    "000",
    "00000",
    "00",
};
constexpr int kFormatCount = 27;

enum : uint16_t {
  kBof = 0x0009,
  kFormatCountRecord = 0x001F,
  kFormatRecord = 0x001E,
  kFont = 0x0031,
  kPrintGridlines = 0x002B,
  kColWidth = 0x0024,
  kLabel = 0x0004,
  kNumber = 0x0003,
  kEof = 0x000A,
};

// Low byte first, whatever the host's byte order: 3072 (0x0C00) goes out as 00 0C. Bits above the
// lower 16 are dropped.
void Put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// Makes only the four-byte head. The caller must append exactly `length` bytes, since a reader
// finds the next record by that count; the reserve leaves room for them.
std::string Record(uint16_t type, size_t length) {
  std::string r;
  r.reserve(4 + length);
  Put16(r, type);
  Put16(r, static_cast<unsigned>(length));
  return r;
}

// A text with its one-byte length; longer texts are cut to 255 bytes.
void PutText(std::string& out, std::string_view ansi) {
  // The length has one byte, so 256 would be written as 0 while the text still followed.
  if (ansi.size() > 255) ansi = ansi.substr(0, 255);
  out += static_cast<char>(ansi.size());
  out += ansi;
}

// Seven bytes that open both cell records: row and column at two bytes each, then three attribute
// bytes.
void PutCellHead(std::string& out, int row, int column, int fontBits, int align, int lockedHidden, int format) {
  Put16(out, static_cast<unsigned>(row));
  Put16(out, static_cast<unsigned>(column));
  out += static_cast<char>(lockedHidden & 0xFF);
  // Font and format share this byte: bold 64 with format 27 gives 91. A format above 63 would run
  // into the font bits.
  out += static_cast<char>((fontBits | format) & 0xFF);
  out += static_cast<char>(align & 0xFF);
}

}  // namespace

bool XlsText(XlsWriter& w, std::string_view ansi) { return WritePending(w.file, ansi); }

bool XlsOpen(XlsWriter& w, const std::string& path) {
  if (!BeginPendingFile(w.file, path)) return false;
  // The head is gathered in one string and written in a single call.
  std::string head = Record(kBof, 4);
  Put16(head, 2);
  Put16(head, 10);
  std::string count = Record(kFormatCountRecord, 2);
  Put16(count, kFormatCount);
  head += count;
  for (const char* format : kFormats) {
    const std::string_view text(format);
    std::string r = Record(kFormatRecord, 1 + text.size());
    PutText(r, text);
    head += r;
  }
  return XlsText(w, head);
}

bool XlsWriteFont(XlsWriter& w, std::string_view name, int points, int flags) {
  // Cut before the record length is computed, so that length agrees with what PutText appends.
  const std::string ansi = cp::ToAnsi(name).substr(0, 255);
  std::string r = Record(kFont, 5 + ansi.size());
  // Heights are stored in twentieths of a point: 10 points become 200.
  Put16(r, static_cast<unsigned>(points * 20));
  Put16(r, static_cast<unsigned>(flags));
  PutText(r, ansi);
  return XlsText(w, r);
}

bool XlsPrintGridlines(XlsWriter& w, bool on) {
  std::string r = Record(kPrintGridlines, 2);
  Put16(r, on ? 1 : 0);
  return XlsText(w, r);
}

bool XlsColumnWidth(XlsWriter& w, int firstColumn, int lastColumn, int widthChars) {
  std::string r = Record(kColWidth, 4);
  r += static_cast<char>(firstColumn & 0xFF);
  r += static_cast<char>(lastColumn & 0xFF);
  // Widths are in 1/256 of a character: 12 becomes 3072. 255 is the largest width that fits the 16
  // bits.
  Put16(r, static_cast<unsigned>(widthChars * 256));
  return XlsText(w, r);
}

bool XlsWriteLabel(XlsWriter& w, std::string_view text, int row, int column, int fontBits, int align,
                   int lockedHidden, int format) {
  std::string ansi = cp::ToAnsi(text);
  if (ansi.size() > 255) ansi.resize(255);
  // 8 is the seven-byte cell head plus the text's length byte.
  std::string r = Record(kLabel, 8 + ansi.size());
  PutCellHead(r, row, column, fontBits, align, lockedHidden, format);
  PutText(r, ansi);
  return XlsText(w, r);
}

bool XlsWriteNumber(XlsWriter& w, double value, int row, int column, int fontBits, int align,
                    int lockedHidden, int format) {
  // 15 is the seven-byte cell head plus the eight bytes of the double.
  std::string r = Record(kNumber, 15);
  PutCellHead(r, row, column, fontBits, align, lockedHidden, format);
  uint64_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  // Shifting puts the low byte first on any host: 1.0 (0x3FF0000000000000) becomes six zero bytes,
  // then F0 3F.
  for (int i = 0; i < 8; ++i) r += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return XlsText(w, r);
}

bool XlsClose(XlsWriter& w) {
  if (!w.file.file) return false;
  // The result can be ignored: a failed write stays marked in the pending file, and
  // FinishPendingFile then returns false and leaves the target untouched.
  XlsText(w, Record(kEof, 0));
  return FinishPendingFile(w.file);
}

}  // namespace files
