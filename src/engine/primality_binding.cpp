// Loads our primality library by absolute path and keeps its entry points for the program's life.
#include "engine/primality_binding.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "mpug.h"

namespace engine {
namespace {

// The types of the library's exports, as its header declares them (nothing of it is linked).
using InitFn = decltype(&_GMP_init);
using PrevPrimeFn = decltype(&_GMP_prev_prime);
using RequestStopFn = decltype(&mpug_request_stop);
using ProbablePrimeFn = decltype(&mpug_probable_prime);
using SetThreadsFn = decltype(&mpug_set_threads);
using PowerOfTwoFn = decltype(&mpug_power_of_two);
using UseProcessorsFn = decltype(&mpug_use_startup_processors);
using DescribeFn = decltype(&mpug_describe_arithmetic);

// Set once by a successful binding; the library is never unloaded.
PrevPrimeFn prevPrimeFn = nullptr;
RequestStopFn requestStopFn = nullptr;
ProbablePrimeFn probablePrimeFn = nullptr;
SetThreadsFn setThreadsFn = nullptr;
PowerOfTwoFn powerOfTwoFn = nullptr;
UseProcessorsFn useProcessorsFn = nullptr;
DescribeFn describeFn = nullptr;  // optional: a library without it still serves

[[noreturn]] void NotBound(const char* what) {
  // Start-up ends the program when the library cannot be bound, so this is a programming error.
  std::fprintf(stderr, "%s called before the primality library was bound\n", what);
  std::abort();
}

}  // namespace

std::string PrimalityLibraryFileName() {
#ifdef _WIN32
  return "libmpug.dll";
#else
  return "libmpug.so";
#endif
}

BindResult BindPrimalityLibrary(const std::string& folder) {
  if (prevPrimeFn) return {true, ""};
  // A path with a "/" is loaded from exactly there; a bare name would go through the search path.
  // The build keeps the library beside the program, an installed program in ../lib/quorinell.
  void* handle = nullptr;
  std::string reasons;
  for (const char* place : {"/", "/../lib/quorinell/"}) {
    const std::string path = folder + place + PrimalityLibraryFileName();
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) break;
    if (const char* why = dlerror()) reasons += std::string(why) + "\n";
  }
  if (!handle) {
    std::fputs(reasons.c_str(), stderr);
    return {false, PrimalityLibraryFileName() + " not found"};
  }
  // The exports, looked up in this order; the first one that is missing is named.
  enum { kPrevPrime, kInit, kRequestStop, kProbablePrime, kSetThreads, kPowerOfTwo, kUseProcessors, kExports };
  const char* const names[kExports] = {"_GMP_prev_prime",   "_GMP_init",         "mpug_request_stop",
                                       "mpug_probable_prime", "mpug_set_threads", "mpug_power_of_two",
                                       "mpug_use_startup_processors"};
  void* found[kExports] = {};
  for (int k = 0; k < kExports; ++k) {
    found[k] = dlsym(handle, names[k]);
    if (!found[k]) {
      dlclose(handle);
      return {false, std::string(names[k]) + " not found"};
    }
  }
  reinterpret_cast<InitFn>(found[kInit])();
  prevPrimeFn = reinterpret_cast<PrevPrimeFn>(found[kPrevPrime]);
  requestStopFn = reinterpret_cast<RequestStopFn>(found[kRequestStop]);
  probablePrimeFn = reinterpret_cast<ProbablePrimeFn>(found[kProbablePrime]);
  setThreadsFn = reinterpret_cast<SetThreadsFn>(found[kSetThreads]);
  powerOfTwoFn = reinterpret_cast<PowerOfTwoFn>(found[kPowerOfTwo]);
  useProcessorsFn = reinterpret_cast<UseProcessorsFn>(found[kUseProcessors]);
  describeFn = reinterpret_cast<DescribeFn>(dlsym(handle, "mpug_describe_arithmetic"));
  return {true, ""};
}

bool PrimalityLibraryBound() { return prevPrimeFn != nullptr; }

void PrevPrime(mpz_ptr x) {
  if (!prevPrimeFn) NotBound("PrevPrime");
  prevPrimeFn(x);
}

std::string ArithmeticInUse() {
  if (!describeFn) return "";
  std::string text(describeFn(nullptr, 0), '\0');
  describeFn(text.data(), text.size() + 1);
  return text;
}

void RequestLibraryStop(bool stop) {
  if (requestStopFn) requestStopFn(stop ? 1 : 0);
}

int ProbablePrime(mpz_srcptr x, int repetitions) {
  if (!probablePrimeFn) NotBound("ProbablePrime");
  return probablePrimeFn(x, repetitions);
}

void SetLibraryThreads(int threads) {
  if (setThreadsFn) setThreadsFn(threads);
}

bool PowerOfTwo(mpz_ptr result, mpz_srcptr e, mpz_srcptr m, const std::atomic<bool>& stop) {
  if (!powerOfTwoFn) NotBound("PowerOfTwo");
  return powerOfTwoFn(result, e, m, &stop) != 0;
}

void UseStartupProcessors() {
  if (useProcessorsFn) useProcessorsFn();
}

}  // namespace engine
