#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "dosage/band.h"
#include "dosage/chef_table.h"
#include "plan/plan.h"
#include "shared/data_paths.h"

class BreederNotes;

// What the breeding plan works on, without a widget: my mares, the own bands and the stallions'
// books as the breeder's notes keep them, my mares looked up in the stud book, and the plan made
// from a request. Every change is written to the notes first: one they refuse returns its reason
// and changes nothing here. Keeps a reference to table, which must outlive the model.
class BreedingPlanModel {
    Q_DECLARE_TR_FUNCTIONS(BreedingPlanModel)
public:
    BreedingPlanModel(const ChefTable& table, DataPaths paths, std::shared_ptr<StudBookShelf> books,
                      std::shared_ptr<SireListShelf> sires, std::shared_ptr<BreederNotes> notes);

    const BreederNotes& notes() const { return *m_notes; }
    std::shared_ptr<BreederNotes> sharedNotes() const { return m_notes; }

    // My mares as the notes keep them, read again.
    void reloadMares();
    const std::vector<qint32>& mareIds() const { return m_mareIds; }
    // The records of these IDs in the stud book, or the problems of reading it and none.
    MareLookup lookUp(const std::vector<qint32>& ids) const;
    // "ID  NAME, AGEyo SEX", or the ID alone without a record.
    static QString mareText(qint32 id, const BreedingRecord* record);
    // Adds the mare with this ID: her text for the list, or why she is not added (one of my
    // mares already, no mare, the notes refuse) in error.
    QString addMare(qint32 id, QString* error);
    // Removes my mares at these places of the list; the notes' refusal, or empty.
    QString removeMares(std::vector<int> places);

    // The own bands kept; keeping one the presets or the own bands hold already does nothing.
    const std::vector<Band>& ownBands() const { return m_ownBands; }
    QString keepBand(const Band& band);
    QString forgetBand(int own);

    // The book limits of stallions that differ from the standard one.
    const QHash<QString, int>& stallionBooks() const { return m_stallionBooks; }
    QString setStallionBook(const QString& stallion, int limit);
    QString resetStallionBooks();
    // What the label beside the book limit says: "for every stallion (...)" or "for the others;
    // NAME n, OTHER m (not in the sire list)".
    QString booksText() const;

    // The plan for request (its band, target, standard book and choices as the window gives
    // them; the stallions' books and the notes' marks are added here). When the request has a
    // problem, nothing is planned and error says so; problems lists what the files and my mares
    // have to say.
    struct Made {
        Plan plan;
        BookLimits books;
        QStringList problems;
        QString error;
    };
    Made makePlan(PlanRequest request) const;

private:
    const ChefTable& m_chefTable;
    DataPaths m_paths;
    std::shared_ptr<StudBookShelf> m_books;
    std::shared_ptr<SireListShelf> m_sires;
    std::shared_ptr<BreederNotes> m_notes;
    std::vector<qint32> m_mareIds;
    std::vector<Band> m_ownBands;
    QHash<QString, int> m_stallionBooks;
};
