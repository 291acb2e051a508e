// Reading an exported sheet back in tests: its records one by one, and its cells as a real reader sees them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sheet {

inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Record {
  unsigned type = 0;
  std::string data;
};

// The records of a file, in order; a record cut short ends the list with type 0xFFFF.
inline std::vector<Record> Records(const std::string& bytes) {
  std::vector<Record> out;
  size_t at = 0;
  auto u16 = [&](size_t i) { return unsigned(uint8_t(bytes[i])) | unsigned(uint8_t(bytes[i + 1])) << 8; };
  while (at + 4 <= bytes.size()) {
    const unsigned type = u16(at), length = u16(at + 2);
    if (at + 4 + length > bytes.size()) {
      out.push_back({0xFFFF, {}});
      break;
    }
    out.push_back({type, bytes.substr(at + 4, length)});
    at += 4 + length;
  }
  return out;
}

// A LABEL (text) or NUMBER cell record.
struct Cell {
  int row = 0, column = 0;
  uint8_t attr[3] = {0, 0, 0};
  bool text = false;
  std::string label;
  double value = 0;
};

inline std::vector<Cell> Cells(const std::vector<Record>& records) {
  std::vector<Cell> out;
  for (const Record& r : records) {
    if (r.type != 4 && r.type != 3) continue;
    const std::string& d = r.data;
    Cell c;
    c.row = uint8_t(d[0]) | uint8_t(d[1]) << 8;
    c.column = uint8_t(d[2]) | uint8_t(d[3]) << 8;
    for (int i = 0; i < 3; ++i) c.attr[i] = uint8_t(d[4 + i]);
    c.text = r.type == 4;
    if (c.text) {
      c.label = d.substr(8, uint8_t(d[7]));
    } else {
      std::memcpy(&c.value, d.data() + 7, 8);
    }
    out.push_back(c);
  }
  return out;
}

// The cells as python3-xlrd reads them: (row, column) -> "T:" + text or "N:" + number. The Debian
// interpreter is used, where the Debian package installs the reader. The reader accepts only the
// usual worksheet type 0x0010 in the BOF record, so it is given a copy in which that one byte
// (offset 6, the file's 0x0A) is changed; every other byte is read as the program wrote it.
inline bool ReadWithXlrd(const std::filesystem::path& file, std::map<std::pair<int, int>, std::string>& cells,
                         std::string& error) {
  const char* script =
      "import sys, xlrd\n"
      "b = xlrd.open_workbook(sys.argv[1], encoding_override='cp1252')\n"
      "s = b.sheet_by_index(0)\n"
      "for r in range(s.nrows):\n"
      "  for c in range(s.ncols):\n"
      "    x = s.cell(r, c)\n"
      "    if x.ctype == xlrd.XL_CELL_TEXT: sys.stdout.buffer.write(('%d\\t%d\\tT:%s\\n' % (r, c, x.value)).encode('utf-8'))\n"
      "    elif x.ctype == xlrd.XL_CELL_NUMBER: print('%d\\t%d\\tN:%r' % (r, c, x.value))\n";
  const std::filesystem::path py = std::filesystem::temp_directory_path() / "qz_read_sheet.py";
  std::ofstream(py) << script;
  std::string bytes = ReadBytes(file);
  if (bytes.size() < 8 || bytes[6] != 0x0A) {
    error = "no BOF of document type 10";
    return false;
  }
  bytes[6] = 0x10;
  const std::filesystem::path copy = file.string() + ".reader.xls";
  std::ofstream(copy, std::ios::binary) << bytes;
  const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  const std::string command = python + " '" + py.string() + "' '" + copy.string() + "' 2>&1";
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) {
    error = "cannot start " + python;
    return false;
  }
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = ::pclose(p);
  std::filesystem::remove(copy);
  if (status != 0) {
    error = out;
    return false;
  }
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(at, end - at);
    at = end + 1;
    const size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
    if (t1 == std::string::npos || t2 == std::string::npos) continue;
    cells[{std::stoi(line.substr(0, t1)), std::stoi(line.substr(t1 + 1, t2 - t1 - 1))}] = line.substr(t2 + 1);
  }
  return true;
}

// The sheet as LibreOffice converts it to CSV (UTF-8, "," between cells), with a profile folder of its
// own so it runs beside any other instance. False with an empty error when soffice is not installed.
inline bool ReadWithLibreOffice(const std::filesystem::path& file, std::string& csv, std::string& error) {
  const char* found = nullptr;
  for (const char* candidate : {"/usr/bin/soffice", "/usr/local/bin/soffice"})
    if (std::filesystem::exists(candidate)) found = candidate;
  if (!found) return false;
  const std::filesystem::path out = file.parent_path() / "libreoffice";
  const std::filesystem::path profile = file.parent_path() / "libreoffice-profile";
  const std::string command = std::string(found) + " -env:UserInstallation=file://" + profile.string() +
                              " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' --outdir '" +
                              out.string() + "' '" + file.string() + "' 2>&1";
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) {
    error = "cannot start soffice";
    return false;
  }
  std::string log;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) log.append(buf, n);
  ::pclose(p);
  csv = ReadBytes(out / (file.stem().string() + ".csv"));
  if (csv.empty()) error = "soffice wrote no CSV: " + log;
  return !csv.empty();
}

}  // namespace sheet
