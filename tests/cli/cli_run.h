// Runs the real quorinell-cli of the build folder as a child process and collects what it wrote.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace clirun {

struct Result {
  int code = -1;    // the exit code, or -1 when the child did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

inline std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of the calling test program's own for the child's input and output files, removed with
// everything in it when the program ends.
inline std::filesystem::path Scratch() {
  struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qz_cli_run_" + std::to_string(::getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder;
  return folder.path;
}

// Starts quorinell-cli with args; standard input from `input`, output to out.txt / err.txt in
// Scratch() (standard output to `outPath`, standard input from `inPath` instead when given).
// Returns the child's process id (-1 when it could not be started).
inline pid_t Start(const std::vector<std::string>& args, const std::string& input = "", const std::string& outPath = "",
                   const std::string& inPath = "") {
  const auto dir = Scratch();
  std::ofstream(dir / "in.txt", std::ios::binary) << input;
  const std::string in = inPath.empty() ? (dir / "in.txt").string() : inPath;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  const std::string out = outPath.empty() ? (dir / "out.txt").string() : outPath;
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string program = std::string(QZ_BUILD_DIR) + "/quorinell-cli";
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for a child of Start, at most `seconds` (then it is killed and the code is -1), and
// collects its exit code and output.
inline Result Finish(pid_t pid, int seconds = 60) {
  Result r;
  int status = 0;
  bool ended = false;
  for (int i = 0; pid > 0 && i < seconds * 100 && !ended; ++i) {
    ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) usleep(10000);
  }
  if (pid > 0 && !ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  } else if (ended && WIFEXITED(status)) {
    r.code = WEXITSTATUS(status);
  }
  r.out = Slurp(Scratch() / "out.txt");
  r.err = Slurp(Scratch() / "err.txt");
  return r;
}

inline Result Cli(const std::vector<std::string>& args, const std::string& input = "") {
  return Finish(Start(args, input));
}

// The lines of a text, without their line ends.
inline std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

}  // namespace clirun
