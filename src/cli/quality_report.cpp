#include "cli/quality_report.h"

#include <cstdio>

namespace vextor::cli {

bool readReportStyle(OptionValues& in, std::optional<ReportStyle>& style) {
    const bool json = !in.args.done() && in.args.peek() == "json";
    if (json) in.args.next();
    style = json ? ReportStyle::Json : ReportStyle::Line;
    return true;
}

std::string conversionReport(ReportStyle style, int mode, double ms, const QualityFigure& figure) {
    char text[160];
    if (style == ReportStyle::Json)
        std::snprintf(text, sizeof text,
                      "{\"mode\": %d, \"time_ms\": %.3f, \"blurred\": %.4f, \"mean\": %.4f, \"p95\": %.4f}", mode, ms,
                      figure.blurred, figure.mean, figure.p95);
    else
        std::snprintf(text, sizeof text,
                      "mode %d  time %.2f ms  blurred \xCE\x94" "E %.2f  mean \xCE\x94" "E %.2f  p95 \xCE\x94" "E %.2f", mode,
                      ms, figure.blurred, figure.mean, figure.p95);
    return text;
}

std::string bestOffsetText(const BestOffset& best) {
    return "Best offset: " + std::to_string(best.offset.x) + "," + std::to_string(best.offset.y) + " (" +
           qualityText(best.figure) + ", " + std::to_string(best.tried) + (best.tried == 1 ? " offset" : " offsets") +
           " tried)";
}

}  // namespace vextor::cli
