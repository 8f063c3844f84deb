/*
 * Gives the codecs a file's bytes and a way to write them. TStreamBytes exposes every byte from a
 * stream's current position, mapping a random-access QFile and otherwise reading the rest into its
 * own copy. TBlockWriter gathers small writes into blocks of BlockSize before they reach the
 * stream. OpenForReading and SaveFileSafely wrap opening and saving in TIOResult messages that
 * name the file.
 */
#include "uFMXFileBytes.h"

#include <QSaveFile>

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
    // madvise needs a page-aligned start, so the range begins at the page holding Data and grows
    // by the gap: with 4096-byte pages, begin 0x1010 gives from 0x1000 and 16 more bytes.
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
        // An empty rest is never mapped and falls through to readAll.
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
    // The stream must still be the same QFile and outlive this object.
    if (Map_) static_cast<QFile&>(Stream_).unmap(Map_);
}

void TBlockWriter::Put(const void* Bytes, size_t Count) {
    // Counts every byte asked for, including those dropped after a failure.
    Written_ += int64_t(Count);
    if (!Ok_) return;
    const auto* b = static_cast<const uint8_t*>(Bytes);
    // A piece that does not fit flushes the block first, so bytes keep their order.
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
    // Cleared even after a failed write.
    Block_.clear();
    return Ok_;
}

TIOResult OpenForReading(QFile& File) {
    if (File.open(QIODevice::ReadOnly)) return TIOResult::Success();
    return TIOResult::Failed(QStringLiteral("Cannot open %1: %2").arg(File.fileName(), File.errorString()));
}

TIOResult SaveFileSafely(const QString& FileName, const std::function<TIOResult(QIODevice&)>& Write) {
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        return TIOResult::Failed(QStringLiteral("Cannot create %1: %2").arg(FileName, file.errorString()));
    TIOResult result = Write(file);
    if (!result.Ok()) {
        // QSaveFile leaves any existing file untouched when cancelled.
        file.cancelWriting();
        result.Message = QStringLiteral("Cannot write %1: %2")
                             .arg(FileName, result.Message.isEmpty() ? file.errorString() : result.Message);
        return result;
    }
    if (!file.commit())
        return TIOResult::Failed(QStringLiteral("Cannot write %1: %2").arg(FileName, file.errorString()));
    return result;
}

}  // namespace quorin
