/*
 * Keeps the wording of the right-click menu, the help and the about text, and turns it into what
 * the windows show. Three tables, each built on first use and then shared read-only, hold the menu
 * entries, the windows' keys and the added windows. helpText() walks them in order and adds the
 * file places passed in, so a new row in a table reaches the help without a change there. Table
 * texts are plain and are escaped only when they become cells; file paths are escaped by
 * helpText() itself.
 */
#include "shared/help_text.h"

#include <QDir>
#include <QtGlobal>

namespace {

// Turns the characters HTML reserves into entities, so that a "<" or "&" in a text shows as
// itself. Apply it once per text: a second pass would turn "&amp;" into "&amp;amp;".
QString escaped(const QString& text) { return text.toHtmlEscaped(); }

// Escapes each cell, so callers pass plain text; markup in a cell would show as typed. The number
// of cells must match the heading of the table the row goes into, since nothing here checks it.
QString row(const QStringList& cells) {
    QString html = QStringLiteral("<tr>");
    for (const QString& cell : cells) html += QStringLiteral("<td>%1</td>").arg(escaped(cell));
    return html + QStringLiteral("</tr>\n");
}

// Unlike row(), this puts its cells in unescaped. That suits the fixed column titles passed below,
// but a title with "<" or "&" would be read as markup.
QString heading(const QStringList& cells) {
    QString html = QStringLiteral("<tr>");
    for (const QString& cell : cells)
        html += QStringLiteral("<th align=\"left\">%1</th>").arg(cell);
    return html + QStringLiteral("</tr>\n");
}

// Only the opening tag: whoever appends it must append the closing table tag after the last row,
// or the sections that follow would run into the table.
const QString kTable =
    QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"1\">\n");

}  // namespace

const std::vector<MenuEntry>& menuEntries() {
    // Built on the first call and kept until the program ends, so references to the entries stay
    // valid. The order here is the order of the help's rows too. A key of 0 means no function key,
    // and quotes in the texts stay plain because row() escapes them.
    static const std::vector<MenuEntry> entries = {
        {MenuCommand::BestMates, QStringLiteral("Best mates for this mare..."), Qt::Key_F6,
         QStringLiteral("Opens \"Best mates\": every stallion of the sire list as a mate for the "
                        "mare or filly shown, with the foal's figures; sort, filter, and open a "
                        "mating in the main window.")},
        {MenuCommand::BestMares, QStringLiteral("Best mares for this stallion..."), Qt::Key_F7,
         QStringLiteral("Opens \"Best mares\": every mare and filly of the export as a mate for "
                        "the horse or colt shown, with the foal's figures.")},
        {MenuCommand::FindHorse, QStringLiteral("Find horse by name..."), Qt::Key_F3,
         QStringLiteral("Opens \"Find Horse\": type part of a name (any case) to list every horse "
                        "whose name holds it; Enter or a double-click shows the horse here.")},
        {MenuCommand::CopyPedigree, QStringLiteral("Copy pedigree and figures"), Qt::Key_F8,
         QStringLiteral("Puts what the window shows on the clipboard as plain text: the horse, "
                        "its seven ancestors with their points, and the figures.")},
        {MenuCommand::BreedingPlan, QStringLiteral("Breeding plan..."), Qt::Key_F9,
         QStringLiteral("Opens \"Breeding plan\": your mares, a band, a target CD and book "
                        "limits, and the stallion chosen for each mare.")},
        {MenuCommand::LeaveOut, QStringLiteral("Leave out"), 0,
         QStringLiteral("Marks the horse shown as left out of rankings and plans (ticked when "
                        "its note has the mark).")},
        {MenuCommand::MustBreed, QStringLiteral("Must breed"), 0,
         QStringLiteral("Marks the mare or filly shown as one the plan must breed.")},
        {MenuCommand::Note, QStringLiteral("Note..."), 0,
         QStringLiteral("Writes a note on the horse shown; it is kept when the dialog closes "
                        "with OK.")},
        {MenuCommand::Notes, QStringLiteral("Notes..."), Qt::Key_F12,
         QStringLiteral("Opens \"Notes\": every note, with its marks and whether the horse is "
                        "in the current export; filter, delete, or show a horse here.")},
        {MenuCommand::SavePicture, QStringLiteral("Save picture..."), Qt::Key_F10,
         QStringLiteral("Saves what the window shows as a picture (PNG) or a one-page PDF.")},
        {MenuCommand::Print, QStringLiteral("Print..."), 0,
         QStringLiteral("Prints the same page.")},
        {MenuCommand::NewInExport, QStringLiteral("New in this export..."), Qt::Key_F11,
         QStringLiteral("Opens \"New in this export\": the foals, the horses gone and the "
                        "records changed that the latest breeding file (or an earlier one) "
                        "brought.")},
        {MenuCommand::OpenDataFolder, QStringLiteral("Open data folder..."), 0,
         QStringLiteral("Shows the horses of another data folder (another game save) in this "
                        "window, as a start with --data FOLDER would: its own chef table, sire "
                        "list, breeding file, chunks, notes and history. A folder that lacks a "
                        "file is refused, and the window stays on the one it had.")},
        {MenuCommand::RecentDataFolders, QStringLiteral("Recent data folders"), 0,
         QStringLiteral("The data folders opened last; choosing one opens it again.")},
        {MenuCommand::Help, QStringLiteral("Help..."), Qt::Key_F1,
         QStringLiteral("Opens this help.")},
        {MenuCommand::About, QStringLiteral("About Quorvane"), 0,
         QStringLiteral("Shows the version, the license and the libraries used.")},
    };
    return entries;
}

const MenuEntry& menuEntry(MenuCommand command) {
    // A linear search is enough for so short a list. The reference returned points into the shared
    // table, not at a copy.
    for (const MenuEntry& entry : menuEntries())
        if (entry.command == command) return entry;
    // Every command has its entry; a test checks it.
    Q_UNREACHABLE();
}

const std::vector<KeyHelp>& windowKeys() {
    // Keys are free text here, not Qt::Key values, because one row may name several, as "Esc,
    // Ctrl+W" does. The same key may have several rows, told apart by the place: "Enter" works
    // differently in the ID box and in a name box.
    static const std::vector<KeyHelp> keys = {
        {QStringLiteral("Digits"), QStringLiteral("the ID box"),
         QStringLiteral("Type the ID of a horse; the box takes digits only.")},
        {QStringLiteral("Enter"), QStringLiteral("the ID box"),
         QStringLiteral("Looks the horse up, as GO does.")},
        {QStringLiteral("Esc"), QStringLiteral("the main window"),
         QStringLiteral("Looks the horse up, as GO does.")},
        {QStringLiteral("Tab"), QStringLiteral("the main window"),
         QStringLiteral("Moves between the ID box, GO and Hypo Mate.")},
        {QStringLiteral("Enter"), QStringLiteral("a name box of \"Enter Lineage\""),
         QStringLiteral("Shows the foal of the three names, as Submit does.")},
        {QStringLiteral("Esc, Ctrl+W"), QStringLiteral("an added window, this help too"),
         QStringLiteral("Closes it.")},
    };
    return keys;
}

const std::vector<WindowHelp>& addedWindows() {
    // The titles are written out here separately from the menu texts that mention them, so
    // renaming a window means changing both.
    static const std::vector<WindowHelp> windows = {
        {QStringLiteral("Enter Lineage"),
         QStringLiteral("Opened by Hypo Mate: a sire, a dam-sire and a dam's dam-sire for a foal "
                        "that does not exist yet; the grand-sires come from the sire list.")},
        {QStringLiteral("Find Horse"), QStringLiteral("Finds horses by part of their name.")},
        {QStringLiteral("Best mates"),
         QStringLiteral("Ranks the sire list's stallions as mates for one mare.")},
        {QStringLiteral("Best mares"),
         QStringLiteral("Ranks the export's mares as mates for one stallion.")},
        {QStringLiteral("Breeding plan"),
         QStringLiteral("Chooses a stallion for each of your mares at once, within a band and "
                        "book limits.")},
        {QStringLiteral("New in this export"),
         QStringLiteral("What each new breeding file brought; it also opens by itself after a "
                        "new export, without taking the keyboard.")},
        {QStringLiteral("Notes"), QStringLiteral("Your marks and notes on horses and stallions.")},
    };
    return windows;
}

QString keyName(int key) {
    // Qt numbers F1 to F35 consecutively, so the distance from F1 gives the number: Qt::Key_F12 is
    // 11 past Qt::Key_F1, and 11 + 1 gives "F12".
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    // Any other key ends here as well as 0: Qt::Key_Escape gives an empty text, not "Esc".
    return QString();
}

QString helpText(const HelpFolder& folder) {
    // Separators are converted before escaping, so the path reads as the platform writes it. The
    // result is already HTML and must not go through row(), which would escape it again.
    const auto path = [](const QString& p) { return escaped(QDir::toNativeSeparators(p)); };
    QString html = QStringLiteral(
        "<h3>Keys and the right-click menu</h3>\n"
        "<p>Right-click anywhere in the main window for these "
        "entries; the function keys work anywhere in it.</p>\n");
    html += kTable + heading({QStringLiteral("Key"), QStringLiteral("Menu entry"),
                              QStringLiteral("What it does")});
    // An entry without a function key still gets its first cell, left empty, so the columns stay
    // aligned.
    for (const MenuEntry& entry : menuEntries())
        html += row({keyName(entry.key), entry.text, entry.does});
    html += QStringLiteral("</table>\n");

    html +=
        QStringLiteral("<h3>Keys of the windows</h3>\n") + kTable +
        heading({QStringLiteral("Key"), QStringLiteral("Where"), QStringLiteral("What it does")});
    for (const KeyHelp& key : windowKeys()) html += row({key.key, key.where, key.does});
    html += QStringLiteral("</table>\n");

    html += QStringLiteral("<h3>The windows</h3>\n") + kTable +
            heading({QStringLiteral("Window"), QStringLiteral("What it is for")});
    for (const WindowHelp& window : addedWindows()) html += row({window.title, window.purpose});
    html += QStringLiteral("</table>\n");

    html += QStringLiteral("<h3>The data folder</h3>\n<p>In use: <b>%1</b></p>\n")
                .arg(path(folder.dataDir));
    html += kTable + heading({QStringLiteral("File"), QStringLiteral("What it holds")});
    // Each list is a raw path and then its description, read below as file[0] and file[1]; the
    // rows appear in this order.
    const QStringList files[] = {
        {folder.chefFile, QStringLiteral("the chef-de-race table (read only)")},
        {folder.sireListFile, QStringLiteral("the sire list (read only)")},
        {folder.breedingFile, QStringLiteral("the simulation's export (read only)")},
        {folder.chunkDir, QStringLiteral("the chunk folder: the breeding file cut into nine "
                                         "files for quick lookups")},
        {folder.stampFile, QStringLiteral("the stamp file: the date-time of the breeding file "
                                          "last cut")},
        {folder.notesFile, QStringLiteral("the notes file: your marks, notes, mares and bands")},
        {folder.historyDir, QStringLiteral("the lists of what each new export brought")},
    };
    // Built by hand because path() has already escaped the first cell: a folder "A&B" becomes
    // "A&amp;B" once, where row() would make it "A&amp;amp;B". Both values go into one arg() call,
    // which fills the places in a single pass, so a "%2" inside a path stays as it is.
    for (const QStringList& file : files)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n")
                    .arg(path(file[0]), escaped(file[1]));
    html += QStringLiteral("</table>\n");

    html += QStringLiteral(
        "<h3>The full guide</h3>\n<p>The user guide tells everything: docs/user-guide.md, "
        "and docs/command-line.md for the command line, beside the program's sources and in "
        "/usr/share/doc/quorvane/ once the Debian package is installed (also man quorvane); "
        "README.txt beside quorvane.exe on Windows.</p>\n");
    return html;
}

QString aboutTitle() { return QStringLiteral("About Quorvane"); }

QString aboutText() {
    // Plain text with line feeds, not HTML, so nothing is escaped. QUORVANE_VERSION must be a
    // string literal set by the build, since QStringLiteral accepts nothing else; it fills the
    // only placeholder.
    return QStringLiteral(
               "Quorvane %1\n"
               "\n"
               "A pedigree and Dosage tool for breeders who play a horse-racing simulation.\n"
               "\n"
               "Quorvane is free software under the GNU General Public License, version 3 or "
               "later (see LICENSE). It comes with no warranty.\n"
               "\n"
               "It uses:\n"
               "Qt 6 (Core, Gui, Widgets, Print Support), under the GNU Lesser General Public "
               "License, version 3\n"
               "LEMON, the graph library of the breeding plan, under the Boost Software License, "
               "version 1.0")
        .arg(QStringLiteral(QUORVANE_VERSION));
}
