#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "app/additions_controller.h"
#include "app/application.h"
#include "app/main_window.h"
#include "shared/data_paths.h"
#include "workspace/workspace.h"

// A started program as a test holds it: the application (workspace, main window, added windows),
// used as a pointer to its main window; reset() ends it.
class StartedApp {
public:
    StartedApp() = default;
    StartedApp(std::nullptr_t) {}  // none started
    explicit StartedApp(std::unique_ptr<Application> app) : m_app(std::move(app)) {}

    MainForm* get() const { return m_app ? &m_app->window() : nullptr; }
    MainForm* operator->() const { return get(); }
    MainForm& operator*() const { return *get(); }
    explicit operator bool() const { return bool(m_app); }
    void reset() { m_app.reset(); }

    Application& app() const { return *m_app; }
    Workspace& workspace() const { return m_app->workspace(); }
    AdditionsController& additions() const { return m_app->additions(); }

private:
    std::unique_ptr<Application> m_app;
};

// A data folder in a temporary directory with the three reference files, and a main window
// started on it.
struct AppData {
    QTemporaryDir dir;
    DataPaths paths;

    AppData();
    // chefRows: lines "NAME,B,I,C,S,P"; the table is padded to 200 records with unused names.
    void writeChef(const QStringList& chefRows, int records = 200);
    void writeSireList(const QByteArray& bytes);
    // Writes a breeding file of the given horses: horse n gets the lines of breedingRecord(n).
    void writeBreeding(int horses);
    void writeBreedingBytes(const QByteArray& bytes);
    // Writes all three files: the worked-example chef rows, a small sire list, 12 horses.
    void writeAll();

    // Starts a main window; message boxes opened during start-up are read and closed, their
    // "title|text" in startupMessage.
    StartedApp start();
    QString startupMessage;
};

// Gives the breeding file of data the date-time 2024-05-DAY 09:30, so that a file written within
// the same second as the last one still counts as a new export.
void stampBreedingFile(const AppData& data, int day);

// The four lines of horse n in the test breeding files, CRLF ended.
QByteArray breedingRecord(int n, const QString& sex = QStringLiteral("Colt"));

// The chef-de-race rows of the worked examples: ALPHA B2; BRAVO I1 C1; CHARLIE B1 I1; DELTA S2;
// ECHO C1 P1.
QStringList exampleChefRows();
