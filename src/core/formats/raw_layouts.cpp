/*
 * Picks the piece layout for a screen kind and has buildPieces turn the screen into the file's
 * bytes, with ColourDraw files built on a path of their own.
 */
#include "formats/raw_layouts.h"

#include <algorithm>

#include "formats/colourdraw.h"
#include "sam/palette.h"

namespace vextor {

int bwTestKind(const Screen& s, int kind) {
    if (kind != 0) return kind;
    const auto first = uint8_t(attributeByte(s.ink[0], s.paper[0], s.bright[0]));
    // The joined bytes are compared, and the first difference decides; a screen with one attribute
    // throughout stays kind 0.
    for (size_t cell = 1; cell < 768; ++cell)
        if (uint8_t(attributeByte(s.ink[cell], s.paper[cell], s.bright[cell])) != first) return 1;
    return 0;
}

const KindLayout* rawLayoutOf(const Screen& s, int kind, const RawOptions& o) {
    kind = bwTestKind(s, kind);
    const ScreenKind* k = findScreenKind(kind);
    return k ? k->layout(layoutVariant(kind, o)) : nullptr;
}

ColourDrawWindow normalisedColourDrawWindow(ColourDrawWindow w) {
    w.x = std::clamp(w.x, 0, 16);
    w.yTop = std::clamp(w.yTop, 0, kScreenHeight - 1);
    w.yBottom = std::clamp(w.yBottom, 0, kScreenHeight - 1);
    // Values of 200 and -5 are clamped to 191 and 0, and the swap then makes them 0 and 191.
    if (w.yTop > w.yBottom) std::swap(w.yTop, w.yBottom);
    return w;
}

std::vector<uint8_t> buildRawImage(Screen& s, int kind, const RawOptions& o) {
    // Tested with the kind as given, before rawLayoutOf can turn 0 into 1.
    if (savesAsColourDraw(kind, o)) return buildColourDraw(s, normalisedColourDrawWindow(o.colourDrawWindow));
    const KindLayout* layout = rawLayoutOf(s, kind, o);
    if (!layout) return {};
    // The SM2 file carries the SAM mode 4 Spectrum palette in its tail.
    if (std::ranges::find(layout->pieces.items(), Piece::PaletteTailAA) != layout->pieces.items().end())
        std::copy(kSpectrumPaletteMode4.begin(), kSpectrumPaletteMode4.end(), s.samPalette.begin());
    return buildPieces(s, layout->pieces, o.chunks);
}

}  // namespace vextor
