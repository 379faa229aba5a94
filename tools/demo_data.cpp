// Writes a set of demo reference files (ChefTable, QV_SireList, breeding.txt) that look like the
// racing simulation's exports, so the program can be tried and benchmarked without a real game.
//
// Usage: quorvane_demo_data OUTDIR [HORSES] [--later]     (-h or --help prints the usage)
//
// The output depends only on HORSES: the random engine has a fixed seed and every range is taken
// by modulo, because the standard distributions differ between library versions.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "breeding/record_format.h"

namespace {

// Changing the seed changes all three files, and with them any result measured or compared on the
// demo data.
constexpr std::uint32_t kSeed = 19940517;
constexpr int kDefaultHorses = 100000;
constexpr int kMaxHorses = 10000000;
constexpr int kChefCount = 200;
// A run uses 12 elders, 40 ancients and 6 * 260 listed stallions, 1612 names in all, each taken
// once from a pool of 1910. With the other counts as they are, kPerGeneration can grow to 309
// before the pool runs out.
constexpr int kGenerations = 6;
constexpr int kPerGeneration = 260;
constexpr int kAncientCount = 40;
constexpr int kElderCount = 12;
// Chefs-de-race per generation, oldest first; they add up to kChefCount.
constexpr int kChefsPerGeneration[kGenerations] = {55, 55, 55, 35, 0, 0};

// The one source of chance for all the data. Each draw moves the same engine on, so adding,
// dropping or reordering a draw changes everything drawn after it.
class Random {
public:
    explicit Random(std::uint32_t seed) : m_engine(seed) {}
    // A value in [0, n); n > 0.
    std::uint32_t below(std::uint32_t n) { return m_engine() % n; }
    // A value in [lo, hi].
    int between(int lo, int hi) { return lo + static_cast<int>(below(hi - lo + 1)); }
    // With p = 30 the values 0 to 29 count as true, which is 30 of the 100.
    bool percent(std::uint32_t p) { return below(100) < p; }
    template <class T>
    const T& pick(const std::vector<T>& items) {
        // The list must not be empty, as below() would then divide by zero. The reference points
        // into the list and lasts only until that list changes.
        return items[below(static_cast<std::uint32_t>(items.size()))];
    }
    // Fisher-Yates; std::shuffle's order is not the same everywhere.
    template <class T>
    void shuffle(std::vector<T>& items) {
        // Position i - 1 is swapped with one of 0 to i - 1, itself included. A list of n items
        // spends n - 1 draws, and an empty or single one spends none.
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[below(static_cast<std::uint32_t>(i))]);
    }

private:
    // The C++ standard fixes this engine's sequence for a given seed, which the standard
    // distributions do not offer.
    std::mt19937 m_engine;
};

// Stallion names: upper-case letters, spaces and the few signs that the name boxes accept.
const std::vector<std::string> kStallionFirst = {
    "AMBERLY",     "BRASSBOUND", "CINDERELL",    "COBALT",    "DUSKMOOR",   "EMBERTON",
    "FABLED",      "GILDEROY",   "HOLLOWAY",     "IVORINE",   "JASPERTON",  "KESTRAL",
    "LOFTWING",    "MARBLEHEAD", "NIMBLEFOOT",   "ONYXIAN",   "PEWTERSHAW", "QUARTZLEY",
    "RUSSETMOOR",  "SABLEWOOD",  "TAWNFIELD",    "UMBERLAND", "VELVETEER",  "WILLOWMERE",
    "ZEPHYRINE",   "ALDERGROVE", "BRACKENRIDGE", "CORRIGAN",  "DRUMLOCH",   "ELDERWYN",
    "FARTHINGALE", "GRISEDALE",  "HARROWGATE",   "INCHCAPE",  "JUNIPERO",   "KILNSEY",
    "LARKSPUR",    "MOSSGIEL",   "NETTLEBED",    "OSPREYTON"};
const std::vector<std::string> kStallionSecond = {
    "ANVIL",       "BARGEMAN",  "CANTOR",    "DERVISH",  "ENVOY",      "FALCONER", "GAMBIT",
    "HERALD",      "INKWELL",   "JUGGLER",   "KEYSTONE", "LANTERN",    "MINSTREL", "NOMAD",
    "ORCHARD",     "PILGRIM",   "QUARRYMAN", "RAMPART",  "SEXTANT",    "TINKER",   "UPLANDER",
    "VANGUARD",    "WAYFARER",  "YEOMAN",    "ALMANAC",  "BELLRINGER", "CORSAIR",  "DRAYMAN",
    "EMISSARY",    "FERRYMAN",  "GONDOLIER", "HALBERD",  "ICONOCLAST", "JOUSTER",  "KNAPSACK",
    "LAMPLIGHTER", "MILESTONE", "NAVIGATOR", "OUTRIDER", "PALADIN"};
const std::vector<std::string> kSyllableStart = {"KAL", "VOR", "MER", "TAL", "BRE", "DOR", "FEN",
                                                 "GAL", "HAR", "LOR", "MAL", "NOR", "PEL", "QUEN",
                                                 "RAV", "SOL", "TOR", "VAL", "WEN", "ZAR"};
const std::vector<std::string> kSyllableEnd = {"ANTH", "ISCO", "OVAR", "ENDRA", "IMO",
                                               "USTO", "AMAR", "ELLO", "ORIN",  "ASTE",
                                               "IDOR", "UNDO", "EVIK", "AXEL",  "OMIR"};
// Names with an apostrophe, a hyphen or a full stop, so that lookups meet them too.
const std::vector<std::string> kStallionSpecial = {
    "O'DARROWBY",       "ST. KELVINGTON",   "WIND-SWEPT RAMBLER", "MAC'S QUANDARY",
    "DR. FOXHOLLOW",    "HIGH-LOFT ENVOY",  "O'RIORDAN'S JEST",   "MR. PEMBERWICK",
    "TOP-NOTCH TANNER", "ST. ALDWYN'S BELL"};
const std::vector<std::string> kCountries = {"IRE", "GB",  "FR", "USA", "GER",
                                             "ARG", "AUS", "NZ", "JPN", "CAN"};

// Horse names: mixed case; a few carry signs and Latin-1 letters (written as single bytes).
const std::vector<std::string> kHorseFirst = {
    "Quiet",   "Copper",    "Autumn",   "Brisk",   "Candid",  "Cedar",   "Clever",   "Dapper",
    "Distant", "Dusty",     "Eager",    "Emerald", "Fancy",   "Gentle",  "Gilded",   "Hidden",
    "Honest",  "Idle",      "Jolly",    "Kindly",  "Lunar",   "Merry",   "Misty",    "Nimble",
    "Patient", "Plucky",    "Rustic",   "Saffron", "Shady",   "Sleepy",  "Spry",     "Tidy",
    "Velvet",  "Wandering", "Wistful",  "Zesty",   "Amber",   "Breezy",  "Cobbled",  "Drowsy",
    "Fleet",   "Hazel",     "Jaunty",   "Mellow",  "Perky",   "Rosy",    "Sunny",    "Tawny",
    "Wily",    "Lavender",  "Marigold", "Heather", "Bramble", "Thistle", "Juniper",  "Clover",
    "Morning", "Evening",   "Harvest",  "Winter",  "Summer",  "Spring",  "Highland", "Lowland",
    "Harbour", "Meadow",    "River",    "Hilltop", "Village", "Country", "Market",   "Chapel"};
const std::vector<std::string> kHorseSecond = {
    "Lantern",  "Ribbon",   "Whisper",  "Promise",   "Kettle",  "Meadow",   "Gambler", "Rascal",
    "Voyage",   "Sparrow",  "Thimble",  "Pebble",    "Trinket", "Bonnet",   "Fiddle",  "Hamlet",
    "Lullaby",  "Mischief", "Parade",   "Quill",     "Riddle",  "Saddle",   "Tangle",  "Verse",
    "Wagon",    "Acorn",    "Biscuit",  "Candle",    "Dimple",  "Echo",     "Feather", "Garland",
    "Honey",    "Jester",   "Locket",   "Marble",    "Nutmeg",  "Orchid",   "Puzzle",  "Rambler",
    "Sonnet",   "Tinsel",   "Umbrella", "Violet",    "Waltz",   "Bluebell", "Cobbler", "Drummer",
    "Ember",    "Folly",    "Gossip",   "Hopscotch", "Inkpot",  "Jigsaw",   "Kite",    "Lark",
    "Minstrel", "Nugget",   "Otter",    "Pickle",    "Quest",   "Rhapsody", "Skipper", "Truffle"};
// Two names are split into adjacent literals because a hex escape takes in every hex digit after
// it: written in one piece, \xE9 followed by "e" would be read as a single, too large escape. In
// the other names a space or a letter beyond f follows the escape.
const std::vector<std::string> kHorseSpecial = {"O'Malley's Dream",
                                                "St. Brennock",
                                                "Will-o'-the-Glen",
                                                "Mrs. Pomfrey",
                                                "Tip-Top Lad",
                                                "Caf\xE9 Noir",
                                                "Se\xF1orita Rosa",
                                                "M\xF6wenfeld",
                                                "Cr\xE8me Caramel",
                                                "Fianc\xE9"
                                                "e",
                                                "Ni\xF1"
                                                "a Bonita",
                                                "Gar\xE7on Rouge",
                                                "\xC9toile Filante",
                                                "Na\xEFve Heart",
                                                "Z\xFCrichsee",
                                                "Dr. Quillon",
                                                "Jack-in-the-Box",
                                                "O'Hara's Gift",
                                                "S\xF6rensen's Luck",
                                                "Ol\xE9 Ol\xE9"};
const std::vector<std::string> kHorseSingle = {"Tavorin", "Brisella", "Quenby",  "Marlowe",
                                               "Pendry",  "Solveig",  "Corvina", "Ashling",
                                               "Farrago", "Wrenna"};

// A pick spends one draw whatever the length of its list, so a new colour changes only the
// colours. A new part of a stallion name makes the pool's shuffle longer and so shifts all later
// draws.
const std::vector<std::string> kColours = {"Bay", "Brown", "Chestnut", "Grey", "Black", "Roan"};
// Several entries hold a comma, so that the quoting of the record format is put to use.
const std::vector<std::string> kStables = {"Harwood Stud, Kildare",
                                           "Bramley Farm",
                                           "Old Mill Stables, Newmarket",
                                           "Castlegate Stud",
                                           "Pinecrest Farm, Kentucky",
                                           "Ashby & Sons",
                                           "Greyfriars Stud",
                                           "Willowbank, Co. Meath",
                                           "Foxlease Farm",
                                           "Larchwood Stables",
                                           "Saint-Aubin Stud, Normandy",
                                           "Hollins Bloodstock"};

// One stallion with the ancestors that QV_SireList gives for it. Ancestors are kept as names, not
// indexes, because the oldest ones are not in the list themselves.
struct Stallion {
    std::string name;
    std::string sire;
    std::string damSire;
    std::string siresSire;
};

// A chef-de-race and its points in five categories, written to ChefTable in this order.
struct Chef {
    std::string name;
    int points[5] = {0, 0, 0, 0, 0};
};

// The stallions and chefs that the three files are made from. Each generation has kPerGeneration
// stallions, so stallion i of generation g stands at g * kPerGeneration + i, which writeBreeding
// relies on.
struct DemoData {
    std::vector<Stallion> stallions;  // oldest generation first
    std::vector<Chef> chefs;          // sorted by name
    // This order differs from that of chefs, which is sorted by name: entry k here and chefs[k]
    // are in general different stallions.
    std::vector<int> chefIndex;       // stallion index of each chef, in generation order
};

// Builds 40 * 40 two-word names and 20 * 15 one-word names, shuffles these 1900 and then puts in
// the ten special ones. No name comes twice, so a name is enough to identify a stallion in the
// files.
std::vector<std::string> stallionNamePool(Random& random) {
    std::vector<std::string> pool;
    for (const auto& first : kStallionFirst)
        for (const auto& second : kStallionSecond) pool.push_back(first + " " + second);
    for (const auto& start : kSyllableStart)
        for (const auto& end : kSyllableEnd) pool.push_back(start + end);
    // The shuffle comes before the special names are put in; after it they would be scattered, and
    // some could land past the last name used. Their places run from 60 to 537, and the first 52
    // names go to unlisted ancestors, so they fall in the two oldest listed generations.
    random.shuffle(pool);
    // A country suffix keeps each name unique, so it can be added freely.
    for (auto& name : pool)
        if (random.percent(14)) name += " (" + random.pick(kCountries) + ")";
    // The special names go among the oldest listed stallions, so that they also turn up as sires.
    for (std::size_t i = 0; i < kStallionSpecial.size(); ++i)
        pool.insert(pool.begin() + static_cast<std::ptrdiff_t>(60 + 53 * i), kStallionSpecial[i]);
    return pool;
}

// Two points in all: both in one category, or one each in two categories; P is the rarest.
Chef makeChef(const std::string& name, Random& random) {
    // The weights add up to 100, one for each value that r can have.
    static const int weights[5] = {22, 26, 30, 17, 5};
    auto category = [&] {
        // The roll is carried through the weights: 60 is not below 22, leaving 38, not below 26,
        // leaving 12, and that is below 30, so the category is 2.
        int r = random.between(0, 99);
        for (int c = 0; c < 5; ++c) {
            if (r < weights[c]) return c;
            r -= weights[c];
        }
        // Not reached while the weights add up to 100; it keeps the result a valid index should
        // they add up to less.
        return 4;
    };
    Chef chef;
    chef.name = name;
    const int first = category();
    if (random.percent(50)) {
        chef.points[first] = 2;
    } else {
        // Drawn until it differs from the first, since an equal category would end with one point
        // in all instead of two. First 2 and second 0 give 1,0,1,0,0.
        int second = category();
        while (second == first) second = category();
        chef.points[first] = 1;
        chef.points[second] = 1;
    }
    return chef;
}

// Builds the pedigree from the oldest generation down, so that the ancestors a stallion needs
// exist before it. Elders sire the ancients, ancients stand behind generation 0, and each later
// generation draws on the one or two before it. The chefs of a generation are chosen as soon as it
// is complete, because the next one prefers them as sires.
DemoData makeStallions(Random& random) {
    DemoData data;
    std::vector<std::string> pool = stallionNamePool(random);
    // The place of the next unused name; it only moves forward, so no two stallions share one.
    std::size_t next = 0;

    // The founders' own sires are not listed; they are known only by name in the records.
    std::vector<std::string> elders(pool.begin(), pool.begin() + kElderCount);
    next += kElderCount;
    // The ancients stay out of data.stallions. Their last two names are left empty because nothing
    // reads them: generation 0 takes only an ancient's name and sire.
    std::vector<Stallion> ancients;
    for (int i = 0; i < kAncientCount; ++i)
        ancients.push_back({pool[next++], random.pick(elders), "", ""});

    std::vector<std::vector<int>> generation(kGenerations);
    // Filled at the end of each round; the next round reads the entries of one and two generations
    // back.
    std::vector<std::vector<int>> chefsOf(kGenerations);
    for (int g = 0; g < kGenerations; ++g) {
        for (int i = 0; i < kPerGeneration; ++i) {
            Stallion s;
            s.name = pool[next++];
            if (g == 0) {
                const Stallion& sire = random.pick(ancients);
                s.sire = sire.name;
                s.siresSire = sire.sire;
                // A pointer, so that a second draw can replace the first. The ancients are
                // complete by now, so their addresses stay valid. The second draw makes the same
                // stallion on both sides rare rather than impossible.
                const Stallion* damSire = &random.pick(ancients);
                if (damSire == &sire) damSire = &random.pick(ancients);
                s.damSire = damSire->name;
            } else {
                // The test for an empty list must come first: it keeps pick() from an empty list,
                // as generation 4 has no chefs for generation 5 to draw on, and it spends no draw
                // in that case.
                const bool fromChef = !chefsOf[g - 1].empty() && random.percent(50);
                const int sire =
                    fromChef ? random.pick(chefsOf[g - 1]) : random.pick(generation[g - 1]);
                // The condition covers both tests: from generation 2 on, four in ten dam-sires
                // come from two generations back and the rest from the one before. Generation 1
                // has only generation 0 to draw on.
                const int damGeneration = g >= 2 && random.percent(40) ? g - 2 : g - 1;
                const bool damFromChef = !chefsOf[damGeneration].empty() && random.percent(35);
                int damSire = damFromChef ? random.pick(chefsOf[damGeneration])
                                          : random.pick(generation[damGeneration]);
                // The two can match only when both come from the generation before. The new draw
                // is from that whole generation, not just its chefs.
                if (damSire == sire) damSire = random.pick(generation[damGeneration]);
                // Ancestors are reached by index because the list is still growing, and a
                // reference held across push_back could be left dangling.
                s.sire = data.stallions[sire].name;
                s.siresSire = data.stallions[sire].sire;
                s.damSire = data.stallions[damSire].name;
            }
            // The size before the push is the index that the new stallion is about to get.
            generation[g].push_back(static_cast<int>(data.stallions.size()));
            data.stallions.push_back(std::move(s));
        }
        // A shuffled copy cut to the wanted length is a random choice without repeats. The copy
        // leaves generation[g] whole for the next rounds. Sorting restores the order of the
        // indexes, and a length of 0 leaves a generation without chefs.
        std::vector<int> members = generation[g];
        random.shuffle(members);
        members.resize(kChefsPerGeneration[g]);
        std::sort(members.begin(), members.end());
        chefsOf[g] = members;
        // Appending by generation puts the chefs of generation 0 at 0 to 54, of 1 at 55 to 109, of
        // 2 at 110 to 164 and of 3 at 165 to 199. chefIn() counts on these blocks.
        data.chefIndex.insert(data.chefIndex.end(), members.begin(), members.end());
    }

    // Points are drawn in generation order, before the sort, so the sorting has no part in who
    // gets which points.
    for (int index : data.chefIndex)
        data.chefs.push_back(makeChef(data.stallions[index].name, random));
    // The names are all different, so the order is fully settled and does not depend on how
    // std::sort treats equal items.
    std::sort(data.chefs.begin(), data.chefs.end(),
              [](const Chef& a, const Chef& b) { return a.name < b.name; });
    return data;
}

// Buffered output of one file; lines end in CRLF as in the simulation's files.
class Output {
public:
    // Binary mode keeps Windows from turning the "\n" of each "\r\n" into another "\r\n". If the
    // file cannot be created m_file stays null, and the caller must ask opened() before writing
    // anything.
    explicit Output(const std::filesystem::path& path) : m_path(path) {
        m_file = std::fopen(path.string().c_str(), "wb");
        // The size is looked at only when a line ends, so the buffer gets room for a line that
        // runs past the limit.
        m_buffer.reserve(kFlushAt + 4096);
    }
    ~Output() {
        // Reached with an open file only when close() was not called; text still in the buffer is
        // not written then.
        if (m_file) std::fclose(m_file);
    }
    // A copy would hold the same handle and close it a second time.
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    bool opened() const { return m_file != nullptr; }
    Output& operator<<(std::string_view text) {
        m_buffer.append(text);
        return *this;
    }
    Output& operator<<(long long number) {
        // A 64-bit number needs at most 20 characters, sign included, so to_chars has room for any
        // value.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        m_buffer.append(digits, end);
        return *this;
    }
    Output& operator<<(int number) { return *this << static_cast<long long>(number); }
    // The one place where the buffer is emptied on the way, once it holds 1 MiB; between line ends
    // it only grows.
    void endLine() {
        m_buffer.append("\r\n");
        if (m_buffer.size() >= kFlushAt) flush();
    }
    // Writes what is left and closes; false when anything could not be written.
    bool close() {
        flush();
        // The result of fclose counts as well, because the C library may hold bytes back and learn
        // only now that the disk is full.
        const bool ok = !m_failed && std::fclose(m_file) == 0;
        // The destructor closes any handle that is not null, so this keeps it from closing the
        // file again.
        m_file = nullptr;
        return ok;
    }
    // Counts only what has left the buffer, so it is the size of the file once close() has
    // returned true.
    long long bytes() const { return m_written; }
    const std::filesystem::path& path() const { return m_path; }

private:
    static constexpr std::size_t kFlushAt = 1 << 20;
    std::filesystem::path m_path;
    std::FILE* m_file = nullptr;
    std::string m_buffer;
    long long m_written = 0;
    bool m_failed = false;

    // Hands the buffer to the file and empties it either way, so memory stays bounded on a failing
    // disk. A failure is remembered in m_failed and comes out in close(), so callers need not
    // check each line.
    void flush() {
        if (!m_buffer.empty() &&
            std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size())
            m_failed = true;
        m_written += static_cast<long long>(m_buffer.size());
        m_buffer.clear();
    }
};

// One line per chef, as in NAME,1,0,1,0,0. Stallion names hold no comma, so they go out unquoted.
void writeChefTable(Output& out, const DemoData& data) {
    for (const Chef& chef : data.chefs) {
        out << chef.name;
        for (int points : chef.points) out << "," << points;
        out.endLine();
    }
}

// The names go out in the order of the struct. All four are filled, as generation 0 takes its
// sire's sire from the elders.
void writeSireList(Output& out, const DemoData& data) {
    for (const Stallion& s : data.stallions) {
        out << s.name << "," << s.sire << "," << s.damSire << "," << s.siresSire;
        out.endLine();
    }
}

// Of a thousand rolls 25 give a special name, 45 a single word, 90 three words and the other 840
// two words. Names are not kept unique: horses are told apart by ID.
std::string horseName(Random& random) {
    const int kind = random.between(0, 999);
    if (kind < 25) return random.pick(kHorseSpecial);
    if (kind < 70) return random.pick(kHorseSingle);
    if (kind < 160)
        return random.pick(kHorseFirst) + " " + random.pick(kHorseSecond) + " " +
               random.pick(kHorseSecond);
    return random.pick(kHorseFirst) + " " + random.pick(kHorseSecond);
}

// The game's next export of the same horses (--later): a year older, some gone, some renamed,
// new foals.
struct LaterExport {
    bool on = false;
    // The gaps and the number of foals are worked out from this, so it must be set before any of
    // the methods is called.
    int horses = 0;  // in the first export

    // One horse in a hundred has left the game, all from the range of IDs of the last chunk file
    // in use: a gap earlier would move the records after it into the chunk file before theirs,
    // where a lookup of their IDs does not look.
    int lastChunkStart() const { return std::max(1, std::min(80000, horses / 10000 * 10000)); }
    // Spreads the gaps over the last chunk file. For 100000 horses it starts at 80000 and holds
    // 20001 IDs; 1000 are to go, so the stride is 20001 / 1000 = 20. Both lower bounds of 1 serve
    // small exports: the inner one avoids a division by zero below 100 horses, the outer one a
    // stride of 0.
    int goneStride() const {
        return std::max(1, (horses - lastChunkStart() + 1) / std::max(1, horses / 100));
    }
    // With a start of 80000 and a stride of 20 the first gaps are 80019 and 80039.
    bool gone(int id) const {
        return id >= lastChunkStart() && (id - lastChunkStart() + 1) % goneStride() == 0;
    }
    // Must agree with gone(), because main() reports the number of horses from it without counting
    // records: 20001 / 20 gives 1000.
    int goneCount() const { return (horses - lastChunkStart() + 1) / goneStride(); }
    // Another hundredth was renamed, from the 2nd; one new foal for every hundred horses follows
    // the last ID.
    static bool renamed(int id) { return id % 100 == 2; }
    // At least one, so that even the smallest later export has a new horse.
    int newFoals() const { return std::max(1, horses / 100); }
};

// A number as its decimal text.
class Number {
public:
    // Keeps the digits in the object itself, without a heap allocation for each number of each
    // horse.
    explicit Number(long long value) {
        m_size = static_cast<std::size_t>(
            std::to_chars(m_digits, m_digits + sizeof m_digits, value).ptr - m_digits);
    }
    // The view points into this object, which must therefore outlive every use of the text.
    std::string_view text() const { return {m_digits, m_size}; }

private:
    char m_digits[24];
    std::size_t m_size = 0;
};

// Writes one record per horse, each drawn from the shared engine in turn. Ancestors are chosen by
// ranges of generations, found through the fixed layout of the stallions and of chefIndex. Nothing
// drawn for a horse depends on how many there are, so a smaller first export is the beginning of a
// larger one.
void writeBreeding(Output& out, const DemoData& data, int horses, Random& random,
                   LaterExport later) {
    const int perGeneration = kPerGeneration;
    // Active stallions are the three youngest generations; dams' sires are a little older.
    auto stallionIn = [&](int firstGeneration, int lastGeneration) -> const Stallion& {
        // Generations 3 to 5, for example, are the stallions 780 to 1559.
        const int lo = firstGeneration * perGeneration;
        const int hi = (lastGeneration + 1) * perGeneration - 1;
        return data.stallions[random.between(lo, hi)];
    };
    auto chefIn = [&](int firstGeneration, int lastGeneration) -> const Stallion& {
        // Skips the chefs of the older generations and then draws among those in the range: for
        // generations 2 and 3, lo is 110 and count is 90, so entries 110 to 199. The range must
        // hold at least one chef, or the draw would divide by zero.
        int lo = 0;
        for (int g = 0; g < firstGeneration; ++g) lo += kChefsPerGeneration[g];
        int count = 0;
        for (int g = firstGeneration; g <= lastGeneration; ++g) count += kChefsPerGeneration[g];
        return data.stallions[data.chefIndex[lo + random.between(0, count - 1)]];
    };

    // Draws one horse; a later export draws the same numbers, so the same horses come out.
    auto horse = [&](int id, bool foal) {
        // The second roll applies to the 55 in a hundred left by the first: about 45% are 2 to 4
        // years old, 35% are 5 to 9 and 20% are 10 to 20.
        int age = random.percent(45)   ? random.between(2, 4)
                  : random.percent(64) ? random.between(5, 9)
                                       : random.between(10, 20);
        // Rolled before the age is changed, and turned into a word only after it, so a Colt of 4
        // in the first export is a Horse of 5 in the later one. Rolls of 94 and above mean Gelding
        // or Ridgling, except for a foal, which becomes a Colt.
        const int sexRoll = random.between(0, 99);
        if (foal)
            age = 2;
        else if (later.on)
            ++age;
        std::string_view sex;
        if (sexRoll < 47 || (foal && sexRoll >= 94))
            sex = age <= 4 ? "Colt" : "Horse";
        else if (sexRoll < 94)
            sex = age <= 4 ? "Filly" : "Mare";
        else if (sexRoll < 98)
            sex = "Gelding";
        else
            sex = "Ridgling";

        // Three in ten ancestors come from the chefs alone, so that chefs turn up in pedigrees
        // more often than their number would bring about. Each step back on the dam's side reaches
        // one generation further.
        const Stallion& sire = random.percent(30) ? chefIn(2, 3) : stallionIn(3, 5);
        const Stallion& damSire = random.percent(30) ? chefIn(1, 3) : stallionIn(2, 4);
        const Stallion& damsDamSire = random.percent(30) ? chefIn(0, 2) : stallionIn(1, 3);
        std::string name = horseName(random);
        const int damFoals = random.between(0, 14);
        const std::string& damColour = random.pick(kColours);
        const int starts = random.between(0, 60);
        // At most a third of the starts, rounded down: 10 starts allow up to 3 wins, 2 allow none.
        // Without starts no number is drawn, which depends only on the draw before it and so is
        // the same in both exports.
        const int wins = starts == 0 ? 0 : random.between(0, starts / 3);
        const std::string& stable = random.pick(kStables);
        // Leaves only after the last draw for this horse. Leaving earlier would shift the engine,
        // and all horses after the gap would differ from those of the first export.
        if (later.on && !foal && later.gone(id)) return;
        if (later.on && !foal && LaterExport::renamed(id)) name += " II";

        // The record format quotes the name and the stable: either may hold a comma.
        const Number ids(id), years(age), foals(damFoals), started(starts), won(wins);
        // Gathers the texts as views where it can: the Number objects and name above must stay
        // alive until writeRecord has returned. The same ID stands in all four places.
        RecordFieldTexts record;
        record.ids = {ids.text(), ids.text(), ids.text(), ids.text()};
        // The pedigree is read off the chosen stallions: sire.sire is the horse's sire's sire, and
        // sire.siresSire lies one step further back.
        record.texts = {name,         years.text(),   sex,          sire.name,    sire.sire,
                        sire.damSire, sire.siresSire, damSire.name, damSire.sire, damsDamSire.name,
                        stable};
        record.skipped = {foals.text(), damColour, started.text(), won.text()};
        writeRecord(
            record, [&out](std::string_view bytes) { out << bytes; }, [&out] { out.endLine(); });
    };
    // Foals come after all the others, so their draws cannot disturb the horses that both exports
    // share. Their IDs go on from the last one, 100001 to 101000 for 100000 horses.
    for (int id = 1; id <= horses; ++id) horse(id, false);
    if (later.on)
        for (int k = 1; k <= later.newFoals(); ++k) horse(horses + k, true);
}

// Takes the whole text or nothing: "100k" stops before the end, an empty text or a leading space
// or plus sign does not parse, and a number too large for int gives an error. *horses may have
// changed even when the answer is false.
bool parseHorses(const char* text, int* horses) {
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, *horses);
    return ec == std::errc() && ptr == end && *horses >= 1 && *horses <= kMaxHorses;
}

void printUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: quorvane_demo_data OUTDIR [HORSES] [--later]\n"
                 "  writes OUTDIR/ChefTable, OUTDIR/QV_SireList and OUTDIR/breeding.txt;\n"
                 "  HORSES from 1 to %d, default %d\n"
                 "  --later     the game's next export of the same horses: a year older,\n"
                 "              one in a hundred gone and another renamed, 1%% new foals\n"
                 "  -h, --help  prints this and writes nothing\n",
                 kMaxHorses, kDefaultHorses);
}

// Exit code 2 marks a wrong call, while 1 marks a folder or file that could not be written.
int usage() {
    printUsage(stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    LaterExport later;
    // The option counts only as the last argument and after a folder. Taking it off argc leaves
    // the checks below with just the folder and the number; standing first, it is refused there
    // like any unknown option.
    if (argc >= 3 && std::string_view(argv[argc - 1]) == "--later") {
        later.on = true;
        --argc;
    }
    // Refusing an empty folder name here also makes first.front() below valid.
    if (argc < 2 || argc > 3 || argv[1][0] == '\0') return usage();
    const std::string_view first = argv[1];
    if (first == "-h" || first == "--help") {
        printUsage(stdout);
        return 0;
    }
    // Any other option is refused rather than taken for a folder; a folder so named is given
    // as ./-x.
    if (first.front() == '-') return usage();
    int horses = kDefaultHorses;
    if (argc == 3 && !parseHorses(argv[2], &horses)) return usage();
    later.horses = horses;

    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // The return value of create_directories is not used, as it is false for a folder that already
    // exists, which is fine here.
    if (error || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "quorvane_demo_data: cannot create folder %s\n", dir.string().c_str());
        return 1;
    }

    // The stallions are drawn first, before anything depends on the arguments, so ChefTable and
    // QV_SireList come out the same for any number of horses, with or without --later.
    Random random(kSeed);
    const DemoData data = makeStallions(random);

    // Writes one file and reports it; false after printing the reason.
    auto write = [&](const char* name, long long records, const char* what, auto&& fill) {
        Output out(dir / name);
        if (!out.opened()) {
            std::fprintf(stderr, "quorvane_demo_data: cannot create %s\n",
                         out.path().string().c_str());
            return false;
        }
        fill(out);
        // Closing comes before the report, because the last part of the buffer is written and
        // counted only there.
        if (!out.close()) {
            std::fprintf(stderr, "quorvane_demo_data: could not write %s\n",
                         out.path().string().c_str());
            return false;
        }
        std::printf("wrote %s: %lld %s, %lld bytes\n", out.path().string().c_str(), records, what,
                    out.bytes());
        return true;
    };
    // Stops at the first file that fails and leaves those already written in place. Only the last
    // of the three still draws random numbers.
    const bool ok =
        write("ChefTable", static_cast<long long>(data.chefs.size()), "chefs-de-race",
              [&](Output& out) { writeChefTable(out, data); }) &&
        write("QV_SireList", static_cast<long long>(data.stallions.size()), "stallions",
              [&](Output& out) { writeSireList(out, data); }) &&
        write("breeding.txt", later.on ? horses - later.goneCount() + later.newFoals() : horses,
              "horses", [&](Output& out) { writeBreeding(out, data, horses, random, later); });
    return ok ? 0 : 1;
}
