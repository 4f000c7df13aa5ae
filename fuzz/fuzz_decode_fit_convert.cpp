// libFuzzer target: a picture of any geometry decoded, fitted as a mode's geometry asks and
// converted. The first byte picks the mode, the second the fitting; the rest is the picture.
#include <cstddef>
#include <cstdint>

#include "fuzz_common.h"
#include "modes/driver.h"
#include "modes/mode_table.h"
#include "modes/settings_text.h"
#include "picture/fitting.h"
#include "zx/workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const auto modes = vextor::modeTable();
    const vextor::ModeEntry& mode = modes[data[0] % modes.size()];
    vextor::FitState fit;
    fit.fitting = vextor::Fitting(data[1] % 4);
    const vextor::PictureLoad load = vextor::decodePicture({data + 2, size - 2}, "png", vextor::fuzz::kFuzzDecoding);
    vextor::fuzz::checkLoad(load);
    if (!load.picture) return 0;
    static vextor::Workspace ws;
    const vextor::Settings settings;
    const vextor::FitState placed = vextor::placedFit(fit, load.picture->width, load.picture->height, mode.geometry);
    const vextor::FittedPictures pics = vextor::fitPicture(*load.picture, placed, mode.geometry);
    vextor::buildWorkPicture(ws.work, pics, vextor::snappedOffset(placed), mode.geometry, settings.greyMask(),
                             settings.rgbWeighted);
    vextor::convertScreen(ws, vextor::normaliseSettings(settings), mode.number);
    return 0;
}
