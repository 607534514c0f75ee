// The blocking points of the program that a deferred signal (interrupt,
// termination, hang-up; see terminal_guard.h) must be able to cut short: a
// wait for input, a write that waits for room in a pipe or for a printer
// command to read, and the wait for a printer command to end. Each wait
// unblocks the deferred signals only inside ppoll, atomically, so a signal
// that comes just before the wait is seen as surely as one during it.
//
// Once a signal is pending the program only closes its files: writes then
// still deliver what can be taken at once but never wait for room, so the
// way out cannot hang on a reader that stopped reading.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <cstddef>
#include <span>
#include <string_view>

#include "seams/deferred_signals.h"

namespace rl::seams {

// Throws Interrupted when `guard` (may be null) holds a pending signal.
void throwIfInterrupted(const DeferredSignals* guard);

// One poll of `p` for up to `timeoutMs` (negative: no limit). With a guard,
// throws Interrupted when a deferred signal is pending before the wait or
// arrives during it, and a wait for input cut short by a continue after a
// stop runs the guard's continue hook first (the plot is shown again at the key
// wait). Returns what poll returns (-1 with errno on failure).
int pollWatching(pollfd& p, int timeoutMs, const DeferredSignals* guard);

// Writes all of `bytes` to `fd`, retrying after EINTR; 0, or the errno of
// the failure. SIGPIPE is held off, so a closed pipe is EPIPE and not the
// end of the process. With a guard, waits for room are interruptible and
// throw Interrupted; with a signal already pending, a write that would have
// to wait throws Interrupted instead of waiting.
int writeWatching(int fd, std::string_view bytes, const DeferredSignals* guard);

// Writes all of `bytes` to `fd`, retrying after EINTR, with no wait watched
// and SIGPIPE left as it is: for a regular file, which never waits and has
// no reader to go away, and for a signal handler, which may do no more.
// 0, or the errno of the failure (EIO when the descriptor takes nothing).
int writeAll(int fd, std::string_view bytes);

// The same for `pieces`, one after another, in as few gathered writes as
// the system takes; `written` gets the bytes written, also when a write
// failed part of the way.
int writeAll(int fd, std::span<const std::string_view> pieces, std::size_t& written);

// The same written at `offset` of a regular file, leaving the descriptor's
// own offset where it is: threads may so write disjoint parts of one file
// at once.
int writeAllAt(int fd, std::span<const std::string_view> pieces, long long offset,
               std::size_t& written);

}  // namespace rl::seams
