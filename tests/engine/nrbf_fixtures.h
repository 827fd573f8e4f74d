#pragma once
// The board files written by the reference serializer, with the lists each one holds (from the
// .txt beside it), shared by the board-file tests. They are read only inside a test, never while
// tests register, so a missing folder fails the tests that need it and nothing else.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace nrbf_fixtures {

struct Fixture {
    std::string name;
    std::vector<std::string> tags;
    std::vector<float> xs;
    std::vector<float> ys;
};

inline const char* const kNames[] = {"empty", "one", "five", "full35", "interned"};

inline std::string path(const std::string& name, const char* ext) {
    return std::string(UPMERGE_FIXTURES) + "/player-bin/" + name + ext;
}

// Fails the running test when the file is not there; the caller goes on with what it got.
inline bool opened(const std::ifstream& in, const std::string& file) {
    if (in) return true;
    ADD_FAILURE() << "cannot open the reference file " << file
                  << " (the tests read them from UPMERGE_FIXTURES, by default tests/fixtures"
                  << " in the source tree)";
    return false;
}

inline std::vector<std::uint8_t> bytes(const std::string& name) {
    std::ifstream in(path(name, ".bin"), std::ios::binary);
    if (!opened(in, path(name, ".bin"))) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines "tag x y", then "count=...".
inline Fixture lists(const std::string& name) {
    Fixture f{name, {}, {}, {}};
    std::ifstream in(path(name, ".txt"));
    if (!opened(in, path(name, ".txt"))) return f;
    std::string line;
    while (std::getline(in, line) && line.rfind("count=", 0) != 0) {
        std::istringstream fields(line);
        std::string tag;
        float x, y;
        fields >> tag >> x >> y;
        f.tags.push_back(tag);
        f.xs.push_back(x);
        f.ys.push_back(y);
    }
    return f;
}

}  // namespace nrbf_fixtures
