#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <ostream>

// Runs the built program (QUORVANE_BINARY, set by the test build) with the arguments, without a
// display, and returns its exit status and both outputs. outputFile: where its standard output
// goes instead (out is then empty), such as /dev/full.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// How a run is started: a command that starts the program in its place (empty: the program itself),
// such as setpriv and its arguments, and variables set in its environment.
struct CliStart {
    QStringList command;
    QProcessEnvironment environment;  // set over the system's
};

inline CliRun runQuorvane(const QStringList& arguments, const CliStart& start,
                          const QString& outputFile = QString()) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A command-line run needs no display at all.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(start.environment);
    process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty()) process.setStandardOutputFile(outputFile, QIODevice::Append);
    QStringList command = start.command;
    command << QStringLiteral(QUORVANE_BINARY) << arguments;
    process.start(command.takeFirst(), command);
    CliRun run;
    if (!process.waitForFinished(60000)) return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

inline CliRun runQuorvane(const QStringList& arguments, const QString& outputFile = QString()) {
    return runQuorvane(arguments, CliStart{}, outputFile);
}
