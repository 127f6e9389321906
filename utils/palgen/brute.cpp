#include "palgen/brute.h"

#include <vector>

#include "palgen/run.h"

namespace {

constexpr float kFarAway = 9999999.0f;

// The squared distance that e's search measures to candidate x.
float CandidateDistance(const ColorNode* x, const ColorNode* e) {
    return float(DistanceGBFirst(x->red, x->green, x->blue, e->red, e->green, e->blue));
}

// Keeps every entry's nearest neighbour between merges. A search finds the
// first candidate in list order of least (float) distance, so taking away a
// candidate that did not win changes nothing. After a merge an entry keeps its
// neighbour unless that was one of the pair; the merged entry takes over when
// it is now nearer, or as near and earlier in the list. The colours are held
// side by side, apart from the entries, for the many distances.
class NeighbourTable {
public:
    explicit NeighbourTable(ColorList* list) {
        for (ColorNode* n = list->head; n; n = n->next) {
            nodes_.push_back(n);
            red_.push_back(n->red);
            green_.push_back(n->green);
            blue_.push_back(n->blue);
            candidate_.push_back((n->flags & COLOR_PERM) == 0);
        }
        closest_.assign(nodes_.size(), kNone);
        dist_.assign(nodes_.size(), kFarAway);
        alive_.assign(nodes_.size(), true);
        for (std::size_t i = 0; i < nodes_.size(); ++i) Search(i);
    }

    // The pair Brute_FindClosest would return, by position.
    bool Nearest(std::size_t* a, std::size_t* b) const {
        float best = kFarAway;
        std::size_t found = kNone;
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            if (!alive_[i] || closest_[i] == kNone || !(dist_[i] < best)) continue;
            best = dist_[i];
            found = i;
        }
        if (found == kNone) return false;
        *a = found;
        *b = closest_[found];
        return true;
    }

    ColorNode* Node(std::size_t i) const { return nodes_[i]; }
    float Dist(std::size_t i) const { return dist_[i]; }

    // Call after a's colour has changed and b has left the list.
    void AfterMerge(std::size_t a, std::size_t b) {
        alive_[b] = 0;
        candidate_[b] = 0;
        closest_[b] = kNone;
        red_[a] = nodes_[a]->red;
        green_[a] = nodes_[a]->green;
        blue_[a] = nodes_[a]->blue;
        for (std::size_t x = 0; x < nodes_.size(); ++x) {
            if (!candidate_[x]) continue;
            if (x == a || closest_[x] == a || closest_[x] == b || closest_[x] == kNone) {
                Search(x);
                continue;
            }
            float toA = Distance(a, x);
            if (toA < dist_[x] || (toA == dist_[x] && a < closest_[x])) {
                closest_[x] = a;
                dist_[x] = toA;
            }
        }
    }

    // Leaves the neighbours in the entries' scratch fields.
    void Store() const {
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            if (!alive_[i]) continue;
            nodes_[i]->closest = closest_[i] == kNone ? nullptr : nodes_[closest_[i]];
            if (candidate_[i]) nodes_[i]->dist = dist_[i];
        }
    }

private:
    static constexpr std::size_t kNone = ~std::size_t(0);

    // The squared distance that e's search measures to candidate x.
    float Distance(std::size_t x, std::size_t e) const {
        return float(DistanceGBFirst(red_[x], green_[x], blue_[x], red_[e], green_[e], blue_[e]));
    }

    // Brute_Closest over the live entries.
    void Search(std::size_t e) {
        closest_[e] = kNone;
        if (!candidate_[e]) return;
        float best = kFarAway;
        for (std::size_t x = 0; x < nodes_.size(); ++x) {
            if (x == e || !candidate_[x]) continue;
            float d = Distance(x, e);
            if (d < best) {
                best = d;
                closest_[e] = x;
            }
        }
        dist_[e] = best;
    }

    std::vector<ColorNode*> nodes_;
    std::vector<float> red_, green_, blue_;
    std::vector<char> candidate_;  // alive and not pinned
    std::vector<std::size_t> closest_;
    std::vector<float> dist_;
    std::vector<char> alive_;
};

}  // namespace

ColorNode* Brute_Closest(const ColorList* list, const ColorNode* e, float* dist) {
    float best = kFarAway;
    ColorNode* found = nullptr;
    for (ColorNode* x = list->head; x; x = x->next) {
        if (x == e || (x->flags & COLOR_PERM)) continue;
        float d = CandidateDistance(x, e);
        if (d < best) {
            best = d;
            found = x;
        }
    }
    *dist = best;
    return found;
}

sys::Result<BrutePair> Brute_FindClosest(ColorList* list) {
    for (ColorNode* e = list->head; e; e = e->next) {
        if (e->flags & COLOR_PERM) e->closest = nullptr;
        else e->closest = Brute_Closest(list, e, &e->dist);
    }
    float best = kFarAway;
    ColorNode* a = nullptr;
    for (ColorNode* e = list->head; e; e = e->next) {
        if (e->closest && e->dist < best) {
            best = e->dist;
            a = e;
        }
    }
    if (!a) return sys::Failure("Brute_FindClosest failed.");
    ColorNode* b = a->closest;
    // "dont" is spelt as the tool always printed it; scripts may match it.
    if (a->dist != b->dist) return sys::Failure("Closest points dont have same distance.");
    return BrutePair{a, b};
}

sys::Outcome Brute_AverageRGB(ColorNode* a, ColorNode* b) {
    if (a->flags & COLOR_PERM) return sys::Failure("Brute_AverageRGB: Perm node found.");
    double wa = a->weight, wb = b->weight;
    a->red = float((b->red * wb + a->red * wa) / (wa + wb));
    a->green = float((b->green * wb + a->green * wa) / (wa + wb));
    a->blue = float((b->blue * wb + a->blue * wa) / (wa + wb));
    a->weight = a->weight + b->weight;
    return sys::Outcome::Success();
}

void Brute_ReportCount(const PalgenRun& run, int count) {
    if (run.options.Verbose()) run.Print("Brute: Color count: %d\n", count);
    else if (count % 100 == 0) run.Print("Reduced to %d colors.\n", count);
}

sys::Outcome Brute_Reduce(PalgenRun& run, ColorList* list, int target) {
    if (list->count <= target) return sys::Outcome::Success();
    NeighbourTable table(list);
    while (list->count > target) {
        std::size_t a, b;
        if (!table.Nearest(&a, &b)) return sys::Failure("Brute_FindClosest failed.");
        // "dont" is spelt as the tool always printed it; scripts may match it.
        if (table.Dist(a) != table.Dist(b)) return sys::Failure("Closest points dont have same distance.");
        ColorNode* na = table.Node(a);
        ColorNode* nb = table.Node(b);
        if (sys::Outcome merged = Brute_AverageRGB(na, nb); !merged) return merged;
        Color_Remove(list, nb, true);
        table.AfterMerge(a, b);
        Brute_ReportCount(run, list->count);
    }
    table.Store();
    return sys::Outcome::Success();
}
