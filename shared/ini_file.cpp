/*
 * Implements the ini store. The constructor reads the whole file up to a size cap, and Parse
 * splits it into sections of key/value lines and verbatim lines. Readers look keys up through
 * Find, and writers edit lines in place through WriteString. Text rebuilds the file, and
 * UpdateFile passes it to WriteFileSafely. FReadable, FReadOnly and FUnsaved together decide
 * whether the destructor writes. For a repeated section or key, the first match wins.
 */
#include "ini_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "safe_write.h"
#include "whole_file.h"

namespace quorin {

namespace fs = std::filesystem;

namespace {

// Far beyond any settings file; a bigger file is not one of ours and is not
// loaded into memory.
constexpr std::uintmax_t MaxFileSize = 64u << 20;

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// Returns an empty view for all-blank input; otherwise the span from the first to the last
// non-blank character.
std::string_view Trim(std::string_view s) {
    constexpr std::string_view Blank = " \t\r\n";
    const auto b = s.find_first_not_of(Blank);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(Blank) - b + 1);
}

// Only ASCII letters are folded; every other byte, including each byte of a multibyte UTF-8
// character, must match exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// Decimal with an optional sign, or hexadecimal after "$" or "0x". Hexadecimal
// spans the full 32 bits ("$FFFFFFFF" is -1), as colour values need.
bool ParseInteger(std::string_view t, int32_t& Value) {
    // On any failure Value is left untouched, which is how ReadInteger and ReadColor keep their
    // fallback.
    t = Trim(t);
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (!t.empty() && t[0] == '$') {
        base = 16;
        t.remove_prefix(1);
    } else if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    if (t.empty()) return false;
    uint64_t magnitude = 0;
    // Parsing into an unsigned 64-bit value rejects a second sign ("--5", "$-5") and reports
    // overflow as an error, so the range checks below only see values that fit.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), magnitude, base);
    if (ec != std::errc{} || end != t.data() + t.size()) return false;
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFu) return false;
        const uint32_t bits = uint32_t(magnitude);
        // The sign applies to the 32-bit pattern: "-$10" gives 0u - 16 = 0xFFFFFFF0, which is -16.
        Value = int32_t(negative ? 0u - bits : bits);
        return true;
    }
    // The negative limit is one larger, so "-2147483648" is accepted while "2147483648" is
    // rejected.
    if (magnitude > (negative ? 0x80000000u : 0x7FFFFFFFu)) return false;
    Value = int32_t(negative ? -int64_t(magnitude) : int64_t(magnitude));
    return true;
}

// "." or "," as the decimal separator; std::from_chars ignores the locale.
template <class T>
bool ParseFloat(std::string_view t, T& Value) {
    t = Trim(t);
    if (!t.empty() && t[0] == '+') {
        t.remove_prefix(1);
        // std::from_chars accepts no leading '+', so one is stripped here; a sign after it is
        // refused so "+-1" cannot read as -1.
        if (!t.empty() && (t[0] == '-' || t[0] == '+')) return false;
    }
    std::string s(t);
    // "1,5" becomes "1.5"; every comma is replaced, not only the first.
    std::replace(s.begin(), s.end(), ',', '.');
    if (s.empty()) return false;
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // from_chars accepts "inf" and "nan", and isfinite rejects them; an out-of-range value fails
    // through ec.
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return false;
    Value = v;
    return true;
}

template <class T>
std::string FormatNumber(T Value) {
    char buf[64];
    // Without a format argument, to_chars gives the shortest text that reads back to the same
    // value; an empty string comes back only if the buffer is too small.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, Value);
    return ec == std::errc{} ? std::string(buf, end) : std::string();
}

std::string FormatColor(uint32_t Value) {
    constexpr char Digits[] = "0123456789ABCDEF";
    std::string s = "$";
    // Six digits from bit 20 down to bit 0, so the top byte never appears: 0xFF123456 gives
    // "$123456".
    for (int shift = 20; shift >= 0; shift -= 4) s += Digits[(Value >> shift) & 0xF];
    return s;
}

}  // namespace

TMemIniFile::TMemIniFile(fs::path FileName, TIniAccess Access)
    : FFileName(std::move(FileName)), FReadOnly(Access == TIniAccess::ReadOnly) {
    // The error code is not checked. A failed status call leaves a type other than not_found, so
    // the store becomes unreadable rather than empty.
    std::error_code ec;
    const fs::file_status st = fs::status(FFileName, ec);
    // A missing file keeps FReadable true with no sections, so a writable store can create the
    // file later.
    if (st.type() == fs::file_type::not_found) return;
    std::string text;
    // A directory, another non-regular file, an oversized file or a failed read makes the store
    // unreadable.
    FReadable = st.type() == fs::file_type::regular && ReadWholeFile(FFileName, text, MaxFileSize);
    if (FReadable) Parse(text);
}

TMemIniFile::~TMemIniFile() {
    // FUnsaved starts true, so a writable store over a readable or missing file writes once even
    // if nothing was changed.
    if (!FReadable || !FUnsaved || FReadOnly) return;
    try {
        UpdateFile();
    } catch (...) {
        // Nothing can be reported from here; the old file stays as it was.
    }
}

void TMemIniFile::Parse(std::string_view Text) {
    // Only the file's very first bytes can be its byte-order mark; a mark
    // anywhere else is part of its line.
    if (Text.starts_with(Utf8Bom)) Text.remove_prefix(Utf8Bom.size());
    while (!Text.empty()) {
        const auto eol = Text.find('\n');
        // Trimming removes the '\r' of a CRLF line ending as well as surrounding blanks.
        const std::string_view t = Trim(Text.substr(0, eol));
        // A last line without '\n' is still processed, and the loop then ends.
        Text = eol == std::string_view::npos ? std::string_view() : Text.substr(eol + 1);
        if (t.empty()) continue;
        if (t.front() == '[' && t.back() == ']') {
            FSections.push_back({std::string(Trim(t.substr(1, t.size() - 2))), true, {}});
            continue;
        }
        // Lines before the first header go into a headerless section, which Find and WriteString
        // never match.
        if (FSections.empty()) FSections.push_back({std::string(), false, {}});
        const auto eq = t.find('=');
        const std::string_view key = eq == std::string_view::npos ? std::string_view() : Trim(t.substr(0, eq));
        // Comments, lines without '=' and lines such as "=x" with an empty key are kept whole with
        // an empty Key, so Text writes them back unchanged.
        if (t.front() == ';' || key.empty())
            FSections.back().Lines.push_back({std::string(), std::string(t)});
        else
            FSections.back().Lines.push_back({std::string(key), std::string(Trim(t.substr(eq + 1)))});
    }
}

std::string TMemIniFile::Text() const {
    std::string out;
    for (const TSection& s : FSections) {
        if (s.HasHeader) out += "[" + s.Name + "]\n";
        for (const TLine& l : s.Lines) out += l.Key.empty() ? l.Value + "\n" : l.Key + "=" + l.Value + "\n";
        // Every section is followed by one blank line, including the headerless one.
        out += "\n";
    }
    // Blank lines are not kept, so a line that begins with a mark may now come
    // first; the reader would take that mark for the file's own and read the
    // line differently. A mark of the file's own in front keeps its meaning.
    if (out.starts_with(Utf8Bom)) out.insert(0, Utf8Bom);
    return out;
}

const std::string* TMemIniFile::Find(std::string_view Section, std::string_view Key) const {
    for (const TSection& s : FSections)
        if (s.HasHeader && SameName(s.Name, Section))
            for (const TLine& l : s.Lines)
                if (!l.Key.empty() && SameName(l.Key, Key)) return &l.Value;
    return nullptr;
}

std::string TMemIniFile::ReadString(std::string_view Section, std::string_view Key, std::string_view Default) const {
    const std::string* v = Find(Section, Key);
    return v ? *v : std::string(Default);
}

int32_t TMemIniFile::ReadInteger(std::string_view Section, std::string_view Key, int32_t Default) const {
    const std::string* v = Find(Section, Key);
    int32_t result = Default;
    // A value that does not parse leaves result at Default.
    if (v) ParseInteger(*v, result);
    return result;
}

bool TMemIniFile::ReadBool(std::string_view Section, std::string_view Key, bool Default) const {
    return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

double TMemIniFile::ReadFloat(std::string_view Section, std::string_view Key, double Default) const {
    const std::string* v = Find(Section, Key);
    double result = Default;
    if (v) ParseFloat(*v, result);
    return result;
}

float TMemIniFile::ReadFloat(std::string_view Section, std::string_view Key, float Default) const {
    const std::string* v = Find(Section, Key);
    float result = Default;
    if (v) ParseFloat(*v, result);
    return result;
}

uint32_t TMemIniFile::ReadColor(std::string_view Section, std::string_view Key, uint32_t Default) const {
    const std::string* v = Find(Section, Key);
    int32_t value = int32_t(Default);
    // A missing key yields Default, but a present value that fails to parse yields 0; either way
    // the alpha byte is forced to 0xFF, so "$123456" gives 0xFF123456.
    if (v && !ParseInteger(*v, value)) value = 0;
    return (uint32_t(value) & 0xFFFFFFu) | 0xFF000000u;
}

void TMemIniFile::WriteString(std::string_view Section, std::string_view Key, std::string_view Value) {
    // Set even when the new value equals the old one.
    FUnsaved = true;
    TSection* first = nullptr;
    for (TSection& s : FSections) {
        if (!s.HasHeader || !SameName(s.Name, Section)) continue;
        if (!first) first = &s;
        for (TLine& l : s.Lines)
            if (!l.Key.empty() && SameName(l.Key, Key)) {
                l.Value = Value;
                return;
            }
    }
    // The key goes to the first section with that name, or to a new section at the end.
    if (!first) first = &FSections.emplace_back(TSection{std::string(Section), true, {}});
    first->Lines.push_back({std::string(Key), std::string(Value)});
}

void TMemIniFile::WriteInteger(std::string_view Section, std::string_view Key, int32_t Value) {
    WriteString(Section, Key, FormatNumber(Value));
}

void TMemIniFile::WriteBool(std::string_view Section, std::string_view Key, bool Value) {
    WriteString(Section, Key, Value ? "1" : "0");
}

void TMemIniFile::WriteFloat(std::string_view Section, std::string_view Key, double Value) {
    if (std::isfinite(Value)) WriteString(Section, Key, FormatNumber(Value));
}

void TMemIniFile::WriteFloat(std::string_view Section, std::string_view Key, float Value) {
    if (std::isfinite(Value)) WriteString(Section, Key, FormatNumber(Value));
}

void TMemIniFile::WriteColor(std::string_view Section, std::string_view Key, uint32_t Value) {
    WriteString(Section, Key, FormatColor(Value));
}

bool TMemIniFile::UpdateFile(std::string& Why) {
    if (FReadOnly) {
        Why = "the file was opened for reading only";
        return false;
    }
    if (!FReadable) {
        Why = "the file could not be read, so it is kept as it is";
        return false;
    }
    const std::string text = Text();
    if (!WriteFileSafely(FFileName, BytesWriter(text), Why)) return false;
    // FUnsaved stays set after a failure, so the destructor tries the write again.
    FUnsaved = false;
    return true;
}

bool TMemIniFile::UpdateFile() {
    std::string why;
    return UpdateFile(why);
}

}  // namespace quorin
