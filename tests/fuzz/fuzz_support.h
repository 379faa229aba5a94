#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>

// A folder of this process for the files a fuzz input is written to.
inline const QString& fuzzFolder() {
    static const QString folder = [] {
        const QString path =
            QDir::tempPath() + QStringLiteral("/quorvane_fuzz_%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(path + QStringLiteral("/QVsubBtxt"));
        return path;
    }();
    return folder;
}

// Writes the input to a file of the fuzz folder and returns its path.
inline QString inputFile(const char* name, const uint8_t* data, size_t size) {
    const QString path = fuzzFolder() + QLatin1Char('/') + QLatin1String(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    if (size > 0 && file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();
    return path;
}

// Stops the run with a message when a property of the code does not hold.
#define FUZZ_CHECK(condition)                                                   \
    do {                                                                        \
        if (!(condition)) {                                                     \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, \
                         #condition);                                           \
            std::abort();                                                       \
        }                                                                       \
    } while (0)
