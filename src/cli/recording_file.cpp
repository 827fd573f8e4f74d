#include "cli/recording_file.h"

#include "sim/recorder.h"

namespace cli {

RecordingFile::RecordingFile() = default;
RecordingFile::~RecordingFile() = default;

std::string RecordingFile::open(const std::string& file) {
    if (file.empty()) return {};
    out_.open(file, std::ios::trunc);
    if (!out_) return "cannot write the recording " + file;
    recorder_ = std::make_unique<sim::Recorder>(out_, UPMERGE_VERSION);
    return {};
}

std::function<int64_t()> RecordingFile::clock(std::function<int64_t()> clock) {
    return recorder_ ? recorder_->recordingClock(std::move(clock)) : clock;
}

void RecordingFile::attach(engine::Runtime& rt) {
    if (recorder_) recorder_->attach(rt);
}

}  // namespace cli
