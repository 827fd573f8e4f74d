/*
 * Turns a name as typed into the form to show and the key that look-alikes share, or refuses it
 * with a reason. checkDisplayName tests in a fixed order: byte length, encoding, kinds of
 * character, then white space and the character count. Both results are derived from the tidied
 * text, so surrounding or repeated spaces do not make a second name.
 */
#include "server/display_name.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>
#include <unicode/utf8.h>

#include <memory>

namespace server {

namespace {

DisplayName refuse(std::string why) {
    DisplayName d;
    d.error = std::move(why);
    return d;
}

// Valid UTF-8 with no overlong forms, surrogates or code points past U+10FFFF.
bool validUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const int32_t n = static_cast<int32_t>(s.size());
    for (int32_t i = 0; i < n;) {
        UChar32 c;
        U8_NEXT(p, i, n, c);
        if (c < 0) return false;
    }
    return true;
}

}  // namespace

DisplayName checkDisplayName(const std::string& utf8) {
    // Bounds the work before any decoding, in bytes: 4 * 20 + 64 = 144. Twenty code points of
    // UTF-8 take at most 80; the rest is room for white space and combining marks that fall away
    // below.
    if (utf8.size() > 4 * kMaxNameChars + 64) return refuse("the name is too long");
    if (!validUtf8(utf8)) return refuse("the name is not valid UTF-8");
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_FAILURE(status)) return refuse("names cannot be checked on this server");

    // fromUTF8 replaces broken bytes by U+FFFD instead of failing, which is why the encoding is
    // tested first.
    icu::UnicodeString raw = icu::UnicodeString::fromUTF8(utf8);
    for (int32_t i = 0; i < raw.length();) {
        const UChar32 c = raw.char32At(i);
        const int8_t type = u_charType(c);
        // Tab and newline are control characters, so they are refused here and never reach the
        // white space step.
        if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_PRIVATE_USE_CHAR ||
            type == U_SURROGATE || type == U_UNASSIGNED || c == 0xFFFD)
            return refuse("the name holds a control or invisible character (U+" + [&] {
                char buf[8];
                snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(c));
                return std::string(buf);
            }() + ")");
        i += U16_LENGTH(c);
    }
    icu::UnicodeString shown = nfc->normalize(raw, status);
    // White space trimmed, and every run of it inside one plain space.
    icu::UnicodeString tidy;
    bool space = false;
    for (int32_t i = 0; i < shown.length();) {
        const UChar32 c = shown.char32At(i);
        i += U16_LENGTH(c);
        if (u_isUWhiteSpace(c)) {
            // A run is only remembered, and written before the next visible character: "  a  b "
            // gives "a b", with nothing at either end.
            space = !tidy.isEmpty();
            continue;
        }
        if (space) tidy.append(static_cast<UChar>(' '));
        space = false;
        tidy.append(c);
    }
    // Counted in code points after NFC, so "e" with a combining acute accent is one character, not
    // two.
    const int32_t chars = tidy.countChar32();
    if (chars == 0) return refuse("the name is empty");
    if (chars > kMaxNameChars)
        return refuse("the name is longer than " + std::to_string(kMaxNameChars) + " characters");

    icu::UnicodeString folded = fold->normalize(tidy, status);
    std::unique_ptr<USpoofChecker, void (*)(USpoofChecker*)> checker(uspoof_open(&status),
                                                                     uspoof_close);
    // ICU calls do nothing once status holds a failure, so this one test covers the folding and
    // the opening of the checker.
    if (U_FAILURE(status)) return refuse("names cannot be checked on this server");
    icu::UnicodeString skeleton;
    uspoof_getSkeletonUnicodeString(checker.get(), 0, folded, skeleton, &status);
    if (U_FAILURE(status)) return refuse("names cannot be checked on this server");

    DisplayName d;
    d.ok = true;
    tidy.toUTF8String(d.shown);
    // The skeleton of a case-folded name may have capitals again (it maps to prototypes).
    fold->normalize(skeleton, status).toUTF8String(d.key);
    return d;
}

}  // namespace server
