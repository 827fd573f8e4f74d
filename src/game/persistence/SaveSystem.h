#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/storage.h"

// The three lists of the board file, in file order.
struct SavedBoard {
    std::vector<std::string> tags;
    std::vector<float> xs;
    std::vector<float> ys;
    // Bytes after the third stream, which the reader leaves unread.
    std::size_t ignoredBytes = 0;
};

// Writes and reads the board file (player.bin in the data folder): three MS-NRBF streams back to
// back, the tag list then the X list then the Y list, mirroring VeriKumesi's lists.
class SaveSystem {
  public:
    static constexpr const char* kFileName = "player.bin";
    // Where a file that cannot be loaded is moved, so that nothing is lost without trace; the
    // copies refused before it move on to player.bin.bad-1, -2 … (the newest ten are kept).
    static constexpr const char* kRejectedFileName = "player.bin.bad";
    // A full board is under 2 KiB; anything this large is not ours.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // Writes VeriKumesi's lists to player.bin, replacing the old file atomically (the old board
    // stays whole if the write fails). Lists that LoadPlayer would refuse are not written. Logs
    // and returns false on failure; callers may ignore the result.
    static bool SavePlayer(const engine::DataFolder& folder, engine::Log& log);

    // Replaces VeriKumesi's lists with the ones in player.bin. A missing file changes nothing.
    // A file that is not a valid board (see decode), or that cannot be read, is refused whole:
    // the lists stay as they were, the reason is logged and the file is moved to player.bin.bad.
    // Bytes after the three lists are ignored, with one log line. Returns true when the lists
    // were replaced.
    static bool LoadPlayer(const engine::DataFolder& folder, engine::Log& log);

    // Moves player.bin in as the newest refused copy, logging `why` and where it went, so that
    // nothing is lost without trace (the next save would overwrite it).
    static void keepRejected(const engine::DataFolder& folder, const std::string& why,
                             engine::Log& log);

    // True for the tags of the block value ladder, "obl_2" ... "obl_inf".
    static bool isLadderTag(std::string_view tag);

    // Empty when the lists make a board we can store and restore: equal lengths, ladder tags,
    // finite coordinates, at most the reader's entry cap; else a one-line reason.
    static std::string checkBoard(const std::vector<std::string>& tags,
                                  const std::vector<float>& xs, const std::vector<float>& ys);

    // The bytes of a board file. The lists must pass checkBoard.
    static std::vector<std::uint8_t> encode(const std::vector<std::string>& tags,
                                            const std::vector<float>& xs,
                                            const std::vector<float>& ys);

    // Decodes a board file: three streams (strings, floats, floats) read in order, at most
    // kMaxFileBytes, and lists that pass checkBoard; whatever follows the third stream is left
    // unread and counted in `board.ignoredBytes`. Empty on success, else a one-line reason;
    // `board` is only written on success.
    static std::string decode(std::span<const std::uint8_t> bytes, SavedBoard& board);
};
