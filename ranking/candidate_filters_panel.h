#pragma once

#include <QObject>
#include <array>
#include <functional>

#include "ranking/ranking.h"
#include "ranking/ranking_table.h"

class BandEditor;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// The two rows of filters above a window's candidates: the target band (a preset or the four
// ends), the duplicates choice, the name filter, "Show left out" and the count; with stallion
// candidates also what the plot's dots are and whether the daughters' columns show. The band and
// the duplicates choice are kept in the settings, shared by both windows; the daughters' columns
// too. The widgets are the window's children; owned by the window.
class CandidateFiltersPanel : public QObject {
public:
    struct Actions {
        std::function<void()> changed;  // the band, the duplicates, the name or left out
        std::function<void()> dotsChanged;
        std::function<void()> daughterColumnsToggled;  // after the choice is kept
    };

    // Adds the two rows to layout.
    CandidateFiltersPanel(QWidget* window, CandidateKind candidates, QVBoxLayout* layout,
                          Actions actions);

    // The filter the boxes give; an end that is no number yet is left open.
    RankingFilter filter() const;
    // Keeps filter's band and duplicates choice in the settings.
    static void keep(const RankingFilter& filter);
    // The duplicates choice and the band as the settings keep them; the band then says changed.
    void restoreSettings();

    BandEditor* band() const { return m_band; }
    QLineEdit* box(int which) const { return m_filter[static_cast<std::size_t>(which)]; }
    QComboBox* bandChoice() const { return m_bandChoice; }
    QCheckBox* noCloseDuplicates() const { return m_noCloseDuplicates; }
    QCheckBox* showLeftOut() const { return m_showLeftOut; }
    QComboBox* dotsChoice() const { return m_dotsChoice; }            // null for mares
    QCheckBox* daughterColumns() const { return m_daughterColumns; }  // null for mares
    QLabel* count() const { return m_count; }
    // Whether the daughters' columns are asked for, and the daughters' best foals as the dots.
    bool daughterColumnsShown() const;
    bool plotShowsDaughters() const;

private:
    Actions m_actions;
    BandEditor* m_band = nullptr;
    std::array<QLineEdit*, 5> m_filter{};  // DI from, DI to, CD from, CD to, name
    QComboBox* m_bandChoice = nullptr;
    QCheckBox* m_noCloseDuplicates = nullptr;
    QCheckBox* m_showLeftOut = nullptr;
    QComboBox* m_dotsChoice = nullptr;
    QCheckBox* m_daughterColumns = nullptr;
    QLabel* m_count = nullptr;
};
