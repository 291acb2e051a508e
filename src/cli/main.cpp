// Entry point of quorinell-cli: the window's generation, rebuild, verification and prime steps
// without a window, for scripts and batch work.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/cli_state.h"
#include "cli/interrupt.h"
#include "cli/progress.h"
#include "core/program_tables.h"
#include "core/settings.h"
#include "engine/engine_setup.h"
#include "engine/primality_binding.h"
#include "engine/worker_task.h"
#include "generate/seeded_generator.h"

namespace {

// The primality library is loaded from the program's own folder, as the window does.
std::string ProgramFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : self.parent_path().string();
}

int Run(const cli::Options& o) {
  switch (o.command) {
    case cli::Command::kGenerate:
      return cli::RunGenerate(o);
    case cli::Command::kRebuild:
      return cli::RunRebuild(o);
    case cli::Command::kVerify:
      return cli::RunVerify(o);
    case cli::Command::kPrevPrime:
      return cli::RunPrimeStep(o, true);
    case cli::Command::kNextPrime:
      return cli::RunPrimeStep(o, false);
    case cli::Command::kVersion:
      return cli::RunVersion();
    case cli::Command::kProve:
      return cli::RunProve(o);
    case cli::Command::kCheckCertificate:
      return cli::RunCheckCertificate(o);
    case cli::Command::kHelp:
      break;
  }
  std::fputs(cli::UsageText().c_str(), stdout);
  return cli::kSuccess;
}

// A result that did not reach standard output is no success: the code becomes 2.
int Finished(int code) {
  if (code == cli::kBadInput || code == cli::kInterrupted) return code;
  const std::string problem = cli::StandardOutputProblem();
  return problem.empty() ? code : cli::Fail("cannot write standard output: " + problem, cli::kBadInput);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const cli::Parsed parsed = cli::ParseOptions(args);
  if (!parsed.ok) return cli::Fail(parsed.error, cli::kBadInput);
  const cli::Options& o = parsed.options;
  if (o.command == cli::Command::kHelp) return Finished(Run(o));
  // A run may take hours: a place where its number cannot be written is refused first.
  for (const std::string& path : {o.out, o.certificate}) {
    if (path.empty()) continue;
    const std::string problem = cli::OutputProblem(path);
    if (!problem.empty()) return cli::Fail("cannot write " + path + ": " + problem, cli::kBadInput);
  }

  cli::ShowsProgress = !o.quiet && isatty(STDERR_FILENO);
  cli::CatchInterrupt();
  // The start-up steps the commands rely on, as the window takes them.
  gen::RngSeed(1959);
  core::BuildVerdicts({});  // the verdicts; the command line has no calculator
  core::SetDefaultLimits();
  const engine::BindResult bound = engine::BindPrimalityLibrary(ProgramFolder());
  if (!bound.ok) return cli::Fail(bound.message, cli::kBadInput);
  engine::SetLibraryThreads(o.threads);
  engine::SetPollHook(cli::ShowProgress);
  try {
    return Finished(Run(o));
  } catch (const std::bad_alloc&) {
    cli::EndProgress();
    return cli::Fail("Memory ran out; the command was ended.", cli::kNegative);
  }
}
