// Converting the results list's lines to cells, by the line table, and writing the sheet.
#include "files/activity_export.h"

#include <algorithm>
#include <cmath>

#include "files/xls_writer.h"

namespace files {
namespace {

// Turns the last lines of a text log into rows of a spreadsheet file. The export opens the file,
// sets up fonts, widths and a heading row, then hands the lines over one at a time. Each line is
// classified by its wording, cut into fields, and written as labels and numbers at the current
// row. A success flag shared by these writes stops the loop after a failure, and the pending file
// is then discarded instead of closed.
constexpr int kTextCut = 100;    // texts of the recognised lines
constexpr int kLabelCut = 255;   // any other line

// The first n characters of UTF-8 text.
std::string_view FirstChars(std::string_view text, int n) {
  size_t i = 0;
  int chars = 0;
  while (i < text.size()) {
    // Bytes of the form 10xxxxxx continue a character, so only other bytes are counted. The cut
    // falls where character n + 1 starts and never splits a sequence.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (chars == n) return text.substr(0, i);
      ++chars;
    }
    ++i;
  }
  return text;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool Contains(std::string_view s, std::string_view p) { return s.find(p) != std::string_view::npos; }

std::string_view TrimLeft(std::string_view s) {
  const size_t i = s.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string_view{} : s.substr(i);
}

// Runs of spaces collapsed to one, ends trimmed (the rows of the digit statistics).
std::string Collapsed(std::string_view s) {
  std::string v;
  // A space is kept only after a non-space, so leading ones vanish and at most one is left at the
  // end: "  7   12 " gives "7 12".
  for (char c : s)
    if (c != ' ' || (!v.empty() && v.back() != ' ')) v += c;
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return v;
}

// The write stands left of && in both methods, so it is attempted even after a failure, while ok,
// once false, stays false.
struct Sheet {
  XlsWriter w;
  int row = 0;
  bool ok = true;
  void Label(std::string_view text, int column, int align = kXlsLeft) {
    ok = XlsWriteLabel(w, text, row, column, kXlsFontBold, align, 0, kXlsFormatGeneral) && ok;
  }
  void Number(double value, int column, int format) {
    ok = XlsWriteNumber(w, value, row, column, kXlsFontBold, kXlsRight, 0, format) && ok;
  }
};

// One line by the first rule of the table that matches it.
void ConvertLine(Sheet& s, std::string_view t) {
  // The order of the rules matters: a line that starts with a digit is a statistics row even if it
  // also contains "candidate".
  const std::string_view u = TrimLeft(t);
  if (StartsWith(u, "---")) {
    // the separator line: a blank row
  } else if (StartsWith(u, "Digit")) {
    int column = 1;
    for (const char* heading : {"Digit", "How many", "Delay", "Minimum", "Maximum"})
      s.Label(heading, column++, kXlsCentred);
  } else if (!u.empty() && u[0] >= '0' && u[0] <= '9') {
    const std::string v = Collapsed(u);
    // Fields 1 to 5 land under the five headings; a missing field is empty and gives 0.
    for (int k = 1; k <= 5; ++k) s.Number(LeadingValue(Field(v, " ", k)), k, kXlsFormatTwoDigits);
  } else if (StartsWith(u, "Total  ")) {
    // The two spaces keep "Total d..." lines out of this rule; they are matched further down.
    const std::string v = Collapsed(u);
    s.Label("Total", 0);
    s.Number(LeadingValue(Field(v, " ", 2)), 1, kXlsFormatTwoDigits);
  } else if (StartsWith(u, "Done")) {
    // Drops the separators: "Done X at A - B" becomes "Done X A B".
    const std::string_view a = Field(u, " at ", 1);
    const std::string_view rest = Field(u, " at ", 2);
    std::string label(a);
    label += ' ';
    label += Field(rest, " - ", 1);
    label += ' ';
    label += Field(rest, " - ", 2);
    s.Label(label, 0);
  } else if (Contains(u, "candidate")) {
    s.Label(FirstChars(u, kTextCut), 0);
    // u is not collapsed here, so each extra space between words would shift the field count.
    s.Number(LeadingValue(Field(u, " ", 4)), 1, kXlsFormatInteger);
  } else if (Contains(u, "Analyzing a")) {
    s.Label(FirstChars(u, kTextCut), 0);
    s.Number(LeadingValue(Field(u, " ", 5)), 1, kXlsFormatInteger);
  } else if (Contains(u, "Segment") || Contains(u, "This") || Contains(u, "patterns")) {
    s.Label(FirstChars(u, kTextCut), 1);
  } else if (Contains(u, "Total d")) {
    s.Label(FirstChars(u, kTextCut), 0);
    s.Number(LeadingValue(Field(u, " ", 3)), 1, kXlsFormatInteger);
  } else if (!u.empty()) {
    // Uses t rather than u, so the line keeps its indentation.
    s.Label(FirstChars(t, kLabelCut), 0);
  } else {
    return;  // an empty line, or one of spaces only, takes no row
  }
  ++s.row;
}

}  // namespace

std::string WithXlsExtension(std::string path) {
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".xls") != 0) path += ".xls";
  return path;
}

// Fields count from 1. The last one runs to the end of the text and those beyond it are empty: in
// "a b", field 2 is "b" and field 3 is "". The result is a view into text, which must outlive it.
std::string_view Field(std::string_view text, std::string_view sep, int k) {
  for (int i = 1;; ++i) {
    const size_t at = text.find(sep);
    if (i == k) return at == std::string_view::npos ? text : text.substr(0, at);
    if (at == std::string_view::npos) return {};
    text.remove_prefix(at + sep.size());
  }
}

// Reads an optional sign and the digits after it, stopping at the first other character: "-12ab"
// gives -12, "ab" gives 0. Zero is returned without its sign, so "-0" does not become a negative
// zero.
double LeadingValue(std::string_view field) {
  double sign = 1;
  size_t i = 0;
  if (!field.empty() && (field[0] == '-' || field[0] == '+')) {
    if (field[0] == '-') sign = -1;
    i = 1;
  }
  double value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) value = value * 10 + (field[i] - '0');
  // A digit run beyond the range of a double has no value a cell can hold.
  return std::isfinite(value) && value != 0 ? sign * value : 0;
}

ExportOutcome ExportActivityLog(const std::string& path, int64_t count, const LineSource& lineAt, int64_t limit) {
  ExportOutcome out;
  if (path.empty()) return out;
  out.path = WithXlsExtension(path);
  limit = std::clamp<int64_t>(limit, 1, kMaxExportLines);
  const int64_t first = count > limit ? count - limit : 0;

  Sheet s;
  if (!XlsOpen(s.w, out.path)) {
    out.why = s.w.file.why;
    return out;
  }
  s.ok = XlsWriteFont(s.w, "Courier New", 9, 0);
  s.ok = XlsWriteFont(s.w, "Courier New", 9, 1) && s.ok;
  s.ok = XlsPrintGridlines(s.w, false) && s.ok;
  s.ok = XlsColumnWidth(s.w, 0, 0, 122) && s.ok;
  s.ok = XlsColumnWidth(s.w, 1, 5, 11) && s.ok;
  s.Label("Total digits", 1, kXlsCentred);
  s.row = 1;
  for (int64_t line = first; line < count && s.ok; ++line) {
    ConvertLine(s, lineAt(line));
    // Row 0 is the heading, so row > limit means limit rows already stand below it.
    if (s.row > limit) break;
  }
  if (!s.ok) {
    out.why = s.w.file.why;
    DiscardPendingFile(s.w.file);
    return out;
  }
  out.written = XlsClose(s.w);
  if (!out.written) out.why = s.w.file.why;
  // Includes the heading row.
  out.rows = s.row;
  return out;
}

}  // namespace files
