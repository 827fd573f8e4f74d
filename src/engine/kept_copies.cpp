/*
 * Moves a refused file into a series of names, shifting older copies along to free the newest
 * name. keep() takes the usable names from slots(), clears the last one, shifts the others from
 * old to new, then renames the file in and its sidecars after it. What each path holds is looked
 * up on disk every time; no state is kept between calls.
 */
#include "engine/kept_copies.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

enum class Entry { None, Folder, Other };

// lstat does not follow links, so a link to a folder counts as Other and is itself what gets moved
// or deleted.
Entry entry(const std::filesystem::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return Entry::None;
    return S_ISDIR(st.st_mode) ? Entry::Folder : Entry::Other;
}

// += adds to the last name as text; the / operator would make a child path instead.
std::filesystem::path plus(const std::filesystem::path& p, const std::string& suffix) {
    std::filesystem::path out = p;
    out += suffix;
    return out;
}

}  // namespace

std::filesystem::path KeptCopies::name(int age) const {
    // Age 0 is `base` with the newest unnumbered and `base-1` when numbered; age 1 is then
    // `base-1` or `base-2`.
    const int n = numberNewest_ ? age + 1 : age;
    return n == 0 ? base_ : plus(base_, "-" + std::to_string(n));
}

// With keep_ at 10, ages 0 to 41 are looked at, so up to 32 folders can be passed over before the
// series gets shorter.
std::vector<std::filesystem::path> KeptCopies::slots() const {
    std::vector<std::filesystem::path> out;
    // A folder at a name of the series is not ours to move; a few of them never stop the series.
    for (int age = 0; static_cast<int>(out.size()) < keep_ && age < keep_ + 32; ++age)
        if (entry(name(age)) != Entry::Folder) out.push_back(name(age));
    return out;
}

bool KeptCopies::keep(const std::filesystem::path& file, std::string& error,
                      const std::vector<std::string>& sidecars,
                      std::filesystem::path* keptAs) const {
    const std::vector<std::filesystem::path> names = slots();
    if (names.empty()) {
        error = "every name for a copy is held by a folder";
        return false;
    }
    const int count = static_cast<int>(names.size());
    std::vector<std::string> parts = {""};
    parts.insert(parts.end(), sidecars.begin(), sidecars.end());
    // Oldest first, so every rename lands on a name that was just freed. A kill half way
    // leaves a gap in the series, never a lost copy.
    for (const std::string& part : parts) {
        // With three names, the copy at names[2] is deleted, then names[1] moves to names[2] and
        // names[0] to names[1].
        if (std::filesystem::path oldest = plus(names[count - 1], part);
            entry(oldest) == Entry::Other)
            ::unlink(oldest.c_str());
        for (int age = count - 2; age >= 0; --age) {
            const std::filesystem::path from = plus(names[age], part);
            const std::filesystem::path to = plus(names[age + 1], part);
            // rename replaces an existing file, so a copy moves only when its target is free; if
            // an earlier step failed, it stays where it is.
            if (entry(from) == Entry::Other && entry(to) == Entry::None)
                ::rename(from.c_str(), to.c_str());
        }
    }
    const std::filesystem::path newest = names[0];
    // Still taken when the shift above could not free it; stopping here keeps the rename below
    // from replacing that copy.
    if (entry(newest) != Entry::None) {
        error = newest.filename().string() + " is in the way";
        return false;
    }
    if (::rename(file.c_str(), newest.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // The file itself has moved by now, so a sidecar that cannot follow does not turn the result
    // into a failure.
    for (const std::string& part : sidecars) {
        const std::filesystem::path from = plus(file, part);
        if (entry(from) == Entry::Other) ::rename(from.c_str(), plus(newest, part).c_str());
    }
    if (keptAs) *keptAs = newest;
    return true;
}

}  // namespace engine
