// The plan's costs with any target: the first eight bytes are the target CD (a double as it lies
// in memory), the rest picks small chef-de-race points, stallions, mares, a band and books. No
// target, however far out, makes the flow fail or a cost negative; each cost unit stays within
// what a target inside the CD's range can cost.
#include <cmath>
#include <cstring>

#include "plan/assignment.h"
#include "plan/plan.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The input's bytes after the target, one at a time; zeros once they run out.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t next() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    int below(int n) { return next() % n; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

constexpr qint64 kMostUnits = 4'000'000'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    double target = 0;
    if (size >= sizeof target) std::memcpy(&target, data, sizeof target);
    Bytes bytes(data + (size >= sizeof target ? sizeof target : size),
                size >= sizeof target ? size - sizeof target : 0);

    for (const double cost : {target, std::fabs(target), std::fabs(target - 2)}) {
        const qint64 units = costUnits(cost);
        FUZZ_CHECK(units >= 0 && units <= kMostUnits);
    }

    const QString pool[] = {QStringLiteral("AVAL"), QStringLiteral("BRISK"),
                            QStringLiteral("CORONET"), QStringLiteral("DUNMORE (IRE)"),
                            QStringLiteral("EMBER")};
    ChefTable table;
    for (const QString& name : pool) {
        ChefRow row{searchName(name), {}};
        for (auto& p : row.points) p = static_cast<qint16>(bytes.below(7) - 2);
        table.push_back(row);
    }
    const auto name = [&] { return pool[bytes.below(5)]; };
    std::vector<SireListRecord> sires;
    for (int s = 1 + bytes.below(4); s > 0; --s) sires.push_back({name(), name(), name(), name()});
    std::vector<BreedingRecord> mares;
    for (int m = 1 + bytes.below(4); m > 0; --m) {
        BreedingRecord mare;
        mare.id = m;
        mare.sex = QStringLiteral("Mare");
        mare.sire = name();
        mare.siresSire = name();
        mare.damSire = name();
        mares.push_back(mare);
    }
    PlanRequest request;
    const int band = bytes.below(3);
    request.band = band == 0 ? classicBand() : band == 1 ? dualQualifierBand() : Band{};
    request.books.standard = bytes.below(3);
    request.noCloseDuplicates = bytes.below(2) == 1;
    request.targetCd = target;

    const bool inRange = target >= kLowestCd && target <= kHighestCd;
    FUZZ_CHECK(request.error().isEmpty() == inRange);
    if (!std::isnan(target)) {
        // Planned as asked, beyond the range too: the same stallions as at the nearer end.
        const Plan plan = makePlan(table, sires, mares, request);
        request.targetCd = std::fmax(kLowestCd, std::fmin(kHighestCd, target));
        const Plan atEnd = makePlan(table, sires, mares, request);
        FUZZ_CHECK(plan.rows.size() == mares.size());
        for (size_t m = 0; m < plan.rows.size(); ++m) {
            const PlanRow& row = plan.rows[m];
            FUZZ_CHECK(row.stallion() == atEnd.rows[m].stallion());
            if (!row.planned()) continue;
            FUZZ_CHECK(!std::isnan(row.foal.cd));
            FUZZ_CHECK(row.cost >= 0);
            FUZZ_CHECK(costUnits(row.cost) >= 0);
        }
    }

    // The flow itself, with costs made of the target: every mare placed where a stallion is open.
    std::vector<std::vector<Choice>> choices(mares.size());
    std::vector<int> limits(sires.size(), 1);
    for (size_t m = 0; m < mares.size(); ++m)
        for (size_t s = 0; s < sires.size(); ++s)
            choices[m].push_back(
                {int(s), costUnits(std::fabs(target * (bytes.below(5) - 2) - double(s)))});
    const std::vector<int> chosen = assignMares(choices, limits);
    std::vector<int> taken(sires.size(), 0);
    int placed = 0;
    for (const int s : chosen) {
        if (s < 0) continue;
        FUZZ_CHECK(s < int(sires.size()));
        FUZZ_CHECK(++taken[size_t(s)] <= 1);
        ++placed;
    }
    FUZZ_CHECK(placed == int(std::min(mares.size(), sires.size())));
    return 0;
}
