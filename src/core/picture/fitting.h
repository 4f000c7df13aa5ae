#pragma once
// Cutting or scaling the part of the source picture that will be converted, moving that
// cut-out, and filling the work picture in the layout a mode needs.
#include <string>

#include "picture/image.h"
#include "picture/work_picture.h"

namespace vextor {

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// The fitting choice and the picture-move state of the converter.
struct FitState {
    bool autoResize = false;  // "Automatic resize x/y" instead of "Original size"
    Point offset;             // pictureOffset; in pairs of source pixels for geometries 1..3
    int snapX = 0, snapY = 0; // low bits cleared for display and cutting, 0..4
};

// The offset with its low snap bits cleared.
Point snappedOffset(const FitState& fit);

// Area-averaging (halftone) stretch of a whole picture to w x h.
RgbImage stretchAreaAverage(const RgbImage& src, int w, int h);
// The w x h rectangle of src at (x, y); parts outside src are black.
RgbImage cutRectangle(const RgbImage& src, int x, int y, int w, int h);

// showFitted without the drawing: fittedView (256 x 192) and the full copy the work picture of
// geometries 1..3 is cut from. The full copy is the source itself except under "Automatic
// resize x/y" with a wide geometry, where it is the source scaled to 512 x 384; the source is
// referenced, not copied, so dragging a large photo stays cheap. The source must outlive this.
struct FittedPictures {
    RgbImage fittedView;
    RgbImage scaledCopy;              // empty unless scaled
    const RgbImage* source = nullptr;
    const RgbImage& fullCopy() const { return scaledCopy.empty() ? *source : scaledCopy; }
};
FittedPictures fitPicture(const RgbImage& source, const FitState& fit, int geometry);

// "Pos: " followed by the snapped offset.
std::string positionText(const FitState& fit);

// Largest offsets a drag may reach.
Point dragLimits(int width, int height, int geometry);
// One drag step: the offset moves against the pointer motion, clamped to the limits.
Point dragStep(Point offset, Point previousPointer, Point pointer, Point limits);

// Grey value of a pixel for a component mask (blue 1, red 2, green 4) and the weighting flag.
int grey(int r, int g, int b, int mask, bool weighted);

// Fills the work planes of a geometry. `offset` is pictureOffset (unsnapped), used by 1..3.
void buildWorkPicture(WorkPicture& work, const FittedPictures& pics, Point offset, int geometry,
                      int mask, bool weighted);

}  // namespace vextor
