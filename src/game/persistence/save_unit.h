#pragma once
#include <functional>

#include "engine/atomic_file.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/storage.h"

// One save of the game: the board file and the store's keys that go with it, all or nothing.
// A stop at any moment leaves both from the old save or both from the new one:
//
//   1. the new board file is written and flushed under its temporary name (player.bin.tmp);
//   2. the keys are set, with the fingerprint of that file under "kayitozeti", and committed in
//      one transaction, flushed to the disk (the store's other commits are not: a power cut
//      after the rename must not bring back the new board with the old keys);
//   3. the temporary file is renamed over player.bin and the folder flushed.
//
// At the next start, finishInterrupted completes a rename whose fingerprint the store already
// holds (the stop came after step 2) and drops a temporary file it does not (before step 2).
// When the commit fails (another process holds the store, the disk is full) nothing is lost: the
// keys stay pending and the rename waits for the commit that carries them.
class SaveUnit {
  public:
    // Saves VeriKumesi's lists with the keys `setKeys` puts in `store`. When the board cannot be
    // written the keys are not set either, so the last complete save stands. True once the
    // whole save is on disk; false when it failed or is still waiting for its commit.
    static bool save(engine::KeyValueStore& store, const engine::DataFolder& folder,
                     engine::Log& log, const std::function<void()>& setKeys);

    // Run at start, before anything reads the board file or the saved game's keys.
    static void finishInterrupted(engine::KeyValueStore& store, const engine::DataFolder& folder,
                                  engine::Log& log);

    // The file calls a save makes; a test puts in ones that fail or stop the process.
    static engine::FileOps* fileOps;
};
