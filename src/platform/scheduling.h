// The program asks to be favoured by the scheduler, within what an ordinary user may have.
#pragma once

namespace prio {

// Raises the process to the highest ordinary priority the user is allowed; refusals are ignored.
// No realtime class: a realtime thread that computes can starve the whole machine. The calling
// thread is not pinned to a processor either, so the threads it creates later (workers, the
// primality library's) inherit no affinity and run on every processor.
void RequestHighPriority();

}  // namespace prio
