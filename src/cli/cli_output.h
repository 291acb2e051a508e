// Where quorinell-cli's results go: report lines, the number itself, JSON, and one-line errors.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_options.h"
#include "cli/json_line.h"
#include "engine/digit_string.h"

namespace cli {

// "quorinell-cli: " + message on standard error.
void Note(std::string_view message);
// Note(message); returns code.
int Fail(std::string_view message, int code);

// The report lines (the results list's texts), with the separator line after them. They go to
// standard output when the number goes to --out (or there is no number), otherwise to standard
// error, so standard output carries only the number; with --json they are not written.
void Report(const Options& o, const std::vector<std::string>& lines, bool hasNumber);

// Why the number could not be written to path (--out), found before the run: "" when the folder
// exists and may be written and path is not a folder.
std::string OutputProblem(const std::string& path);

// The number to --out (a number text file) or to standard output with a line end; with --json
// it only joins the object (as "number", or "file" with --out), which is then written.
// kSuccess, or kBadInput (with the system's reason) when the file cannot be written.
int Deliver(const Options& o, std::string_view number, JsonLine& json);

// One JSON object line on standard output.
void PrintJson(const JsonLine& json);

// "" when everything written to standard output reached it, else the system's reason (a full
// disk behind a redirection, for instance).
std::string StandardOutputProblem();

// The whole text of path ("-" = standard input), at most maxBytes of it; false with the one-line
// reason when it cannot be read or is longer.
bool ReadWholeText(const std::string& path, size_t maxBytes, std::string& text, std::string& why);

// The digits of the input (FILE or "-"); false with the one-line reason when there are none, when
// a minus sign stands before the first digit, or when FILE is no regular file. The count of other
// characters dropped (white space aside) is noted on standard error.
bool ReadInput(const Options& o, DigitString& digits, std::string& why);

}  // namespace cli
