// The stop request of the open scope, and its hand-over to the primality library.
#include "engine/stop_request.h"

#include <utility>

#include "engine/primality_binding.h"

namespace engine {
namespace {

std::function<bool()> g_asked;  // set while a scope is open
bool g_requested = false;

}  // namespace

StopScope::StopScope(std::function<bool()> asked) {
  g_asked = std::move(asked);
  g_requested = false;
}

StopScope::~StopScope() {
  g_asked = nullptr;
  if (g_requested) RequestLibraryStop(false);
  g_requested = false;
}

bool StopRequested() {
  if (!g_requested && g_asked && g_asked()) {
    g_requested = true;
    RequestLibraryStop(true);
  }
  return g_requested;
}

}  // namespace engine
