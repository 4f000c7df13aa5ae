/*
 * Reads the optional word of the report option and writes timings, colour differences and the
 * chosen offset as single lines of text.
 */
#include "cli/quality_report.h"

#include <cstdio>

namespace vextor::cli {

bool readReportStyle(OptionValues& in, std::optional<ReportStyle>& style) {
    // The word is only peeked at here and consumed just when it is "json"; another argument stays
    // in place for the next reader.
    const bool json = !in.args.done() && in.args.peek() == "json";
    if (json) in.args.next();
    style = json ? ReportStyle::Json : ReportStyle::Line;
    return true;
}

std::string conversionReportLine(const ConversionFigures& f) {
    char text[200];
    // The literal is split before each E because a hex escape would take the E as one more digit
    // of \x94.
    std::snprintf(text, sizeof text,
                  "mode %d  time %.2f ms  blurred \xCE\x94" "E %.2f  mean \xCE\x94" "E %.2f  p95 \xCE\x94" "E %.2f", f.mode,
                  f.ms, f.figure.blurred, f.figure.mean, f.figure.p95);
    return text;
}

std::string bestOffsetText(const BestOffset& best) {
    return "Best offset: " + std::to_string(best.offset.x) + "," + std::to_string(best.offset.y) + " (" +
           qualityText(best.figure) + ", " + std::to_string(best.tried) + (best.tried == 1 ? " offset" : " offsets") +
           " tried)";
}

}  // namespace vextor::cli
