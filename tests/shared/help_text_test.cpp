/*
 * Checks the program's fixed help wording: the right-click menu entries, the names of their keys,
 * the HTML help page and the About box. The menu list is first compared with a table written out
 * by hand, then serves as the source of the rows expected in the page, so a change to an entry has
 * to be made in that table while the page test follows by itself. Page tests build a HelpFolder
 * from made-up paths, pass it to helpText and search the returned string; they create no files.
 * Matches are made on whole pieces of HTML, so the page's table layout is fixed here too.
 */
#include "shared/help_text.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QRegularExpression>
#include <QStringList>

#include "tests/test_support.h"

namespace {

// The main window's right-click menu in its order, with each entry's key as the menu shows it.
TEST(HelpText, TheMenuEntriesInTheirOrderWithTheirKeys) {
    // Compared by position, so a new entry belongs at the same place here as in the menu. An empty
    // key text stands for an entry without a shortcut, whose key is 0 and whose name is then
    // empty.
    const struct {
        MenuCommand command;
        const char* text;
        const char* key;
    } cases[] = {
        {MenuCommand::BestMates, "Best mates for this mare...", "F6"},
        {MenuCommand::BestMares, "Best mares for this stallion...", "F7"},
        {MenuCommand::FindHorse, "Find horse by name...", "F3"},
        {MenuCommand::CopyPedigree, "Copy pedigree and figures", "F8"},
        {MenuCommand::BreedingPlan, "Breeding plan...", "F9"},
        {MenuCommand::LeaveOut, "Leave out", ""},
        {MenuCommand::MustBreed, "Must breed", ""},
        {MenuCommand::Note, "Note...", ""},
        {MenuCommand::Notes, "Notes...", "F12"},
        {MenuCommand::SavePicture, "Save picture...", "F10"},
        {MenuCommand::Print, "Print...", ""},
        {MenuCommand::NewInExport, "New in this export...", "F11"},
        {MenuCommand::OpenDataFolder, "Open data folder...", ""},
        {MenuCommand::RecentDataFolders, "Recent data folders", ""},
        {MenuCommand::Help, "Help...", "F1"},
        {MenuCommand::About, "About Quorvane", ""},
    };
    const std::vector<MenuEntry>& entries = menuEntries();
    // Stops the test on a difference in size, because the loop below uses one index for both lists
    // and would read past the end of a shorter menu.
    ASSERT_EQ(entries.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(entries[i].command, cases[i].command);
        EXPECT_EQ(entries[i].text, QString::fromLatin1(cases[i].text));
        EXPECT_EQ(keyName(entries[i].key), QString::fromLatin1(cases[i].key));
        // The key as a menu shows it: the same name.
        EXPECT_EQ(QKeySequence(entries[i].key).toString(QKeySequence::NativeText),
                  QString::fromLatin1(cases[i].key));
        // Compares addresses, not contents: menuEntry has to return a reference to the element
        // inside the menuEntries list, and a copy with equal fields would fail.
        EXPECT_EQ(&menuEntry(cases[i].command), &entries[i]);
        EXPECT_FALSE(entries[i].does.isEmpty());
    }
}

// Function keys get their name; 0, Escape and a letter give an empty string, not a null result or
// Qt's own name such as Esc.
TEST(HelpText, KeyNames) {
    const struct {
        int key;
        const char* name;
    } cases[] = {{0, ""},
                 {Qt::Key_F1, "F1"},
                 {Qt::Key_F9, "F9"},
                 {Qt::Key_F12, "F12"},
                 {Qt::Key_Escape, ""},
                 {Qt::Key_A, ""}};
    for (const auto& c : cases) EXPECT_EQ(keyName(c.key), QString::fromLatin1(c.name)) << c.key;
}

// The stamp file lies under games while the other files lie under the data folder, so a page that
// put the data folder in front of each file name would fail on that row.
HelpFolder exampleFolder() {
    HelpFolder folder;
    folder.dataDir = QStringLiteral("/home/ann/qmx");
    folder.chefFile = QStringLiteral("/home/ann/qmx/ChefTable");
    folder.sireListFile = QStringLiteral("/home/ann/qmx/QV_SireList");
    folder.breedingFile = QStringLiteral("/home/ann/qmx/breeding.txt");
    folder.chunkDir = QStringLiteral("/home/ann/qmx/QVsubBtxt");
    folder.stampFile = QStringLiteral("/home/ann/games/Quorvane.nnn");
    folder.notesFile = QStringLiteral("/home/ann/qmx/Quorvane.notes");
    folder.historyDir = QStringLiteral("/home/ann/qmx/history");
    return folder;
}

// Each entry is one row of the table: its key, its text and what it does, in the menu's order.
TEST(HelpText, EveryMenuEntryIsARowWithItsKey) {
    const QString html = helpText(exampleFolder());
    // indexOf gives -1 for a missing row, and last is never below -1, so the one comparison in the
    // loop fails both for a row that is missing and for one that stands before its predecessor.
    // Starting at -1 also lets a first row at position 0 pass.
    qsizetype last = -1;
    for (const MenuEntry& entry : menuEntries()) {
        // The three-text form of arg fills the places in one pass, so a percent sign and digit
        // inside an entry's text would not be taken for another place. Entry and description are
        // escaped here just as the page has to escape them.
        const QString row =
            QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                .arg(keyName(entry.key), entry.text.toHtmlEscaped(), entry.does.toHtmlEscaped());
        const qsizetype at = html.indexOf(row);
        EXPECT_GT(at, last) << row.toStdString();
        last = at;
    }
    // The searched text ends after the second cell, which leaves the wording of the rest of the
    // row free. The windows below are matched by their first cell alone.
    for (const KeyHelp& key : windowKeys())
        EXPECT_TRUE(html.contains(
            QStringLiteral("<tr><td>%1</td><td>%2</td>").arg(key.key, key.where.toHtmlEscaped())))
            << key.key.toStdString();
    for (const WindowHelp& window : addedWindows())
        EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>%1</td>").arg(window.title)))
            << window.title.toStdString();
}

// Every function key of the program, each on one entry only.
TEST(HelpText, EveryFunctionKeyOnce) {
    // A key given to two entries would stand in this list twice and make it differ from the
    // expected one. Entries with key 0 are passed over.
    QStringList keys;
    for (const MenuEntry& entry : menuEntries())
        if (entry.key) keys.append(keyName(entry.key));
    // Sorted as text, not by number, which is why F10, F11 and F12 come before F3 in the expected
    // list.
    keys.sort();
    EXPECT_EQ(keys, QStringList({"F1", "F10", "F11", "F12", "F3", "F6", "F7", "F8", "F9"}));
}

TEST(HelpText, TheFilesOfTheFolderInUse) {
    const QString html = helpText(exampleFolder());
    const char* paths[] = {"/home/ann/qmx/ChefTable",      "/home/ann/qmx/QV_SireList",
                           "/home/ann/qmx/breeding.txt",   "/home/ann/qmx/QVsubBtxt",
                           "/home/ann/games/Quorvane.nnn", "/home/ann/qmx/Quorvane.notes",
                           "/home/ann/qmx/history"};
    // Each path has to fill the first cell of a row, so a path that merely appears in running text
    // does not count.
    for (const char* path : paths)
        EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>%1</td>").arg(shown(path)))) << path;
    EXPECT_TRUE(html.contains(QStringLiteral("In use: <b>%1</b>").arg(shown("/home/ann/qmx"))));
    EXPECT_TRUE(html.contains(QStringLiteral("/usr/share/doc/quorvane/")));
    // A folder's name is text, never markup.
    HelpFolder odd = exampleFolder();
    // The name holds a tag and also something that already reads as an entity. Its ampersand must
    // be escaped once more, or the page would show a shorter name than the folder has. The
    // expected text is escaped by hand, so it does not lean on the function that the page may use.
    odd.dataDir = QStringLiteral("/tmp/<b>&amp;");
    EXPECT_TRUE(helpText(odd).contains(
        QStringLiteral("In use: <b>%1</b>").arg(shown("/tmp/&lt;b&gt;&amp;amp;"))));
}

// The whole text is compared, so each change of wording has to be made here as well. The version
// is a string macro joined to its neighbours at compile time, so the comparison follows the build.
// The pattern at the end takes 0.94 or 1.2.3, but not 1 or 1.2-beta.
TEST(HelpText, About) {
    EXPECT_EQ(aboutTitle(), "About Quorvane");
    EXPECT_EQ(aboutText(),
              QStringLiteral(
                  "Quorvane " QUORVANE_VERSION
                  "\n\nA pedigree and Dosage tool for breeders who play a horse-racing "
                  "simulation.\n\nQuorvane is free software under the GNU General Public License, "
                  "version 3 or later (see LICENSE). It comes with no warranty.\n\nIt uses:\n"
                  "Qt 6 (Core, Gui, Widgets, Print Support), under the GNU Lesser General Public "
                  "License, version 3\nLEMON, the graph library of the breeding plan, under the "
                  "Boost Software License, version 1.0"));
    // The version the build was given, a number such as 0.94.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+(\\.\\d+)?$"))
                    .match(QStringLiteral(QUORVANE_VERSION))
                    .hasMatch());
}

}  // namespace
