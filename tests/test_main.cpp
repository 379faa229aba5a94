#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

namespace {

// Gives every test settings of its own, in a temporary folder, before its fixture runs: tests
// running side by side, one after another in one process or in two builds at once never read what
// another wrote, nor the user's own. A fixture may still point them at a folder of its choosing.
class OwnSettingsPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        m_folder = std::make_unique<QTemporaryDir>();
        for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, m_folder->path());
    }
    void OnTestEnd(const ::testing::TestInfo&) override { m_folder.reset(); }

    std::unique_ptr<QTemporaryDir> m_folder;
};

}  // namespace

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
    ::testing::UnitTest::GetInstance()->listeners().Append(new OwnSettingsPerTest);
    return RUN_ALL_TESTS();
}
