// The outcome of reading or writing a picture file, shared by the codecs and
// the bitmap wrapper. Unsupported is the quiet case (a variant or extension no
// codec serves: the picture arrives empty, callers need not show an error);
// Failed is a real error (cannot open or create, truncated or corrupt data,
// a write that did not reach the disk).
#pragma once

#include <QString>

namespace quorin {

enum class TIOStatus { Ok, Unsupported, Failed };

struct TIOResult {
    TIOStatus Status = TIOStatus::Ok;
    QString Message;  // why, when not Ok

    bool Ok() const { return Status == TIOStatus::Ok; }
    static TIOResult Success() { return {}; }
    static TIOResult Unsupported(const QString& Why) { return {TIOStatus::Unsupported, Why}; }
    static TIOResult Failed(const QString& Why) { return {TIOStatus::Failed, Why}; }
};

}  // namespace quorin
