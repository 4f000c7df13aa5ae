#pragma once
// One workspace shared by the dithering tests, wiped before each use so no test sees another's
// leftovers, and a filler for the work picture of the mode tests.
#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include "zx/workspace.h"

namespace vextor::testing_support {

inline Workspace& cleanWorkspace() {
    static const std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    Screen& s = ws->screen;
    std::fill(s.pixels.begin(), s.pixels.end(), uint8_t(0));
    for (auto* p : {&s.planeR, &s.planeG, &s.planeB}) std::fill(p->begin(), p->end(), int16_t(0));
    for (auto* a : {&s.ink, &s.paper, &s.bright}) a->fill(0);
    WorkPlanes& p = ws->planes;
    for (auto* v : {&p.greyPlane, &p.redPlane, &p.greenPlane, &p.bluePlane}) std::fill(v->begin(), v->end(), 0.0f);
    WorkPicture& w = ws->work;
    for (auto* v : {&w.workRed, &w.workGreen, &w.workBlue, &w.workGrey}) std::fill(v->begin(), v->end(), int16_t(0));
    ws->report.clear();
    return *ws;
}

inline Workspace* workspaceWithGreyPlane(float v) {
    Workspace& ws = cleanWorkspace();
    std::fill(ws.planes.greyPlane.begin(), ws.planes.greyPlane.end(), v);
    return &ws;
}

// Fills the 256x192 work picture from f(x, y) = {red, green, blue}; the grey channel takes the
// red value, so grey pictures are written as (v, v, v).
inline void setWorkPicture(Workspace& ws, const std::function<std::array<int, 3>(int x, int y)>& f) {
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            const std::array<int, 3> c = f(x, y);
            ws.work.red(x, y) = int16_t(c[0]);
            ws.work.green(x, y) = int16_t(c[1]);
            ws.work.blue(x, y) = int16_t(c[2]);
            ws.work.grey(x, y) = int16_t(c[0]);
        }
}

// Ramps over the whole work picture (512x384 colour, 513x192 grey) that every mode converts
// to a screen using most of its kind's bytes.
inline void fillGradientPicture(Workspace& ws) {
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 512; ++x) {
            ws.work.red(x, y) = int16_t((x * 255) / 511);
            ws.work.green(x, y) = int16_t((y * 255) / 383);
            ws.work.blue(x, y) = int16_t(((x ^ y) * 7) & 255);
        }
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 513; ++x) ws.work.grey(x, y) = int16_t(((x + 2 * y) * 255) / 896);
}

}  // namespace vextor::testing_support
