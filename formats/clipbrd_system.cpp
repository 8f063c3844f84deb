/*
 * Moves point blocks through the system clipboard under the program's own format name. Copying
 * cuts the selection into a block and stores its bytes; pasting first asks whether the clipboard
 * holds that format, then decodes the bytes and lays them over the selection. ClipFormatKnown and
 * ClipFormatHas cache that answer, and a watcher set up on first use clears it on each clipboard
 * change.
 */
#include "uClipBrd.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace quorin {

namespace {

QString FormatName() { return QString::fromLatin1(ClipboardFormatName); }

// From the first use on, any change of the clipboard (ours or another
// program's) makes the kept answer stale.
QClipboard* Clipboard() {
    QClipboard* clip = QGuiApplication::clipboard();
    if (!ClipboardWatched) {
        QObject::connect(clip, &QClipboard::dataChanged, clip, [] { ClipFormatKnown = false; });
        ClipboardWatched = true;
    }
    return clip;
}

}  // namespace

void ClipboardCopyCustom(const TPointBlock& Block) {
    const std::vector<uint8_t> bytes = PointBlockToBytes(Block);
    // setMimeData takes ownership of this object.
    auto* data = new QMimeData;
    data->setData(FormatName(), QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    // Taking the new data replaces every format the clipboard held.
    Clipboard()->setMimeData(data);
    // Data just stored holds the format, so the next check needs no read.
    ClipFormatKnown = true;
    ClipFormatHas = true;
}

bool ClipboardPasteCustom(TPointBlock& Block) {
    Block = {};
    const QMimeData* data = Clipboard()->mimeData();
    if (!data || !data->hasFormat(FormatName())) return false;
    const QByteArray bytes = data->data(FormatName());
    return PointBlockFromBytes(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), Block);
}

bool CanBitmapClipPaste() {
    QClipboard* clip = Clipboard();
    // Reads the clipboard only when a change has made the cached answer stale.
    if (!ClipFormatKnown) {
        const QMimeData* data = clip->mimeData();
        ClipFormatHas = data && data->hasFormat(FormatName());
        ClipFormatKnown = true;
    }
    return ClipFormatHas;
}

bool BitmapClipCopy(const TCS& CS) {
    TPointBlock block;
    if (!PointBlockCut(CS, block)) return false;
    ClipboardCopyCustom(block);
    return true;
}

bool BitmapClipPaste(TCS& CS) {
    if (!CanBitmapClipPaste()) return false;
    TPointBlock block;
    if (!ClipboardPasteCustom(block)) return false;
    return PointBlockLay(CS, block);
}

}  // namespace quorin
