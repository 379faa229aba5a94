/*
 * Holds copies of the mare IDs, own bands and stallions' books that the breeder's notes keep, and
 * turns a request into a plan. An edit goes to the notes as a whole new list, and the copy here
 * follows only when their answer is an empty string. For a plan, the kept IDs are looked up in the
 * stud book, the stallions come from the sire list, and the notes' marks are merged into the
 * request before the matings are worked out. Trouble with a file travels on as text beside the
 * result.
 */
#include "plan/plan_model.h"

#include <QSet>
#include <algorithm>

#include "notes/breeder_notes.h"
#include "shared/byte_order_mark.h"
#include "shared/file_error.h"

// The notes must not be null, as the body reads them at once.
BreedingPlanModel::BreedingPlanModel(const ChefTable& table, DataPaths paths,
                                     std::shared_ptr<StudBookShelf> books,
                                     std::shared_ptr<SireListShelf> sires,
                                     std::shared_ptr<BreederNotes> notes)
    : m_chefTable(table),
      m_paths(std::move(paths)),
      m_books(std::move(books)),
      m_sires(std::move(sires)),
      m_notes(std::move(notes)) {
    m_ownBands = m_notes->bands();
    for (auto it = m_notes->books().cbegin(); it != m_notes->books().cend(); ++it)
        m_stallionBooks.insert(it.key(), it.value());
    m_mareIds = m_notes->myMares();
}

void BreedingPlanModel::reloadMares() { m_mareIds = m_notes->myMares(); }

MareLookup BreedingPlanModel::lookUp(const std::vector<qint32>& ids) const {
    // A FileError from opening the stud book ends here: the caller gets no mares and that one
    // message as the problem.
    std::shared_ptr<const StudBook> book;
    try {
        book = m_books->book();
    } catch (const FileError& e) {
        return {{}, {e.message()}};
    }
    MareLookup lookup = lookUpMares(*book, ids);
    // The book's own notes follow the problems of the IDs, so problems can hold text even when
    // every mare was found.
    for (const FileError& note : book->notes()) lookup.problems << note.message();
    return lookup;
}

QString BreedingPlanModel::mareText(qint32 id, const BreedingRecord* record) {
    if (!record) return QString::number(id);
    return QStringLiteral("%1  %2, %3yo %4").arg(id).arg(record->name, record->age, record->sex);
}

// error must point to a string; on success it ends up empty, because the answer of setMyMares
// overwrites it.
QString BreedingPlanModel::addMare(qint32 id, QString* error) {
    if (std::find(m_mareIds.begin(), m_mareIds.end(), id) != m_mareIds.end()) {
        *error = tr("ID %1 is already one of my mares").arg(id);
        return {};
    }
    const MareLookup lookup = lookUp({id});
    // The record decides, not the problems, which may be mere notes on the stud book.
    if (lookup.mares.empty()) {
        *error = lookup.problems.join(QLatin1Char('\n'));
        return {};
    }
    std::vector<qint32> ids = m_mareIds;
    ids.push_back(id);
    *error = m_notes->setMyMares(ids);
    if (!error->isEmpty()) return {};
    m_mareIds = ids;
    return mareText(id, &lookup.mares.front());
}

QString BreedingPlanModel::removeMares(std::vector<int> places) {
    // Sorting through reverse iterators gives descending order, so an erase never shifts a place
    // still to come: for places 1 and 3, 3 goes first and 1 still means the same mare. The places
    // must be distinct and inside the list.
    std::sort(places.rbegin(), places.rend());
    std::vector<qint32> ids = m_mareIds;
    for (const int place : places) ids.erase(ids.begin() + place);
    const QString error = m_notes->setMyMares(ids);
    if (error.isEmpty()) m_mareIds = ids;
    return error;
}

QString BreedingPlanModel::keepBand(const Band& band) {
    if (band == classicBand() || band == dualQualifierBand() ||
        std::find(m_ownBands.begin(), m_ownBands.end(), band) != m_ownBands.end())
        return {};
    std::vector<Band> bands = m_ownBands;
    bands.push_back(band);
    const QString error = m_notes->setBands(bands);
    if (error.isEmpty()) m_ownBands = bands;
    return error;
}

QString BreedingPlanModel::forgetBand(int own) {
    if (own < 0 || own >= static_cast<int>(m_ownBands.size())) return {};
    std::vector<Band> bands = m_ownBands;
    bands.erase(bands.begin() + own);
    const QString error = m_notes->setBands(bands);
    if (error.isEmpty()) m_ownBands = bands;
    return error;
}

QString BreedingPlanModel::setStallionBook(const QString& stallion, int limit) {
    QMap<QString, int> books = m_notes->books();
    books.insert(stallion, limit);
    const QString error = m_notes->setBooks(books);
    if (error.isEmpty()) m_stallionBooks.insert(stallion, limit);
    return error;
}

QString BreedingPlanModel::resetStallionBooks() {
    const QString error = m_notes->setBooks({});
    if (error.isEmpty()) m_stallionBooks.clear();
    return error;
}

QString BreedingPlanModel::booksText() const {
    QStringList parts;
    QStringList names = m_stallionBooks.keys();
    names.sort();
    // A book kept for a stallion the sire list no longer holds stays, and says so.
    QSet<QString> listed;
    const SireListReading& sires = m_sires->reading();
    // Names are called unlisted only if the sire list was read without problems; otherwise a name
    // may be absent just because its record failed to load.
    for (const SireListRecord& s : sires.records) listed.insert(s.name);
    for (const QString& name : names)
        parts
            << (sires.problems.empty() && !listed.contains(name)
                    ? tr("%1 %2 (not in the sire list)").arg(name).arg(m_stallionBooks.value(name))
                    : QStringLiteral("%1 %2").arg(name).arg(m_stallionBooks.value(name)));
    return parts.isEmpty() ? tr("for every stallion (set one in the Book column)")
                           : tr("for the others; %1").arg(parts.join(", "));
}

BreedingPlanModel::Made BreedingPlanModel::makePlan(PlanRequest request) const {
    Made made;
    // Only the standard limit of the caller's books counts; the limits by stallion are replaced
    // with the kept ones.
    request.books.byStallion = m_stallionBooks;
    made.error = request.error();
    if (!made.error.isEmpty()) {
        made.books = request.books;
        return made;
    }
    // The table was read at start-up: a byte-order mark passed over then is said first, though it
    // changes nothing (the sire list's is among its notes).
    if (m_chefTable.skippedByteOrderMark)
        made.problems << byteOrderMarkNote(m_paths.chefFile()).message();
    // Problems in the sire list do not stop the plan: it is made from the records that could be
    // read, and the messages go along with it.
    const SireListReading& sires = m_sires->reading();
    for (const FileError& e : sires.problems) made.problems << e.message();
    for (const FileError& e : sires.notes) made.problems << e.message();
    const MareLookup lookup = lookUp(m_mareIds);
    made.problems += lookup.problems;
    if (m_mareIds.empty()) made.problems << tr("Add mares to \"My mares\" first");
    if (m_notes->readOnly()) made.problems << m_notes->problem()->message();
    // Has to run before made.books is filled, since the notes also put their books into the
    // request and the table should show the limits the plan was made with.
    applyNotes(*m_notes, lookup.mares, request);
    made.plan =
        ::makePlanWith(m_chefTable, *m_sires->stallions(m_books->kept()), lookup.mares, request);
    made.books = request.books;
    return made;
}
