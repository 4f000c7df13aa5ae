#include "quality/gallery.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <optional>

#include "base/screen_size.h"
#include "quality/bitmap_font.h"

namespace vextor {

namespace {

constexpr int kMargin = 8;
constexpr int kLineHeight = kGlyphHeight + 3;
// Two lines of 11 pixels and 6 to spare, 28 in all: the text starts 3 below the thumbnail and its
// second line ends at 22, which leaves 6 before the next row.
constexpr int kCaptionHeight = 2 * kLineHeight + 6;
constexpr uint32_t kSheetBackground = packRgb(32, 32, 36);
constexpr uint32_t kCaptionColour = packRgb(240, 240, 240);
constexpr uint32_t kFigureColour = packRgb(255, 214, 96);

// The headline figure, then the pixel-by-pixel mean and percentile.
std::string figureLine(const QualityFigure& figure) {
    char pixels[48];
    std::snprintf(pixels, sizeof pixels, "  mean %.1f  p95 %.1f", figure.mean, figure.p95);
    return qualityText(figure) + pixels;
}

// A caption wider than the thumbnail is cut short.
std::string fitted(std::string text, int width) {
    while (!text.empty() && textWidth(text) > width) text.pop_back();
    return text;
}

}  // namespace

std::vector<int> everyMode() {
    std::vector<int> modes;
    for (const ModeEntry& m : modeTable())
        if (m.chain) modes.push_back(m.number);
    return modes;
}

std::vector<int> modesOf(Group group) {
    std::vector<int> modes;
    for (const ModeEntry& m : modeTable())
        if (m.group == group && m.chain) modes.push_back(m.number);
    return modes;
}

std::vector<GalleryEntry> convertGallery(const PictureSetup& setup, std::span<const int> modes, int threads,
                                         const std::atomic<bool>* cancel) {
    std::vector<const ModeEntry*> entries;
    for (int number : modes)
        if (const ModeEntry* m = findMode(number); m && m->chain) entries.push_back(m);

    // Each reference fitted and measured once, before the workers start: the screen-sized
    // geometry cuts the picture, the wide ones all halve the same twice-sized cut, and the modes
    // shown in grey are measured against the greys they are drawn from.
    std::vector<ReferenceKey> keys;
    std::vector<FittedReference> fitted;
    std::vector<size_t> results, referenceOf(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const ReferenceKey key = referenceKeyOf(setup, *entries[i]);
        size_t k = size_t(std::find(keys.begin(), keys.end(), key) - keys.begin());
        if (k == keys.size()) {
            keys.push_back(key);
            fitted.push_back(fittedReference(setup, setup.fit.offset, *entries[i]));
            results.push_back(0);
        }
        referenceOf[i] = k;
        ++results[k];
    }
    // Results in grey are drawn in other colours than the screen's.
    for (size_t k = 0; k < fitted.size(); ++k)
        if (!keys[k].grey && results[k] >= kResultsForDifferencePlanes) fitted[k].reference.keepDifferencePlanes(screenPalette());

    // The searches of the "Best quality" group take tens of milliseconds where other modes take one
    // or two: begun first, they do not leave the run ending on one core.
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_partition(order.begin(), order.end(), [&](size_t i) { return entries[i]->group == Group::Best; });

    std::vector<GalleryEntry> out(entries.size());
    std::vector<char> done(entries.size(), 0);
    runTrials(
        int(entries.size()), threads,
        [&](int item, TrialSpace& space) {
            const size_t i = order[size_t(item)];
            const ModeEntry& mode = *entries[i];
            const FittedReference& f = fitted[referenceOf[i]];
            GalleryEntry& e = out[i];
            e.mode = mode.number;
            e.ms = convertTrial(space, setup, f, mode);
            e.view = perceivedView(space.ws.resultView, kScreenWidth, kScreenHeight);
            e.figure = f.reference.measure(e.view);
            done[i] = 1;
        },
        cancel);
    // A cancelled run keeps the entries finished in order before the first one left undone.
    const auto firstUndone = std::find(done.begin(), done.end(), 0) - done.begin();
    out.resize(size_t(firstUndone));
    return out;
}

bool ranksBefore(const GalleryEntry& a, const GalleryEntry& b) { return a.figure.blurred < b.figure.blurred; }

void sortByQuality(std::vector<GalleryEntry>& entries) { std::stable_sort(entries.begin(), entries.end(), ranksBefore); }

std::string galleryCaption(int mode) {
    const ModeEntry* m = findMode(mode);
    return std::to_string(mode) + " " + (m ? m->label : "?");
}

RgbImage gallerySheet(std::span<const GalleryEntry> entries, int columns) {
    // At least one column, even for no entries, since the row count divides by it; and no more
    // columns than entries, so a short list makes a narrow sheet.
    columns = std::max(1, std::min<int>(columns, std::max<int>(1, int(entries.size()))));
    // Rounded up: 10 entries in 4 columns take 3 rows.
    const int rows = (int(entries.size()) + columns - 1) / columns;
    const int cellWidth = kScreenWidth + kMargin, cellHeight = kScreenHeight + kCaptionHeight;
    // The extra margin is the left and top edge; each cell brings its own margin on the right. No
    // entries still give one blank cell.
    RgbImage sheet(kMargin + columns * cellWidth, kMargin + std::max(rows, 1) * cellHeight);
    std::fill(sheet.pixels.begin(), sheet.pixels.end(), kSheetBackground);
    for (size_t i = 0; i < entries.size(); ++i) {
        const GalleryEntry& e = entries[i];
        // Entry 5 of a four-column sheet is in column 1, row 1, at x = 8 + 264 = 272 and y = 8 +
        // 220 = 228.
        const int x = kMargin + int(i) % columns * cellWidth, y = kMargin + int(i) / columns * cellHeight;
        // A view smaller than the screen leaves background showing, and a larger one is cut so
        // that it cannot run into its neighbours.
        for (int row = 0; row < std::min(e.view.height, kScreenHeight); ++row)
            for (int col = 0; col < std::min(e.view.width, kScreenWidth); ++col) sheet.set(x + col, y + row, e.view.at(col, row));
        const int textY = y + kScreenHeight + 3;
        drawText(sheet, x, textY, fitted(galleryCaption(e.mode), kScreenWidth), kCaptionColour);
        drawText(sheet, x, textY + kLineHeight, figureLine(e.figure), kFigureColour);
    }
    return sheet;
}

}  // namespace vextor
