#pragma once
// The size of every screen this program makes, in pixels.

namespace vextor {

constexpr int kScreenWidth = 256;
constexpr int kScreenHeight = 192;
constexpr int kWideWidth = 512;  // Timex hi-res and SAM mode 3 lines

}  // namespace vextor
