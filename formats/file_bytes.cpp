#include "file_bytes.h"

#include "safe_write.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace quorin {

namespace {

// A mapped file is otherwise entered one page fault at a time as the codec
// reads it; asking for the whole view at once is one call. Only a hint:
// where the system lacks it, the pages come in as they are read.
void Prefault(const uchar* Data, int64_t Size) {
#if defined(__linux__) && defined(MADV_POPULATE_READ)
    constexpr int64_t Worthwhile = int64_t(1) << 20;
    if (Size < Worthwhile) return;
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<uintptr_t>(Data);
    const uintptr_t from = begin & ~(page - 1);
    madvise(reinterpret_cast<void*>(from), size_t(begin - from) + size_t(Size), MADV_POPULATE_READ);
#else
    (void)Data;
    (void)Size;
#endif
}

}  // namespace

TStreamBytes::TStreamBytes(QIODevice& Stream) : Stream_(Stream) {
    const int64_t start = Stream.isSequential() ? 0 : Stream.pos();
    if (auto* file = qobject_cast<QFile*>(&Stream); file && !Stream.isSequential()) {
        const int64_t size = file->size() - start;
        if (size > 0) Map_ = file->map(start, size);
        if (Map_) {
            Prefault(Map_, size);
            Data_ = Map_;
            Size_ = size;
            return;
        }
    }
    Copy_ = Stream.readAll();
    Data_ = reinterpret_cast<const uint8_t*>(Copy_.constData());
    Size_ = Copy_.size();
}

TStreamBytes::~TStreamBytes() {
    if (Map_) static_cast<QFile&>(Stream_).unmap(Map_);
}

void TBlockWriter::Put(const void* Bytes, size_t Count) {
    Written_ += int64_t(Count);
    if (!Ok_) return;
    const auto* b = static_cast<const uint8_t*>(Bytes);
    if (Block_.size() + Count > BlockSize) {
        if (!Flush()) return;
        // A large piece goes straight through instead of being copied twice.
        if (Count >= BlockSize) {
            Ok_ = Stream_.write(reinterpret_cast<const char*>(b), int64_t(Count)) == int64_t(Count);
            return;
        }
    }
    if (Block_.capacity() < BlockSize) Block_.reserve(BlockSize);
    Block_.insert(Block_.end(), b, b + Count);
}

bool TBlockWriter::Flush() {
    if (Ok_ && !Block_.empty()) {
        const auto n = int64_t(Block_.size());
        Ok_ = Stream_.write(reinterpret_cast<const char*>(Block_.data()), n) == n;
    }
    Block_.clear();
    return Ok_;
}

TIOResult OpenForReading(QFile& File) {
    if (File.open(QIODevice::ReadOnly)) return TIOResult::Success();
    return TIOResult::Failed(QStringLiteral("Cannot open %1: %2").arg(File.fileName(), File.errorString()));
}

std::filesystem::path ToPath(const QString& FileName) {
    return std::filesystem::path(QFile::encodeName(FileName).toStdString());
}

QString ToQString(const std::filesystem::path& FileName) {
    return QFile::decodeName(QByteArray::fromStdString(FileName.native()));
}

namespace {

// The set writer's form of Write: a Qt device on the open temporary file.
// Result keeps what Write answered, for the message.
TSafeWriter DeviceWriter(const TDeviceWrite& Write, TIOResult& Result) {
    return [&Write, &Result](std::FILE* Handle) {
        QFile file;
        if (!file.open(Handle, QIODevice::WriteOnly)) {
            Result = TIOResult::Failed(file.errorString());
            return false;
        }
        Result = Write(file);
        if (!file.flush() && Result.Ok()) Result = TIOResult::Failed(file.errorString());
        return Result.Ok();
    };
}

TDeviceWrite BytesWrite(std::string_view Bytes) {
    return [Bytes](QIODevice& Stream) {
        TBlockWriter w(Stream);
        w.Put(Bytes.data(), Bytes.size());
        return w.Flush() ? TIOResult::Success() : TIOResult::Failed(Stream.errorString());
    };
}

}  // namespace

TIOResult SaveFilesSafely(const std::vector<TFileWrite>& Files) {
    std::vector<TIOResult> results(Files.size());
    std::vector<TSafeFile> set;
    set.reserve(Files.size());
    for (size_t k = 0; k < Files.size(); ++k)
        set.push_back({ToPath(Files[k].FileName), DeviceWriter(Files[k].Write, results[k])});
    std::string why;
    if (WriteFilesSafely(set, why)) return TIOResult::Success();
    // A write that failed says why in its own words; any other step in the
    // set writer's, which name the file when the set has several.
    for (size_t k = 0; k < Files.size(); ++k)
        if (!results[k].Ok() && !results[k].Message.isEmpty()) {
            TIOResult r = results[k];
            r.Message = QStringLiteral("Cannot write %1: %2").arg(Files[k].FileName, r.Message);
            return r;
        }
    const QString reason = QString::fromStdString(why);
    return TIOResult::Failed(Files.size() == 1 ? QStringLiteral("Cannot write %1: %2").arg(Files[0].FileName, reason)
                                               : QStringLiteral("Cannot write %1").arg(reason));
}

TIOResult SaveFilesSafely(const std::vector<TFileContent>& Files) {
    std::vector<TFileWrite> set;
    set.reserve(Files.size());
    for (const TFileContent& f : Files)
        set.push_back({f.FileName, BytesWrite(std::string_view(f.Bytes.constData(), size_t(f.Bytes.size())))});
    return SaveFilesSafely(set);
}

TIOResult SaveFileSafely(const QString& FileName, const TDeviceWrite& Write) {
    return SaveFilesSafely(std::vector<TFileWrite>{{FileName, Write}});
}

TIOResult SaveFileSafely(const QString& FileName, std::string_view Bytes) {
    return SaveFileSafely(FileName, BytesWrite(Bytes));
}

}  // namespace quorin
