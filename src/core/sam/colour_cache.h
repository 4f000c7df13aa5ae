#pragma once
// A direct-mapped cache of answers by colour, for searches whose answer depends on the colour
// alone: neighbouring pixels so often repeat a colour that most searches are skipped, and a
// cached answer is exactly the searched one.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vextor {

template <class Value>
class ColourCache {
public:
    // The answer for (r, g, b), each 0..255; find(r, g, b) gives it when it is not cached.
    template <class Find>
    Value operator()(int r, int g, int b, Find&& find) {
        const uint32_t key = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
        const size_t slot = (key * 2654435761u) >> (32 - kSlotBits);
        if (keys_[slot] != key) {
            keys_[slot] = key;
            values_[slot] = find(r, g, b);
        }
        return values_[slot];
    }

private:
    static constexpr int kSlotBits = 12;
    std::vector<uint32_t> keys_ = std::vector<uint32_t>(size_t(1) << kSlotBits, 0xFFFFFFFFu);  // no colour's key
    std::vector<Value> values_ = std::vector<Value>(size_t(1) << kSlotBits);
};

}  // namespace vextor
