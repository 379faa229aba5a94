#include <QApplication>
#include <QPixmap>

#include "app/main_window.h"
#include "shared/app_icon.h"
#include "shared/data_paths.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setWindowIcon(QPixmap::fromImage(appIcon()));
    MainForm window(DataPaths::standard());
    if (!window.started()) return 1;
    window.show();
    return QApplication::exec();
}
