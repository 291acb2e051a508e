// What start-up asks of the engine, without GMP's header: the primality library and the
// small-prime data (the polling hook is worker_task.h's).
#pragma once

#include <string>

namespace engine {

// The file name the platform loads ("libmpug.so" here, "libmpug.dll" on Windows).
std::string PrimalityLibraryFileName();

struct BindResult {
  bool ok = false;
  std::string message;  // "<file name> not found", or the name of a missing export + " not found"
};

// Loads the library from `folder`, or else from `folder`/../lib/quorinell where an installed
// program keeps it (never through the search path), looks up its exports and calls _GMP_init
// once. Binding again after success does nothing.
BindResult BindPrimalityLibrary(const std::string& folder);
bool PrimalityLibraryBound();

// Builds the small-prime product and table once (a sieve and a balanced product tree); later
// calls do nothing.
void BuildSmallPrimeData();

}  // namespace engine
