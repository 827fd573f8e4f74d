/*
 * Writes and reads lists of strings and of floats in the binary form .NET's BinaryFormatter gives
 * List<string> and List<float>. The writer puts out a shared list header, one array record padded
 * to the list's capacity, and an end byte. The reader walks the same layout with one cursor, pos_,
 * and passes the ids and size found in the header on to the array step. The first step that fails
 * sets the error text and stops the read, which then returns an empty list. The reader accepts
 * more than the writer produces: other ids, references to earlier strings, and other capacities
 * within its limit.
 */
#include "engine/nrbf.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace engine::nrbf {
namespace {

// The same bits as another type of the same size (std::bit_cast, which the browser build's
// standard library lacks).
template <class To, class From>
To sameBits(From v) {
    // memcpy copies the bits without the aliasing trouble of a pointer cast, and needs both types
    // to be of one size.
    static_assert(sizeof(To) == sizeof(From));
    To out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

// Record types (MS-NRBF RecordTypeEnumeration) that these two lists use; anything else is refused.
enum Record : std::uint8_t {
    kHeader = 0x00,
    kSystemClassWithMembersAndTypes = 0x04,
    kBinaryObjectString = 0x06,
    kMemberReference = 0x09,
    kObjectNull = 0x0A,
    kMessageEnd = 0x0B,
    kObjectNullMultiple256 = 0x0D,
    kObjectNullMultiple = 0x0E,
    kArraySinglePrimitive = 0x0F,
    kArraySingleString = 0x11,
};

// kPrimitive says only that a member is some primitive; which one follows in a later byte, taken
// from PrimitiveType.
enum BinaryType : std::uint8_t { kPrimitive = 0, kStringArray = 6, kPrimitiveArray = 7 };
enum PrimitiveType : std::uint8_t { kInt32 = 8, kSingle = 11 };

// The reader compares these names whole, so a list of another element type or with another
// assembly version in its name is refused.
constexpr const char* kStringListClass =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
constexpr const char* kFloatListClass =
    "System.Collections.Generic.List`1[[System.Single, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
// The member types and values in the header follow this same order: array, size, version.
constexpr const char* kMemberNames[3] = {"_items", "_size", "_version"};

// The reference serializer numbers the list 1, its array 2 and the strings from 3 on.
constexpr std::int32_t kListId = 1;
constexpr std::int32_t kArrayId = 2;
constexpr std::int32_t kFirstStringId = 3;

void putU8(std::vector<std::uint8_t>& out, std::uint8_t v) {
    out.push_back(v);
}

// Low byte first, whatever the host's byte order: 300 becomes 2C 01 00 00. The shifts work on the
// unsigned value, so -1 comes out as four FF bytes.
void putI32(std::vector<std::uint8_t>& out, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// The length goes first, seven bits a byte with the low bits leading, and the high bit says that
// another byte follows. 300 bytes of text give AC 02: 300 & 0x7F is 2C, marked with 80, and 300 >>
// 7 is 2. The loop runs at least once, so an empty string still writes its zero length.
void putString(std::vector<std::uint8_t>& out, std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    do {
        std::uint8_t b = n & 0x7F;
        n >>= 7;
        if (n != 0) b |= 0x80;
        out.push_back(b);
    } while (n != 0);
    out.insert(out.end(), s.begin(), s.end());
}

// readListHeader expects these fields in exactly this order, so the two must change together.
void putListHeader(std::vector<std::uint8_t>& out, bool strings, std::int32_t count) {
    putU8(out, kHeader);
    putI32(out, kListId);  // root id
    putI32(out, -1);       // header id
    putI32(out, 1);        // major version
    putI32(out, 0);        // minor version
    putU8(out, kSystemClassWithMembersAndTypes);
    putI32(out, kListId);
    putString(out, strings ? kStringListClass : kFloatListClass);
    putI32(out, 3);
    for (const char* name : kMemberNames) putString(out, name);
    // The kinds of all three members come first, then the details of those that need them. A
    // string array needs none, so only the float list names its element type before the two Int32
    // entries.
    putU8(out, strings ? kStringArray : kPrimitiveArray);
    putU8(out, kPrimitive);
    putU8(out, kPrimitive);
    if (!strings) putU8(out, kSingle);
    putU8(out, kInt32);
    putU8(out, kInt32);
    // The array is not nested here: the list only points to its id, and the array record follows
    // the header.
    putU8(out, kMemberReference);
    putI32(out, kArrayId);
    putI32(out, count);  // _size
    putI32(out, count);  // _version: one modification per append
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // Refuses a continuation byte with no lead (80 to BF), C0 and C1, which could begin
            // only overlong forms, and F5 upwards, which would lie past U+10FFFF.
            return false;
        }
        // The bytes left include the lead byte, so they must outnumber the continuation bytes: a
        // three-byte form with two bytes left fails here, before s[i + k] could run past the end.
        if (s.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The lead byte alone does not settle these: E0 80 80 decodes to 0, which is overlong, and
        // ED A0 80 decodes to D800, a surrogate. Two-byte forms need no overlong test, as C2
        // already starts at 0x80.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string hexByte(std::uint8_t b) {
    static const char* digits = "0123456789ABCDEF";
    return std::string("0x") + digits[b >> 4] + digits[b & 0xF];
}

}  // namespace

// The capacity a .NET List reaches when filled by single appends: none while empty, then 4,
// doubling when full. Five entries give 8, nine give 16. The padding written after the entries
// depends on it.
std::int32_t capacityForAppends(std::size_t count) {
    if (count == 0) return 0;
    std::size_t capacity = 4;
    while (capacity < count) capacity *= 2;
    return static_cast<std::int32_t>(capacity);
}

// Five strings get ids 3 to 7 in an array of length 8, followed by one run of three nulls. Each
// string is written out in full under its own id, even when an equal one came before.
void appendStringList(std::vector<std::uint8_t>& out, const std::vector<std::string>& list) {
    const auto count = static_cast<std::int32_t>(list.size());
    const std::int32_t capacity = capacityForAppends(list.size());
    putListHeader(out, true, count);
    putU8(out, kArraySingleString);
    putI32(out, kArrayId);
    putI32(out, capacity);
    std::int32_t id = kFirstStringId;
    for (const std::string& s : list) {
        putU8(out, kBinaryObjectString);
        putI32(out, id++);
        putString(out, s);
    }
    // The unused capacity, in the reference writer's null forms.
    std::int32_t nulls = capacity - count;
    // The array record promised `capacity` entries, so the rest must be accounted for or a reader
    // would take the end byte for an entry. A full array, such as one of four strings, writes
    // nothing here. The short run form holds its count in one byte, hence the limit of 255.
    if (nulls == 1) {
        putU8(out, kObjectNull);
    } else if (nulls > 1 && nulls < 256) {
        putU8(out, kObjectNullMultiple256);
        putU8(out, static_cast<std::uint8_t>(nulls));
    } else if (nulls >= 256) {
        putU8(out, kObjectNullMultiple);
        putI32(out, nulls);
    }
    putU8(out, kMessageEnd);
}

void appendFloatList(std::vector<std::uint8_t>& out, const std::vector<float>& list) {
    const auto count = static_cast<std::int32_t>(list.size());
    const std::int32_t capacity = capacityForAppends(list.size());
    putListHeader(out, false, count);
    putU8(out, kArraySinglePrimitive);
    putI32(out, kArrayId);
    putI32(out, capacity);
    // Said once for the whole array: the values follow as bare four-byte floats with no record
    // byte of their own.
    putU8(out, kSingle);
    for (float f : list) putI32(out, sameBits<std::int32_t>(f));
    // Primitives have no null form, so the unused places are written as zeros: five floats in a
    // capacity of 8 leave three places, 12 bytes.
    out.insert(out.end(), static_cast<std::size_t>(capacity - count) * 4, 0);
    putU8(out, kMessageEnd);
}

std::vector<std::uint8_t> writeStringList(const std::vector<std::string>& list) {
    std::vector<std::uint8_t> out;
    // Only a starting size to save reallocations; longer strings still grow the buffer.
    out.reserve(420 + list.size() * 16);
    appendStringList(out, list);
    return out;
}

std::vector<std::uint8_t> writeFloatList(const std::vector<float>& list) {
    std::vector<std::uint8_t> out;
    // Counts the capacity rather than the entries, since the zero padding is written too.
    out.reserve(420 + static_cast<std::size_t>(capacityForAppends(list.size())) * 4);
    appendFloatList(out, list);
    return out;
}

// ---- Reader ----

bool Reader::fail(std::string& error, const std::string& what) const {
    // Reports the cursor as it stands. A mismatched byte is put back first and so is named at its
    // own offset, while a wrong integer or a badly encoded string is reported just past its end.
    // Returning false lets callers write `return fail(...)`.
    error = "at byte " + std::to_string(pos_) + ": " + what;
    return false;
}

// Sets no error text, and neither do i32 and f32: the caller knows which field was cut short and
// names it.
bool Reader::u8(std::uint8_t& v) {
    if (!need(1)) return false;
    v = bytes_[pos_++];
    return true;
}

bool Reader::i32(std::int32_t& v) {
    if (!need(4)) return false;
    std::uint32_t u = 0;
    // Built byte by byte, so the result does not depend on the host's byte order or on the
    // alignment of pos_.
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    v = static_cast<std::int32_t>(u);
    return true;
}

bool Reader::f32(float& v) {
    std::int32_t bits;
    if (!i32(bits)) return false;
    v = sameBits<float>(bits);
    return true;
}

bool Reader::lpString(std::string& v, std::string& error) {
    // 7-bit varint length: at most five bytes for an int32, and we allow far less than that.
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        std::uint8_t b;
        if (!u8(b)) return fail(error, "truncated string length");
        // Four bytes have supplied 28 bits, so the fifth may add only four more. The mask also
        // covers the continuation bit, so a sixth byte is never read.
        if (shift == 28 && (b & 0xF0) != 0) return fail(error, "string length out of range");
        length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) break;
        if (shift == 28) return fail(error, "string length out of range");
    }
    // Tested before the bytes are looked for or copied, so a huge length in the input never leads
    // to an allocation.
    if (length > static_cast<std::uint32_t>(kMaxStringBytes))
        return fail(error, "string of " + std::to_string(length) + " bytes (at most " +
                               std::to_string(kMaxStringBytes) + ")");
    if (!need(length)) return fail(error, "truncated string");
    v.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    if (!validUtf8(v)) return fail(error, "string is not valid UTF-8");
    return true;
}

bool Reader::expectByte(std::uint8_t want, const char* what, std::string& error) {
    std::uint8_t b;
    if (!u8(b)) return fail(error, std::string("truncated ") + what);
    if (b != want) {
        // Back onto the byte that did not match, so the error names its position.
        --pos_;
        return fail(
            error, std::string("expected ") + what + " " + hexByte(want) + ", found " + hexByte(b));
    }
    return true;
}

bool Reader::expectI32(std::int32_t want, const char* what, std::string& error) {
    std::int32_t v;
    if (!i32(v)) return fail(error, std::string("truncated ") + what);
    if (v != want)
        return fail(error, std::string(what) + " is " + std::to_string(v) + ", expected " +
                               std::to_string(want));
    return true;
}

bool Reader::expectString(const char* want, const char* what, std::string& error) {
    std::string s;
    if (!lpString(s, error)) return false;
    if (s != want) return fail(error, std::string("unexpected ") + what + " \"" + s + "\"");
    return true;
}

// Mirrors putListHeader and leaves the cursor at the array record. The list and array ids are
// taken as found and checked against each other instead of being held to 1 and 2, since the array
// step needs only their values.
bool Reader::readListHeader(Element element, Header& header, std::string& error) {
    const bool strings = element == Element::String;
    std::int32_t rootId, headerId;
    std::int32_t& listId = header.listId;
    if (!expectByte(kHeader, "header record", error)) return false;
    if (!i32(rootId) || !i32(headerId)) return fail(error, "truncated header record");
    (void)headerId;  // writers put -1 here; readers ignore it
    if (!expectI32(1, "major version", error) || !expectI32(0, "minor version", error))
        return false;
    if (!expectByte(kSystemClassWithMembersAndTypes, "system class record", error)) return false;
    if (!i32(listId)) return fail(error, "truncated class record");
    // The root id from the header record must name this very class record, since the list is the
    // only root these readers accept.
    if (listId <= 0 || listId != rootId)
        return fail(error, "root object " + std::to_string(rootId) + " is not the list " +
                               std::to_string(listId));
    std::string className;
    if (!lpString(className, error)) return false;
    const char* wanted = strings ? kStringListClass : kFloatListClass;
    const char* other = strings ? kFloatListClass : kStringListClass;
    // The other known list type gets an error of its own, so reading floats where strings were
    // stored is easy to tell from foreign data.
    if (className != wanted) {
        if (className == other)
            return fail(error, strings ? "expected List<string>, found List<float>"
                                       : "expected List<float>, found List<string>");
        return fail(error, "unexpected class \"" + className + "\"");
    }
    if (!expectI32(3, "member count", error)) return false;
    for (const char* name : kMemberNames)
        if (!expectString(name, "member name", error)) return false;
    if (!expectByte(strings ? kStringArray : kPrimitiveArray, "type of _items", error) ||
        !expectByte(kPrimitive, "type of _size", error) ||
        !expectByte(kPrimitive, "type of _version", error))
        return false;
    if (!strings && !expectByte(kSingle, "element type", error)) return false;
    if (!expectByte(kInt32, "type of _size", error) ||
        !expectByte(kInt32, "type of _version", error))
        return false;
    if (!expectByte(kMemberReference, "reference to _items", error)) return false;
    std::int32_t version;
    // The version is read only to move past it; its value is not checked.
    if (!i32(header.arrayId) || !i32(header.size) || !i32(version))
        return fail(error, "truncated list members");
    if (header.arrayId <= 0 || header.arrayId == listId)
        return fail(error, "bad array id " + std::to_string(header.arrayId));
    // Bounded here because readFloatArray sizes its output by this number, and because later casts
    // to an unsigned size need it to be non-negative.
    if (header.size < 0 || header.size > kMaxEntries)
        return fail(error, "list size " + std::to_string(header.size) + " out of range (0.." +
                               std::to_string(kMaxEntries) + ")");
    return true;
}

// The array record's start: its kind, the id the list referred to, and a capacity that holds
// the list's size.
bool Reader::readArrayStart(std::uint8_t record, const char* what, const Header& header,
                            std::int32_t& length, std::string& error) {
    if (!expectByte(record, what, error)) return false;
    std::int32_t id;
    if (!i32(id) || !i32(length)) return fail(error, "truncated array record");
    if (id != header.arrayId) return fail(error, "array id " + std::to_string(id) + " unexpected");
    // The length need not be what capacityForAppends would give: a size of 5 with a length of 6
    // passes, as from a list whose capacity was set by hand. A length below the size could not
    // hold the entries.
    if (length < header.size || length > kMaxCapacity)
        return fail(error, "array length " + std::to_string(length) + " out of range (" +
                               std::to_string(header.size) + ".." + std::to_string(kMaxCapacity) +
                               ")");
    return true;
}

// `i` counts array places, not records: a string or a reference fills one place, a null run
// several. Places below the size go to `out`; those from there up to the length are only checked
// and walked past.
bool Reader::readStringArray(const Header& header, std::vector<std::string>& out,
                             std::string& error) {
    std::int32_t length;
    if (!readArrayStart(kArraySingleString, "string array record", header, length, error))
        return false;
    // Every entry inside the size costs at least five bytes, so this never reserves more than
    // the input could fill.
    out.reserve(std::min<std::size_t>(header.size, (bytes_.size() - pos_) / 5));
    // Strings past the size are kept only so that a later reference to them resolves.
    std::vector<std::string> spare;
    // Says where a string already read is stored. An index stays valid when `out` or `spare`
    // grows, which a pointer to the string would not.
    struct Slot {
        bool spare;
        std::size_t index;
    };
    std::unordered_map<std::int32_t, Slot> strings;
    std::int32_t i = 0;
    std::string value;
    while (i < length) {
        std::uint8_t record;
        if (!u8(record)) return fail(error, "truncated array (entry " + std::to_string(i) + ")");
        std::int32_t nulls = 0;
        switch (record) {
            case kBinaryObjectString: {
                std::int32_t sid;
                if (!i32(sid)) return fail(error, "truncated string record");
                // Ids are shared by the list, the array and the strings, so a repeat would leave
                // it open which object a later reference means.
                if (sid <= 0 || sid == header.arrayId || sid == header.listId ||
                    strings.count(sid) != 0)
                    return fail(error, "duplicate or bad object id " + std::to_string(sid));
                if (!lpString(value, error)) return false;
                if (i < header.size) {
                    strings.emplace(sid, Slot{false, out.size()});
                    out.push_back(value);
                } else {
                    strings.emplace(sid, Slot{true, spare.size()});
                    spare.push_back(value);
                }
                ++i;
                continue;
            }
            case kMemberReference: {
                std::int32_t ref;
                if (!i32(ref)) return fail(error, "truncated reference");
                auto it = strings.find(ref);
                // Only strings already read are in the map, so a reference to a later one is
                // refused as well.
                if (it == strings.end())
                    return fail(error, "reference to unknown string " + std::to_string(ref));
                // Past the size a reference just takes up its place; it must still resolve, but
                // its text is not needed.
                if (i < header.size) {
                    // Copy first: push_back may reallocate the vector the source lives in.
                    value = it->second.spare ? spare[it->second.index] : out[it->second.index];
                    out.push_back(value);
                }
                ++i;
                continue;
            }
            case kObjectNull:
                nulls = 1;
                break;
            case kObjectNullMultiple256: {
                std::uint8_t n;
                if (!u8(n)) return fail(error, "truncated null run");
                nulls = n;
                break;
            }
            case kObjectNullMultiple:
                if (!i32(nulls)) return fail(error, "truncated null run");
                break;
            default:
                // Steps back so that the error points at the record byte itself.
                --pos_;
                return fail(error, "unexpected record " + hexByte(record) + " in string array");
        }
        // Comparing with the places left avoids the overflow that adding a huge run to `i` could
        // cause. Refusing zero and negative runs means each pass moves `i` forward, so the loop
        // ends.
        if (nulls <= 0 || nulls > length - i)
            return fail(error, "null run of " + std::to_string(nulls) + " at entry " +
                                   std::to_string(i) + " of " + std::to_string(length));
        // Nulls may stand only in the unused capacity. With a size of 5 and a length of 8, a run
        // of three at entry 5 brings `i` to 8 and ends the loop. Since the length is at least the
        // size, `out` then holds exactly the size.
        if (i < header.size) return fail(error, "null entry " + std::to_string(i) + " in list");
        i += nulls;
    }
    return true;
}

bool Reader::readFloatArray(const Header& header, std::vector<float>& out, std::string& error) {
    std::int32_t length;
    if (!readArrayStart(kArraySinglePrimitive, "float array record", header, length, error))
        return false;
    if (!expectByte(kSingle, "element type", error)) return false;
    // Asks for the whole array at once, unused capacity included, so the reads and the skip below
    // cannot run short and the result of f32 needs no test. The cast comes before the
    // multiplication, so the product is not worked out in 32 bits.
    if (!need(static_cast<std::size_t>(length) * 4)) return fail(error, "truncated float array");
    out.resize(static_cast<std::size_t>(header.size));
    for (float& f : out) f32(f);
    // The unused capacity is skipped whatever it holds.
    pos_ += static_cast<std::size_t>(length - header.size) * 4;
    return true;
}

// Looks at nothing after the end byte and leaves the cursor just past it, so another list in the
// same bytes can be read by a further call.
bool Reader::readMessageEnd(std::string& error) {
    return expectByte(kMessageEnd, "message end", error);
}

Result<std::vector<std::string>> Reader::readStringList() {
    Result<std::vector<std::string>> r;
    Header header;
    // The steps run in file order and stop at the first failure. A late one, such as a missing end
    // byte, finds the list already filled, so it is cleared and an error never comes with part of
    // a list.
    if (!readListHeader(Element::String, header, r.error) ||
        !readStringArray(header, r.value, r.error) || !readMessageEnd(r.error))
        r.value.clear();
    return r;
}

Result<std::vector<float>> Reader::readFloatList() {
    Result<std::vector<float>> r;
    Header header;
    if (!readListHeader(Element::Float, header, r.error) ||
        !readFloatArray(header, r.value, r.error) || !readMessageEnd(r.error))
        r.value.clear();
    return r;
}

}  // namespace engine::nrbf
