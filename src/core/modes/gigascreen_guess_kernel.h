#pragma once
// guessPairsFours and guessPairsEights: one kernel over vectors of four or eight lanes, each lane
// worked out alike.
#include <cstring>

#include "modes/gigascreen_guess.h"

namespace vextor::best {

template <class Lanes>
struct PairGuessKernel {
    static constexpr int kLanes = int(sizeof(Lanes) / sizeof(float));
    // A share of the distance to the nearest of the four colours: of two pairs that mix the
    // quarter alike, the one that shows it with less dithering.
    static constexpr float kCornerShare = 0.05f;

    static Lanes load(const float* p) {
        Lanes x;
        std::memcpy(&x, p, sizeof x);
        return x;
    }

    static Lanes clamp01(Lanes v) {
        const Lanes zero{}, one = zero + 1;
        v = v < zero ? zero : v;
        return v > one ? one : v;
    }

    // Projected on one direction, then the other.
    static void run(const GuessPlanes& q, const std::array<Linear, 4>& quarters, int count, float* guess) {
        for (int p = 0; p < count; p += kLanes) {
            const Lanes baseR = load(q.baseR + p), baseG = load(q.baseG + p), baseB = load(q.baseB + p);
            const Lanes fr = load(q.firstR + p), fg = load(q.firstG + p), fb = load(q.firstB + p);
            const Lanes sr = load(q.secondR + p), sg = load(q.secondG + p), sb = load(q.secondB + p);
            const Lanes inverseFirst = load(q.inverseFirst + p), inverseSecond = load(q.inverseSecond + p);
            Lanes sum{};
            for (const Linear& c : quarters) {
                Lanes dr = c.r - baseR, dg = c.g - baseG, db = c.b - baseB;
                const Lanes s = clamp01((dr * fr + dg * fg + db * fb) * inverseFirst);
                dr -= s * fr, dg -= s * fg, db -= s * fb;
                const Lanes t = clamp01((dr * sr + dg * sg + db * sb) * inverseSecond);
                const Lanes er = dr - t * sr, eg = dg - t * sg, eb = db - t * sb;
                sum += er * er + eg * eg + eb * eb;
                const Lanes ar = c.r - baseR, ag = c.g - baseG, ab = c.b - baseB;
                Lanes nearest = ar * ar + ag * ag + ab * ab;
                for (const auto& [kr, kg, kb] : {std::array<Lanes, 3>{fr, fg, fb}, std::array<Lanes, 3>{sr, sg, sb},
                                                 std::array<Lanes, 3>{fr + sr, fg + sg, fb + sb}}) {
                    const Lanes xr = ar - kr, xg = ag - kg, xb = ab - kb;
                    const Lanes d = xr * xr + xg * xg + xb * xb;
                    nearest = d < nearest ? d : nearest;
                }
                sum += kCornerShare * nearest;
            }
            std::memcpy(guess + p, &sum, sizeof sum);
        }
    }
};

}  // namespace vextor::best
