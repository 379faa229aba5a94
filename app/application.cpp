#include "app/application.h"

#include <QSettings>

#include "app/additions_controller.h"
#include "app/main_window.h"
#include "workspace/recent_folders.h"
#include "workspace/workspace.h"

Application::Application(DataPaths paths, QObject* parent)
    : QObject(parent),
      m_workspace(std::make_unique<Workspace>(std::move(paths))),
      m_window(std::make_unique<MainForm>(*m_workspace)),
      m_additions(std::make_unique<AdditionsController>(*m_workspace, *m_window)) {
    connect(m_window.get(), &MainForm::shownChanged, m_additions.get(),
            &AdditionsController::refreshMarks);
    connect(m_window.get(), &MainForm::menuAboutToShow, m_additions.get(),
            &AdditionsController::refreshMarks);
    connect(m_additions.get(), &AdditionsController::dataFolderChosen, this,
            &Application::openDataFolder);
    QSettings settings;
    m_additions->setRecentFolders(RecentFolders(settings).folders());
}

bool Application::openDataFolder(const QString& folder) {
    auto next = std::make_unique<Workspace>(DataPaths::given(folder));
    if (!m_window->useWorkspace(*next)) return false;
    m_additions->setWorkspace(*next);
    const QString left = m_workspace->paths().dataDir;
    // The workspace left goes only now: nothing refers to it any more.
    m_workspace = std::move(next);
    QSettings settings;
    RecentFolders recent(settings);
    recent.add(left);
    recent.add(folder);
    m_additions->setRecentFolders(recent.folders());
    return true;
}

// The added windows are the main window's children: they go with it, before the controller and
// the workspace they ask.
Application::~Application() {
    m_window.reset();
    m_additions.reset();
}

bool Application::started() const { return m_window->started(); }
