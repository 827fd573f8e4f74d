#include "frontend/sdl/software_target.h"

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

}  // namespace

SoftwareTarget::SoftwareTarget(int width, int height, uint32_t format)
    : width_(width), height_(height), format_(format) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        error_ = "picture size " + std::to_string(width) + "x" + std::to_string(height) +
                 " is out of range";
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    if (!surface_) {
        error_ = std::string("cannot make a picture: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) error_ = std::string("cannot make a software renderer: ") + SDL_GetError();
}

SoftwareTarget::~SoftwareTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Surface* SoftwareTarget::surface() {
    if (renderer_) SDL_RenderFlush(renderer_);
    return surface_;
}

uint32_t SoftwareTarget::pixel(int x, int y) {
    SDL_Surface* s = surface();
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
    if (format_ == SDL_PIXELFORMAT_ARGB8888) return v;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
           (static_cast<uint32_t>(g) << 8) | b;
}

bool SoftwareTarget::savePng(const std::string& path, std::string& error) {
    SDL_Surface* s = surface();
    if (!s) {
        error = error_;
        return false;
    }
    return writePng(s, path, error);
}

bool saveRendererPng(SDL_Renderer* renderer, const std::string& path, std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = "snapshot: the window has no size";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        error = std::string("snapshot: ") + SDL_GetError();
        return false;
    }
    bool ok =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (!ok) error = std::string("snapshot: cannot read the window: ") + SDL_GetError();
    if (ok && !writePng(s, path, error)) {
        error = "snapshot: " + error;
        ok = false;
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace frontend
