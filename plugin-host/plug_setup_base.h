// What every parameter dialog of a plug-in type shares. A dialog reads the
// plug-in's settings file (section "Setup"), shows the values and, on OK,
// writes them back; the plug-in then reads the same file, so the keys,
// defaults and ranges of each dialog are that plug-in type's protocol.
// Closing the dialog any other way leaves the file untouched.
#pragma once

#include <QDialog>
#include <QString>
#include <string>

#include "dlg_controls.h"
#include "plug_setup_fields.h"

class QBoxLayout;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

namespace quorin {

inline constexpr char PlugSetupSection[] = "Setup";

class TPlugSetupBase : public QDialog {
    Q_OBJECT

public:
    // Shows the values of the settings file Path (UTF-8); true when the user
    // pressed OK, after the values were written to the file. RegLoad, then
    // the dialog over the main window; on OK ParamGet and RegSave.
    bool Execute(const std::string& Path);

    // The fields' defaults.
    void ParamDefault();
    // The defaults, then the file's values, then ParamSet.
    virtual void RegLoad();
    // Fields to controls.
    virtual void ParamSet();
    // Controls to fields.
    virtual void ParamGet();
    // Every key to the file; other keys in it stay.
    virtual void RegSave();

    std::string RegFile;  // the settings file
    QPushButton* ButtonOK;

protected:
    TPlugSetupBase(const QString& Caption, QWidget* Parent);

    // Ends the dialog's layout with its OK button, and Left (when given) at
    // the left edge.
    void AddOK(QBoxLayout& Top, QPushButton* Left = nullptr);
    // The whole layout: a form of the fields' rows, then the OK row.
    void AddFieldForm(QPushButton* Left = nullptr);

    // The dialog's keys, fields and controls.
    TPlugFields Fields;
};

// The focus moves through Controls in this order.
void SetTabOrder(std::initializer_list<QWidget*> Controls);

}  // namespace quorin
