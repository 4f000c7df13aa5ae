#pragma once
// The cell search of the best-quality modes: for one attribute cell, the bright, ink and paper
// whose dithered pattern looks closest to the picture, chosen together with the pattern. Each
// colouring is dithered (error diffusion inside the cell, or an ordered threshold) and scored by
// the colour difference between the pattern's 2x2 blocks (4x1 on 1-line cells), mixed as light
// mixes, and the picture's blocks: that is close to how a dithered screen is seen. The same
// difference for the whole cell's mix against the picture's cell is added (counting as much as
// all its blocks together), for the tone seen from further off, which the blocks alone give up
// for sparse patterns. A small share of each pixel's own distance (CIE76) is added, so that of
// two patterns that mix alike the one with the picture's own colours wins.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "picture/lab.h"

namespace vextor::best {

enum class Metric { Ciede2000, Cie76, WeightedRgb };  // in the order of Settings::colourMetric
inline constexpr std::array<const char*, 3> colourMetricLabels{"CIEDE2000", "CIE76", "Weighted RGB"};
enum class Dither { Diffused, Ordered };
enum class Pruning { On, Off };

constexpr int kCellWidth = 8;
constexpr int kMaxCellPixels = 64;
constexpr int kMaxBlocks = 16;

// A colour in linear light, each channel 0..1 (error may take it outside while diffusing). Left
// uninitialised by default: cells fill whole arrays of them.
struct Linear {
    float r, g, b;
};

// A colour as the metrics compare it: Lab with its chroma, and gamma-encoded sRGB 0..255 for
// weighted RGB.
struct Appearance {
    Lab lab;
    double chroma = 0;
    double r = 0, g = 0, b = 0;
};
Appearance appearanceOf(const Linear& c);
// The difference the search scores blocks by; CIEDE2000 in single precision (deltaE2000Batch).
double difference(Metric m, const Appearance& x, const Appearance& y);
// What a lightness difference alone proves: difference() never falls below it for two colours
// of these lightnesses.
double lightnessBound(Metric m, double L1, double L2);

// One colouring of a cell: set pixels show `ink`, the others `paper`.
struct Candidate {
    int ink, paper, bright;
};
// Every colouring, without repeats: the 36 without BRIGHT first, then the 35 with it (all-black
// shows the same either way, so it is tried once).
std::span<const Candidate> candidates();
constexpr int kCandidatesWithoutBright = 36;
constexpr size_t kPaddedCandidates = 72;  // the 71, to whole vectors of eight

// The linear-light colour of a ZX colour number with a bright flag, as the renders draw it.
Linear linearOfColour(int colour, int bright);

// How a search runs: the same for every cell of a conversion.
struct SearchSetup {
    int height = 8;            // cell height: 1, 2 or 8 lines
    Dither dither = Dither::Diffused;
    Metric metric = Metric::Ciede2000;
    int kernel = 2;            // error diffusion kernel
    int strength = 100;        // dither strength in percent
    bool useBright = true;     // without, only the colourings without BRIGHT
    // The plain SSE build of the search even where the processor has AVX2 (for tests that hold
    // the two to the same choices).
    bool plainVectors = false;
};

// What sets one kind of cell's search apart beyond its setup: found by measuring smooth gradients,
// dark pictures and photographs (chains_best_search.cpp holds the table, one row per kind).
struct Tuning {
    // The whole cell's difference, weighted per block (1: it counts as much as all the blocks).
    double cellShare = 1;
    // The share of the error carried into the cell that its whole-cell target takes: where the
    // cells around could not show their tone, this one makes up for it.
    float carriedInCell = 0;
    // What a pixel passes out of its cell: the error along the pair, plus this share of the rest.
    float restPassedOn = 0;
    // A cell of one colour (no pair to project on) passes its whole error on: a dark cell shown
    // black keeps the tone it missed for its neighbours.
    bool oneColourPassesAll = false;
    // Error diffusion decides at 0.5 plus this amplitude of the ordered matrix, a tie-break that
    // spreads sparse ink over all lines instead of a few.
    float orderedNoise = 0;
    // The ordered matrix is shifted by this many lines per cell column and columns per cell row,
    // so that cells side by side do not light the same lines.
    int linesPerCellColumn = 0, columnsPerCellRow = 0;
    // Ordered dither: thresholds bent by this power towards more ink at low shares, since a
    // sparse pattern looks darker than its mean light.
    float orderedCurve = 1;
};

// One cell of the picture.
struct CellInput {
    std::array<Linear, kMaxCellPixels> value;   // pixel i = 8 x line + column, error carried in
    std::array<Linear, kMaxBlocks> blockMean;   // the picture's blocks (2x2, 4x1 on 1-line cells), row by row
    std::array<Appearance, kMaxBlocks> target;  // the same as the metric sees them
    std::array<Lab, kMaxCellPixels> pixelLab;   // the picture's own pixels
    bool rightToLeft = false;                   // scan direction of the cell's lines
    int top = 0, left = 0;                      // the cell's first screen line and column (thresholds)
    // The cell spreads its whole error among its own pixels (passing the kernel's shares on as
    // well): for the first cell row of a band, which gets no error from above and would
    // otherwise dither too little.
    bool keepsError = false;
};

struct CellChoice {
    int candidate = 0;
    uint64_t pattern = 0;  // bit i set: pixel i shows ink
    double error = 0;
};

class CellSearch {
public:
    explicit CellSearch(const SearchSetup& setup);

    // The colouring with the least error, ties going to the earlier candidate. With pruning, the
    // likely winners go first and a colouring is abandoned once a lower bound of its error (what
    // its block rows done add up to, plus floors for the rest: the blocks' lightness and the
    // pixels' nearer colour) shows that it cannot win: the result is the same as without. With
    // `diffused`, the winner's errors as evaluate() gives them.
    CellChoice choose(const CellInput& cell, Pruning pruning = Pruning::On,
                      std::array<Linear, kMaxCellPixels>* diffused = nullptr) const;
    // The full error of one colouring and its pattern; with `diffused`, each pixel's error as it
    // is passed on (for the neighbours outside the cell).
    CellChoice evaluate(const CellInput& cell, int candidate, std::array<Linear, kMaxCellPixels>* diffused = nullptr) const;

    // In-cell targets of a pixel's error: pixel index and weight.
    struct Share {
        int pixel;
        float weight;
    };
    const SearchSetup& setup() const { return setup_; }
    int pixels() const { return kCellWidth * setup_.height; }
    int blocks() const { return setup_.height == 1 ? 2 : 2 * setup_.height; }
    // The kernel's reach outside the cell is the caller's: this gives the whole kernel, mirrored
    // for right-to-left scans.
    struct Target {
        int dx, dy;
        float weight;
    };
    std::span<const Target> kernelTargets(bool rightToLeft) const { return targets_[rightToLeft ? 1 : 0]; }
    // The scan order and the in-cell shares of a pixel's error, for searches that dither other
    // colourings the same way.
    int scanPixel(bool rightToLeft, int step) const { return order_[rightToLeft ? 1 : 0][size_t(step)]; }
    std::span<const Share> cellShares(bool keepsError, bool rightToLeft, int pixel) const {
        const PixelShares& ps = shares_[keepsError ? 1 : 0][rightToLeft ? 1 : 0][size_t(pixel)];
        return {ps.share.data(), size_t(ps.count)};
    }

private:
    static constexpr int kLanes = 8;  // the most a batch holds: the AVX2 build's, twice the plain one's
    static constexpr int kMaxBlockRows = 4;
    struct Batch {
        std::array<int, kLanes> candidate{};
        int count = 0;
    };
    // What the batches of one cell share (chains_best_search.cpp).
    struct Scoring;
    Scoring scoringOf(const CellInput& cell) const;
    // Before any dithering: each colouring's guessed error (to order them) and its floors.
    using RowFloors = std::array<std::array<float, kPaddedCandidates>, kMaxBlockRows>;
    using Guesses = std::array<float, kPaddedCandidates>;
    void firstPass(const CellInput& cell, Scoring& scoring, Guesses& guess) const;
    template <class Lanes> void firstPassLanes(const CellInput& cell, Scoring& scoring, Guesses& guess) const;
    template <class Lanes> void pixelFloors(const Scoring& scoring, RowFloors& rowFloor) const;
    // Each pixel's error as it leaves the cell, in the lanes of a batch.
    struct LaneError {
        std::array<float, kLanes> r, g, b;
    };
    using LanePassed = std::array<LaneError, kMaxCellPixels>;
    // What the whole cell's mix adds, with `inkPixels` of ink (by metrics other than CIEDE2000,
    // which blockDifferences() takes with the last block row); and what it adds for a difference.
    double cellDifference(const Scoring& scoring, int candidate, int inkPixels) const;
    double cellTermOf(double difference) const;
    static void copyLane(const LanePassed& passed, int lane, int pixels, std::array<Linear, kMaxCellPixels>& out);
    // Colourings dithered and scored side by side; each is abandoned (error infinite) once it
    // cannot beat `limit` (held by candidate bestIndex). With `passed`, every lane's errors.
    void run(const CellInput& cell, const Scoring& scoring, const Batch& batch, double limit, int bestIndex,
             std::array<CellChoice, kLanes>& out, LanePassed* passed) const;
    // run()'s work, built once for plain SSE (four lanes) and once for AVX2 (eight), as is
    // firstPass()'s (chains_best_search.cpp); and the lanes of the build this search takes.
    template <class Lanes>
    void runLanes(const CellInput& cell, const Scoring& scoring, const Batch& batch, double limit, int bestIndex,
                  std::array<CellChoice, kLanes>& out, LanePassed* passed) const;
    struct Builds;
    int batchWidth() const;
    // The differences of one block row's blocks (up to four) in each live lane, from the lanes'
    // ink quarters in those blocks; with `cellInk` (each lane's ink pixels in the whole cell), the
    // whole cell's term of each live lane as well.
    using LaneFlags = std::array<bool, kLanes>;
    using LaneInk = std::array<int, kLanes>;
    using LaneTerms = std::array<double, kLanes>;
    using RowQuarters = std::array<std::array<int, 4>, kLanes>;
    using RowDifferences = std::array<std::array<double, 4>, kLanes>;
    void blockDifferences(const CellInput& cell, const Scoring& scoring, const Batch& batch, const LaneFlags& alive,
                          const RowQuarters& quarters, int row, RowDifferences& out, const LaneInk* cellInk,
                          LaneTerms& cellTerm) const;
    // Pixels of scan step n (0..pixels-1) for each direction.
    std::array<std::array<int, kMaxCellPixels>, 2> order_{};
    // In-cell shares of each pixel's error, per direction: shares_[keepsError][d][pixel].
    struct PixelShares {
        int count = 0;
        int next = -1;  // the share of the pixel scanned next, which run() keeps in registers
        std::array<Share, 12> share;
    };
    std::array<std::array<std::array<PixelShares, kMaxCellPixels>, 2>, 2> shares_;
    std::array<std::vector<Target>, 2> targets_;
    // Ink fraction above which a pixel shows ink, by screen line mod 8 and column.
    std::array<std::array<float, kCellWidth>, 8> threshold_{};
    float thresholdAt(const CellInput& cell, int pixel) const;
    std::array<int, kMaxCellPixels> columnBlock_{};  // a pixel's block within its block row
    int blockRows_ = 1, blocksPerRow_ = 4, linesPerBlockRow_ = 2;
    int candidateCount_ = 0;
    float strength_ = 1;
    bool avx2_ = false;  // run() takes the AVX2 build
    SearchSetup setup_;
    Tuning tuning_;
};

}  // namespace vextor::best
