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

private:
    std::unique_ptr<Workspace> m_workspace;
    std::unique_ptr<MainForm> m_window;
    std::unique_ptr<AdditionsController> m_additions;
};
