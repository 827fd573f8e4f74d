/*
 * Ties one output file to the recorder that writes to it. `open` creates the recorder only once
 * the file is open, and a null recorder means not recording, which turns the other calls into
 * no-ops. A recording run therefore calls `open` first, then `clock` and `attach`, and `finish`
 * after the game.
 */
#include "cli/recording_file.h"

#include <iostream>

#include "sim/replay/recorder.h"

namespace cli {

RecordingFile::RecordingFile() = default;
RecordingFile::~RecordingFile() = default;

std::string RecordingFile::open(const std::string& file) {
    if (file.empty()) return {};
    out_.open(file, std::ios::trunc);
    if (!out_) return "cannot write the recording " + file;
    file_ = file;
    recorder_ = std::make_unique<sim::Recorder>(out_, UPMERGE_VERSION);
    // Captures a copy of the file name, so the handler does not depend on the caller's string.
    recorder_->onFailure([file](const std::string& what) {
        std::cerr << "upmerge: " << file << ": " << what << "\n";
    });
    return {};
}

std::function<int64_t()> RecordingFile::clock(std::function<int64_t()> clock) {
    return recorder_ ? recorder_->recordingClock(std::move(clock)) : clock;
}

void RecordingFile::attach(engine::Runtime& rt) {
    if (recorder_) recorder_->attach(rt);
}

std::string RecordingFile::finish() {
    if (!recorder_) return {};
    // The failure state is read first because the reset destroys the recorder; the stream closes
    // after it, since the recorder's last frames still go there.
    const bool failed = recorder_->failed();
    const uint64_t at = recorder_->failedAtFrame();
    recorder_.reset();  // writes the last run of frames
    out_.close();
    if (failed)
        return "the recording " + file_ + " is incomplete: it could not be written from frame " +
               std::to_string(at) + " on";
    if (!out_) return "the recording " + file_ + " could not be written to the end";
    return {};
}

}  // namespace cli
