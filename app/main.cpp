#include <QApplication>
#include <QPixmap>

#include "app/main_window.h"
#include "cli/command_line.h"
#include "shared/app_icon.h"

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
    // A command-line run needs no display, so it starts before any QApplication.
    if (wantsCommandLine(arguments)) return runCommandLine(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setWindowIcon(QPixmap::fromImage(appIcon()));
    MainForm window(windowDataPaths(arguments));
    if (!window.started()) return 1;
    window.show();
    return QApplication::exec();
}
