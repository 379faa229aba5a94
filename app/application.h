#pragma once

#include <QObject>
#include <memory>

#include "shared/data_paths.h"

class AdditionsController;
class MainForm;
class Workspace;

// The program with its windows: the workspace of the data folder, the main window over it and the
// controller of the added windows. Made by main; creating it runs the start-up sequence.
class Application : public QObject {
    Q_OBJECT
public:
    explicit Application(DataPaths paths, QObject* parent = nullptr);
    ~Application() override;

    // False when a reference file could not be reached: the window must not be shown.
    bool started() const;
    MainForm& window() const { return *m_window; }
    Workspace& workspace() const { return *m_workspace; }
    AdditionsController& additions() const { return *m_additions; }

    // Makes a workspace on folder and shows its horses in the same window, as a start with
    // --data folder would (its own stamp in it); the added windows open anew over it. A folder
    // that lacks a reference file gets its "File Error" message and the program stays on the
    // folder it had: false then. The folder opened is kept first among the recent ones.
    bool openDataFolder(const QString& folder);

private:
    std::unique_ptr<Workspace> m_workspace;
    std::unique_ptr<MainForm> m_window;
    std::unique_ptr<AdditionsController> m_additions;
};
