#include "uPlugSetupDlg02.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "uIniFile.h"

namespace quorin {

namespace {

struct TStairsSize {
    const char* Caption;
    int32_t Columns;
};

const TStairsSize StairsSizes[] = {{"32x32", 33}, {"64x16", 65}, {"128x8", 129}, {"16x64", 17}, {"8x128", 9}};

const char* const StairsTypeNames[] = {"Box Stairs", "Open Stairs", "Box Stairs with sleeves",
                                       "Open Stairs with sleeves"};

constexpr int32_t StepsMin = 3;

}  // namespace

TPlugSetupDlg02::TPlugSetupDlg02(QWidget* Parent) : TPlugSetupBase("Stairs Plug-in Dialog", Parent) {
    ComboBox1 = new QComboBox(this);
    for (const TStairsSize& s : StairsSizes) ComboBox1->addItem(s.Caption);
    ComboBox2 = new QComboBox(this);
    for (const char* name : StairsTypeNames) ComboBox2->addItem(name);
    SpinBox1 = new QSpinBox(this);
    SpinBox2 = new QSpinBox(this);
    SpinBox2->setRange(0, 16);
    SpinBox3 = new QSpinBox(this);
    SpinBox3->setRange(0, 16);
    SetupCheck();

    auto* form = new QFormLayout;
    form->addRow("Size:", ComboBox1);
    form->addRow("Stairs Type:", ComboBox2);
    form->addRow("Steps:", SpinBox1);
    form->addRow("Sleeve Height:", SpinBox2);
    form->addRow("Sleeve Width:", SpinBox3);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    AddOK(*top);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TPlugSetupDlg02::SetupCheck);
}

bool TPlugSetupDlg02::Execute(const std::string& Path) {
    RegPath = Path;
    return Run();
}

void TPlugSetupDlg02::RegLoad() {
    StairsAR = 0;
    StairsType = 0;
    StairsSteps = 16;
    SleeveHeight = 0;
    SleeveWidth = 2;
    {
        const TMemIniFile ini(RegPath, TIniAccess::ReadOnly);
        StairsAR = ini.ReadInteger(PlugSetupSection, "AR", StairsAR);
        StairsType = ini.ReadInteger(PlugSetupSection, "Type", StairsType);
        StairsSteps = ini.ReadInteger(PlugSetupSection, "Steps", StairsSteps);
        SleeveHeight = ini.ReadInteger(PlugSetupSection, "SleeveHeight", SleeveHeight);
        SleeveWidth = ini.ReadInteger(PlugSetupSection, "SleeveWidth", SleeveWidth);
    }
    ParamSet();
}

void TPlugSetupDlg02::SetupCheck() {
    const int item = ComboBox1->currentIndex();
    const int32_t columns = StairsSizes[item >= 0 && item < int(std::size(StairsSizes)) ? item : 0].Columns;
    const int32_t rows = 1024 / (columns - 1) + 1;
    SpinBox1->setRange(StepsMin, (rows - 1) / 2);
}

void TPlugSetupDlg02::ParamSet() {
    {
        const QSignalBlocker block(ComboBox1);
        ShowIndex(*ComboBox1, StairsAR);
    }
    SetupCheck();
    ShowIndex(*ComboBox2, StairsType);
    SpinBox1->setValue(StairsSteps);
    SpinBox2->setValue(SleeveHeight);
    SpinBox3->setValue(SleeveWidth);
}

void TPlugSetupDlg02::ParamGet() {
    StairsAR = ComboBox1->currentIndex();
    StairsType = ComboBox2->currentIndex();
    StairsSteps = SpinBox1->value();
    SleeveHeight = SpinBox2->value();
    SleeveWidth = SpinBox3->value();
}

void TPlugSetupDlg02::RegSave() {
    TMemIniFile ini(RegPath);
    ini.WriteInteger(PlugSetupSection, "AR", StairsAR);
    ini.WriteInteger(PlugSetupSection, "Type", StairsType);
    ini.WriteInteger(PlugSetupSection, "Steps", StairsSteps);
    ini.WriteInteger(PlugSetupSection, "SleeveHeight", SleeveHeight);
    ini.WriteInteger(PlugSetupSection, "SleeveWidth", SleeveWidth);
    ini.UpdateFile();
}

}  // namespace quorin
