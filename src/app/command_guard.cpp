// The running-command flag and the event drain used while a command works.
#include "app/command_guard.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace cmd {
namespace {
bool g_running = false;
long long g_drains = 0;
}  // namespace

bool Running() { return g_running; }

Scope::Scope() : outer_(!g_running) { g_running = true; }
Scope::~Scope() {
  if (outer_) g_running = false;
}

void DrainEvents() {
  ++g_drains;
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

long long DrainCount() { return g_drains; }

}  // namespace cmd
