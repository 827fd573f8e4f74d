// Checks our board files against the common language runtime's own serializer (Mono's
// BinaryFormatter), through two small C# programs compiled here at run time: the reference reads
// what we write, we read what it writes, and for lists built by appends both write the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "engine/nrbf.h"
#include "engine/nrbf_fixtures.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
namespace nrbf = engine::nrbf;
using Bytes = std::vector<std::uint8_t>;

namespace {

struct Lists {
    std::vector<std::string> tags;
    std::vector<float> xs, ys;
};

bool operator==(const Lists& a, const Lists& b) {
    auto bits = [](const std::vector<float>& v) {
        std::vector<std::uint32_t> out;
        for (float f : v) out.push_back(std::bit_cast<std::uint32_t>(f));
        return out;
    };
    return a.tags == b.tags && bits(a.xs) == bits(b.xs) && bits(a.ys) == bits(b.ys);
}

std::ostream& operator<<(std::ostream& os, const Lists& l) {
    return os << l.tags.size() << " strings, " << l.xs.size() << " + " << l.ys.size() << " floats";
}

std::string quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

using test_support::readBytes;
using test_support::readText;
using test_support::writeBytes;

// Runs a shell command; returns its exit status, with stdout in `out` and stderr in `err`.
int run(const std::string& command, std::string& out, std::string& err, const fs::path& dir) {
    const fs::path errFile = dir / "stderr.txt";
    out.clear();
    FILE* pipe = ::popen((command + " 2>" + quote(errFile)).c_str(), "r");
    if (pipe == nullptr) return -1;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int status = ::pclose(pipe);
    err = readText(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The exchange form of NrbfRead/NrbfWrite: strings as UTF-8 hex, floats as their bits in hex.
std::string toText(const Lists& l) {
    std::ostringstream os;
    os << std::hex;
    os << "strings " << std::dec << l.tags.size() << std::hex << "\n";
    for (const std::string& s : l.tags) {
        for (unsigned char c : s) os << (c < 16 ? "0" : "") << static_cast<unsigned>(c);
        os << "\n";
    }
    for (const auto* list : {&l.xs, &l.ys}) {
        os << "floats " << std::dec << list->size() << std::hex << "\n";
        for (float f : *list) os << std::bit_cast<std::uint32_t>(f) << "\n";
    }
    return os.str();
}

// Parses NrbfRead's output; any line before the first "strings" (runtime chatter) is skipped.
bool fromText(const std::string& text, Lists& l, long& rest) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line) && line.rfind("strings ", 0) != 0) {
    }
    if (line.rfind("strings ", 0) != 0) return false;
    for (long n = std::stol(line.substr(8)); n > 0; --n) {
        if (!std::getline(in, line) || line.size() % 2 != 0) return false;
        std::string s;
        for (std::size_t i = 0; i < line.size(); i += 2)
            s += static_cast<char>(std::stoul(line.substr(i, 2), nullptr, 16));
        l.tags.push_back(s);
    }
    for (auto* list : {&l.xs, &l.ys}) {
        if (!std::getline(in, line) || line.rfind("floats ", 0) != 0) return false;
        for (long n = std::stol(line.substr(7)); n > 0; --n) {
            if (!std::getline(in, line)) return false;
            list->push_back(
                std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(line, nullptr, 16))));
        }
    }
    if (!std::getline(in, line) || line.rfind("rest ", 0) != 0) return false;
    rest = std::stol(line.substr(5));
    return true;
}

Bytes ours(const Lists& l) {
    Bytes b;
    nrbf::appendStringList(b, l.tags);
    nrbf::appendFloatList(b, l.xs);
    nrbf::appendFloatList(b, l.ys);
    return b;
}

bool readOurs(const Bytes& b, Lists& l, std::string& error) {
    nrbf::Reader reader(b);
    auto tags = reader.readStringList();
    auto xs = tags.ok() ? reader.readFloatList() : nrbf::Result<std::vector<float>>{};
    auto ys = xs.ok() ? reader.readFloatList() : nrbf::Result<std::vector<float>>{};
    error = tags.error + xs.error + ys.error;
    if (error.empty() && !reader.atEnd()) error = "bytes after the third stream";
    l = {tags.value, xs.value, ys.value};
    return error.empty();
}

// A board given in place, or by the name of a reference file whose lists are read when the
// test runs (not while tests register, so a missing file fails only its own test).
struct Board {
    const char* name;
    Lists lists;
    const char* fixture = nullptr;
};
void PrintTo(const Board& b, std::ostream* os) {
    *os << b.name;
}

Lists fixture(const char* name) {
    auto f = nrbf_fixtures::lists(name);
    return {f.tags, f.xs, f.ys};
}

const float kInf = std::numeric_limits<float>::infinity();

std::vector<Board> boards() {
    return {
        {"empty", {}},
        {"one", {}, "one"},
        {"five", {}, "five"},
        {"full35", {}, "full35"},
        {"repeated_tags", {{"obl_2", "obl_2", "obl_4", "obl_2"}, {0, 0, 0, 0}, {1, 2, 3, 4}}},
        {"long_null_tail",
         {std::vector<std::string>(513, "obl_8"), std::vector<float>(513, -124),
          std::vector<float>(513, 248)}},
        {"odd_strings",
         {{"", "\xC3\xBC\xE2\x82\xAC\xF0\x9D\x84\x9E", std::string(256, 'a'), "tab\tand space"},
          {},
          {}}},
        {"odd_floats",
         {{},
          {-0.0f, 0.1f, 1e-45f, 3.4028235e38f, kInf, -kInf},
          {std::numeric_limits<float>::quiet_NaN()}}},
    };
}

class Interop : public ::testing::TestWithParam<Board> {
  protected:
    static void SetUpTestSuite() {
        ready_ = false;
        problem_.clear();
        dir_ = fs::path(::testing::TempDir()) / ("upmerge-interop-" + std::to_string(::getpid()));
        std::string out, err;
        if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0) {
            problem_ = "mcs and mono are not on PATH (apt-get install mono-devel)";
            return;
        }
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const char* program : {"NrbfRead", "NrbfWrite"}) {
            const fs::path source =
                fs::path(UPMERGE_SOURCE_DIR) / "tests" / "interop" / (std::string(program) + ".cs");
            // 612/618: BinaryFormatter is marked obsolete on newer runtimes; that is the point
            // here.
            const std::string command = "mcs -nologo -nowarn:612,618 -out:" +
                                        quote(dir_ / (std::string(program) + ".exe")) + " " +
                                        quote(source) + " 2>&1";
            if (run(command, out, err, dir_) != 0) {
                problem_ = "cannot compile " + source.string() + ":\n" + out + err;
                return;
            }
        }
        ready_ = true;
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    void SetUp() override {
        if (ready_) return;
        if (std::getenv("CI") != nullptr) FAIL() << problem_ << " (required when CI is set)";
        GTEST_SKIP() << problem_;
    }

    // The reference serializer's reading of `file`.
    Lists referenceRead(const fs::path& file) {
        std::string out, err;
        const int status =
            run("mono " + quote(dir_ / "NrbfRead.exe") + " " + quote(file), out, err, dir_);
        Lists l;
        long rest = -1;
        EXPECT_EQ(status, 0) << err;
        EXPECT_TRUE(fromText(out, l, rest)) << "unreadable output:\n" << out << err;
        EXPECT_EQ(rest, 0);
        return l;
    }

    // The reference serializer's file for `lists`.
    Bytes referenceWrite(const Lists& lists, bool shared) {
        const fs::path input = dir_ / "lists.txt", output = dir_ / "reference.bin";
        std::ofstream(input) << toText(lists);
        std::string out, err;
        const int status = run("mono " + quote(dir_ / "NrbfWrite.exe") + " " + quote(output) +
                                   (shared ? " --shared" : "") + " <" + quote(input),
                               out, err, dir_);
        EXPECT_EQ(status, 0) << err;
        return readBytes(output);
    }

    static inline bool ready_ = false;
    static inline std::string problem_;
    static inline fs::path dir_;
};

}  // namespace

// Each way round: the reference reads our file; it writes our bytes; we read its file, also
// when equal strings are one object (stored as references to the first).
TEST_P(Interop, AgreesWithTheReferenceSerializer) {
    const Lists lists = GetParam().fixture ? fixture(GetParam().fixture) : GetParam().lists;
    const fs::path file = dir_ / (std::string(GetParam().name) + ".bin");
    writeBytes(file, ours(lists));
    EXPECT_EQ(referenceRead(file), lists);

    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared strings" : "no shared strings");
        const Bytes reference = referenceWrite(lists, shared);
        if (!shared) {
            EXPECT_EQ(reference, ours(lists));
        }
        Lists read;
        std::string error;
        EXPECT_TRUE(readOurs(reference, read, error)) << error;
        EXPECT_EQ(read, lists) << (shared ? "shared strings" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, Interop, ::testing::ValuesIn(boards()),
                         [](const auto& info) { return std::string(info.param.name); });

// The shared form of the interned fixture is exactly that file.
TEST_F(Interop, SharedStringsMatchTheInternedFixture) {
    EXPECT_EQ(referenceWrite(fixture("interned"), true), nrbf_fixtures::bytes("interned"));
}
