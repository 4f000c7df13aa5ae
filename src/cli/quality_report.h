#pragma once
// What `convert --report` prints about a conversion (time and quality figure) and what
// `--offset best` chose.
#include <optional>
#include <string>

#include "cli/item_result.h"
#include "cli/options.h"
#include "picture/fitting.h"
#include "quality/best_offset.h"
#include "quality/quality_figure.h"

namespace vextor::cli {

enum class ReportStyle { Line, Json };

// --report takes an optional word: "json", or nothing for one line of text.
bool readReportStyle(OptionValues& in, std::optional<ReportStyle>& style);

// One line: "mode 14  time 0.61 ms  blurred ΔE 5.10  mean ΔE 7.43  p95 ΔE 18.20".
std::string conversionReportLine(const ConversionFigures& figures);

// "Best offset: 3,5 (ΔE 7.4, 64 offsets tried)".
std::string bestOffsetText(const BestOffset& best);

}  // namespace vextor::cli
