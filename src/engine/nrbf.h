#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// MS-NRBF, the binary format of the common language runtime's serializer, limited to the two
// object types the game stores: List<string> and List<float>. Files are untrusted: the reader
// checks every length against the bytes that are actually there and returns an error instead
// of crashing or allocating what a corrupt header asks for.
namespace engine::nrbf {

// Reader limits. A board holds 35 blocks and tags are a dozen bytes; these leave a wide margin
// while keeping a hostile file from costing more than a few hundred KiB.
inline constexpr std::int32_t kMaxEntries = 10000;
// The array holds the list's capacity, which grows by doubling: 16384 is what 10000 appends leave.
inline constexpr std::int32_t kMaxCapacity = 16384;
inline constexpr std::int32_t kMaxStringBytes = 256;

// The capacity of a List<T> that grew from empty by `count` appends: 0, then 4, 8, 16 ...
std::int32_t capacityForAppends(std::size_t count);

// One complete stream (header to message end) holding the list, laid out byte for byte as the
// reference serializer writes a list built by appends: capacity as above, _version = count.
// Every entry is written as its own string object, equal strings included: the reference
// serializer shares a record only when the list holds the same string object twice, which a
// list of values cannot express (see the five.bin fixture, whose two "obl_8" are two objects).
std::vector<std::uint8_t> writeStringList(const std::vector<std::string>& list);
std::vector<std::uint8_t> writeFloatList(const std::vector<float>& list);
// The same, appended to `out`, for files of several streams.
void appendStringList(std::vector<std::uint8_t>& out, const std::vector<std::string>& list);
void appendFloatList(std::vector<std::uint8_t>& out, const std::vector<float>& list);

template <class T>
struct Result {
    T value{};
    std::string error;  // empty on success; otherwise one line, with the byte offset
    bool ok() const { return error.empty(); }
};

// A cursor over bytes holding one or more streams back to back. Each read consumes one whole
// stream. After an error the cursor's position is unspecified: stop reading.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Accepts the record forms the reference serializer uses for these lists: string objects,
    // references to an earlier string of the same array, and the three null forms. Entries past
    // the list's size (the unused capacity) are checked for form but not returned. A list of
    // another element type, a null entry inside the size, or any other record is an error.
    Result<std::vector<std::string>> readStringList();
    Result<std::vector<float>> readFloatList();

    std::size_t offset() const { return pos_; }
    bool atEnd() const { return pos_ == bytes_.size(); }

  private:
    enum class Element { String, Float };
    struct Header {
        std::int32_t listId = 0;
        std::int32_t arrayId = 0;
        std::int32_t size = 0;
    };

    bool readListHeader(Element element, Header& header, std::string& error);
    bool readArrayStart(std::uint8_t record, const char* what, const Header& header,
                        std::int32_t& length, std::string& error);
    bool readStringArray(const Header& header, std::vector<std::string>& out, std::string& error);
    bool readFloatArray(const Header& header, std::vector<float>& out, std::string& error);
    bool readMessageEnd(std::string& error);

    bool fail(std::string& error, const std::string& what) const;
    bool need(std::size_t n) const { return bytes_.size() - pos_ >= n; }
    bool u8(std::uint8_t& v);
    bool i32(std::int32_t& v);
    bool f32(float& v);
    // A length-prefixed UTF-8 string of at most kMaxStringBytes bytes.
    bool lpString(std::string& v, std::string& error);
    bool expectByte(std::uint8_t want, const char* what, std::string& error);
    bool expectI32(std::int32_t want, const char* what, std::string& error);
    bool expectString(const char* want, const char* what, std::string& error);

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace engine::nrbf
