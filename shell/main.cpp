#include <QApplication>

#include "uMainFrm.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("QUORIN7");
    QApplication::setApplicationVersion(QUORIN_VERSION);
    quorin::TMainFrm frm;
    frm.show();
    return app.exec();
}
