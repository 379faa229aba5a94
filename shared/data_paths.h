#pragma once

#include <QString>
#include <functional>

// Where the program's files lie. main uses standard(); tests point every path at temporary
// folders.
struct DataPaths {
    QString dataDir;   // holds ChefTable, QV_SireList and breeding.txt
    QString stampDir;  // holds the stamp file: the current directory, or the data folder given

    // C:\qmx on Windows, the folder qmx in the home directory elsewhere; the stamp file in the
    // current directory.
    static DataPaths standard();
    // A data folder given by name (the command line's --data): its stamp file lies in it, so
    // that two data folders started from one folder never share one.
    static DataPaths given(const QString& dataDir);

    QString chefFile() const;        // ChefTable
    QString sireListFile() const;    // QV_SireList
    QString breedingFile() const;    // breeding.txt
    QString chunkDir() const;        // QVsubBtxt in the data folder
    QString chunkFile(int k) const;  // file0 .. file8 in the chunk folder
    QString stampFile() const;       // Quorvane.nnn

    // The text of the "File Error" box for a reference file that cannot be reached: the data
    // folder in native separators and the name, "Missing file:  C:\QMX\" and the name for the
    // standard folder on Windows.
    QString missingFileText(const QString& fileName) const;
    // The same for a data folder on Windows (windows true) or elsewhere, from any system. On
    // Windows C:\qmx is the standard folder in any case and with either slash.
    static QString missingFileTextFor(const QString& dataDir, const QString& fileName,
                                      bool windows);
};

// Throws FileError when the chunk files are not the cut of one breeding file (a cut failed
// part-way); the windows that read them call it first. An empty one checks nothing.
using ChunkCheck = std::function<void()>;
