// The window's three panes side by side and the handles between them.
#pragma once

class QMainWindow;
class QWidget;

namespace quorin {

class TPaneSplitter;
class TPaneHandle;

struct TPaneSplit {
    TPaneSplitter* Panes = nullptr;
    TPaneHandle* Splitter1 = nullptr;
    TPaneHandle* Splitter2 = nullptr;

    // The splitter as Window's central widget, still empty.
    void Create(QMainWindow& Window);
    // Left, Middle and Third into the splitter, the middle one taking up
    // what the side panes leave of Width; then the handles between them.
    void AddPanes(QWidget* Left, QWidget* Middle, QWidget* Third, int Width);
};

}  // namespace quorin
