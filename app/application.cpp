#include "app/application.h"

#include "app/additions_controller.h"
#include "app/main_window.h"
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
}

// The added windows are the main window's children: they go with it, before the controller and
// the workspace they ask.
Application::~Application() {
    m_window.reset();
    m_additions.reset();
}

bool Application::started() const { return m_window->started(); }
