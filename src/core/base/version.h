#pragma once
// The program's version as the user reads it (About box, exported assembler headers).

namespace vextor {

inline constexpr char kProgramVersion[] = "2.11a";

}  // namespace vextor
