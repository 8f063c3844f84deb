// An ini store shared by the editor and the plug-ins, so that both read and
// write the same files the same way. The whole file is read when the store is
// opened and written back when it is released; sections, keys, comments and
// anything the program does not know keep their place. Numbers are written
// with "." and read with "." or "," whatever the process locale.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

// ReadOnly: a store for a reader that must leave the file alone (the plug-ins
// read the settings files the host's dialogs write); it never writes.
enum class TIniAccess { ReadWrite, ReadOnly };

class TMemIniFile {
public:
    // Reads the whole file; a missing file reads as empty.
    explicit TMemIniFile(std::filesystem::path FileName, TIniAccess Access = TIniAccess::ReadWrite);
    // Writes the contents back unless that already happened, the file could
    // not be read or the store is read-only. A failure here goes unreported;
    // call UpdateFile to know.
    ~TMemIniFile();
    TMemIniFile(const TMemIniFile&) = delete;
    TMemIniFile& operator=(const TMemIniFile&) = delete;

    const std::filesystem::path& FileName() const { return FFileName; }
    // False when the file exists but could not be read. Such a store never
    // writes, so a file it could not see is never replaced by a partial one.
    bool Readable() const { return FReadable; }

    // Each reader answers Default when the key is missing or its value does
    // not convert. Section and key names match without regard to ASCII case.
    std::string ReadString(std::string_view Section, std::string_view Key, std::string_view Default) const;
    // Decimal, or hexadecimal after "0x" or "$".
    int32_t ReadInteger(std::string_view Section, std::string_view Key, int32_t Default) const;
    // An integer; anything but 0 is true.
    bool ReadBool(std::string_view Section, std::string_view Key, bool Default) const;
    // Non-finite and out-of-range values keep the default.
    double ReadFloat(std::string_view Section, std::string_view Key, double Default) const;
    float ReadFloat(std::string_view Section, std::string_view Key, float Default) const;
    // "$RRGGBB" (any integer form); the answer is always opaque and a value
    // that does not convert gives opaque black.
    uint32_t ReadColor(std::string_view Section, std::string_view Key, uint32_t Default) const;

    // A new key goes to the end of its section, a new section to the end of the file.
    void WriteString(std::string_view Section, std::string_view Key, std::string_view Value);
    void WriteInteger(std::string_view Section, std::string_view Key, int32_t Value);
    void WriteBool(std::string_view Section, std::string_view Key, bool Value);
    // Shortest text that reads back to the same value. A non-finite value is
    // not written: the key keeps what it had.
    void WriteFloat(std::string_view Section, std::string_view Key, double Value);
    void WriteFloat(std::string_view Section, std::string_view Key, float Value);
    // "$RRGGBB" in upper case; the alpha byte is dropped.
    void WriteColor(std::string_view Section, std::string_view Key, uint32_t Value);

    // Writes the whole contents to a temporary file beside the target and
    // renames it over the target, so the file is either the old one or the new
    // one. False, with the old file untouched, when the store is read-only or
    // could not read the file, the file is read-only, or anything in the write
    // fails; Why then says which.
    bool UpdateFile(std::string& Why);
    bool UpdateFile();

private:
    struct TLine {
        std::string Key;  // empty for a line kept verbatim (comment or text without "=")
        std::string Value;
    };
    struct TSection {
        std::string Name;
        bool HasHeader = true;  // false only for lines before the first section
        std::vector<TLine> Lines;
    };

    const std::string* Find(std::string_view Section, std::string_view Key) const;
    void Parse(std::string_view Text);
    std::string Text() const;

    std::filesystem::path FFileName;
    std::vector<TSection> FSections;
    bool FReadable = true;
    bool FReadOnly = false;
    bool FUnsaved = true;  // the contents differ from what this store last wrote
};

}  // namespace quorin
