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
    return QStringLiteral("Missing file:  C:\\QMX\\") + fileName;
#else
    return QStringLiteral("Missing file:  ") + QDir::toNativeSeparators(dataDir) +
           QDir::separator() + fileName;
#endif
}
