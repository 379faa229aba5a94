#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "breeding/breeding_record.h"
#include "dosage/band.h"
#include "dosage/chef_table.h"
#include "dosage/pedigree_text.h"
#include "mating/sire_list.h"
#include "mating/sire_stallions.h"
#include "ranking/ranking.h"
#include "shared/file_error.h"

// How the command line finds horses and reads what it is given, without a window.

struct ModeRun;

// "quorvane: FILE, line N: PROBLEM" and a line end, as the command line reports a file's problem
// (the line part only when there is one).
QString problemLine(const FileError& e);

// The chef-de-race table and the sire list as a mode reads them: a note about the file (a
// byte-order mark skipped at its start, a record whose fields do not end where its line ends)
// goes to the run's standard error; a problem is thrown as FileError.
ChefTable chefTableOf(const ModeRun& run);
std::vector<SireListRecord> sireListOf(const ModeRun& run);
// The same as the rankings take it: each stallion once (sireStallions, named in no book, since
// the command line reads the breeding file only as far as it needs).
SireStallions sireStallionsOf(const ModeRun& run);

// What a lookup shows for a record: its ID, name, " <age>yo <sex>", ancestors, grid and figures.
PedigreeView horseView(const ChefTable& table, const BreedingRecord& record);

// A horse ID given on the command line: a whole number from 1 up that fits 32 bits. Throws
// UsageError naming the text otherwise.
qint32 idArgument(const QString& text);

// The horse IDs of a list option such as --mares ("12,7,30"): each one digits only, from 1 up,
// fitting 32 bits, commas between them and nothing else. An empty text is an empty list. Throws
// UsageError naming the option (given without its dashes) and the first item that is no ID: an
// empty one (",,", a comma at an end) or one with anything but digits (a blank, a sign).
std::vector<qint32> idListArgument(const QString& option, const QString& text);

// A name as a name box leaves it: upper-cased, leading and trailing spaces removed. Throws
// UsageError naming the characters a name box refuses, a line break or tab among them (shown as
// \n, \r, \t: a box turns a pasted one into a space or nothing, but an argument is not pasted).
QString nameArgument(const QString& typed);

// The band a --band option gives: in parseBand's form (classic, dual, DI:lo-hi,CD:lo-hi), or as
// the four ends DI_FROM:DI_TO:CD_FROM:CD_TO ("0:4:-0.5:1"; an empty end is open): the one
// reading of a band for every mode. Throws UsageError naming the option and the problem.
Band bandArgument(const QString& text);

class BreederNotes;
// The notes file of the data folder, read only; one that cannot be read is thrown as FileError.
BreederNotes notesOf(const ModeRun& run);
// The same, unless --ignore-notes is given: nullptr then, and no file is read.
std::shared_ptr<const BreederNotes> honouredNotes(const ModeRun& run);
