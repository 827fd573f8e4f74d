/*
 * Keeps a running text log of one game and carries it from one process to the next through a file
 * in the data folder. Each observer callback goes first to the observer that was there before and
 * then to the recorder, whose output passes through a stream into a capped string. `resume` has to
 * come before the first callback, because it replaces that string; `processStarted` then deletes
 * the file and `processStopping` writes it again.
 */
#include "online/game_recording.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/atomic_file.h"
#include "engine/runtime.h"

namespace online {

std::streamsize GameRecording::CappedBuffer::xsputn(const char* s, std::streamsize n) {
    // Once set, `full` stays set, so the text is an unbroken beginning with no gaps. With a cap of
    // 10 and 8 bytes held, a write of 3 is dropped, and so is a later write of 1 that would have
    // fitted.
    if (full || text.size() + static_cast<size_t>(n) > cap_) {
        full = true;
        // Reporting fewer than `n` would put the stream into a failed state.
        return n;  // taken and dropped: the recording is cut from here on
    }
    text.append(s, static_cast<size_t>(n));
    return n;
}

GameRecording::CappedBuffer::int_type GameRecording::CappedBuffer::overflow(int_type c) {
    // An eof argument carries no character; anything but eof as the result means success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
}

GameRecording::GameRecording(std::string version, size_t cap)
    : buffer_(cap), out_(&buffer_), recorder_(out_, std::move(version)) {}

void GameRecording::resume(const engine::DataFolder& folder, std::string& note) {
    std::vector<uint8_t> bytes;
    std::string error;
    const engine::ReadStatus status =
        engine::readFileCapped(folder.file(kFile), buffer_.cap(), bytes, error);
    if (status == engine::ReadStatus::Missing) return;
    std::string text(bytes.begin(), bytes.end());
    // Its last line says where the process ended: a stop, or it was cut off and is no use.
    size_t end = text.find_last_not_of('\n');
    // For "a\nb\n", `end` is 2 and the line break before it is at 1, so `start` becomes 2 and the
    // last line is "b".
    size_t start = end == std::string::npos ? 0 : text.rfind('\n', end);
    start = start == std::string::npos ? 0 : start + 1;
    nlohmann::json last =
        status == engine::ReadStatus::Ok && end != std::string::npos
            ? nlohmann::json::parse(text.substr(start, end - start + 1), nullptr, false)
            : nlohmann::json();
    // A null or unparsable `last` fails the object test, so an unreadable or empty file ends in
    // the note too.
    if (last.is_object() && last.contains("stop") && last.contains("frame") &&
        last["frame"].is_number_unsigned()) {
        buffer_.text = std::move(text);
        recorder_.continueAfter(last["frame"].get<uint64_t>());
    } else {
        note = "the game's recording left by the last process cannot be continued; a new one";
    }
}

void GameRecording::attach(engine::Runtime& rt) {
    before_ = rt.observer();
    rt.setObserver(this);
}

std::string GameRecording::text() {
    recorder_.flushPending();
    return buffer_.full ? std::string() : buffer_.text;
}

bool GameRecording::cut() const {
    return buffer_.full;
}

void GameRecording::processStarted(engine::Runtime& rt, const std::string& scene) {
    if (before_) before_->processStarted(rt, scene);
    recorder_.processStarted(rt, scene);
    serviceCommand({{"cmd", "games"}, {"sign_in_result", false}});
    // From now on the one in memory is the recording: a kill would leave the file behind the
    // folder.
    std::error_code ec;
    std::filesystem::remove(rt.data().file(kFile), ec);
}

void GameRecording::processStopping(engine::Runtime& rt) {
    if (before_) before_->processStopping(rt);
    recorder_.processStopping(rt);
    // The file was removed at the start, so a cut recording leaves nothing for the next process to
    // resume.
    if (buffer_.full) return;
    std::string error;
    const std::string& t = buffer_.text;
    engine::writeFileAtomic(rt.data().file(kFile),
                            std::span(reinterpret_cast<const uint8_t*>(t.data()), t.size()), error);
}

void GameRecording::frameStarting(engine::Runtime& rt, float dt) {
    if (before_) before_->frameStarting(rt, dt);
    recorder_.frameStarting(rt, dt);
}

void GameRecording::frameEnded(engine::Runtime& rt) {
    if (before_) before_->frameEnded(rt);
    recorder_.frameEnded(rt);
}

void GameRecording::inputEvent(engine::Runtime& rt, const engine::InputEvent& e) {
    if (before_) before_->inputEvent(rt, e);
    recorder_.inputEvent(rt, e);
}

void GameRecording::appEvent(engine::Runtime& rt, engine::AppEvent e) {
    if (before_) before_->appEvent(rt, e);
    recorder_.appEvent(rt, e);
}

}  // namespace online
