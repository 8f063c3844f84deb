// Byte-level file access for the readers and writers: a read-only view of a
// whole stream, a buffered writer that remembers device errors, the one
// conversion between the program's file names (QString) and the standard
// library's paths, and the safe save, which adapts the one routine that
// replaces files (safe_write.h) to Qt devices and TIOResult.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "io_result.h"

namespace quorin {

// The bytes from a stream's current position to its end; a file is mapped into
// memory when the platform allows, anything else is read whole.
class TStreamBytes {
public:
    explicit TStreamBytes(QIODevice& Stream);
    TStreamBytes(const TStreamBytes&) = delete;
    TStreamBytes& operator=(const TStreamBytes&) = delete;
    ~TStreamBytes();

    const uint8_t* Data() const { return Data_; }
    int64_t Size() const { return Size_; }

private:
    QIODevice& Stream_;
    uchar* Map_ = nullptr;
    QByteArray Copy_;
    const uint8_t* Data_ = nullptr;
    int64_t Size_ = 0;
};

// Reading position over bytes in memory; every read first asks Has, so a
// truncated file is noticed instead of read past.
struct TByteCursor {
    const uint8_t* P;
    const uint8_t* End;
    int64_t Left() const { return End - P; }
    bool Has(int64_t Count) const { return Count <= End - P; }
};

// Collects output in large blocks so that codecs may hand over a few bytes at a
// time; once the device refuses bytes, later writes are dropped and Ok() stays false.
class TBlockWriter {
public:
    explicit TBlockWriter(QIODevice& Stream) : Stream_(Stream) {}
    TBlockWriter(const TBlockWriter&) = delete;
    TBlockWriter& operator=(const TBlockWriter&) = delete;

    void Put(const void* Bytes, size_t Count);
    void PutByte(uint8_t B) { Put(&B, 1); }
    // Hands the collected bytes to the device; false when it refused any.
    bool Flush();
    bool Ok() const { return Ok_; }
    // Bytes handed to Put so far.
    int64_t Written() const { return Written_; }

private:
    static constexpr size_t BlockSize = 1 << 20;
    QIODevice& Stream_;
    std::vector<uint8_t> Block_;
    int64_t Written_ = 0;
    bool Ok_ = true;
};

// Opens FileName for reading; on failure the result says why.
TIOResult OpenForReading(QFile& File);

// A file name as the standard library takes it, and back.
std::filesystem::path ToPath(const QString& FileName);
QString ToQString(const std::filesystem::path& FileName);

// Fills a device with a file's content; the answer says why when it could not.
using TDeviceWrite = std::function<TIOResult(QIODevice&)>;

// Writes a file through the set writer of safe_write.h: Write fills the
// device; the target is replaced only when Write answered success and every
// byte was written; otherwise the old file (if any) stays and the result
// names the file and says why.
TIOResult SaveFileSafely(const QString& FileName, const TDeviceWrite& Write);
// The same for content that is already in memory.
TIOResult SaveFileSafely(const QString& FileName, std::string_view Bytes);

// Files replaced as one set: either every file is replaced or, on any
// failure, none is and the result names the file and says why. The writes
// run one after another in the order given, before any file is replaced, so
// a write may use what an earlier one of the same set made; content too large
// to hold whole is made as it is written.
struct TFileWrite {
    QString FileName;
    TDeviceWrite Write;
};
TIOResult SaveFilesSafely(const std::vector<TFileWrite>& Files);

// The same for files whose content is already in memory.
struct TFileContent {
    QString FileName;
    QByteArray Bytes;
};
TIOResult SaveFilesSafely(const std::vector<TFileContent>& Files);

}  // namespace quorin
