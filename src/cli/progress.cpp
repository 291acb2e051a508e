// One line rewritten in place with a carriage return, cleared at the end.
#include "cli/progress.h"

#include <cstdio>

#include "cli/cli_state.h"
#include "platform/clock.h"

namespace cli {
namespace {

std::function<std::string()> g_what;
int64_t g_lastMs = -1;
bool g_shown = false;

}  // namespace

void BeginProgress(std::function<std::string()> what) {
  g_what = std::move(what);
  // Counting from here holds the first line back 200 ms, so a shorter run shows none.
  g_lastMs = clk::Milliseconds();
}

void ShowProgress() {
  if (!ShowsProgress) return;
  const int64_t now = clk::Milliseconds();
  if (now - g_lastMs < 200) return;
  g_lastMs = now;
  std::string line = "elapsed " + clk::Seconds3(now - StartMs) + " s";
  if (g_what) line += ", " + g_what();
  // The closing escape erases what a longer earlier line left to the right.
  std::fprintf(stderr, "\r%s\033[K", line.c_str());
  std::fflush(stderr);
  g_shown = true;
}

void EndProgress() {
  // Without a drawn line nothing is written, so a redirected standard error gets no escape codes.
  if (g_shown) std::fputs("\r\033[K", stderr);
  g_shown = false;
  g_what = nullptr;
}

}  // namespace cli
