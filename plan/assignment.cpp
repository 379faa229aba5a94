#include "plan/assignment.h"

#include <lemon/network_simplex.h>
#include <lemon/smart_graph.h>

#include <algorithm>
#include <stdexcept>

std::vector<Choice> cheapestChoices(std::vector<Choice> choices, size_t keep) {
    if (keep == 0) return {};
    if (choices.size() > keep) {
        std::nth_element(choices.begin(), choices.begin() + static_cast<std::ptrdiff_t>(keep - 1),
                         choices.end(), [](const Choice& a, const Choice& b) {
                             if (a.cost != b.cost) return a.cost < b.cost;
                             if (a.tieBreak != b.tieBreak) return a.tieBreak < b.tieBreak;
                             return a.stallion < b.stallion;
                         });
        choices.resize(keep);
    }
    return choices;
}

std::vector<int> assignMares(const std::vector<std::vector<Choice>>& choices,
                             const std::vector<int>& limits, const std::vector<bool>& first) {
    using Graph = lemon::SmartDigraph;
    const int mares = static_cast<int>(choices.size());
    std::vector<int> result(choices.size(), -1);
    if (mares == 0) return result;

    Graph graph;
    const Graph::Node source = graph.addNode();
    const Graph::Node sink = graph.addNode();
    std::vector<Graph::Node> mareNode;
    for (int m = 0; m < mares; ++m) mareNode.push_back(graph.addNode());
    std::vector<Graph::Node> stallionNode(limits.size(), lemon::INVALID);
    Graph::ArcMap<qint64> capacity(graph), cost(graph);
    struct Link {
        Graph::Arc arc;
        int mare;
        int stallion;
    };
    std::vector<Link> links;

    if (!first.empty() && first.size() != choices.size())
        throw std::invalid_argument("assignMares: first does not give one flag per mare");
    const auto comesFirst = [&first](int m) { return !first.empty() && first[size_t(m)]; };
    std::vector<std::vector<Choice>> kept(choices.size());
    for (int m = 0; m < mares; ++m) {
        std::vector<Choice> open;
        for (const Choice& c : choices[m]) {
            if (c.stallion < 0 || c.stallion >= static_cast<int>(limits.size()) || c.cost < 0 ||
                c.tieBreak < 0)
                throw std::invalid_argument("assignMares: a choice out of range");
            if (limits[c.stallion] > 0) open.push_back(c);
        }
        kept[m] = cheapestChoices(std::move(open), choices.size());
    }

    // The tie-breaks of any assignment add up to less than scale, so one unit of cost outweighs
    // them all.
    qint64 scale = 1;
    for (int m = 0; m < mares; ++m) {
        qint64 most = 0;
        for (const Choice& c : kept[m]) most = std::max(most, c.tieBreak);
        scale += most;
    }
    const auto arcCost = [&scale](const Choice& c, int shift) {
        return (c.cost >> shift) * scale + c.tieBreak;
    };
    // A mare left without costs more than every mare's dearest choice together, so no saving in
    // cost ever buys a mare fewer; one of the first mares left without costs more than every
    // other mare left without and every cost together, so nothing buys one of them fewer. Costs
    // are halved until the dearest total fits well inside 64 bits.
    int others = 0;
    for (int m = 0; m < mares; ++m) others += comesFirst(m) ? 0 : 1;
    int shift = 0;
    qint64 unplaced = 1, unplacedFirst = 1;
    for (;;) {
        long double sum = 1;
        for (int m = 0; m < mares; ++m) {
            long double dearest = 0;
            for (const Choice& c : kept[m])
                dearest = std::max(dearest, static_cast<long double>(c.cost >> shift) * scale +
                                                static_cast<long double>(c.tieBreak));
            sum += dearest;
        }
        const long double firstCost = sum * (others + 1);
        if (firstCost * (mares + 1) < 1e18L) {
            unplaced = static_cast<qint64>(sum);
            unplacedFirst = static_cast<qint64>(firstCost);
            break;
        }
        // With every cost halved to nothing only the tie-breaks are left.
        if (shift == 62) throw std::invalid_argument("assignMares: the tie-breaks are too large");
        ++shift;
    }

    for (int m = 0; m < mares; ++m) {
        const Graph::Arc in = graph.addArc(source, mareNode[m]);
        capacity[in] = 1;
        cost[in] = 0;
        const Graph::Arc without = graph.addArc(mareNode[m], sink);
        capacity[without] = 1;
        cost[without] = comesFirst(m) ? unplacedFirst : unplaced;
        for (const Choice& c : kept[m]) {
            if (stallionNode[c.stallion] == lemon::INVALID) {
                stallionNode[c.stallion] = graph.addNode();
                const Graph::Arc out = graph.addArc(stallionNode[c.stallion], sink);
                capacity[out] = limits[c.stallion];
                cost[out] = 0;
            }
            const Graph::Arc arc = graph.addArc(mareNode[m], stallionNode[c.stallion]);
            capacity[arc] = 1;
            cost[arc] = arcCost(c, shift);
            links.push_back({arc, m, c.stallion});
        }
    }

    lemon::NetworkSimplex<Graph, qint64, qint64> simplex(graph);
    simplex.upperMap(capacity).costMap(cost).stSupply(source, sink, mares);
    // Every mare has her way round to the sink, so the problem always has a solution.
    if (simplex.run() != lemon::NetworkSimplex<Graph, qint64, qint64>::OPTIMAL)
        throw std::logic_error("assignMares: the flow has no optimum");
    for (const Link& link : links)
        if (simplex.flow(link.arc) > 0) result[link.mare] = link.stallion;
    return result;
}
