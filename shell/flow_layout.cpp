/*
 * Computes a wrapping, left-to-right placement of controls and applies it as a Qt layout.
 * FlowPlace and FlowMinimumWidth are pure functions over TFlowItem spans: GroupEnd splits the
 * items into groups of one item plus its glued followers, and GroupWidth measures each group.
 * TFlowLayout keeps each item with its join mode. sizeHint, minimumSize and setGeometry each first
 * call Shown to turn the visible entries into TFlowItems from their size hints, then run the pure
 * placement; setGeometry maps the positions back through the parallel item list. The layout
 * deletes the items it still holds when destroyed, while takeAt hands an item to the caller.
 */
#include "flow_layout.h"

#include <QWidget>
#include <algorithm>
#include <climits>

namespace quorin {

namespace {

// The end of the group that begins at First: the next item that is not glued.
size_t GroupEnd(std::span<const TFlowItem> Items, size_t First) {
    // First heads the group even when it is glued itself; with Glued flags false, true, true,
    // false, GroupEnd(0) is 3.
    size_t k = First + 1;
    while (k < Items.size() && Items[k].Glued) ++k;
    return k;
}

int GroupWidth(std::span<const TFlowItem> Items, size_t First, size_t End, int Spacing) {
    int w = 0;
    // Spacing goes only between items: widths 40 and 60 with spacing 4 give 104.
    for (size_t k = First; k < End; ++k) w += Items[k].Width + (k > First ? Spacing : 0);
    return w;
}

}  // namespace

std::vector<TFlowPos> FlowPlace(std::span<const TFlowItem> Items, int Width, int Height, int Spacing) {
    std::vector<TFlowPos> pos(Items.size());
    std::vector<int> lineOf(Items.size()), lineHeights;
    int x = 0;
    for (size_t first = 0; first < Items.size();) {
        const size_t end = GroupEnd(Items, first);
        const int w = GroupWidth(Items, first, end, Spacing);
        const bool lineEmpty = lineHeights.empty() || x == 0;
        // A group that would start an empty line stays there even when wider than Width. Otherwise
        // it wraps when it asks for a new line or does not fit: with Width 100, x 60, Spacing 4
        // and w 40, 60 + 4 + 40 = 104 > 100 wraps.
        if (lineHeights.empty() || (!lineEmpty && (Items[first].NewLine || x + Spacing + w > Width))) {
            lineHeights.push_back(0);
            x = 0;
        }
        for (size_t k = first; k < end; ++k) {
            if (x > 0) x += Spacing;
            pos[k].X = x;
            x += Items[k].Width;
            // The line index is kept for the vertical pass, whose line heights are only known
            // after every item is placed.
            lineOf[k] = int(lineHeights.size()) - 1;
            lineHeights.back() = std::max(lineHeights.back(), Items[k].Height);
        }
        first = end;
    }
    // With no items, the empty position list is returned before any per-line vector is sized.
    if (lineHeights.empty()) return pos;

    const int lines = int(lineHeights.size());
    // Lines of 20 and 30 with Spacing 4 use 54; with Height 60 the spare is 6, so each line grows
    // by 3.
    int used = Spacing * (lines - 1);
    for (int h : lineHeights) used += h;
    // A Height of 0, as sizeHint passes, or lines taller than the box leave the spare at 0, so
    // lines keep their natural height.
    const int spare = std::max(Height - used, 0);
    std::vector<int> lineTop(lines, 0), lineHeight(lines, 0);
    int y = 0;
    for (int l = 0; l < lines; ++l) {
        // The spare height in equal shares, the odd pixels to the first lines.
        lineHeight[l] = lineHeights[l] + spare / lines + (l < spare % lines ? 1 : 0);
        lineTop[l] = y;
        y += lineHeight[l] + Spacing;
    }
    for (size_t k = 0; k < Items.size(); ++k)
        pos[k].Y = lineTop[lineOf[k]] + (lineHeight[lineOf[k]] - Items[k].Height) / 2;
    return pos;
}

// Uses the same grouping as FlowPlace; an empty span gives 0.
int FlowMinimumWidth(std::span<const TFlowItem> Items, int Spacing) {
    int widest = 0;
    for (size_t first = 0; first < Items.size();) {
        const size_t end = GroupEnd(Items, first);
        widest = std::max(widest, GroupWidth(Items, first, end, Spacing));
        first = end;
    }
    return widest;
}

TFlowLayout::TFlowLayout(int Spacing) : FSpacing(Spacing) {}

TFlowLayout::~TFlowLayout() {
    // Only the items still held are deleted; those removed by takeAt are not touched.
    for (const TEntry& e : FEntries) delete e.Item;
}

void TFlowLayout::AddWidget(QWidget* W, TJoin Join) {
    // The widget is made a child of the layout's parent widget before its item is stored, and
    // invalidate asks for a new layout pass.
    addChildWidget(W);
    FEntries.push_back({new QWidgetItem(W), Join});
    invalidate();
}

// Items added through the generic QLayout path always join as Apart.
void TFlowLayout::addItem(QLayoutItem* Item) { FEntries.push_back({Item, Apart}); }

int TFlowLayout::count() const { return int(FEntries.size()); }

QLayoutItem* TFlowLayout::itemAt(int Index) const {
    // An out-of-range index yields nullptr, which ends QLayout's walk over the items.
    return Index >= 0 && Index < count() ? FEntries[size_t(Index)].Item : nullptr;
}

QLayoutItem* TFlowLayout::takeAt(int Index) {
    if (Index < 0 || Index >= count()) return nullptr;
    QLayoutItem* item = FEntries[size_t(Index)].Item;
    // The entry leaves FEntries, so the caller now owns the returned item.
    FEntries.erase(FEntries.begin() + Index);
    return item;
}

// No direction is claimed, so the layout asks for no room beyond its hints.
Qt::Orientations TFlowLayout::expandingDirections() const { return {}; }

std::vector<TFlowItem> TFlowLayout::Shown(std::vector<QLayoutItem*>* Items) const {
    std::vector<TFlowItem> shown;
    // A hidden control passes its line break on; glue binds to the shown control before.
    bool newLine = false;
    for (const TEntry& e : FEntries) {
        // The flag builds up over hidden entries: for A, a hidden B marked NewLine and C, C starts
        // the line.
        newLine = newLine || e.Join == NewLine;
        // QWidgetItem reports a hidden widget as empty, so it takes no place and no spacing.
        if (e.Item->isEmpty()) continue;
        const QSize hint = e.Item->sizeHint();
        shown.push_back({hint.width(), hint.height(), newLine, e.Join == Glued});
        if (Items) Items->push_back(e.Item);
        newLine = false;
    }
    return shown;
}

QSize TFlowLayout::sizeHint() const {
    // Every group on its own line's natural run: no wrapping.
    const std::vector<TFlowItem> items = Shown();
    // Half of INT_MAX keeps x + Spacing + w in FlowPlace within int range, and a Height of 0 adds
    // no spare height.
    const std::vector<TFlowPos> pos = FlowPlace(items, INT_MAX / 2, 0, FSpacing);
    QRect box;
    // The union of the item rectangles; with no items it stays an empty rectangle, and only the
    // margins remain.
    for (size_t k = 0; k < items.size(); ++k) box |= QRect(pos[k].X, pos[k].Y, items[k].Width, items[k].Height);
    const QMargins m = contentsMargins();
    return box.size().grownBy(m);
}

QSize TFlowLayout::minimumSize() const {
    const QMargins m = contentsMargins();
    // Only the width is bounded: the widest group plus the margins; the height minimum is 0.
    return QSize(FlowMinimumWidth(Shown(), FSpacing), 0).grownBy(m);
}

void TFlowLayout::setGeometry(const QRect& Rect) {
    QLayout::setGeometry(Rect);
    std::vector<QLayoutItem*> items;
    // Passing items keeps items[k] paired with shown[k] and pos[k].
    const std::vector<TFlowItem> shown = Shown(&items);
    const QRect box = Rect.marginsRemoved(contentsMargins());
    const std::vector<TFlowPos> pos = FlowPlace(shown, box.width(), box.height(), FSpacing);
    for (size_t k = 0; k < items.size(); ++k)
        items[k]->setGeometry(QRect(box.x() + pos[k].X, box.y() + pos[k].Y, shown[k].Width, shown[k].Height));
}

}  // namespace quorin
