#pragma once
// Turning what the user typed or chose into settings the modes can trust. The panel and the
// command line both fill a Settings / SaveOptions record and pass it through here once, so the
// conversions never see a reversed area or an out-of-range value.
#include <string_view>

#include "base/settings.h"

namespace vextor {

// The number a text starts with: optional blanks, an optional sign, then digits ("12abc" gives
// 12). Text without a leading number gives 0; numbers beyond int saturate.
int leadingNumber(std::string_view text);

// "Decompr. Adr:" as used by the compressed-screen save: the leading number clamped to
// 0..kMaxDecompressAddress (the panel writes the result back into the box).
int decompressAddressOf(std::string_view text);

// Settings normaliseSettings has checked. Nothing else makes one, so whatever takes one (the
// conversion driver and the chains behind it) trusts every field without checking again.
class NormalisedSettings {
public:
    const Settings& operator*() const { return s_; }
    const Settings* operator->() const { return &s_; }
    operator const Settings&() const { return s_; }

private:
    explicit NormalisedSettings(const Settings& s) : s_(s) {}
    friend NormalisedSettings normaliseSettings(Settings s);
    Settings s_;
};

// Clamps every field to the range of its control, then orders the conversion area and the
// palette area so that x1 <= x2 and y1 <= y2 (the palette area is clamped before it is ordered,
// and both values of a swapped pair are kept).
NormalisedSettings normaliseSettings(Settings s);

// Clamps list indices, the JPEG quality, the decompression address and the REM line number to
// their ranges and cuts the in-tape name to 9 characters.
void normaliseSaveOptions(SaveOptions& o);

}  // namespace vextor
