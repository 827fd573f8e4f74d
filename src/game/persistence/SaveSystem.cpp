/*
 * Turns the three parallel board lists held by VeriKumesi into the bytes of the board file and
 * back. Saving runs checkBoard, then encode, then an atomic write; loading runs a size-capped
 * read, then decode, which ends in the same checkBoard, so both directions accept the same boards.
 * The lists in VeriKumesi are shared static state and are replaced only after a whole file has
 * passed. A file that is refused goes through keepRejected, which sets it aside before a later
 * save can take its name.
 */
#include "game/persistence/SaveSystem.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/atomic_file.h"
#include "engine/kept_copies.h"
#include "engine/nrbf.h"
#include "game/persistence/VeriKumesi.h"
#include "game/persistence/save_unit.h"

namespace {

// The ladder's tags in step order. Kept here so the board file does not depend on the game
// screen having built its ladder lists; isLadderTag is the one place to change if that moves.
constexpr std::array<std::string_view, 40> kLadderTags = {
    "obl_2",    "obl_4",    "obl_8",    "obl_16",   "obl_32",   "obl_64",   "obl_128",  "obl_256",
    "obl_512",  "obl_1024", "obl_2048", "obl_4096", "obl_8192", "obl_16k",  "obl_32k",  "obl_64k",
    "obl_128k", "obl_256k", "obl_512k", "obl_1m",   "obl_2m",   "obl_4m",   "obl_8m",   "obl_16m",
    "obl_32m",  "obl_64m",  "obl_128m", "obl_256m", "obl_512m", "obl_1b",   "obl_2b",   "obl_4b",
    "obl_8b",   "obl_16b",  "obl_32b",  "obl_64b",  "obl_128b", "obl_256b", "obl_512b", "obl_inf"};

// A tag from a file may hold anything; quoting it as JSON keeps the log line one line.
std::string quoted(const std::string& s) {
    // The replace handler matters: with the library's default, a tag holding invalid UTF-8 would
    // make dump throw instead of yielding a message.
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string number(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "+inf" : "-inf";
    return std::to_string(f);
}

}  // namespace

bool SaveSystem::isLadderTag(std::string_view tag) {
    for (std::string_view t : kLadderTags)
        if (t == tag) return true;
    return false;
}

std::string SaveSystem::checkBoard(const std::vector<std::string>& tags,
                                   const std::vector<float>& xs, const std::vector<float>& ys) {
    // Must come first: the loop below indexes xs and ys by positions in tags, so a shorter
    // coordinate list would be read past its end.
    if (tags.size() != xs.size() || tags.size() != ys.size())
        return "lists differ in length: " + std::to_string(tags.size()) + " tags, " +
               std::to_string(xs.size()) + " X, " + std::to_string(ys.size()) + " Y";
    // Refused on the way out as well, because a longer list could be written but the reader would
    // not take it back.
    if (tags.size() > static_cast<std::size_t>(engine::nrbf::kMaxEntries))
        return std::to_string(tags.size()) + " entries (at most " +
               std::to_string(engine::nrbf::kMaxEntries) + ")";
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (!isLadderTag(tags[i]))
            return "entry " + std::to_string(i) + ": " + quoted(tags[i]) + " is not a ladder tag";
        // Stops at the first bad entry, counted from 0: tags obl_2, obl_4 with X values 1 and NaN
        // give "entry 1: X is NaN".
        if (!std::isfinite(xs[i])) return "entry " + std::to_string(i) + ": X is " + number(xs[i]);
        if (!std::isfinite(ys[i])) return "entry " + std::to_string(i) + ": Y is " + number(ys[i]);
    }
    return {};
}

std::vector<std::uint8_t> SaveSystem::encode(const std::vector<std::string>& tags,
                                             const std::vector<float>& xs,
                                             const std::vector<float>& ys) {
    std::vector<std::uint8_t> bytes;
    // Only a reservation to avoid regrowth while appending; the vector still grows if the estimate
    // is short, so the output does not depend on it.
    bytes.reserve(3 * 420 +
                  static_cast<std::size_t>(engine::nrbf::capacityForAppends(tags.size())) * 24);
    // The streams carry no label saying which list they are, so this order must stay the same as
    // the read order in decode.
    engine::nrbf::appendStringList(bytes, tags);
    engine::nrbf::appendFloatList(bytes, xs);
    engine::nrbf::appendFloatList(bytes, ys);
    return bytes;
}

std::string SaveSystem::decode(std::span<const std::uint8_t> bytes, SavedBoard& board) {
    // Checked here too, since decode is public and may be given bytes that did not come through a
    // capped read.
    if (bytes.size() > kMaxFileBytes)
        return std::to_string(bytes.size()) + " bytes (at most " + std::to_string(kMaxFileBytes) +
               ")";
    // One reader serves all three lists: each read starts where the last one stopped, so a failed
    // read ends the decoding at once.
    engine::nrbf::Reader reader(bytes);
    auto tags = reader.readStringList();
    if (!tags.ok()) return "tag list: " + tags.error;
    auto xs = reader.readFloatList();
    if (!xs.ok()) return "X list: " + xs.error;
    auto ys = reader.readFloatList();
    if (!ys.ok()) return "Y list: " + ys.error;
    // Three well-formed streams can still disagree in length or hold an unknown tag, which the
    // reader alone does not notice.
    std::string bad = checkBoard(tags.value, xs.value, ys.value);
    if (!bad.empty()) return bad;
    // The moves wait until nothing can fail any more, which is what keeps the caller's board
    // untouched on an error.
    board.tags = std::move(tags.value);
    board.xs = std::move(xs.value);
    board.ys = std::move(ys.value);
    // The offset now stands just past the Y list: a 1500-byte input whose lists end at 1480 gives
    // 20.
    board.ignoredBytes = bytes.size() - reader.offset();
    return {};
}

bool SaveSystem::SavePlayer(const engine::DataFolder& folder, engine::Log& log) {
    std::string bad =
        checkBoard(VeriKumesi::kBlokTagList, VeriKumesi::kBlokXList, VeriKumesi::kBlokYList);
    // Returning here keeps the precondition of encode and leaves the previous file in place.
    if (!bad.empty()) {
        log.info(std::string("board not saved: ") + bad);
        return false;
    }
    const std::vector<std::uint8_t> bytes =
        encode(VeriKumesi::kBlokTagList, VeriKumesi::kBlokXList, VeriKumesi::kBlokYList);
    std::string error;
    if (!engine::writeFileAtomic(folder.file(kFileName), bytes, error)) {
        log.info("board not saved: " + error);
        return false;
    }
    return true;
}

bool SaveSystem::LoadPlayer(const engine::DataFolder& folder, engine::Log& log) {
    const std::filesystem::path path = folder.file(kFileName);
    std::vector<std::uint8_t> bytes;
    std::string error;
    switch (engine::readFileCapped(path, kMaxFileBytes, bytes, error, *SaveUnit::fileOps)) {
        // The one outcome that logs nothing: having no board file yet is ordinary.
        case engine::ReadStatus::Missing:
            return false;
        case engine::ReadStatus::Failed:
            // Not a file at all (a folder, a FIFO): there is no board in it to lose.
            log.info("board not loaded: " + error);
            return false;
        case engine::ReadStatus::Unreadable:
            // A file we cannot read may still be a good board: it is kept aside, so the save
            // that follows never writes over it.
        case engine::ReadStatus::TooLarge:
            // Leaves the switch with the reason from the read still in error, and so reaches
            // keepRejected below.
            break;
        case engine::ReadStatus::Ok: {
            SavedBoard board;
            // The result goes into the outer error, so that breaking out carries the decode reason
            // to keepRejected.
            error = decode(bytes, board);
            if (!error.empty()) break;
            if (board.ignoredBytes > 0)
                log.info(std::string("board file ") + kFileName + ": " +
                         std::to_string(board.ignoredBytes) +
                         " bytes after the three lists ignored");
            // All three lists are replaced together, so index i keeps meaning the same block in
            // each of them.
            VeriKumesi::kBlokTagList = std::move(board.tags);
            VeriKumesi::kBlokXList = std::move(board.xs);
            VeriKumesi::kBlokYList = std::move(board.ys);
            return true;
        }
    }
    // Reached by an unreadable file, an oversized one and one that failed to decode; the other
    // outcomes have returned already.
    keepRejected(folder, error, log);
    return false;
}

void SaveSystem::keepRejected(const engine::DataFolder& folder, const std::string& why,
                              engine::Log& log) {
    const engine::KeptCopies copies(folder.file(kRejectedFileName), false);
    std::string error;
    std::filesystem::path keptAs;
    // The result picks the log text: keptAs is used only when the move worked, error only when it
    // did not.
    const bool kept = copies.keep(folder.file(kFileName), error, {}, &keptAs);
    log.info(std::string("board not loaded: ") + kFileName + ": " + why +
             (kept ? "; kept as " + keptAs.filename().string()
                   : std::string("; could not move it to ") + kRejectedFileName + ": " + error));
}
