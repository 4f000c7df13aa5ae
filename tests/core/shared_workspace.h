#pragma once
// One workspace shared by the dithering tests, wiped before each use so no test sees another's
// leftovers.
#include <algorithm>
#include <memory>

#include "workspace.h"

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

}  // namespace vextor::testing_support
