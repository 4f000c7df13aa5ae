#pragma once
// What became of one input of a convert call, and its JSON Lines record for --report json.
#include <optional>
#include <string>

#include "quality/quality_figure.h"

namespace vextor::cli {

enum class ItemStatus { Converted, Failed, Skipped };

// The figures of a conversion that --report shows.
struct ConversionFigures {
    int mode = 0;
    double ms = 0;  // the conversion alone, without decoding and saving
    QualityFigure figure;
};

struct ItemResult {
    ItemStatus status = ItemStatus::Converted;
    std::string error;   // failed: the reason; skipped: why
    std::string output;  // the file written, "-" for standard output
    std::optional<ConversionFigures> figures;
};

// One line of JSON: input, output, status ("ok", "failed", "skipped"), error, mode, mean, p95,
// blurred and time_ms; null where a failed or skipped input has none.
std::string jsonRecord(const std::string& input, const ItemResult& result);

// `text` as a JSON string: quotes, backslashes and control characters escaped, and bytes that
// are not UTF-8 (a file name may hold any) replaced by U+FFFD.
std::string jsonString(const std::string& text);

}  // namespace vextor::cli
