#include "cli/horse_source.h"

#include "breeding/chunk_split.h"
#include "breeding/record_reader.h"
#include "cli/mode.h"
#include "mating/name_rule.h"
#include "shared/box_chars.h"

std::optional<BreedingRecord> findHorseInBreedingFile(const QString& breedingFile, qint32 id) {
    HorseSearch search = findHorsesInBreedingFile(breedingFile, {id})[id];
    if (search.problem) throw *search.problem;
    return std::move(search.record);
}

std::map<qint32, HorseSearch> findHorsesInBreedingFile(const QString& breedingFile,
                                                       const std::vector<qint32>& ids) {
    std::map<qint32, HorseSearch> found;
    // The IDs still searched for, by the chunk whose lines hold them: a search ends at the first
    // record of its ID in those lines, or at the first record past them.
    std::multimap<int, qint32> open;
    for (const qint32 id : ids)
        if (found.emplace(id, HorseSearch{}).second) open.emplace(chunkNumber(id), id);
    try {
        BreedingRecordReader reader(breedingFile);
        BreedingRecord record;
        while (!open.empty() && reader.next(record)) {
            const int chunk = chunkOfLine(reader.recordLine());
            // Searches of earlier chunks end here, with nothing found.
            open.erase(open.begin(), open.lower_bound(chunk));
            const auto [from, to] = open.equal_range(chunk);
            for (auto it = from; it != to; ++it) {
                if (it->second != record.id) continue;
                found[record.id].record = record;
                open.erase(it);
                break;
            }
        }
    } catch (const FileError& e) {
        for (const auto& [chunk, id] : open) found[id].problem = e;
    }
    return found;
}

PedigreeView horseView(const ChefTable& table, const BreedingRecord& record) {
    PedigreeView view = pedigreeOf(table, sireLine(record));
    view.id = QString::number(record.id);
    view.name = record.name;
    view.ageSex = QStringLiteral(" ") + record.age + QStringLiteral("yo ") + record.sex;
    return view;
}

PedigreeView foalView(const ChefTable& table, const RankingRow& row) {
    PedigreeView view;
    view.ancestors = row.line;
    view.grid = dosageGrid(table, row.line);
    view.figures = shownFigures(row.figures);
    return view;
}

qint32 idArgument(const QString& text) {
    bool ok = false;
    const qint32 id = text.toInt(&ok);
    bool digits = !text.isEmpty();
    for (QChar c : text) digits = digits && c >= u'0' && c <= u'9';
    if (!ok || !digits || id < 1)
        throw UsageError{QStringLiteral("an ID is a whole number from 1 up: \"%1\"").arg(text)};
    return id;
}

QString nameArgument(const QString& typed) {
    QString name;
    for (QChar c : typed)
        if (const std::optional<QChar> kept = nameBoxCharRule(c)) name += kept->toUpper();
    while (name.startsWith(u' ')) name.remove(0, 1);
    while (name.endsWith(u' ')) name.chop(1);
    if (isNameText(name)) return name;
    QString refused;
    for (QChar c : name)
        if (!isNameText(QString(c)) && !refused.contains(c)) refused += c;
    throw UsageError{
        QStringLiteral("a name holds only A-Z, spaces and ' ( ) - . : \"%1\" has \"%2\"")
            .arg(typed, refused)};
}
