#include "dosage/duplicates.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace {

// The chart's seven rows in the notation's order: the sire's side, then the dam's side, each
// from the closest generation out. Each entry is {row in AncestorNames, generation}.
constexpr std::array<std::array<int, 2>, 7> kOrder = {{
    {0, 1}, {1, 2}, {3, 3}, {4, 3},  // sire, sire's sire, sire's sire's sire, sire's dam-sire
    {2, 2}, {5, 3}, {6, 3},          // dam-sire, dam-sire's sire, dam's dam-sire
}};

}  // namespace

int Duplicate::closeness() const {
    std::vector<int> sorted = generations;
    std::sort(sorted.begin(), sorted.end());
    return sorted.size() < 2 ? 0 : sorted[0] + sorted[1];
}

std::vector<Duplicate> duplicatedAncestors(const AncestorNames& names) {
    std::vector<Duplicate> found;
    for (const auto& [row, generation] : kOrder) {
        const QString name = searchName(names[static_cast<size_t>(row)]);
        if (name.isEmpty()) continue;
        auto it = std::find_if(found.begin(), found.end(),
                               [&](const Duplicate& d) { return d.name == name; });
        if (it == found.end())
            found.push_back({name, {generation}});
        else
            it->generations.push_back(generation);
    }
    std::erase_if(found, [](const Duplicate& d) { return d.generations.size() < 2; });
    std::stable_sort(found.begin(), found.end(), [](const Duplicate& a, const Duplicate& b) {
        return a.closeness() < b.closeness();
    });
    return found;
}

QString duplicatesText(const std::vector<Duplicate>& duplicates) {
    QStringList parts;
    for (const Duplicate& d : duplicates) {
        QStringList generations;
        for (int g : d.generations) generations.push_back(QString::number(g));
        parts.push_back(generations.join(QLatin1Char('x')) + QLatin1Char(' ') + d.name);
    }
    return parts.join(QStringLiteral("; "));
}

bool hasDuplicateCloserThan3x3(const std::vector<Duplicate>& duplicates) {
    return std::any_of(duplicates.begin(), duplicates.end(),
                       [](const Duplicate& d) { return d.closeness() < 6; });
}
