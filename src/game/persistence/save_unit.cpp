/*
 * Saves the board file and the store's keys as one unit, and settles at start whatever a stopped
 * save left behind. save stages the bytes under a temporary name, sets the keys along with a
 * digest of those bytes, and leaves the rename to a callback that runs after the commit.
 * finishInterrupted compares that stored digest with the temporary file to choose between renaming
 * and deleting it. Both work through fileOps, which SaveSystem::LoadPlayer reads through as well.
 */
#include "game/persistence/save_unit.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/digest.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/VeriKumesi.h"
#include "game/persistence/keys.h"

engine::FileOps* SaveUnit::fileOps = &engine::FileOps::posix();

namespace {

bool publish(const std::filesystem::path& file, engine::Log& log) {
    std::string error;
    if (engine::publishStaged(file, error, *SaveUnit::fileOps)) return true;
    log.info("board not saved: " + error);
    return false;
}

}  // namespace

bool SaveUnit::save(engine::KeyValueStore& store, const engine::DataFolder& folder,
                    engine::Log& log, const std::function<void()>& setKeys) {
    const auto& tags = VeriKumesi::kBlokTagList;
    const auto& xs = VeriKumesi::kBlokXList;
    const auto& ys = VeriKumesi::kBlokYList;
    if (std::string bad = SaveSystem::checkBoard(tags, xs, ys); !bad.empty()) {
        log.info("board not saved: " + bad);
        return false;
    }
    const std::vector<std::uint8_t> bytes = SaveSystem::encode(tags, xs, ys);
    const std::filesystem::path file = folder.file(SaveSystem::kFileName);
    std::string error;
    // Cleared so that a value left by some earlier call is not mistaken for a full disk when
    // staging fails.
    errno = 0;
    if (!engine::stageFile(file, bytes, error, *fileOps)) {
        if (errno == ENOSPC || errno == EDQUOT) engine::reportDiskFull(log);
        // The key includes the error text, so a different failure gets a line of its own.
        log.once("board-not-saved:" + error, "board not saved: " + error);
        return false;
    }
    // Runs only once the file is staged; setting keys earlier would let a later commit store them
    // without their board.
    setKeys();
    store.setString(keys::kayitozeti.name, engine::digestOf(bytes));
    // When this commit fails the rename waits for whichever later commit carries these keys.
    auto published = std::make_shared<bool>(false);
    // The callback can outlive this call, so it holds its own copy of the path and shares
    // ownership of the flag. The log is held by reference and must live until the callback has
    // run.
    store.afterCommit([file, &log, published] { *published = publish(file, log); });
    // The order matters: the flag is read only after a successful commit has had the chance to run
    // the callback.
    return store.commit() && *published;
}

void SaveUnit::finishInterrupted(engine::KeyValueStore& store, const engine::DataFolder& folder,
                                 engine::Log& log) {
    if (folder.root().empty()) return;
    const std::filesystem::path file = folder.file(SaveSystem::kFileName);
    const std::filesystem::path tmp = engine::atomicTempPath(file);
    // Anything but a file there is no save of ours; the next save clears the name.
    if (engine::entryKind(tmp) != engine::EntryKind::Regular) return;
    // A store that can only be read may not show the last commit yet: decide once it can.
    if (store.readOnly()) return;
    std::vector<std::uint8_t> bytes;
    std::string error;
    const bool read = engine::readFileCapped(tmp, SaveSystem::kMaxFileBytes, bytes, error,
                                             *fileOps) == engine::ReadStatus::Ok;
    // A match proves that the commit carrying these exact bytes went through, so only the rename
    // was left to do.
    if (read && store.has(keys::kayitozeti.name) &&
        store.getString(keys::kayitozeti.name) == engine::digestOf(bytes)) {
        error.clear();
        if (engine::publishStaged(file, error, *fileOps))
            log.info("board file: finished the save that was stopped before its rename");
        else
            log.info("board file: cannot finish the stopped save: " + error);
        // Returns even if the rename failed, so a file that matches the stored keys never reaches
        // the unlink below.
        return;
    }
    fileOps->unlink(tmp.c_str());
    log.info("board file: dropped " + tmp.filename().string() +
             ", a save stopped before its keys were stored");
}
