#pragma once

#include <QString>
#include <vector>

// The entries of the main window's right-click menu. The menu and the help are both made from
// menuEntries(), so that the help names every entry with its text and key as the menu shows them.
enum class MenuCommand {
    BestMates,
    BestMares,
    FindHorse,
    CopyPedigree,
    BreedingPlan,
    LeaveOut,
    MustBreed,
    Note,
    Notes,
    SavePicture,
    Print,
    NewInExport,
    OpenDataFolder,
    RecentDataFolders,
    Help,
    About,
};

struct MenuEntry {
    MenuCommand command;
    QString text;  // the entry as the menu shows it
    int key;       // its function key (a Qt::Key), or 0 when it has none
    QString does;  // what it does, for the help
};

// Every entry of the main window's right-click menu once, in the menu's order.
const std::vector<MenuEntry>& menuEntries();
// The entry of command in menuEntries().
const MenuEntry& menuEntry(MenuCommand command);

// A key that is no menu entry's: where it works and what it does.
struct KeyHelp {
    QString key;    // "Esc", "Enter"
    QString where;  // "the main window"
    QString does;
};

// The keys of the windows themselves, for the help.
const std::vector<KeyHelp>& windowKeys();

// An added window's title and what it is for.
struct WindowHelp {
    QString title;
    QString purpose;
};

// The windows beside the main window, for the help.
const std::vector<WindowHelp>& addedWindows();

// The name of a function key as the help and the menu show it: "F3" for Qt::Key_F3; empty for 0.
QString keyName(int key);

// The data folder in use and the places of its files, as the help names them.
struct HelpFolder {
    QString dataDir;
    QString chefFile;
    QString sireListFile;
    QString breedingFile;
    QString chunkDir;
    QString stampFile;
    QString notesFile;
    QString historyDir;
};

// The help window's text (HTML): the menu entries with their keys, the windows' own keys, the
// added windows, the files of folder (paths as given) and where the full guide is.
QString helpText(const HelpFolder& folder);

// The title and the text (plain) of "About Quorvane": the version, the program's license and the
// libraries it uses with theirs.
QString aboutTitle();
QString aboutText();
