#include <QApplication>

#include "app/main_window.h"
#include "shared/data_paths.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    MainForm window(DataPaths::standard());
    if (!window.started()) return 1;
    window.show();
    return QApplication::exec();
}
