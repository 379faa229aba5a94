/*
 * Turns the texts of the command line and the files of the data folder into the values that the
 * modes work with. The argument functions refuse a bad text with a UsageError that quotes it. The
 * file functions write lesser remarks to run.err and carry on, but throw where a problem makes the
 * sire list or the notes unusable. Nothing is caught here: what is thrown passes through the mode
 * to runReporting, which writes the message and gives the exit status.
 */
#include "cli/horse_source.h"

#include <QDir>
#include <QRegularExpression>

#include "breeding/record_reader.h"
#include "cli/mode.h"
#include "mating/name_rule.h"
#include "notes/breeder_notes.h"
#include "shared/byte_order_mark.h"
#include "shared/number_text.h"

QString problemLine(const FileError& e) {
    QString line = QStringLiteral("quorvane: ") + QDir::toNativeSeparators(e.path());
    if (e.line() > 0) line += QStringLiteral(", line %1").arg(e.line());
    return line + QStringLiteral(": ") + e.problem() + u'\n';
}

// Both remarks are warnings: the table is returned all the same. They go to the error stream, so
// that CSV or JSON on standard output stays readable for a script.
ChefTable chefTableOf(const ModeRun& run) {
    std::optional<FileError> note;
    ChefTable table = readChefTable(run.paths.chefFile(), &note);
    if (table.skippedByteOrderMark) run.err << problemLine(byteOrderMarkNote(run.paths.chefFile()));
    if (note) run.err << problemLine(*note);
    return table;
}

namespace {
// All notes are told before the first problem is thrown, so they are not lost when the run ends.
// Only that first problem is reported. The throw copies it, so it outlives the reading.
SireListReading sireReadingOf(const ModeRun& run) {
    SireListReading reading = readSireListKeeping(run.paths.sireListFile());
    for (const FileError& note : reading.notes) run.err << problemLine(note);
    if (!reading.problems.empty()) throw reading.problems.front();
    return reading;
}
}  // namespace

std::vector<SireListRecord> sireListOf(const ModeRun& run) {
    return std::move(sireReadingOf(run).records);
}

// Shares the reading of sireListOf, so a problem in the sire list stops this too.
SireStallions sireStallionsOf(const ModeRun& run) {
    return sireStallions(sireReadingOf(run), nullptr);
}

// pedigreeOf knows only the sire line, so the horse's own details are added afterwards. An age of
// 5 and a sex of M give " 5yo M".
PedigreeView horseView(const ChefTable& table, const BreedingRecord& record) {
    PedigreeView view = pedigreeOf(table, sireLine(record));
    view.id = QString::number(record.id);
    view.name = record.name;
    view.ageSex = QStringLiteral(" ") + record.age + QStringLiteral("yo ") + record.sex;
    view.sex = record.sex;
    return view;
}

qint32 idArgument(const QString& text) {
    const std::optional<qint32> id = wholeNumber(text);
    if (!id || *id < 1)
        throw UsageError{QStringLiteral("an ID is a whole number from 1 up: \"%1\"").arg(text)};
    return *id;
}

namespace {

// A text as a message shows it: line breaks, tabs and other control characters written as
// escapes (\n, \r, \t, \x1b, \x2028), a backslash doubled, so that the message stays one line
// and says exactly what was given.
QString escaped(const QString& text) {
    // Two hexadecimal digits are the least, not the most: character 7 becomes \x07, while a line
    // separator keeps all four as \x2028. Doubling the backslash tells a typed backslash and n,
    // shown as \\n, from a real line break, shown as \n.
    QString shown;
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'\n':
                shown += QStringLiteral("\\n");
                break;
            case u'\r':
                shown += QStringLiteral("\\r");
                break;
            case u'\t':
                shown += QStringLiteral("\\t");
                break;
            case u'\\':
                shown += QStringLiteral("\\\\");
                break;
            default:
                if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
                    c.category() == QChar::Separator_Paragraph)
                    shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
                else
                    shown += c;
        }
    }
    return shown;
}

}  // namespace

QString nameArgument(const QString& typed) {
    QString name;
    // Each character is raised by itself, so the length stays the same: a German sharp s does not
    // turn into SS. Only spaces are trimmed; a tab at either end stays and is judged with the
    // rest.
    for (const QChar c : typed) name += c.toUpper();
    while (name.startsWith(u' ')) name.remove(0, 1);
    while (name.endsWith(u' ')) name.chop(1);
    if (isNameText(name)) return name;
    // Each refused character is listed once, in the order of first use: "A#B$#" gives "#$". They
    // come from the name in capitals, while the message quotes the text as typed.
    QString refused;
    for (QChar c : name)
        if (!isNameText(QString(c)) && !refused.contains(c)) refused += c;
    // Both texts go in through one arg call; with chained calls a typed "%2" would be taken for a
    // place marker.
    throw UsageError{
        QStringLiteral("a name holds only A-Z, spaces and ' ( ) - . : \"%1\" has \"%2\"")
            .arg(escaped(typed), escaped(refused))};
}

// An empty text is an empty list, but an empty item is an error, so "12,,7" and "12," are refused.
// Order and repeats are kept: "3,1,3" gives 3, 1, 3.
std::vector<qint32> idListArgument(const QString& option, const QString& text) {
    std::vector<qint32> ids;
    if (text.isEmpty()) return ids;
    for (const QString& item : text.split(u',')) {
        if (item.isEmpty())
            throw UsageError{
                QStringLiteral("--%1: \"%2\" has an empty ID").arg(option, escaped(text))};
        const std::optional<qint32> id = wholeNumber(item);
        if (!id || *id < 1)
            throw UsageError{
                QStringLiteral("--%1: \"%2\" is not a horse ID").arg(option, escaped(item))};
        ids.push_back(*id);
    }
    return ids;
}

BreederNotes notesOf(const ModeRun& run) {
    BreederNotes notes = BreederNotes::read(BreederNotes::fileIn(run.paths.dataDir));
    if (notes.problem()) throw *notes.problem();
    return notes;
}

// A null result means that the notes are to be ignored, so callers must test for it. The file is
// then not read, and a problem in it cannot stop the run.
std::shared_ptr<const BreederNotes> honouredNotes(const ModeRun& run) {
    if (run.parser.isSet(QStringLiteral("ignore-notes"))) return nullptr;
    return std::make_shared<const BreederNotes>(notesOf(run));
}

namespace {

// An end of the four-number form: empty for an open end, else a number as parseBand reads one
// (digits with an optional minus sign and decimals). Throws UsageError naming the end.
std::optional<double> bandEnd(const QString& text, const QString& piece, const char* end) {
    if (piece.isEmpty()) return std::nullopt;
    static const QRegularExpression number(QStringLiteral("^-?\\d+(?:\\.\\d+)?$"));
    if (!number.match(piece).hasMatch())
        throw UsageError{QStringLiteral("--band: \"%1\": the %2 \"%3\" is not a number")
                             .arg(escaped(text), QLatin1String(end), escaped(piece))};
    return piece.toDouble();
}

}  // namespace

Band bandArgument(const QString& text) {
    const QString spec = text.trimmed();
    // Four numbers apart by colons: three colons and no comma, or colons and no letter.
    const bool ends =
        spec.count(u':') == 3
            ? !spec.contains(u',')
            : spec.contains(u':') && !spec.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
    // "0:4:-0.5:1" comes in here, and so does "0:4", to be told that it has 2 numbers. A text with
    // letters and one colon, or with three colons and a comma, goes to parseBand instead.
    if (ends) {
        const QStringList pieces = spec.split(u':');
        if (pieces.size() != 4)
            throw UsageError{QStringLiteral("--band: \"%1\" has %2 numbers; "
                                            "DI_FROM:DI_TO:CD_FROM:CD_TO takes four, such as "
                                            "0:4:-0.5:1")
                                 .arg(escaped(text))
                                 .arg(pieces.size())};
        // An empty piece leaves its end open: "0:4::1" sets both ends of di and the upper end of
        // cd only.
        Band band;
        band.di.lo = bandEnd(text, pieces[0].trimmed(), "DI_FROM");
        band.di.hi = bandEnd(text, pieces[1].trimmed(), "DI_TO");
        band.cd.lo = bandEnd(text, pieces[2].trimmed(), "CD_FROM");
        band.cd.hi = bandEnd(text, pieces[3].trimmed(), "CD_TO");
        const QString error = bandError(band);
        if (!error.isEmpty())
            throw UsageError{QStringLiteral("--band: \"%1\": %2").arg(escaped(text), error)};
        return band;
    }
    const BandParse band = parseBand(text);
    if (!band.error.isEmpty()) throw UsageError{QStringLiteral("--band: ") + band.error};
    return band.band;
}
