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

// How the source becomes the 256 x 192 picture: cut at its own size ("Original size"),
// stretched whole ("Automatic resize x/y"), or scaled with its aspect ratio kept, either whole
// on black bands (Contain) or filling the screen with the rest cut off (Cover).
enum class Fitting { Original, Auto, Contain, Cover };

// The fitting choice and the picture-move state of the converter.
struct FitState {
    Fitting fitting = Fitting::Original;
    // Original: pictureOffset, the cut's corner in source pixels (pairs of them for geometries
    // 1..3). Cover: how far the crop moves from the centred one, in pixels of the scaled picture
    // (pairs for 1..3), so one offset means the same for pictures of any size. Otherwise unused.
    Point offset;
    int snapX = 0, snapY = 0; // low bits cleared for display and cutting, 0..4 (Original only)
};

// The offset with its low snap bits cleared (Original; other fittings use the offset as it is).
Point snappedOffset(const FitState& fit);

// The offsets a fitting can use for a width x height picture, inclusive.
struct OffsetRange {
    Point lo, hi;
};
OffsetRange offsetRange(const FitState& fit, int width, int height, int geometry);
// The fit with its offset clamped into offsetRange: what a conversion of that picture uses.
FitState placedFit(const FitState& fit, int width, int height, int geometry);

// Size of a width x height picture scaled with its aspect ratio kept to fit inside (Contain)
// or to cover (Cover) a target of tw x th; at least 1 x 1, and at least the target for Cover.
struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};
Size aspectSize(int width, int height, int tw, int th, Fitting fitting);

// Area-averaging (halftone) stretch of a whole picture to w x h.
RgbImage stretchAreaAverage(const RgbImage& src, int w, int h);
// The w x h rectangle of src at (x, y); parts outside src are black.
RgbImage cutRectangle(const RgbImage& src, int x, int y, int w, int h);

// showFitted without the drawing: fittedView (256 x 192) and the full copy the work picture of
// geometries 1..3 is cut from. The full copy is the source itself under "Original size"; with a
// wide geometry under the other fittings it is the source fitted to 512 x 384, which the work
// picture then reads whole. The source is referenced, not copied, so dragging a large photo
// stays cheap. The source must outlive this.
struct FittedPictures {
    RgbImage fittedView;
    RgbImage scaledCopy;              // empty unless scaled
    const RgbImage* source = nullptr;
    // The part of fittedView the source covers: beside it is the margin of a picture smaller
    // than the screen, which no conversion is judged by.
    PixelRect covered;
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
// grey() of `count` pixels given by their channels, into `out`.
void greyRow(const int16_t* r, const int16_t* g, const int16_t* b, int16_t* out, int count, int mask, bool weighted);
// The picture in those greys: what a result shown in grey is drawn from.
RgbImage greyPicture(const RgbImage& picture, int mask, bool weighted);

// Fills the work planes of a geometry. `offset` is pictureOffset (unsnapped), used by 1..3.
void buildWorkPicture(WorkPicture& work, const FittedPictures& pics, Point offset, int geometry,
                      int mask, bool weighted);

}  // namespace vextor
