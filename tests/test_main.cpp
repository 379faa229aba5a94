#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef Q_OS_WIN
    // There the offscreen platform reads its fonts from one folder, the system's unless told
    // otherwise (Wine, which has no Windows faces, is pointed at others).
    if (!qEnvironmentVariableIsSet("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", qgetenv("SystemRoot") + "/Fonts");
#endif
    QApplication app(argc, argv);
#ifdef Q_OS_WIN
    // Tests keep the settings in files of a temporary folder (QSettings::setPath), which the
    // registry, Windows' own place for them, does not follow.
    QSettings::setDefaultFormat(QSettings::IniFormat);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
