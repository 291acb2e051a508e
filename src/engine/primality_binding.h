// Binding to our primality library, loaded at start-up by absolute path from the program's folder.
#pragma once

#include <gmp.h>

#include <string>

namespace engine {

// The file name the platform loads ("libmpug.so" here, "libmpug.dll" on Windows).
std::string PrimalityLibraryFileName();

struct BindResult {
  bool ok = false;
  std::string message;  // "<file name> not found", or the name of a missing export + " not found"
};

// Loads the library from `folder` (never through the search path), looks up its exports and calls
// _GMP_init once. Binding again after success does nothing.
BindResult BindPrimalityLibrary(const std::string& folder);
bool PrimalityLibraryBound();

// x = the largest probable prime below x (0 for x <= 2). Needs a bound library.
void PrevPrime(mpz_ptr x);

}  // namespace engine
