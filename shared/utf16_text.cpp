/*
 * Converts between UTF-16 and UTF-8 one code point at a time. Each direction decodes a code point
 * from its source, pairing surrogates or reading UTF-8 through NextUtf8, and hands it to the
 * append helper of the other encoding. Anything that does not decode to a valid scalar value
 * becomes U+FFFD, so neither conversion fails. BoundedText reads a text that comes in by pointer
 * without going past Max code units.
 */
#include "utf16_text.h"

#include <cstdint>

namespace quorin {

namespace {

constexpr char32_t Replacement = 0xFFFD;

void AppendUtf8(std::string& Out, char32_t c) {
    if (c < 0x80) {
        Out += char(c);
    } else if (c < 0x800) {
        Out += char(0xC0 | (c >> 6));
        Out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        Out += char(0xE0 | (c >> 12));
        Out += char(0x80 | ((c >> 6) & 0x3F));
        Out += char(0x80 | (c & 0x3F));
    } else {
        // Four-byte form; for example, U+1F600 becomes F0 9F 98 80.
        Out += char(0xF0 | (c >> 18));
        Out += char(0x80 | ((c >> 12) & 0x3F));
        Out += char(0x80 | ((c >> 6) & 0x3F));
        Out += char(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& Out, char32_t c) {
    if (c < 0x10000) {
        Out += char16_t(c);
    } else {
        // For example, U+1F600 leaves 0xF600 here and becomes the pair D83D DE00.
        c -= 0x10000;
        Out += char16_t(0xD800 + (c >> 10));
        Out += char16_t(0xDC00 + (c & 0x3FF));
    }
}

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// One code point from UTF-8 at Text[k]; k moves past what was read.
char32_t NextUtf8(std::string_view Text, std::size_t& k) {
    const auto lead = uint8_t(Text[k++]);
    if (lead < 0x80) return lead;
    int more;
    char32_t c, least;
    // more counts the continuation bytes, and least is the smallest code point the form may carry,
    // so an overlong form such as C0 80 is refused below.
    if ((lead & 0xE0) == 0xC0) {
        more = 1, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3, c = lead & 0x07, least = 0x10000;
    } else {
        // A stray continuation byte or a lead of F8 and above; only that one byte is consumed.
        return Replacement;
    }
    for (int m = 0; m < more; ++m) {
        // A cut-off sequence gives one replacement, and k stays on the offending byte so that byte
        // is read again as a lead.
        if (k >= Text.size() || (uint8_t(Text[k]) & 0xC0) != 0x80) return Replacement;
        c = (c << 6) | (uint8_t(Text[k++]) & 0x3F);
    }
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    return c < least || c > 0x10FFFF || surrogate ? Replacement : c;
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (std::size_t k = 0; k < Text.size(); ++k) {
        const char16_t u = Text[k];
        // Only a high unit followed by a low one forms a pair; a lone surrogate of either kind
        // falls to the replacement.
        if (IsHigh(u) && k + 1 < Text.size() && IsLow(Text[k + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(Text[k + 1]) - 0xDC00));
            ++k;
        } else {
            AppendUtf8(out, IsHigh(u) || IsLow(u) ? Replacement : char32_t(u));
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view Text) {
    std::u16string out;
    // UTF-8 never needs fewer bytes than UTF-16 needs code units, so this reservation is always
    // enough.
    out.reserve(Text.size());
    for (std::size_t k = 0; k < Text.size();) AppendUtf16(out, NextUtf8(Text, k));
    return out;
}

std::optional<std::u16string_view> BoundedText(const char16_t* P, std::size_t Max) {
    if (!P) return std::nullopt;
    for (std::size_t n = 0; n < Max; ++n)
        if (P[n] == u'\0') return std::u16string_view(P, n);
    return std::nullopt;
}

}  // namespace quorin
