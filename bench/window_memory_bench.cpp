// The window's memory on the 100,000-horse demo data: the peak with find by name and best mares
// open (the stud book read, every mare ranked for one stallion, a first letter typed into find)
// against the peak of the window idle after start (limit 1.5). Linux only: it reads the peak
// from /proc/self/status. The chunk files are cut before the window starts, so that the start
// itself reads no breeding file.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "app/application.h"
#include "app/main_window.h"
#include "breeding/chunk_split.h"
#include "finder/find_window.h"
#include "ranking/best_mates_window.h"
#include "ranking/ranking_model.h"
#include "shared/text_files.h"

namespace {

// VmHWM or VmRSS of this process in KiB, or -1.
long long statusKiB(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ')[0].toLongLong();
    return -1;
}

void trigger(MainForm& form, Qt::Key key) {
    for (QAction* action : form.actions())
        if (action->shortcut() == QKeySequence(key)) action->trigger();
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const DataPaths paths{dir.path(), dir.path()};
    if (QProcess::execute(QStringLiteral(QUORVANE_DEMO_DATA), {dir.path(), "100000"}) != 0)
        return 1;
    splitBreedingFile(paths, {});
    writeStamp(paths.stampFile(), fileDateTimeText(paths.breedingFile()));
    QFile sires(paths.sireListFile());
    if (!sires.open(QIODevice::ReadOnly)) return 1;
    const QString stallion = QString::fromLatin1(sires.readLine().split(',')[0]);

    Application program(paths);
    if (!program.started()) return 1;
    MainForm& form = program.window();
    form.show();
    QApplication::processEvents();
    form.lookUp(4242);
    const long long idle = statusKiB("VmHWM:");

    trigger(form, Qt::Key_F3);
    auto* finder = form.findChild<FindWindow*>();
    finder->findText()->setText(QStringLiteral("a"));
    trigger(form, Qt::Key_F7);
    auto* mares = form.findChild<BestMatesWindow*>(QStringLiteral("BestMares"));
    mares->rankForStallionName(stallion);
    QApplication::processEvents();
    const long long open = statusKiB("VmHWM:");
    std::printf("window idle after start: peak %lld MiB\n", idle >> 10);
    std::printf("find (\"a\") and best mares (%d mares for %s) open: peak %lld MiB\n",
                mares->model()->rowCount(), qPrintable(stallion), open >> 10);
    std::printf("peak with find and best mares / idle (limit 1.5)   %.2f\n",
                double(open) / double(idle));
    return 0;
}
