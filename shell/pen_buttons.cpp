/*
 * Creates the four colour pen buttons, the eraser button and the pen width box in Panel, giving
 * each button its highlight, and adds all six to Flow in that order.
 */
#include "pen_buttons.h"

#include <QComboBox>
#include <QToolButton>

#include "flow_layout.h"
#include "panel_widgets.h"

namespace quorin {

void TPenButtons::Create(QWidget* Panel, TFlowLayout& Flow) {
    for (int tag = 0; tag < int(SpBtnPen.size()); ++tag) {
        SpBtnPen[tag] = NewButton(Panel, QString());
        SpBtnPenLight[tag] = NewHighlight(SpBtnPen[tag]);
        // Only tag 0 is added Apart; the later pens, the eraser and the width box follow it Glued.
        Flow.AddWidget(SpBtnPen[tag], tag ? TFlowLayout::Glued : TFlowLayout::Apart);
    }
    spBtnErase = NewButton(Panel, QStringLiteral("E"));
    spBtnErase->setToolTip(QStringLiteral("Eraser"));
    spBtnEraseLight = NewHighlight(spBtnErase);
    Flow.AddWidget(spBtnErase, TFlowLayout::Glued);
    CBPenWidth = new QComboBox(Panel);
    Flow.AddWidget(CBPenWidth, TFlowLayout::Glued);
}

}  // namespace quorin
