#pragma once
// Every chosen mode of one picture side by side: the modes converted on every core, each with
// its quality figure, and the contact sheet that shows them labelled.
#include <atomic>
#include <span>
#include <string>
#include <vector>

#include "modes/mode_table.h"
#include "picture/image.h"
#include "quality/mode_trial.h"
#include "quality/quality_figure.h"

namespace vextor {

struct GalleryEntry {
    int mode = 0;
    RgbImage view;  // the result as seen, 256x192 (wide and laced results mixed)
    QualityFigure figure;
    int ms = 0;
};

// Every mode that converts, in the table's order.
std::vector<int> everyMode();
// The modes of one group, in the table's order.
std::vector<int> modesOf(Group group);

// Converts `setup`'s picture in each of `modes` (numbers of the table) at the setup's offset;
// the entries follow the order of `modes`. A mode without a chain is left out. Stops early,
// leaving later entries out, once `cancel` is set.
std::vector<GalleryEntry> convertGallery(const PictureSetup& setup, std::span<const int> modes, int threads = 0,
                                         const std::atomic<bool>* cancel = nullptr);

// Best first: the lowest blurred mean (the headline figure), the table's order among equals.
void sortByQuality(std::vector<GalleryEntry>& entries);
// Whether `a` ranks before `b` by that figure.
bool ranksBefore(const GalleryEntry& a, const GalleryEntry& b);

// "6 Colour solid": the line under a thumbnail.
std::string galleryCaption(int mode);

// The contact sheet: the entries row by row, `columns` to a row, each with its caption and its
// figures ("ΔE 7.4  mean 20.1  p95 35.0") underneath, white on a dark background.
RgbImage gallerySheet(std::span<const GalleryEntry> entries, int columns = 4);

}  // namespace vextor
