#pragma once
// Modes whose result is two screens shown on alternate frames, so that the eye mixes them:
// screen 1 is planeR with ink2/paper2/bright2, screen 2 is planeG with ink3/paper3/bright3,
// both on 8-line cells.
#include <string_view>

#include "base/settings.h"

namespace vextor {

struct Workspace;

// Per-pixel grey of the grey two-screen modes: black, middle grey (one screen lit) or white.
enum GreyCode : int { kGreyBlack = 0, kGreyMiddle = 1, kGreyWhite = 2 };

// Middle grey lights screen 1 on even x + y and screen 2 on odd, so the two frames never
// flicker the same pixel in step; areas start on even columns and lines, so the phase is the
// same in absolute coordinates.
constexpr bool inkOnFirstScreen(int code, int x, int y) {
    return code == kGreyBlack || (code == kGreyMiddle && ((x + y) & 1) == 0);
}
constexpr bool inkOnSecondScreen(int code, int x, int y) {
    return code == kGreyBlack || (code == kGreyMiddle && ((x + y) & 1) == 1);
}

// "Grey Gigascr/Lace tritone": workGrey below the band black, inside it middle grey, above it
// white; the band runs from 255 - max(b1, b2) to 255 - min(b1, b2), so the order of the two
// sliders does not matter.
void convertTwoScreenTritone(Workspace& ws, int b1, int b2, Area area);

// "Grey Gigascr/Lace OrdDith" over greyPlane (after the level map): the grey codes in planeB
// from the first 33 entries of the stepped 4x4 pattern table, then both screens from them.
void convertTwoScreenOrdered(Workspace& ws, Area area);

// "Grey Gigascr/Lace errDiff" over greyPlane (after the level map): error diffusion to the
// three levels 0, 110 and 220; the codes into planeB, then both screens from them.
void convertTwoScreenErrorDiffusion(Workspace& ws, int method, int percent, Area area);

// "Col. Gigascr/Lace Multicell": two complete ordered colour conversions of the same picture
// over the area, screen 1 with adjust1..3 and bright threshold adjust9, screen 2 with
// adjust5..7 and adjust10, both with the level tables, ranges, "Bright method" and "Use BRIGHT"
// of s. No ink/paper separation on either screen.
void convertMulticell(Workspace& ws, const Settings& s);

// The report of "Col. Gigascr/Lace Multicell".
extern const std::string_view kMulticellReport;

}  // namespace vextor
