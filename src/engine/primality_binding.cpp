// Loads our primality library by absolute path and keeps its entry points for the program's life.
#include "engine/primality_binding.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

using InitFn = void (*)();
using PrevPrimeFn = void (*)(mpz_ptr);
using RequestStopFn = void (*)(int);
using ProbablePrimeFn = int (*)(mpz_srcptr, int);
using SetThreadsFn = void (*)(int);

// Set once by a successful binding; the library is never unloaded.
PrevPrimeFn prevPrimeFn = nullptr;
RequestStopFn requestStopFn = nullptr;
ProbablePrimeFn probablePrimeFn = nullptr;
SetThreadsFn setThreadsFn = nullptr;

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
  const std::string path = folder + "/" + PrimalityLibraryFileName();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (const char* why = dlerror()) std::fprintf(stderr, "%s\n", why);
    return {false, PrimalityLibraryFileName() + " not found"};
  }
  auto prevPrime = reinterpret_cast<PrevPrimeFn>(dlsym(handle, "_GMP_prev_prime"));
  if (!prevPrime) {
    dlclose(handle);
    return {false, "_GMP_prev_prime not found"};
  }
  auto init = reinterpret_cast<InitFn>(dlsym(handle, "_GMP_init"));
  if (!init) {
    dlclose(handle);
    return {false, "_GMP_init not found"};
  }
  auto requestStop = reinterpret_cast<RequestStopFn>(dlsym(handle, "mpug_request_stop"));
  if (!requestStop) {
    dlclose(handle);
    return {false, "mpug_request_stop not found"};
  }
  auto probablePrime = reinterpret_cast<ProbablePrimeFn>(dlsym(handle, "mpug_probable_prime"));
  if (!probablePrime) {
    dlclose(handle);
    return {false, "mpug_probable_prime not found"};
  }
  auto setThreads = reinterpret_cast<SetThreadsFn>(dlsym(handle, "mpug_set_threads"));
  if (!setThreads) {
    dlclose(handle);
    return {false, "mpug_set_threads not found"};
  }
  init();
  probablePrimeFn = probablePrime;
  prevPrimeFn = prevPrime;
  requestStopFn = requestStop;
  setThreadsFn = setThreads;
  return {true, ""};
}

bool PrimalityLibraryBound() { return prevPrimeFn != nullptr; }

void PrevPrime(mpz_ptr x) {
  if (!prevPrimeFn) NotBound("PrevPrime");
  prevPrimeFn(x);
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

}  // namespace engine
