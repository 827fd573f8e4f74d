#pragma once
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Writes JSON text straight into a string, byte for byte what nlohmann's compact dump writes for
// the same values (floats as doubles in its shortest form, bad UTF-8 replaced), so an answer
// built here reads exactly like one built as a JSON value, without a node allocated per value.
// Keys of an object must come in name order, as a JSON object keeps them; debug builds check.
class JsonText {
  public:
    // Writes after what `out` holds; `out` has its final length once flush() or the destructor
    // has run (until then it may be longer, the room written into).
    explicit JsonText(std::string& out) : out_(out), size_(out.size()) {}
    ~JsonText() { flush(); }
    JsonText(const JsonText&) = delete;
    JsonText& operator=(const JsonText&) = delete;
    void flush() { out_.resize(size_); }
    // How much of `out` is written.
    std::size_t size() const { return size_; }
    // Drops everything written, `out` whole included.
    void clear() {
        size_ = 0;
        restart();
    }
    // Forgets what came before: the next value stands alone (no comma before it).
    void restart();

    void beginObject() {
        separate();
        put('{');
        comma_ = false;
        openObject();
    }
    void endObject() {
        put('}');
        comma_ = true;
        closeObject();
    }
    void beginArray() {
        separate();
        put('[');
        comma_ = false;
    }
    void endArray() {
        put(']');
        comma_ = true;
    }
    // The next value's key, inside an object.
    JsonText& key(std::string_view name) {
        checkKey(name);
        if (plain(name)) {
            quoted(name, ':');
        } else {
            escaped(name);
            put(':');
        }
        comma_ = false;
        return *this;
    }

    void value(bool b) {
        char* p = room(6);
        char* const start = p;
        if (comma_) *p++ = ',';
        if (b) {
            std::memcpy(p, "true", 4);
            p += 4;
        } else {
            std::memcpy(p, "false", 5);
            p += 5;
        }
        size_ += static_cast<std::size_t>(p - start);
        comma_ = true;
    }
    template <std::integral T>
    requires(!std::same_as<T, bool>) void value(T v) {
        if constexpr (std::is_signed_v<T>)
            integer(static_cast<std::int64_t>(v));
        else
            unsignedInteger(static_cast<std::uint64_t>(v));
    }
    void value(double v);
    void value(float v) { value(static_cast<double>(v)); }
    void value(std::string_view s) {
        if (!plain(s)) return escaped(s);
        quoted(s, 0);
        comma_ = true;
    }
    void value(const std::string& s) { value(std::string_view(s)); }
    void value(const char* s) { value(std::string_view(s)); }
    void value(std::nullptr_t) { null(); }
    // A value built as JSON, written as its dump.
    void value(const nlohmann::json& j);
    void null() {
        separate();
        put(std::string_view("null"));
        comma_ = true;
    }

    template <class T>
    void field(std::string_view name, const T& v) {
        key(name);
        value(v);
    }

  private:
    // Room for `n` more characters at the end of what is written.
    char* room(std::size_t n) {
        if (size_ + n > out_.size()) [[unlikely]]
            grow(n);
        return out_.data() + size_;
    }
    void grow(std::size_t n);
    // The separator if one is due, then `s` (plain) in quotes, then `after` unless it is 0: the
    // common case in one reservation of room.
    void quoted(std::string_view s, char after) {
        char* p = room(s.size() + 4);
        char* const start = p;
        if (comma_) *p++ = ',';
        *p++ = '"';
        std::memcpy(p, s.data(), s.size());
        p += s.size();
        *p++ = '"';
        if (after) *p++ = after;
        size_ += static_cast<std::size_t>(p - start);
    }
    void put(char c) {
        *room(1) = c;
        ++size_;
    }
    void put(std::string_view s) {
        std::memcpy(room(s.size()), s.data(), s.size());
        size_ += s.size();
    }
    void separate() {
        if (comma_) put(',');
    }
    // Characters written as they stand: printable ASCII other than the quote and backslash.
    static bool plain(std::string_view s) {
        for (unsigned char c : s)
            if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') return false;
        return true;
    }
    void escaped(std::string_view s);
    void integer(std::int64_t v);
    void unsignedInteger(std::uint64_t v);
#ifdef NDEBUG
    void openObject() {}
    void closeObject() {}
    void checkKey(std::string_view) {}
#else
    void openObject();
    void closeObject();
    void checkKey(std::string_view name);
#endif

    std::string& out_;
    std::size_t size_;    // written; out_ past it is room
    bool comma_ = false;  // a value or a closed container came last: the next element needs ","
#ifndef NDEBUG
    std::vector<std::string> lastKeys_;  // one an open object, for the order check
#endif
};

}  // namespace game
