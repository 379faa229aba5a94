#include "shared/data_paths.h"

#include <QDir>

DataPaths DataPaths::standard() {
#ifdef Q_OS_WIN
    const QString data = QStringLiteral("C:/qmx");
#else
    const QString data = QDir::homePath() + QStringLiteral("/qmx");
#endif
    return DataPaths{data, QStringLiteral(".")};
}

DataPaths DataPaths::given(const QString& dataDir) { return DataPaths{dataDir, dataDir}; }

QString DataPaths::chefFile() const { return dataDir + QStringLiteral("/ChefTable"); }
QString DataPaths::sireListFile() const { return dataDir + QStringLiteral("/QV_SireList"); }
QString DataPaths::breedingFile() const { return dataDir + QStringLiteral("/breeding.txt"); }
QString DataPaths::chunkDir() const { return dataDir + QStringLiteral("/QVsubBtxt"); }
QString DataPaths::chunkFile(int k) const {
    return chunkDir() + QStringLiteral("/file") + QString::number(k);
}
QString DataPaths::stampFile() const { return stampDir + QStringLiteral("/Quorvane.nnn"); }

QString DataPaths::missingFileText(const QString& fileName) const {
#ifdef Q_OS_WIN
    constexpr bool windows = true;
#else
    constexpr bool windows = false;
#endif
    return missingFileTextFor(dataDir, fileName, windows);
}

QString DataPaths::missingFileTextFor(const QString& dataDir, const QString& fileName,
                                      bool windows) {
    const QString missing = QStringLiteral("Missing file:  ");
    if (!windows) return missing + dataDir + QLatin1Char('/') + fileName;
    QString folder = dataDir;
    folder.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QString bare = folder;
    while (bare.size() > 3 && bare.endsWith(QLatin1Char('\\'))) bare.chop(1);
    // The standard folder is named in one spelling, however the path writes it.
    if (bare.compare(QLatin1String("C:\\qmx"), Qt::CaseInsensitive) == 0)
        return missing + QStringLiteral("C:\\QMX\\") + fileName;
    return missing + folder + QLatin1Char('\\') + fileName;
}
