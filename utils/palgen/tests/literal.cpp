/*
 * Runs palgen's stages the plain, slow way, for tests to hold other implementations against.
 * Pixels are counted one at a time into an octree of heap nodes, and the tree's leaves are then
 * collected into a colour list. That list can be reduced by median cut or by merging closest
 * pairs, and sorted by repeated selection. LiteralStages bundles these steps into a stage table.
 * Counting must come before collecting, because the tree travels between the two inside the run.
 */
#include "literal.h"

#include <memory>
#include <vector>

#include "bmpimage/bmpimage.h"
#include "palgen/brute.h"
#include "palgen/run.h"
#include "palgen/texture.h"

// ---- octree ----

namespace {

LiteralOctreeNode* NewNode(const int box[6], int depth) {
    auto* n = new LiteralOctreeNode;
    n->depth = depth;
    for (int i = 0; i < 6; ++i) n->box[i] = box[i];
    return n;
}

// Finds the child box that holds the colour and returns its number, or -1 if the colour lies
// outside the node's box. Bit c of the number means the upper half of channel c. In the root box,
// 200, 10, 130 is upper in red and blue, so the number is 1 + 4 = 5 and the child box runs from
// 128, 0, 128 to 256, 128, 256.
int Branch(const LiteralOctreeNode* node, int r, int g, int b, int out[6]) {
    int mid[3];
    for (int c = 0; c < 3; ++c) mid[c] = node->box[c] + (node->box[c + 3] - node->box[c]) / 2;
    int v[3] = {r, g, b};
    for (int k = 0; k < 8; ++k) {
        int child[6];
        for (int c = 0; c < 3; ++c) {
            bool upper = (k >> c) & 1;
            child[c] = upper ? mid[c] : node->box[c];
            child[c + 3] = upper ? node->box[c + 3] : mid[c];
        }
        bool inside = true;
        // Lower bounds belong to a box and upper bounds do not, so a value on the middle, such as
        // 128, fits just one child.
        for (int c = 0; c < 3; ++c) inside = inside && child[c] <= v[c] && v[c] < child[c + 3];
        if (inside) {
            for (int i = 0; i < 6; ++i) out[i] = child[i];
            return k;
        }
    }
    return -1;
}

}  // namespace

LiteralOctreeNode* Literal_Octree_New() {
    // The upper bound is exclusive, hence 256 rather than 255. Eight halvings bring each side down
    // to 1, so a node at depth 8 stands for a single whole-number colour.
    const int root[6] = {0, 0, 0, 256, 256, 256};
    return NewNode(root, 0);
}

// Walks down one level per call, creating missing children on the way, and adds the weight at
// depth 8. The path uses the colour cut to whole numbers, while the leaf keeps the floats it was
// given. Two colours that differ just in their fractions therefore meet in one leaf, and the
// second is refused.
sys::Outcome Literal_Octree_ColorNode(LiteralOctreeNode* node, float red, float green, float blue, float weight) {
    if (!node) return sys::Failure("ERROR -- Octree_ColorNode: NULL octree pointer");
    if (node->depth < 8) {
        int childBox[6];
        int k = Branch(node, int(red), int(green), int(blue), childBox);
        if (k < 0) return sys::FailureOf("ERROR -- Octree_Branch failed. Leaf: %d", node->depth);
        if (!node->children[k]) node->children[k] = NewNode(childBox, node->depth + 1);
        return Literal_Octree_ColorNode(node->children[k], red, green, blue, weight);
    }
    // Weight 0 marks a free leaf. A colour counted with weight 0 leaves it free, so it is not
    // collected later.
    if (node->weight == 0) {
        node->red = red;
        node->green = green;
        node->blue = blue;
        node->weight = weight;
    } else if (node->red == red && node->green == green && node->blue == blue) {
        // The sum is a float. Past 2^24 it rounds, so the result depends on the order in which
        // pixels are added.
        node->weight += weight;
    } else {
        return sys::Failure("Octree_AddColor: node in use!!!!");
    }
    return sys::Outcome::Success();
}

// Depth first, children 0 to 7, which fixes the order in which colours reach the list. Weight is
// added at leaves alone, so a node with weight has no children to visit.
sys::Outcome Literal_Octree_GetColors(ColorList* list, const LiteralOctreeNode* node) {
    if (node->weight != 0)
        return Color_AddTuple2(list, kUnplacedIndex, node->red, node->green, node->blue, 0,
                               TruncateWeight(node->weight));
    for (const LiteralOctreeNode* child : node->children) {
        if (!child) continue;
        if (sys::Outcome collected = Literal_Octree_GetColors(list, child); !collected) return collected;
    }
    return sys::Outcome::Success();
}

void Literal_Octree_Delete(LiteralOctreeNode* node) {
    for (LiteralOctreeNode* child : node->children) {
        if (child) Literal_Octree_Delete(child);
    }
    delete node;
}

// ---- texture loading ----

namespace {

// Reads the picture and counts its pixels row by row. The message is printed after the last pixel,
// so a picture that fails midway prints none, though the pixels before the failure stay counted.
sys::Outcome LoadBMPPixels(const PalgenRun& run, LiteralOctreeNode* root, const std::string& path, int width,
                           int height, int weight) {
    std::string expanded = ExpandPath(path);
    BMPImage image;
    if (sys::Outcome read = ReadBMP(expanded, &image); !read) return read;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            std::size_t at = std::size_t(row) * std::size_t(image.width) + std::size_t(col);
            // An 8-bit pixel is an index into three-byte palette entries; otherwise the pixel's
            // own three bytes are the colour.
            const std::uint8_t* c = image.bits == 8 ? image.palette + 3 * image.pixels[at] : image.pixels + 3 * at;
            if (sys::Outcome counted = Literal_Octree_ColorNode(root, c[0], c[1], c[2], float(weight)); !counted) {
                FreeBMP(&image);
                return counted;
            }
        }
    }
    run.Print("Loaded %d pixels from %s. (%d bit, weight %d)\n", width * height, expanded.c_str(), image.bits, weight);
    FreeBMP(&image);
    return sys::Outcome::Success();
}

sys::Outcome LoadFile(const PalgenRun& run, LiteralOctreeNode* root, std::string& path, FileKind kind, int weight) {
    int width = 0, height = 0;
    if (kind == FileKind::Bmp) {
        BMPImage image;
        // This first read serves to get the size; the image is freed and LoadBMPPixels reads the
        // file again.
        if (sys::Outcome read = ReadBMP(ExpandPath(path), &image); !read) return read;
        width = image.width;
        height = image.height;
        FreeBMP(&image);
    } else {
        run.Print("LBM files not supported,    .\n");
    }
    switch (FileType(path)) {
        case FileKind::Bmp:
            return LoadBMPPixels(run, root, path, width, height, weight);
        case FileKind::Lbm:
            return sys::Failure("LBM files not supported,    .\n");
        default:
            return sys::FailureOf("LoadMiptex: Unknown file type: %s.", path.c_str());
    }
}

}  // namespace

// Files are counted in the order of the walk, which matters once float sums round. The first
// failure ends the scan, with earlier files already in the tree.
sys::Outcome Literal_ScanMiptexDir(const PalgenRun& run, LiteralOctreeNode* root, const std::string& folder) {
    for (TextureFolderFile& file : WalkTextureFolder(folder)) {
        if (file.skipped) {
            run.Print("Skipping %s\n", file.path.c_str());
            continue;
        }
        if (sys::Outcome loaded = LoadFile(run, root, file.path, file.kind, file.weight); !loaded) return loaded;
    }
    return sys::Outcome::Success();
}

// ---- median cut ----

namespace {

bool Inside(const Box& box, const ColorNode* n) { return Box_Contains(box, n->red, n->green, n->blue); }

// Tightens the box to the colours inside it and returns how many there are. Reds from 10 to 40
// give a side from 10 to 41. With no colour inside, the box is left inverted, so callers must
// check for 0 before using it.
float ShrinkBox(const ColorList* list, Box* box) {
    float count = 0;
    float lo[3] = {9999999.0f, 9999999.0f, 9999999.0f}, hi[3] = {-9999999.0f, -9999999.0f, -9999999.0f};
    for (const ColorNode* n = list->head; n; n = n->next) {
        if (!Inside(*box, n)) continue;
        count += 1;
        float v[3] = {n->red, n->green, n->blue};
        for (int c = 0; c < 3; ++c) {
            if (v[c] < lo[c]) lo[c] = v[c];
            if (v[c] > hi[c]) hi[c] = v[c];
        }
    }
    for (int c = 0; c < 3; ++c) {
        box->min[c] = lo[c];
        box->max[c] = hi[c] + 1;
    }
    return count;
}

// Adds in list order as floats, so a different order could round to a different sum.
float BoxWeight(const ColorList* list, const Box& box) {
    float sum = 0;
    for (const ColorNode* n = list->head; n; n = n->next) {
        if (Inside(box, n)) sum += n->weight;
    }
    return sum;
}

using CutFinder = float (*)(const ColorList* list, const Box& box, int channel, double half);

// Cuts the box across its widest channel, ties going to the lowest channel number: sides 31, 31,
// 12 cut red. box1 gets the lower part and box2 the upper, meeting at the cut.
void Split(const ColorList* list, const Box& box, Box* box1, Box* box2, CutFinder findCut) {
    float d[3];
    for (int c = 0; c < 3; ++c) d[c] = box.max[c] - box.min[c];
    int channel = (d[0] >= d[1] && d[0] >= d[2]) ? 0 : (d[1] >= d[0] && d[1] >= d[2]) ? 1 : 2;
    float total = BoxWeight(list, box);
    double half = total * 0.5;
    *box1 = *box2 = box;
    // The cut finders need at least one step between the bounds; the bisecting one would otherwise
    // index an empty vector.
    if (!(box.min[channel] < box.max[channel])) return;
    float cut = findCut(list, box, channel, half);
    box1->max[channel] = cut;
    box2->min[channel] = cut;
}

// Weighted mean of the colours in the box: red 10 at weight 1 and red 20 at weight 3 give 70 / 4 =
// 17.5. A total weight of 0 returns false and leaves the outputs unset.
bool AverageBox(const ColorList* list, const Box& box, float* r, float* g, float* b) {
    float sr = 0, sg = 0, sb = 0, sw = 0;
    for (const ColorNode* n = list->head; n; n = n->next) {
        if (!Inside(box, n)) continue;
        sr += n->red * n->weight;
        sg += n->green * n->weight;
        sb += n->blue * n->weight;
        sw += n->weight;
    }
    if (sw == 0) return false;
    *r = sr / sw;
    *g = sg / sw;
    *b = sb / sw;
    return true;
}

// Moves nodes rather than copying them, so sub has to share the list's store. Permanent colours
// stay behind for MedianPass to pick up.
void MoveInBox(ColorList* list, ColorList* sub, const Box& box) {
    sub->store = list->store;
    Color_InitList(sub);
    ColorNode* n = list->head;
    while (n) {
        if (!(n->flags & COLOR_PERM) && Inside(box, n)) {
            ColorNode* following = Color_Detach(list, n);
            Color_Prepend(sub, n);
            n = following;
        } else {
            n = n->next;
        }
    }
}

// Halves the list recursively until level equals depth, where each box adds its average to out.
// Depth 8 gives at most 256 colours, fewer when boxes are empty or averages merge. The box is
// passed by value, so shrinking it does not touch the caller's.
sys::Outcome Median(const PalgenRun& run, ColorList* list, ColorList* out, Box box, int level, int depth,
                    CutFinder findCut) {
    if (level == depth) {
        float r, g, b;
        if (AverageBox(list, box, &r, &g, &b)) {
            if (sys::Outcome merged = Color_MergeTuple(out, r, g, b, 1); !merged) return merged;
            if (run.options.Verbose()) run.Print("Median: Added %d colors.\n", out->count);
        }
        return sys::Outcome::Success();
    }
    if (!(ShrinkBox(list, &box) > 0)) return sys::Outcome::Success();
    Box box1, box2;
    Split(list, box, &box1, &box2, findCut);
    ColorList sub1, sub2;
    MoveInBox(list, &sub1, box1);
    MoveInBox(list, &sub2, box2);
    int left = 0;
    // Permanent colours are left on purpose and do not count as strays.
    for (const ColorNode* n = list->head; n; n = n->next) left += !(n->flags & COLOR_PERM);
    if (left) run.Print("WARNING -- %d Nodes left in clist!!!!!!!!!!!\n", left);
    if (depth < 2) run.Print("split: %d, %d\n", sub1.count, sub2.count);
    sys::Outcome cut = Median(run, &sub1, out, box1, level + 1, depth, findCut);
    if (cut) cut = Median(run, &sub2, out, box2, level + 1, depth, findCut);
    // Both halves are freed after a failure too, which is why the error is held in cut instead of
    // being returned at once.
    Color_FreeList(&sub1);
    Color_FreeList(&sub2);
    return cut;
}

}  // namespace

// Tries cuts 0.1 apart and takes the first whose lower part weighs at least half. If none does,
// the last one tried is returned. Each step walks the whole list, so a side of 256 can take about
// 2560 walks.
float Literal_FindCut(const ColorList* list, const Box& box, int channel, double half) {
    Box box1 = box;
    for (float t = box.min[channel]; t < box.max[channel]; t = float(t + 0.1)) {
        box1.max[channel] = t;
        if (BoxWeight(list, box1) >= half) break;
    }
    return box1.max[channel];
}

namespace {

sys::Outcome MedianPass(const PalgenRun& run, ColorList* list, int depth, CutFinder findCut) {
    ColorList result(list->store);
    sys::Outcome passed = Median(run, list, &result, kWholeCube, 0, depth, findCut);
    // What remains in the list is permanent colours, which follow the averages with their index
    // and flags kept.
    for (const ColorNode* n = list->head; n && passed; n = n->next) {
        if (n->flags & COLOR_PERM)
            passed = Color_AddTuple2(&result, n->index, n->red, n->green, n->blue, n->flags, TruncateWeight(n->weight));
    }
    if (!passed) {
        Color_FreeList(&result);
        return passed;
    }
    Color_FreeList(list);
    Color_TakeOver(list, &result);
    return sys::Outcome::Success();
}

}  // namespace

float Literal_FindCutBisected(const ColorList* list, const Box& box, int channel, double half) {
    std::vector<float> points;
    // The points must come from the same rounded additions as in Literal_FindCut; computing min +
    // k * 0.1 could give slightly different floats and so another cut.
    for (float t = box.min[channel]; t < box.max[channel]; t = float(t + 0.1)) points.push_back(t);
    Box box1 = box;
    auto reaches = [&](std::size_t k) {
        box1.max[channel] = points[k];
        return BoxWeight(list, box1) >= half;
    };
    std::size_t lo = 0, hi = points.size() - 1;  // the last point is taken when none reaches half
    // Bisection matches the stepwise search as long as weights are not negative, since the lower
    // part's weight then never falls as the cut rises. About 2560 points take some 12 sums.
    while (lo < hi) {
        std::size_t mid = lo + (hi - lo) / 2;
        if (reaches(mid)) hi = mid;
        else lo = mid + 1;
    }
    return points[lo];
}

sys::Outcome Literal_Median_Pass(PalgenRun& run, ColorList* list, int depth) {
    return MedianPass(run, list, depth, Literal_FindCut);
}
sys::Outcome Literal_Median_PassBisected(PalgenRun& run, ColorList* list, int depth) {
    return MedianPass(run, list, depth, Literal_FindCutBisected);
}

// ---- brute force ----

sys::Outcome Literal_Brute_Reduce(PalgenRun& run, ColorList* list, int target) {
    // Each round merges one pair and drops its second node, so 302 colours with a target of 300
    // take two rounds. A list already at or below the target is left alone.
    while (list->count > target) {
        sys::Result<BrutePair> pair = Brute_FindClosest(list);
        if (!pair) return pair.AsOutcome();
        if (sys::Outcome merged = Brute_AverageRGB(pair->a, pair->b); !merged) return merged;
        Color_Remove(list, pair->b, true);
        Brute_ReportCount(run, list->count);
    }
    return sys::Outcome::Success();
}

// ---- the list operations only the straightforward stages use ----

namespace {

template <typename Value>
ColorNode* FirstOfGreatest(const ColorList* list, Value start, Value (*value)(const ColorNode*)) {
    Value best = start;
    ColorNode* found = nullptr;
    for (ColorNode* n = list->head; n; n = n->next) {
        Value v = value(n);
        // Strictly greater, so the first of equal nodes wins. Null comes back when no value
        // exceeds start.
        if (v > best) {
            best = v;
            found = n;
        }
    }
    return found;
}

float WeightOf(const ColorNode* n) { return n->weight; }
int IndexOf(const ColorNode* n) { return n->index; }

// Takes the greatest node and puts it in front, so the list ends up ascending: 5, 9, 2 becomes 2,
// 5, 9. Equal nodes come out in reverse order. Values must lie above the finder's start of -1, or
// it finds no node while the list still has some.
void SelectionSort(ColorList* list, ColorNode* (*greatest)(const ColorList*)) {
    ColorList sorted(list->store);
    while (list->count > 0) {
        ColorNode* n = greatest(list);
        Color_Remove(list, n, false);
        Color_Prepend(&sorted, n);
    }
    Color_TakeOver(list, &sorted);
}

}  // namespace

ColorNode* Color_MaxWeight(const ColorList* list) { return FirstOfGreatest(list, -1.0f, WeightOf); }
ColorNode* Color_MaxIndex(const ColorList* list) { return FirstOfGreatest(list, -1, IndexOf); }

ColorNode* Color_Detach(ColorList* list, ColorNode* node) {
    // Read before the removal, so that a caller can relink the node and still go on with its walk.
    ColorNode* following = node->next;
    Color_Remove(list, node, false);
    return following;
}

// ---- selection sorts ----

void Literal_SortByWeight(ColorList* list) { SelectionSort(list, Color_MaxWeight); }
void Literal_SortByIndex(ColorList* list) { SelectionSort(list, Color_MaxIndex); }

// Counts up from 0 to the first index not in the list: 0, 1, 3 gives 2, and an empty list gives 0.
int Literal_FirstFreeIndex(const ColorList* list) {
    int i = 0;
    while (Color_FindIndex(list, i)) ++i;
    return i;
}

// ---- a whole palgen ----

namespace {

// The pointer octree a run counts into, kept in the run until it is collected.
std::shared_ptr<LiteralOctreeNode> NewLiteralTree() {
    // The deleter travels with the pointer, so the whole tree is freed when its last holder lets
    // go, even if the run never collects it.
    return std::shared_ptr<LiteralOctreeNode>(Literal_Octree_New(), Literal_Octree_Delete);
}

sys::Outcome CountLiterally(PalgenRun& run, const std::string& folder) {
    auto root = NewLiteralTree();
    // Stored before the scan, so the run owns the tree whether or not the scan succeeds.
    run.otherCounts = root;
    return Literal_ScanMiptexDir(run, root.get(), folder);
}

// Needs a preceding CountLiterally, as the root is used without a null check. The local pointer
// keeps the tree alive past the reset, and it is freed on return.
sys::Outcome CollectLiterally(PalgenRun& run, ColorList* list) {
    auto root = std::static_pointer_cast<LiteralOctreeNode>(run.otherCounts);
    run.otherCounts.reset();
    return Literal_Octree_GetColors(list, root.get());
}

}  // namespace

// The two tables differ just in how median cut finds its cut. Being static, they are built once
// and the returned reference stays valid.
const PalgenStages& LiteralStages(bool bisectedCut) {
    static const PalgenStages stepwise{CountLiterally, CollectLiterally, Literal_Median_Pass, Literal_Brute_Reduce,
                                       Literal_SortByWeight};
    static const PalgenStages bisected{CountLiterally, CollectLiterally, Literal_Median_PassBisected,
                                       Literal_Brute_Reduce, Literal_SortByWeight};
    return bisectedCut ? bisected : stepwise;
}
