// Cuts DATA_FOLDER/breeding.txt into DATA_FOLDER/QVsubBtxt/file0..file8, as the program does at
// start-up, without any window; used to time the cut against cp.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "breeding/chunk_split.h"
#include "shared/file_error.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: split_tool DATA_FOLDER\n");
        return 2;
    }
    const DataPaths paths{QString::fromLocal8Bit(argv[1]), QDir::currentPath()};
    try {
        QDir().mkpath(paths.chunkDir());
        splitBreedingFile(paths, [](int) {});
    } catch (const FileError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
