#pragma once
// Raw screen files: the bytes of a screen in its kind's layout (formats/screen_kinds.h has
// the layouts as rows of pieces). Everything here is a pure function of the screen (SM2's
// palette reset aside) and returns bytes; nothing touches the disk.
#include <cstdint>
#include <vector>

#include "formats/pieces.h"
#include "formats/screen_kinds.h"
#include "zx/screen.h"

namespace vextor {

// The B/W test: a kind-0 screen whose 768 attribute bytes are not all the first one's is
// saved as kind 1. Any other kind comes back unchanged; the screen is not touched.
int bwTestKind(const Screen& s, int kind);

// The layout a save uses for the kind and options (after the B/W test); nullptr for a kind
// that does not exist. ColourDraw files are not a piece layout and are not covered here.
const KindLayout* rawLayoutOf(const Screen& s, int kind, const RawOptions& o);

// The raw file of the kind: the layout above, or the ColourDraw file for the kinds that
// read "Enable ColourDraw" when it is on. Empty when the kind does not exist.
// The SM2 encoding first sets samPalette 0..15 to kSpectrumPaletteMode4, and that stays.
std::vector<uint8_t> buildRawImage(Screen& s, int kind, const RawOptions& o);

// The "Y top:" / "Y Bottom:" values as a save uses them: each clamped to 0..191, in order.
ColourDrawWindow normalisedColourDrawWindow(ColourDrawWindow w);

}  // namespace vextor
