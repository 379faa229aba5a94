#include <QApplication>
#include <QGuiApplication>

#include "app/application.h"
#include "app/application_setup.h"
#include "app/main_window.h"
#include "cli/command_line.h"
#include "picture/pedigree_picture.h"
#include "shared/platform.h"

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
    // A command-line run needs no display, so it starts before any QApplication.
    if (wantsCommandLine(arguments)) {
        setUpCommandLineOutput();
        if (!wantsPicture(arguments)) return runCommandLine(argc, argv);
        // Painting text needs a QGuiApplication, which needs no display here.
        paintWithoutDisplay();
        QGuiApplication app(argc, argv);
        const PictureWriters pictures{
            [](const PedigreeView& view, const QString& footer, const QString& path) {
                writePedigreePng(path, view, pictureColours(view), footer);
            },
            [](const PedigreeView& view, const QString& footer, const QString& path) {
                writePedigreePdf(path, view, pictureColours(view), footer);
            }};
        return runCommandLine(argc, argv, pictures);
    }

    QApplication app(argc, argv);
    setUpApplication();
    // The application's own arguments: on Windows they keep a folder's name whole in any code
    // page, which argv does not.
    Application program(windowDataPaths(QCoreApplication::arguments()));
    if (!program.started()) return 1;
    program.window().show();
    return QApplication::exec();
}
