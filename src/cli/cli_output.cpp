// Standard output carries the result; standard error the messages, the progress and, when the
// number is printed, the report lines.
#include "cli/cli_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/cli_state.h"
#include "core/program_constants.h"
#include "engine/number_text.h"
#include "files/digit_file_reader.h"
#include "files/number_file.h"

namespace cli {

namespace {

// Flushes a stream; the first failure on standard output keeps its reason for the end.
void Flush(std::FILE* to) {
  // Cleared first, so that a failed flush that sets no errno is kept as EIO and not as a stale
  // value from an earlier call. Later failures leave StdoutErrno alone, since 0 there means that
  // none has failed yet.
  errno = 0;
  if (std::fflush(to) != 0 && to == stdout && StdoutErrno == 0) StdoutErrno = errno ? errno : EIO;
}

}  // namespace

void Note(std::string_view message) {
  // A string_view need not end in a null byte, so the length goes in as the precision.
  std::fprintf(stderr, "quorinell-cli: %.*s\n", static_cast<int>(message.size()), message.data());
}

int Fail(std::string_view message, int code) {
  Note(message);
  return code;
}

void Report(const Options& o, const std::vector<std::string>& lines, bool hasNumber) {
  if (o.json) return;
  std::FILE* to = hasNumber && o.out.empty() ? stderr : stdout;
  for (const std::string& line : lines) std::fprintf(to, "%s\n", line.c_str());
  std::fprintf(to, "%s\n", std::string(core::kSeparatorLength, '-').c_str());
  Flush(to);
}

std::string OutputProblem(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::is_directory(path, error)) return std::strerror(EISDIR);
  // A bare name has no parent path: "n.txt" checks ".", while "a/n.txt" checks "a".
  const fs::path folder = fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path();
  if (!fs::exists(folder, error)) return "the folder " + folder.string() + " does not exist";
  if (!fs::is_directory(folder, error)) return folder.string() + " is not a folder";
  // Creating a file in a folder takes both write and search permission on it. The file itself is
  // not opened here, so Deliver still has to report a write that fails.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return "";
}

int Deliver(const Options& o, std::string_view number, JsonLine& json) {
  if (!o.out.empty()) {
    std::string why;
    // Returning here skips PrintJson, so a failed write leaves no JSON object on standard output.
    if (!files::WriteNumberFile(o.out, number, &why))
      return Fail("cannot write " + o.out + ": " + (why.empty() ? "it could not be written" : why), kBadInput);
    json.Text("file", o.out);
  } else if (o.json) {
    json.Text("number", number);
  } else {
    // The results of these writes are not looked at, and kSuccess follows even if they fail. The
    // failure stays in StdoutErrno or the stream's error flag, which StandardOutputProblem reads
    // before the program ends.
    std::fwrite(number.data(), 1, number.size(), stdout);
    std::fputc('\n', stdout);
    Flush(stdout);
  }
  if (o.json) PrintJson(json);
  return kSuccess;
}

void PrintJson(const JsonLine& json) {
  std::fprintf(stdout, "%s\n", json.Str().c_str());
  Flush(stdout);
}

std::string StandardOutputProblem() {
  Flush(stdout);
  // A write can fail while the buffer fills and the last flush still succeed. Only the stream's
  // error flag tells of it then, and its errno is long gone, hence EIO.
  if (StdoutErrno == 0 && std::ferror(stdout)) StdoutErrno = EIO;
  return StdoutErrno ? std::strerror(StdoutErrno) : "";
}

bool ReadWholeText(const std::string& path, size_t maxBytes, std::string& text, std::string& why) {
  const bool standardInput = path == "-";
  const std::string name = standardInput ? "Standard input" : path;
  std::FILE* from = standardInput ? stdin : std::fopen(path.c_str(), "rb");
  if (!from) {
    why = "cannot read " + name + ": " + std::strerror(errno);
    return false;
  }
  text.clear();
  // An empty why also stands for success in the return value, so it must start empty. On false,
  // text may hold the part read so far.
  why.clear();
  std::string piece(size_t{1} << 16, '\0');
  for (size_t got; (got = std::fread(piece.data(), 1, piece.size(), from)) > 0;) {
    // Tested before appending, so text never outgrows maxBytes. With a limit of 100000, pieces of
    // 65536 and 34464 bytes pass; one more byte is refused.
    if (text.size() + got > maxBytes) {
      why = name + " is too large: at most " + engine::GroupThousands(static_cast<int64_t>(maxBytes)) + " bytes are read";
      break;
    }
    text.append(piece.data(), got);
  }
  // The size message is kept if there is one. errno is read before fclose, which could change it.
  if (why.empty() && std::ferror(from)) why = "cannot read " + name + ": " + std::strerror(errno ? errno : EIO);
  if (!standardInput) std::fclose(from);
  return why.empty();
}

namespace {

// Standard input in pieces, keeping only the digits, and no more bytes than a digit file may hold,
// so an endless input ends with a message instead of taking all memory.
bool ReadStandardInput(DigitString& digits, files::DroppedText& dropped, std::string& why) {
  digits.clear();
  why.clear();
  constexpr size_t kPiece = size_t{1} << 20;
  std::string piece;
  int64_t total = 0;
  // piece was cut to its kept digits in the round before, so it gets its full size back before
  // each read.
  for (size_t got; piece.resize(kPiece), (got = std::fread(piece.data(), 1, kPiece, stdin)) > 0;) {
    total += static_cast<int64_t>(got);
    // Counts the bytes read, not the digits kept, so endless white space reaches the limit too.
    if (total > files::kMaxDigitFileBytes) {
      why = "Standard input is too large to be read: at most " + engine::GroupThousands(files::kMaxDigitFileBytes) +
            " bytes can be read.";
      return false;
    }
    piece.resize(files::KeepDigitBytes(piece.data(), got, dropped));
    digits += piece;
  }
  // A read error comes first: digits may be empty merely because reading broke off.
  if (std::ferror(stdin)) why = std::string("Standard input could not be read: ") + std::strerror(errno);
  else if (digits.empty()) why = "Standard input holds no digits.";
  return why.empty();
}

bool ReadFile(const std::string& path, DigitString& digits, files::DroppedText& dropped, std::string& why) {
  const files::DigitFileRead read = files::ReadDigitBytes(digits, path);
  // Copied before the status is looked at, because ReadInput tests for a minus sign even when the
  // read failed.
  dropped = read.dropped;
  if (read.status == files::ReadStatus::kRead) return true;
  why.clear();
  if (read.status == files::ReadStatus::kNotRegular) {
    why = path + (read.isFolder ? " is a directory" : " is not a regular file");
    return false;
  }
  // The window's message breaks its lines with carriage returns; here it is one line.
  for (char c : files::ReadProblemText(read, path, files::kMaxDigitFileBytes)) {
    if (c != '\r') why += c;
    else if (why.size() < 2 || why.compare(why.size() - 2, 2, "; ") != 0) why += "; ";
  }
  return false;
}

}  // namespace

bool ReadInput(const Options& o, DigitString& digits, std::string& why) {
  files::DroppedText dropped;
  const bool read = o.input == "-" ? ReadStandardInput(digits, dropped, why) : ReadFile(o.input, digits, dropped, why);
  // Unlike the window, which keeps the digits of any text, a script is told what was not a digit.
  if (dropped.IsNegative()) {
    why = "negative numbers are not accepted (a minus sign stands before the first digit)";
    return false;
  }
  if (!read) return false;
  if (dropped.characters > 0)
    Note(std::to_string(dropped.characters) +
         (dropped.characters == 1 ? " character other than digits and white space was dropped from the input"
                                  : " characters other than digits and white space were dropped from the input"));
  return true;
}

}  // namespace cli
