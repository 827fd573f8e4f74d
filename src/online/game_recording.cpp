#include "online/game_recording.h"

#include "engine/runtime.h"

namespace online {

std::streamsize GameRecording::CappedBuffer::xsputn(const char* s, std::streamsize n) {
    if (full || text.size() + static_cast<size_t>(n) > cap_) {
        full = true;
        return n;  // taken and dropped: the recording is cut from here on
    }
    text.append(s, static_cast<size_t>(n));
    return n;
}

GameRecording::CappedBuffer::int_type GameRecording::CappedBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
}

GameRecording::GameRecording(std::string version, size_t cap)
    : buffer_(cap), out_(&buffer_), recorder_(out_, std::move(version)) {}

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
}

void GameRecording::processStopping(engine::Runtime& rt) {
    if (before_) before_->processStopping(rt);
    recorder_.processStopping(rt);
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
