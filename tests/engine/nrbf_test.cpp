/*
 * Checks the reader and writer of the binary list format from both sides. Reference files must
 * read back to the lists beside them and, but for one, be written again byte for byte; the
 * writer's own output must round-trip. The small byte helpers then build streams by hand: they
 * take the writer's output for an empty list, cut off its tail and put a chosen size and array
 * record there, so that the accepted and rejected tables differ from a good stream only where a
 * case needs it. Those helpers depend on the exact length of that tail, so a change in what the
 * writer emits for an empty list must be followed here.
 */
#include "engine/nrbf.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/nrbf_fixtures.h"

namespace nrbf = engine::nrbf;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Joins the parts in order. Braced byte lists such as {0x0B} count as parts too, which lets the
// cases mix literal bytes with the helpers below.
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Least significant byte first, whatever the machine's own order: 300 gives 2C 01 00 00. The cast
// to unsigned keeps the shifts well defined for negative values, and -1 becomes four FF bytes.
Bytes i32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}

Bytes raw(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// A string object record with a one-byte length prefix.
Bytes str(std::int32_t id, const std::string& s) {
    // One byte carries seven bits of length and a continuation flag, so this form is right only up
    // to 127 bytes. Cases with longer strings spell out their prefix themselves.
    return cat({{0x06}, i32(id), {static_cast<std::uint8_t>(s.size())}, raw(s)});
}
// Stands for a string object that appeared earlier under the same id. It carries no text, so the
// reader has to remember the ids it has seen.
Bytes ref(std::int32_t id) {
    return cat({{0x09}, i32(id)});
}
// The long form of a null run, with a four-byte count. The short form, 0x0D with a one-byte count,
// is written out in the cases that use it.
Bytes nullMany(std::int32_t n) {
    return cat({{0x0E}, i32(n)});
}

// The writer's own header (from an empty list) with a hand-made size and array record, so each
// case below changes only what it is about.
Bytes stringStream(std::int32_t size, const Bytes& array) {
    // The 18 bytes cut off are _size (4), _version (4), the empty array record (1 + 4 + 4) and the
    // message end (1).
    Bytes empty = nrbf::writeStringList({});
    Bytes head(empty.begin(), empty.end() - 18);  // up to the _size member
    // The size is written twice because the second number fills _version. The closing 0x0B ends
    // the message after the array.
    return cat({head, i32(size), i32(size), array, {0x0B}});
}
// The id is 2 because the list's _items member refers to that object. The length is given apart
// from the entries, so a case can make the two disagree.
Bytes stringArray(std::int32_t length, const Bytes& entries) {
    return cat({{0x11}, i32(2), i32(length), entries});
}
Bytes floatStream(std::int32_t size, const Bytes& array) {
    Bytes empty = nrbf::writeFloatList({});
    // One byte more than for strings, because the float array record also names its element type:
    // 4 + 4 + 10 + 1 = 19.
    Bytes head(empty.begin(), empty.end() - 19);
    return cat({head, i32(size), i32(size), array, {0x0B}});
}
// Length, values and element type are independent, so a case can claim four floats and supply two,
// or name another type over the same bytes.
Bytes floatArray(std::int32_t length, std::vector<float> values, std::uint8_t type = 0x0B) {
    Bytes out = cat({{0x0F}, i32(2), i32(length), {type}});
    for (float f : values) out = cat({out, i32(std::bit_cast<std::int32_t>(f))});
    return out;
}

// Compares bit patterns because == would fail on NaN, which never equals itself, and would let
// -0.0 pass for 0.0. The four-iterator form also makes lists of different length unequal.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](float x, float y) {
        return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y);
    });
}

}  // namespace

// ---- the reference serializer's files ----

class NrbfFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(NrbfFixture, ReadsAllThreeLists) {
    const auto want = nrbf_fixtures::lists(GetParam());
    const Bytes bytes = nrbf_fixtures::bytes(GetParam());
    // An unopened file has already been reported and comes back empty; stopping here spares the
    // reader errors that would only follow from that.
    ASSERT_FALSE(bytes.empty());
    // One reader goes through all three messages, each read starting where the last one ended, so
    // the calls must keep the order tags, xs, ys.
    nrbf::Reader reader(bytes);
    auto tags = reader.readStringList();
    auto xs = reader.readFloatList();
    auto ys = reader.readFloatList();
    ASSERT_TRUE(tags.ok()) << tags.error;
    ASSERT_TRUE(xs.ok()) << xs.error;
    ASSERT_TRUE(ys.ok()) << ys.error;
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(tags.value, want.tags);
    EXPECT_EQ(xs.value, want.xs);
    EXPECT_EQ(ys.value, want.ys);
}

TEST_P(NrbfFixture, WritesTheSameBytes) {
    const auto lists = nrbf_fixtures::lists(GetParam());
    // The append functions add to the same buffer, which builds the three messages back to back as
    // in the file.
    Bytes ours;
    nrbf::appendStringList(ours, lists.tags);
    nrbf::appendFloatList(ours, lists.xs);
    nrbf::appendFloatList(ours, lists.ys);
    if (std::string(GetParam()) == "interned") {
        // That file holds one string object twice; a list of values cannot say so, and we write
        // two string objects (as the reference does for two equal strings, see five.bin). What
        // matters is that both read back as the same lists.
        nrbf::Reader reader(ours);
        EXPECT_EQ(reader.readStringList().value, lists.tags);
        EXPECT_NE(ours, nrbf_fixtures::bytes(GetParam()));
    } else {
        EXPECT_EQ(ours, nrbf_fixtures::bytes(GetParam()));
    }
}

TEST_P(NrbfFixture, EveryTruncationIsAnError) {
    const Bytes bytes = nrbf_fixtures::bytes(GetParam());
    // n stops one short of the full size, so the complete file is left out, while the empty prefix
    // is included.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        nrbf::Reader reader(std::span(bytes.data(), n));
        // The && stops at the first list that fails. A cut in the last list lets the first two
        // succeed, so the three results must be judged together.
        bool ok = reader.readStringList().ok() && reader.readFloatList().ok() &&
                  reader.readFloatList().ok();
        ASSERT_FALSE(ok) << "prefix of " << n << " bytes read as complete";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, NrbfFixture, ::testing::ValuesIn(nrbf_fixtures::kNames),
                         [](const auto& info) { return std::string(info.param); });

// ---- writer ----

TEST(NrbfWriter, CapacityGrowsAsAppendsDo) {
    // Capacity starts at 4 and doubles when full: 35 appends go through 4, 8, 16 and 32 to 64. An
    // exact fit such as 4 or 256 does not grow, and no appends leave it at 0.
    const std::pair<std::size_t, std::int32_t> cases[] = {
        {0, 0}, {1, 4}, {4, 4}, {5, 8}, {35, 64}, {256, 256}, {513, 1024}, {10000, 16384}};
    for (auto [count, capacity] : cases)
        EXPECT_EQ(nrbf::capacityForAppends(count), capacity) << count << " appends";
}

TEST(NrbfWriter, NullTailForms) {
    // The unused capacity: one null, a short run, a long run.
    struct Case {
        // The tail is what follows the last string. Three strings in capacity 4 leave one null
        // (0x0A), five in 8 leave three (0x0D 03), four leave none, and 513 in 1024 leave 511, too
        // many for a one-byte count. The last 0x0B is the message end.
        std::size_t count;
        Bytes tail;
    } cases[] = {{3, {0x0A, 0x0B}},
                 {5, {0x0D, 0x03, 0x0B}},
                 {4, {0x0B}},
                 {513, cat({nullMany(511), {0x0B}})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " strings");
        Bytes bytes = nrbf::writeStringList(std::vector<std::string>(c.count, "x"));
        // Without this check a shorter output would put the iterator below before the start of the
        // buffer.
        ASSERT_GE(bytes.size(), c.tail.size());
        EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(c.tail.size()), bytes.end()),
                  c.tail)
            << c.count;
    }
}

TEST(NrbfWriter, RoundTrips) {
    // Sizes sit at the edges: 128 bytes is the first length that needs a two-byte prefix, and 256
    // is the longest string the reader takes. 255 entries leave one unused slot, 513 a long null
    // run, and kMaxEntries is the largest list allowed. The escaped text mixes characters of two,
    // three and four UTF-8 bytes.
    const std::vector<std::vector<std::string>> strings = {
        {},
        {""},
        {"obl_2", "obl_2", "obl_2"},
        {"\xC3\xBC\xE2\x82\xAC\xF0\x9D\x84\x9E", std::string(256, 'a'), std::string(128, 'b')},
        std::vector<std::string>(255, "obl_4"),
        std::vector<std::string>(513, "obl_inf"),
        std::vector<std::string>(nrbf::kMaxEntries, "z"),
    };
    for (const auto& list : strings) {
        SCOPED_TRACE(
            std::to_string(list.size()) + " strings" +
            (list.empty() ? "" : ", the first " + std::to_string(list[0].size()) + " bytes"));
        Bytes bytes = nrbf::writeStringList(list);
        nrbf::Reader reader(bytes);
        auto r = reader.readStringList();
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.value, list);
        EXPECT_TRUE(reader.atEnd());
    }
    const float inf = std::numeric_limits<float>::infinity();
    // Covers the values that a detour through text or arithmetic could change: negative zero, the
    // smallest subnormal, the largest finite float, both infinities and NaN.
    const std::vector<std::vector<float>> floats = {
        {},
        {-0.0f, 0.1f, -248.0f, 1e-45f, 3.4028235e38f, inf, -inf,
         std::numeric_limits<float>::quiet_NaN()},
        std::vector<float>(513, 124.0f),
    };
    for (const auto& list : floats) {
        SCOPED_TRACE(std::to_string(list.size()) + " floats");
        Bytes bytes = nrbf::writeFloatList(list);
        nrbf::Reader reader(bytes);
        auto r = reader.readFloatList();
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_TRUE(sameBits(r.value, list));
        EXPECT_TRUE(reader.atEnd());
    }
}

// ---- reader: forms other writers may use ----

namespace {

// A stream the reader must take although our writer may not produce it, with the list it stands
// for.
struct Accepted {
    const char* name;
    Bytes bytes;
    std::vector<std::string> want;
};
// GoogleTest finds this by argument type and prints the case's name in place of a dump of the
// struct's bytes.
void PrintTo(const Accepted& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class NrbfAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(NrbfAccepts, StringList) {
    nrbf::Reader reader(GetParam().bytes);
    auto r = reader.readStringList();
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.value, GetParam().want);
    // Nulls and strings beyond the list's size must still be consumed, or the reader would stop
    // short of the message end.
    EXPECT_TRUE(reader.atEnd());
}

// Only the first size entries become the result; the rest of the array is still read. In
// "mixed_null_runs" one string and runs of 3, 1 and 3 fill the 8 slots. Length prefixes hold seven
// bits a byte, lowest first: 0x85 0x00 is 5 with a needless second byte, and 0x80 0x02 is 0 + 2 *
// 128 = 256.
INSTANTIATE_TEST_SUITE_P(
    Forms, NrbfAccepts,
    ::testing::Values(
        Accepted{"reference",
                 stringStream(3, stringArray(4, cat({str(3, "a"), ref(3), str(4, "b"), {0x0A}}))),
                 {"a", "a", "b"}},
        Accepted{"long_null_run",
                 stringStream(1, stringArray(300, cat({str(3, "a"), nullMany(299)}))),
                 {"a"}},
        Accepted{"mixed_null_runs",
                 stringStream(1, stringArray(8, cat({str(3, "a"), {0x0D, 3, 0x0A}, nullMany(3)}))),
                 {"a"}},
        Accepted{"strings_past_size",
                 stringStream(1, stringArray(3, cat({str(3, "a"), str(4, "b"), ref(4)}))),
                 {"a"}},
        Accepted{"ids_in_any_order",
                 stringStream(2, stringArray(2, cat({str(10, "a"), str(7, "b")}))),
                 {"a", "b"}},
        Accepted{"long_length_prefix",
                 stringStream(1, stringArray(1, cat({{0x06}, i32(3), {0x85, 0x00}, raw("hello")}))),
                 {"hello"}},
        Accepted{
            "two_byte_length",
            stringStream(
                1, stringArray(1, cat({{0x06}, i32(3), {0x80, 0x02}, raw(std::string(256, 'q'))}))),
            {std::string(256, 'q')}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- reader: everything else is an error, never a crash ----

namespace {

// A stream the reader must refuse. The expected text is only a fragment of the message, so the
// wording around it may change freely.
struct Rejected {
    const char* name;
    Bytes bytes;
    bool floats;       // read as a float list rather than a string list
    const char* says;  // part of the error
};
void PrintTo(const Rejected& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class NrbfRejects : public ::testing::TestWithParam<Rejected> {};

TEST_P(NrbfRejects, WithAReason) {
    nrbf::Reader reader(GetParam().bytes);
    // Only the chosen read runs, since each would move the reader on. A read that succeeds by
    // mistake fails the test as long as its error stays empty, because no fragment can be found
    // there.
    std::string error =
        GetParam().floats ? reader.readFloatList().error : reader.readStringList().error;
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

namespace {

// Works on its own copy, so the shared stream stays intact for the other cases. at() throws if an
// offset falls outside the stream.
Bytes withByte(Bytes b, std::size_t at, std::uint8_t v) {
    b.at(at) = v;
    return b;
}

// A valid list of one string, "a", with object id 3, as 1 and 2 belong to the list and its array.
// Many cases below spoil a single byte of it.
const Bytes kOneString = stringStream(1, stringArray(1, str(3, "a")));
// The header takes 17 bytes, the record type 1, the object id 4 and the name's length prefix 1,
// which makes 23.
const std::size_t kClassNameAt = 23;  // the class record's name, after header and object id
// The member reference to the array, just before _size and _version.
const std::size_t kItemsRefAt = nrbf::writeStringList({}).size() - 18 - 5;

}  // namespace

// Each case breaks one rule, and its text shows which check must catch it. Sizes and lengths must
// be refused before the entries are read, so a length of 0x7FFFFFFF needs no such array behind it.
// In "null_run_overflows" one string leaves 3 of 4 slots for a run of 5. The prefix 0x81 0x02 is 1
// + 2 * 128 = 257, one over the cap. "string_past_end" drops the message end and the string's only
// byte, though its prefix still promises one. The "member_name" offset steps over the 127-byte
// class name and the four-byte member count.
INSTANTIATE_TEST_SUITE_P(
    Malformed, NrbfRejects,
    ::testing::Values(
        Rejected{"float_list_as_strings", nrbf::writeFloatList({1.0f}), false,
                 "expected List<string>, found List<float>"},
        Rejected{"string_list_as_floats", nrbf::writeStringList({"a"}), true,
                 "expected List<float>, found List<string>"},
        Rejected{"other_class", withByte(kOneString, kClassNameAt + 45, 'X'), false,
                 "unexpected class"},
        Rejected{"empty_input", {}, false, "truncated header"},
        Rejected{"not_a_header", withByte(kOneString, 0, 0x01), false, "expected header record"},
        Rejected{"major_version", withByte(kOneString, 9, 2), false, "major version"},
        Rejected{"root_not_list", withByte(kOneString, 1, 5), false, "root object"},
        Rejected{"member_name", withByte(kOneString, kClassNameAt + 127 + 4 + 2, 'X'), false,
                 "member name"},
        Rejected{"items_not_reference", withByte(kOneString, kItemsRefAt, 0x0A), false,
                 "reference to _items"},
        Rejected{"negative_size", stringStream(-1, stringArray(1, str(3, "a"))), false,
                 "list size"},
        Rejected{"size_over_cap",
                 stringStream(nrbf::kMaxEntries + 1, stringArray(nrbf::kMaxEntries + 1, {})), false,
                 "list size"},
        Rejected{"length_below_size", stringStream(2, stringArray(1, str(3, "a"))), false,
                 "array length"},
        Rejected{"length_over_cap",
                 stringStream(1, stringArray(nrbf::kMaxCapacity + 1, str(3, "a"))), false,
                 "array length"},
        Rejected{"huge_length_no_bytes", stringStream(1, stringArray(0x7FFFFFFF, str(3, "a"))),
                 false, "array length"},
        Rejected{"array_record_type",
                 stringStream(1, withByte(stringArray(1, str(3, "a")), 0, 0x07)), false,
                 "expected string array record"},
        Rejected{"unknown_record", stringStream(1, stringArray(1, cat({{0x05}, i32(3)}))), false,
                 "unexpected record 0x05"},
        Rejected{"class_record_in_array", stringStream(1, stringArray(1, cat({{0x04}, i32(3)}))),
                 false, "unexpected record 0x04"},
        Rejected{"null_inside_size", stringStream(2, stringArray(2, cat({str(3, "a"), {0x0A}}))),
                 false, "null entry 1"},
        Rejected{"null_run_overflows",
                 stringStream(1, stringArray(4, cat({str(3, "a"), {0x0D, 5}}))), false,
                 "null run of 5"},
        Rejected{"empty_null_run", stringStream(1, stringArray(2, cat({str(3, "a"), {0x0D, 0}}))),
                 false, "null run of 0"},
        Rejected{"negative_null_run",
                 stringStream(1, stringArray(2, cat({str(3, "a"), nullMany(-1)}))), false,
                 "null run of -1"},
        Rejected{"forward_reference", stringStream(2, stringArray(2, cat({ref(4), str(4, "a")}))),
                 false, "unknown string 4"},
        Rejected{"reference_to_list", stringStream(1, stringArray(1, ref(1))), false,
                 "unknown string 1"},
        Rejected{"duplicate_id", stringStream(2, stringArray(2, cat({str(3, "a"), str(3, "b")}))),
                 false, "object id 3"},
        Rejected{"id_of_array", stringStream(1, stringArray(1, str(2, "a"))), false, "object id 2"},
        Rejected{
            "string_over_cap",
            stringStream(
                1, stringArray(1, cat({{0x06}, i32(3), {0x81, 0x02}, raw(std::string(257, 'q'))}))),
            false, "string of 257 bytes"},
        Rejected{
            "string_length_4g",
            stringStream(1, stringArray(1, cat({{0x06}, i32(3), {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}))),
            false, "string of 4294967295 bytes"},
        Rejected{
            "length_prefix_6_bytes",
            stringStream(
                1, stringArray(1, cat({{0x06}, i32(3), {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}}))),
            false, "string length out of range"},
        Rejected{"string_past_end", cat({Bytes(kOneString.begin(), kOneString.end() - 2)}), false,
                 "truncated string"},
        Rejected{"bad_utf8", stringStream(1, stringArray(1, str(3, "\xC3\x28"))), false, "UTF-8"},
        Rejected{"overlong_utf8", stringStream(1, stringArray(1, str(3, "\xC0\xAF"))), false,
                 "UTF-8"},
        Rejected{"surrogate_utf8", stringStream(1, stringArray(1, str(3, "\xED\xA0\x80"))), false,
                 "UTF-8"},
        Rejected{"no_message_end", withByte(kOneString, kOneString.size() - 1, 0x0C), false,
                 "message end"},
        Rejected{"float_length_below_size", floatStream(2, floatArray(1, {1.0f})), true,
                 "array length"},
        Rejected{"float_length_over_cap",
                 floatStream(1, floatArray(nrbf::kMaxCapacity + 1, {1.0f})), true, "array length"},
        Rejected{"floats_past_end", floatStream(1, floatArray(4, {1.0f, 2.0f})), true,
                 "truncated float array"},
        Rejected{"int_array", floatStream(1, floatArray(1, {1.0f}, 0x08)), true, "element type"},
        Rejected{"float_array_as_strings", floatStream(1, stringArray(1, str(3, "a"))), true,
                 "expected float array record"}),
    [](const auto& info) { return std::string(info.param.name); });
