// The event loop: Qt waits for events; the dispatcher ends the loop after the event that set the quit flag.
#include "app/event_loop.h"

#include <QEventLoop>

namespace loop {
namespace {
QEventLoop* g_loop = nullptr;
}  // namespace

void Run() {
  if (QuitRequested) return;
  QEventLoop events;
  g_loop = &events;
  events.exec();
  g_loop = nullptr;
}

void EndIfQuitRequested() {
  if (QuitRequested && g_loop) g_loop->exit(0);
}

}  // namespace loop
