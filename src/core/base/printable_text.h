#pragma once
// Text bound for a terminal with names in it: a file name may hold any byte but '/' and NUL,
// and echoed raw its control codes would act (ESC ] 0 ; ... BEL sets a terminal's title).
#include <string>
#include <string_view>

namespace vextor {

// `text` with every control code but the line break (C0, DEL, and C1 as UTF-8 writes it) shown
// as \xNN, so a message keeps its lines and a name shows what it holds.
std::string withControlsEscaped(std::string_view text);

}  // namespace vextor
