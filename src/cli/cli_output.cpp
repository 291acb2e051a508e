// Standard output carries the result; standard error the messages, the progress and, when the
// number is printed, the report lines.
#include "cli/cli_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>

#include "app/shell_state.h"
#include "cli/cli_state.h"
#include "files/digit_file_reader.h"
#include "files/number_file.h"
#include "verify/keep_digits.h"

namespace cli {

int Fail(std::string_view message, int code) {
  std::fprintf(stderr, "quorinell-cli: %.*s\n", static_cast<int>(message.size()), message.data());
  return code;
}

void Report(const Options& o, const std::vector<std::string>& lines, bool hasNumber) {
  if (o.json) return;
  std::FILE* to = hasNumber && o.out.empty() ? stderr : stdout;
  for (const std::string& line : lines) std::fprintf(to, "%s\n", line.c_str());
  std::fprintf(to, "%s\n", std::string(shell::kSeparatorLength, '-').c_str());
  std::fflush(to);
}

int Deliver(const Options& o, std::string_view number, JsonLine& json) {
  if (!o.out.empty()) {
    errno = 0;
    if (!files::WriteNumberFile(o.out, number)) {
      const std::string reason = errno ? std::strerror(errno) : "it could not be written";
      return Fail("cannot write " + o.out + ": " + reason, kBadInput);
    }
    json.Text("file", o.out);
  } else if (o.json) {
    json.Text("number", number);
  } else {
    std::fwrite(number.data(), 1, number.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  if (o.json) PrintJson(json);
  return kSuccess;
}

void PrintJson(const JsonLine& json) {
  std::fprintf(stdout, "%s\n", json.Str().c_str());
  std::fflush(stdout);
}

bool ReadInput(const Options& o, DigitString& digits, std::string& why) {
  if (o.input == "-") {
    digits.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    verify::KeepDigits(digits);
    if (digits.empty()) why = "Standard input holds no digits.";
    return !digits.empty();
  }
  const files::DigitFileRead read = files::ReadDigitBytes(digits, o.input);
  if (read.status == files::ReadStatus::kRead) return true;
  // The window's message breaks its lines with carriage returns; here it is one line.
  why.clear();
  for (char c : files::ReadProblemText(read, o.input, files::kMaxDigitFileBytes)) {
    if (c != '\r') why += c;
    else if (why.size() < 2 || why.compare(why.size() - 2, 2, "; ") != 0) why += "; ";
  }
  return false;
}

}  // namespace cli
