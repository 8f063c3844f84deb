#include "uPlugSetupDlg01.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "uIniFile.h"

namespace quorin {

TPlugSetupDlg01::TPlugSetupDlg01(QWidget* Parent)
    : TPlugSetupDlg01(
          {"r01 Tetrahedron", "r02 Octahedron", "r03 Cube", "r04 Dodecahedron", "r05 Icosahedron", "s01 Cuboctahedron",
           "s02 Icosidodecahedron", "s03 Truncated tetrahedron", "s04 Truncated octahedron", "s05 Truncated cube",
           "s06 Truncated icosahedron", "s07 Truncated dodecahedron", "s08 Rhombicuboctahedron",
           "s09 Rhombicosidodecahedron", "s10 Truncated cuboctahedron", "k03 Small stellated dodecahedron",
           "k05 Great stellated dodecahedron"},
          Parent) {}

TPlugSetupDlg01::TPlugSetupDlg01(std::initializer_list<const char*> Items, QWidget* Parent)
    : TPlugSetupBase("Plyhedron Plug-in", Parent) {
    ComboBox1 = NewList(this, Items);
    SpinBox1 = NewSpinBox(this, 1, 10);

    auto* form = new QFormLayout;
    form->addRow("Type:", ComboBox1);
    form->addRow("Size:", SpinBox1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    AddOK(*top);
}

bool TPlugSetupDlg01::Execute(const std::string& Path) {
    RegFile = Path;
    return Run();
}

void TPlugSetupDlg01::RegLoad() {
    PolyhdType = 0;
    PolyhdSize = 10;
    {
        const TMemIniFile ini(RegFile, TIniAccess::ReadOnly);
        PolyhdType = ini.ReadInteger(PlugSetupSection, "Type", PolyhdType);
        PolyhdSize = ini.ReadInteger(PlugSetupSection, "Size", PolyhdSize);
    }
    ParamSet();
}

void TPlugSetupDlg01::ParamSet() {
    ComboBox1->setCurrentIndex(std::clamp(PolyhdType, 0, ComboBox1->count() - 1));
    SpinBox1->setValue(std::clamp(PolyhdSize, SpinBox1->minimum(), SpinBox1->maximum()));
}

void TPlugSetupDlg01::ParamGet() {
    PolyhdType = ComboBox1->currentIndex();
    PolyhdSize = SpinBox1->value();
}

void TPlugSetupDlg01::RegSave() {
    TMemIniFile ini(RegFile);
    ini.WriteInteger(PlugSetupSection, "Type", PolyhdType);
    ini.WriteInteger(PlugSetupSection, "Size", PolyhdSize);
    ini.UpdateFile();
}

}  // namespace quorin
