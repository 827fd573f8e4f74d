#pragma once
// The board files written by the reference serializer, with the lists each one holds (from the
// .txt beside it), shared by the board-file tests.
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

inline std::vector<std::uint8_t> bytes(const std::string& name) {
    std::ifstream in(path(name, ".bin"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines "tag x y", then "count=...".
inline Fixture lists(const std::string& name) {
    Fixture f{name, {}, {}, {}};
    std::ifstream in(path(name, ".txt"));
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
