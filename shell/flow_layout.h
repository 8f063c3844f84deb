// A layout that places controls left to right and starts a new line where
// the next group no longer fits, so a narrow pane shows every control whole
// instead of squeezing captions. Groups (a label and its box, a row of
// buttons) never part; a control may also start a line of its own.
#pragma once

#include <QLayout>
#include <span>
#include <vector>

namespace quorin {

// One control of a flow as the placement sees it.
struct TFlowItem {
    int Width = 0, Height = 0;
    bool NewLine = false;  // starts a line unless it is the first
    bool Glued = false;    // stays on the line of the item before it
};

struct TFlowPos {
    int X = 0, Y = 0;
    bool operator==(const TFlowPos&) const = default;
};

// Where each item goes in a box of Width x Height, from (0, 0). A group (an
// item and those glued after it) goes on the current line when it fits in
// Width, else it starts the next line; a group wider than Width has a line
// of its own and runs past the edge. Items are Spacing apart in a line and
// lines Spacing apart; lines share the height left over equally and each
// item sits in the middle of its line's height.
std::vector<TFlowPos> FlowPlace(std::span<const TFlowItem> Items, int Width, int Height, int Spacing);

// The width of the widest group: less room cuts a caption.
int FlowMinimumWidth(std::span<const TFlowItem> Items, int Spacing);

class TFlowLayout : public QLayout {
public:
    // Spacing: between controls and between lines.
    explicit TFlowLayout(int Spacing);
    ~TFlowLayout() override;

    enum TJoin { Apart, Glued, NewLine };
    // Adds W after the controls added before; Join says whether it stays with
    // the one before it or starts a new line.
    void AddWidget(QWidget* W, TJoin Join = Apart);

    void addItem(QLayoutItem* Item) override;
    int count() const override;
    QLayoutItem* itemAt(int Index) const override;
    QLayoutItem* takeAt(int Index) override;
    Qt::Orientations expandingDirections() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& Rect) override;

private:
    struct TEntry {
        QLayoutItem* Item;
        TJoin Join;
    };
    // The shown controls, in order, with the entries they came from.
    std::vector<TFlowItem> Shown(std::vector<QLayoutItem*>* Items = nullptr) const;

    std::vector<TEntry> FEntries;
    int FSpacing;
};

}  // namespace quorin
