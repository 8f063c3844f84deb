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

TIOResult SaveFileSafely(const QString& FileName, const std::function<TIOResult(QIODevice&)>& Write) {
    TIOResult result;
    std::string why;
    const bool written = WriteFileSafely(
        ToPath(FileName),
        [&](std::FILE* Handle) {
            QFile file;
            if (!file.open(Handle, QIODevice::WriteOnly)) {
                result = TIOResult::Failed(file.errorString());
                return false;
            }
            result = Write(file);
            if (!file.flush() && result.Ok()) result = TIOResult::Failed(file.errorString());
            return result.Ok();
        },
        why);
    if (written) return result;
    if (result.Ok()) result = TIOResult::Failed({});
    result.Message = QStringLiteral("Cannot write %1: %2")
                         .arg(FileName, result.Message.isEmpty() ? QString::fromStdString(why) : result.Message);
    return result;
}

TIOResult SaveFileSafely(const QString& FileName, std::string_view Bytes) {
    return SaveFileSafely(FileName, [Bytes](QIODevice& Stream) {
        TBlockWriter w(Stream);
        w.Put(Bytes.data(), Bytes.size());
        return w.Flush() ? TIOResult::Success() : TIOResult::Failed(Stream.errorString());
    });
}

TIOResult SaveFilesSafely(const std::vector<TFileContent>& Files) {
    std::vector<TSafeFile> set;
    for (const TFileContent& f : Files)
        set.push_back({ToPath(f.FileName), BytesWriter(std::string_view(f.Bytes.constData(), size_t(f.Bytes.size())))});
    std::string why;
    if (WriteFilesSafely(set, why)) return TIOResult::Success();
    const QString reason = QString::fromStdString(why);
    return TIOResult::Failed(Files.size() == 1 ? QStringLiteral("Cannot write %1: %2").arg(Files[0].FileName, reason)
                                               : QStringLiteral("Cannot write %1").arg(reason));
}

}  // namespace quorin
