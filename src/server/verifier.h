#pragma once
#include <atomic>
#include <string>

#include "server/verify.h"

namespace server {

struct VerifierOptions {
    std::string database;
    std::string version;  // the build whose recordings it verifies
    Caps caps;
    // A submission taken this often without a verdict (its verifier died each time) is refused.
    int maxAttempts = 3;
    // Address-space cap of a replay's process, in MiB; 0: none.
    long memoryMiB = 2048;
    bool quiet = false;
};

// One verifier: takes the oldest queued submission (`FOR UPDATE SKIP LOCKED`, so any number of
// verifiers on any number of machines share the queue, none waits on another's and none takes
// one twice), replays it in a child process under the caps, and writes the verdict and, for an
// accepted score, the player's best in the same transaction as the lock. A verifier that dies
// mid-way leaves the submission queued: its lock goes with its connection, and the next verifier
// takes it. Runs until `stop` is set; idles on the queue's notifications.
int runVerifier(const VerifierOptions& options, const std::atomic<bool>& stop);

// One replay under the caps in a child process of this one: the time cap kills it.
Verdict verifyInChild(const std::string& recording, long long score, const VerifierOptions& o);

}  // namespace server
