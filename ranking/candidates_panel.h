#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "ranking/ranking.h"
#include "ranking/ranking_table.h"

class ColumnFitter;
class DosagePlot;
class QAction;
class QMenu;
class QPoint;
class QSplitter;
class QTableView;
class QWidget;
class RankingModel;
class RowTablePanel;

// The candidates' table and their plot side by side ("tableAndPlot"), kept in step: the plot
// marks the current row and a click on a point selects its row, the current candidate stays
// selected across a re-sort or a new filter, the figures stand right after the candidate, the
// columns fit the table's width. A right-click on a row shows the window's entries for its
// candidate; with stallion candidates the table also offers the daughter's mates (Ctrl+D and the
// menu). The widgets are the window's children; owned by the window.
class CandidatesPanel : public QObject {
public:
    struct Actions {
        std::function<void()> open;  // Enter, a double-click, "Open"
        // With stallion candidates: opens the mates of the current row's daughter, and whether
        // the row menu offers them now.
        std::function<void()> openDaughter;
        std::function<bool()> daughterOffered;
        // Whether the dots are the daughters' best foals rather than the foals.
        std::function<bool()> plotShowsDaughters;
        // New rows or a new filter were shown, before the plot follows them.
        std::function<void()> rowsShown;
    };

    // daughterColumns: whether the daughters' columns show at first (stallion candidates).
    CandidatesPanel(QWidget* window, RankingModel* model, CandidateKind candidates,
                    bool daughterColumns, Actions actions);

    RowTablePanel* rows() const { return m_panel; }
    QTableView* table() const { return m_table; }
    DosagePlot* plot() const { return m_plot; }
    QSplitter* splitter() const { return m_splitter; }
    ColumnFitter* fitter() const { return m_fitter; }
    QAction* daughterAction() const { return m_daughterAction; }  // null for mare candidates

    // A right-click on a row lets fill add its entries for the row's candidate.
    void setRowMenu(std::function<void(QMenu* menu, qint32 id, const QString& name)> fill);
    // The index into the model's rows of the current row, or -1.
    int currentIndex() const;
    // Makes rows()[index] the current row and the plot's selection; a hidden one selects nothing.
    void selectIndex(int index);
    // The plot's points again, as the model shows its rows.
    void updatePlot();
    // Shows or hides the daughters' two columns and fits the columns again.
    void showDaughterColumns(bool shown);
    // The model's Note column just added: placed after the figures, left-out rows greyed.
    void showNoteColumn();
    // Copies the selected rows as the table shows their columns.
    void copySelection();
    // The model's columns in the order the table shows them.
    std::vector<RankColumn> shownColumns() const;

protected:
    // Ctrl+D in the table opens the daughter's mates, where the panel offers them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRowMenu(const QPoint& at);

    QWidget* m_window;
    RankingModel* m_model;
    CandidateKind m_candidates;
    Actions m_actions;
    std::function<void(QMenu*, qint32, const QString&)> m_fillMenu;
    int m_keptIndex = -1;  // the selected row across a re-sort

    RowTablePanel* m_panel = nullptr;
    QTableView* m_table = nullptr;
    DosagePlot* m_plot = nullptr;
    QSplitter* m_splitter = nullptr;
    ColumnFitter* m_fitter = nullptr;
    QAction* m_daughterAction = nullptr;
};
