#pragma once
// A disk as a power cut leaves it, for tests of what a save makes durable.
//
// The data folder is used as it is (it is what the running process sees: the page cache), and a
// second folder is kept beside it with only what has reached the disk, modelled on ext4 with its
// default options (ordered data, delayed allocation) in the worst case, where the kernel writes
// nothing back on its own before the cut:
//
//   - a file's bytes reach the disk when that file is flushed (fsync), whole as they stand then;
//     bytes written and not flushed are lost, and a file created and never flushed is empty;
//   - creations, renames and deletions are kept in order and reach the disk together at the next
//     flush of any file or folder (ext4 commits its one journal on every fsync).
//
// Every call into it is a moment a cut may come at; `cut()` copies the disk as it stands into a
// folder a new process can start on. The game's own file calls come through CutFileOps, and
// SQLite's through a VFS that wraps the system's one (`unix`) while a PageCacheVfs lives.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/atomic_file.h"

namespace page_cache {

namespace fs = std::filesystem;

class Disk {
  public:
    // `live` is the data folder; what it holds now is taken as on the disk already.
    Disk(fs::path live, fs::path disk) : live_(std::move(live)), disk_(std::move(disk)) {
        fs::remove_all(disk_);
        fs::create_directories(disk_);
        for (const auto& e : fs::directory_iterator(live_))
            if (e.is_regular_file()) fs::copy_file(e.path(), disk_ / e.path().filename());
    }

    bool ours(const std::string& path) const {
        return fs::path(path).parent_path() == live_ && !path.empty();
    }
    void created(const std::string& path) { pending({Op::Create, path, ""}); }
    void renamed(const std::string& from, const std::string& to) {
        pending({Op::Rename, from, to});
    }
    void unlinked(const std::string& path) { pending({Op::Unlink, path, ""}); }
    void wrote(const std::string& path) {
        if (ours(path)) moment();
    }
    void flushed(const std::string& path) {
        if (!ours(path)) return;
        commitNames();
        std::error_code ec;
        fs::copy_file(path, onDisk(path), fs::copy_options::overwrite_existing, ec);
        moment();
    }
    void folderFlushed() {
        commitNames();
        moment();
    }

    // From now on every moment (every call that could be the last before a cut) leaves a copy of
    // the disk as it stands in `folder`/cut-N; stopCuts() ends it and lists them.
    void startCuts(const fs::path& folder) {
        cutFolder_ = folder;
        cuts_.clear();
    }
    std::vector<fs::path> stopCuts() {
        cutFolder_.clear();
        return std::move(cuts_);
    }
    // The disk as it stands, copied into `into` (made afresh).
    void cut(const fs::path& into) const {
        fs::remove_all(into);
        fs::create_directories(into);
        for (const auto& e : fs::directory_iterator(disk_))
            fs::copy_file(e.path(), into / e.path().filename());
    }

  private:
    enum class Op { Create, Rename, Unlink };
    struct Change {
        Op op;
        std::string a, b;
    };
    fs::path onDisk(const std::string& path) const { return disk_ / fs::path(path).filename(); }
    void pending(Change c) {
        if (!ours(c.a)) return;
        names_.push_back(std::move(c));
        moment();
    }
    void commitNames() {
        std::error_code ec;
        for (const Change& c : names_) {
            switch (c.op) {
                case Op::Create:
                    if (!fs::exists(onDisk(c.a))) {
                        const int fd = ::open(onDisk(c.a).c_str(), O_WRONLY | O_CREAT, 0644);
                        if (fd >= 0) ::close(fd);
                    }
                    break;
                case Op::Rename:
                    fs::rename(onDisk(c.a), onDisk(c.b), ec);
                    break;
                case Op::Unlink:
                    fs::remove(onDisk(c.a), ec);
                    break;
            }
        }
        names_.clear();
    }
    void moment() {
        if (cutFolder_.empty()) return;
        cuts_.push_back(cutFolder_ / ("cut-" + std::to_string(cuts_.size() + 1)));
        cut(cuts_.back());
    }

    fs::path live_, disk_;
    std::vector<Change> names_;
    fs::path cutFolder_;
    std::vector<fs::path> cuts_;
};

// The game's file calls (the board file), reported to the disk.
class CutFileOps : public engine::FileOps {
  public:
    explicit CutFileOps(Disk& disk) : disk_(disk) {}
    int open(const char* p, int f, mode_t m) override {
        const bool existed = ::access(p, F_OK) == 0;
        const int fd = FileOps::open(p, f, m);
        if (fd >= 0) {
            paths_[fd] = p;
            if (!existed && (f & O_CREAT)) disk_.created(p);
        }
        return fd;
    }
    ssize_t write(int fd, const void* d, std::size_t n) override {
        const ssize_t r = FileOps::write(fd, d, n);
        disk_.wrote(paths_[fd]);
        return r;
    }
    int fsync(int fd) override {
        const int r = FileOps::fsync(fd);
        if (r == 0) {
            if (folders_.count(fd))
                disk_.folderFlushed();
            else
                disk_.flushed(paths_[fd]);
        }
        return r;
    }
    int close(int fd) override {
        paths_.erase(fd);
        folders_.erase(fd);
        return FileOps::close(fd);
    }
    int rename(const char* a, const char* b) override {
        const int r = FileOps::rename(a, b);
        if (r == 0) disk_.renamed(a, b);
        return r;
    }
    int unlink(const char* p) override {
        const int r = FileOps::unlink(p);
        if (r == 0) disk_.unlinked(p);
        return r;
    }
    int openFolder(const char* p) override {
        const int fd = FileOps::openFolder(p);
        if (fd >= 0) folders_[fd] = true;
        return fd;
    }

  private:
    Disk& disk_;
    std::map<int, std::string> paths_;
    std::map<int, bool> folders_;
};

// SQLite's file calls, reported to the disk: the default VFS while this object lives.
class PageCacheVfs {
  public:
    explicit PageCacheVfs(Disk& disk) {
        real_ = sqlite3_vfs_find("unix");
        vfs_ = *real_;
        vfs_.zName = "page-cache";
        vfs_.pAppData = this;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &PageCacheVfs::open;
        vfs_.xDelete = &PageCacheVfs::remove;
        disk_ = &disk;
        methods_ = {};
        methods_.iVersion = 3;
        methods_.xClose = [](sqlite3_file* f) {
            File* me = self(f);
            const int rc = me->real->pMethods ? me->real->pMethods->xClose(me->real) : SQLITE_OK;
            me->path.~basic_string();
            return rc;
        };
        methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            ++self(f)->owner->reads_;
            return real(f)->pMethods->xRead(real(f), b, n, o);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            const int rc = real(f)->pMethods->xWrite(real(f), b, n, o);
            self(f)->owner->disk_->wrote(self(f)->path);
            return rc;
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
            const int rc = real(f)->pMethods->xTruncate(real(f), n);
            self(f)->owner->disk_->wrote(self(f)->path);
            return rc;
        };
        methods_.xSync = [](sqlite3_file* f, int flags) {
            const int rc = real(f)->pMethods->xSync(real(f), flags);
            if (rc == SQLITE_OK) self(f)->owner->disk_->flushed(self(f)->path);
            return rc;
        };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
            return real(f)->pMethods->xFileSize(real(f), n);
        };
        methods_.xLock = [](sqlite3_file* f, int l) {
            return real(f)->pMethods->xLock(real(f), l);
        };
        methods_.xUnlock = [](sqlite3_file* f, int l) {
            return real(f)->pMethods->xUnlock(real(f), l);
        };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) {
            return real(f)->pMethods->xSectorSize(real(f));
        };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        methods_.xShmMap = [](sqlite3_file* f, int i, int size, int extend, void volatile** p) {
            return real(f)->pMethods->xShmMap(real(f), i, size, extend, p);
        };
        methods_.xShmLock = [](sqlite3_file* f, int at, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), at, n, flags);
        };
        methods_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        methods_.xShmUnmap = [](sqlite3_file* f, int del) {
            return real(f)->pMethods->xShmUnmap(real(f), del);
        };
        methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return real(f)->pMethods->xFetch(real(f), o, n, p);
        };
        methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return real(f)->pMethods->xUnfetch(real(f), o, p);
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~PageCacheVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    // The reads SQLite made through this VFS so far (a page, a header, a journal's frame each).
    int reads() const { return reads_; }
    PageCacheVfs(const PageCacheVfs&) = delete;
    PageCacheVfs& operator=(const PageCacheVfs&) = delete;

  private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        PageCacheVfs* owner;
        std::string path;
    };
    static File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return self(f)->real; }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
        auto* me = static_cast<PageCacheVfs*>(vfs->pAppData);
        File* file = self(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->owner = me;
        new (&file->path) std::string(name ? name : "");
        const bool existed = name && ::access(name, F_OK) == 0;
        const int rc = me->real_->xOpen(me->real_, name, file->real, flags, out);
        file->base.pMethods = file->real->pMethods ? &me->methods_ : nullptr;
        if (!file->real->pMethods) file->path.~basic_string();
        if (rc == SQLITE_OK && name && !existed && (flags & SQLITE_OPEN_CREATE))
            me->disk_->created(name);
        return rc;
    }
    static int remove(sqlite3_vfs* vfs, const char* name, int syncDir) {
        auto* me = static_cast<PageCacheVfs*>(vfs->pAppData);
        const int rc = me->real_->xDelete(me->real_, name, syncDir);
        if (rc == SQLITE_OK) {
            me->disk_->unlinked(name);
            if (syncDir) me->disk_->folderFlushed();
        }
        return rc;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    Disk* disk_ = nullptr;
    int reads_ = 0;
};

}  // namespace page_cache
