// The edit-line dialog of View > Edit Line: which grid lines the free-form
// page shows and lets the user pick. A closed direction repeats its first line
// as its last, so that line is listed once and follows its partner on OK.
#pragma once

#include <QDialog>

#include "uCSType.h"
#include "uScPALVEN.h"

class QListWidget;
class QPushButton;

namespace quorin {

class TEditLineDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int FixedClientWidth = 253;
    static constexpr int LeastClientHeight = 228;

    explicit TEditLineDlg(QWidget* parent = nullptr);

    // Lists the lines of CS and works on the free-form page's PalvenLnI and
    // PalvenLnJ; the buttons change them at once, single ticks on OK.
    void Execute(TCS& CS);

    TScType _ScType = SCTYPE_SPHERE;
    int CPMaxI = 0;
    int CPMaxJ = 0;
    // The lines as the dialog opened, for "Retry".
    TPalvenLn LnI{};
    TPalvenLn LnJ{};

    // Fills both lists for the stitching type and grid size.
    void DispLn();
    // Ticks := the page's lines.
    void UpdateLn();
    // The page's lines := the ticks, seam copies included.
    void ModLn();

    QListWidget* CLBLnI;  // columns
    QListWidget* CLBLnJ;  // rows, from the top
    QPushButton* BSelectAll;
    QPushButton* BSelectNone;
    QPushButton* BReverse;
    QPushButton* BRetry;
    QPushButton* BOK;

private:
    // Every listed entry of both lines := Value(old entry).
    template <class F>
    void SetAll(F Value);
};

inline TEditLineDlg* EditLineDlg = nullptr;

}  // namespace quorin
