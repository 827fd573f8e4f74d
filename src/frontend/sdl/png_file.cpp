#include "frontend/sdl/png_file.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace frontend {

namespace {

void toBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// The picture as a PNG in memory: 8-bit RGB, or RGBA when the surface has alpha. libpng reports
// its errors by a long jump back here.
bool encode(SDL_Surface* surface, std::vector<uint8_t>& bytes, std::string& error) {
    const bool alpha = surface->format->Amask != 0;
    SDL_Surface* rows = SDL_ConvertSurfaceFormat(
        surface, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0);
    if (!rows) {
        error = std::string("cannot encode the picture: ") + SDL_GetError();
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> lines(static_cast<size_t>(rows->h));
    bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &bytes, toBytes, nullptr);
        png_set_IHDR(png, info, static_cast<png_uint_32>(rows->w),
                     static_cast<png_uint_32>(rows->h), 8,
                     alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        for (int y = 0; y < rows->h; ++y)
            lines[static_cast<size_t>(y)] = static_cast<png_bytep>(rows->pixels) + y * rows->pitch;
        png_set_rows(png, info, lines.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    } else {
        ok = false;
    }
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    SDL_FreeSurface(rows);
    if (!ok || bytes.empty()) error = "cannot encode the picture";
    return ok && !bytes.empty();
}

}  // namespace

// The picture is encoded into memory, and our own writes say whether every byte reached the file
// (a full disk, /dev/full).
bool writePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!encode(surface, bytes, error)) return false;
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
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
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
