#include "frontend/sdl/png_file.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace frontend {

namespace {

// SDL_image does not report a failed write (a full disk, /dev/full): the picture is encoded
// into memory, and our own writes say whether every byte reached the file.
struct Sink {
    std::vector<uint8_t> bytes;
    size_t at = 0;
};

Sink& sinkOf(SDL_RWops* rw) {
    return *static_cast<Sink*>(rw->hidden.unknown.data1);
}

}  // namespace

bool writePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    Sink sink;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = std::string("cannot encode the picture: ") + SDL_GetError();
        return false;
    }
    rw->hidden.unknown.data1 = &sink;
    rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(sinkOf(r).bytes.size()); };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        Sink& k = sinkOf(r);
        Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(k.at)
                                              : static_cast<Sint64>(k.bytes.size());
        if (base + offset < 0) return -1;
        k.at = static_cast<size_t>(base + offset);
        return static_cast<Sint64>(k.at);
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* r, const void* data, size_t size, size_t n) -> size_t {
        Sink& k = sinkOf(r);
        const size_t len = size * n;
        if (k.bytes.size() < k.at + len) k.bytes.resize(k.at + len);
        std::memcpy(k.bytes.data() + k.at, data, len);
        k.at += len;
        return n;
    };
    rw->close = [](SDL_RWops* r) -> int {
        SDL_FreeRW(r);
        return 0;
    };
    if (IMG_SavePNG_RW(surface, rw, 1) != 0 || sink.bytes.empty()) {
        error = std::string("cannot encode the picture: ") + IMG_GetError();
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // A picture cut short is no picture: a regular file that did not get every byte is removed
    // (a device or a pipe is left as it is).
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    auto failed = [&](int err) {
        error = "cannot write " + path + ": " + std::strerror(err);
        if (regular) ::unlink(path.c_str());
        return false;
    };
    size_t done = 0;
    while (done < sink.bytes.size()) {
        const ssize_t n = ::write(fd, sink.bytes.data() + done, sink.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            return failed(err);
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) return failed(errno);
    return true;
}

}  // namespace frontend
