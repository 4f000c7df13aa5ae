#pragma once
// The conversion modes as one table: one row per mode answers what its button says, which
// work picture layout it needs, what it runs (for a picture and for an animation frame), how
// its settings panel looks, and under which screen kind it is saved, viewed and edited (the
// kind's row in formats/screen_kinds.h says how that is drawn and stored).
#include <optional>
#include <span>
#include <string_view>

#include "base/settings.h"
#include "modes/panel.h"

namespace vextor {

struct Workspace;

enum class Group { Scr, Mlt, Ifli, LowRes, Laced, TimexHiRes, Sam4, Sam3, Sam4Lace, Best };

// A mode's procedure chain (level map, procedures, ink/paper separation); the driver renders.
using Chain = void (*)(Workspace&, const Settings&);
// An animation frame of one colour channel (1 red, 2 green, 3 blue) of a three-screen mode.
using ChannelChain = void (*)(Workspace&, const Settings&, int channel);

enum ModeFlag : unsigned {
    kGreyRender = 1u << 0,       // the render's greyView follows "as Grey scale"
    kReadsWorkGrey = 1u << 1,    // the chain reads workGrey, which an animation frame leaves stale
    kOutlinesPaletteArea = 1u << 2,  // "Emphasize palette area" draws the area on the result
};

// A row names each field it sets (`.chain = ...`); a field left out keeps the default here.
struct ModeEntry {
    int number;
    Group group;
    const char* label;
    const char* hint;    // the button's tool tip
    int geometry = 0;    // work picture layout 0..3
    int screenKind;      // layout under which the result is saved, viewed and edited
    unsigned flags = 0;  // ModeFlag
    PanelConfig panel;   // how the settings panel looks for the mode
    Chain chain;         // nullptr while the mode is not available
    ChannelChain channelChain = nullptr;  // animation frames one channel at a time

    bool has(ModeFlag f) const { return (flags & f) != 0; }
    // The modes whose panel offers the error diffusion method are the ones that diffuse.
    bool diffusesErrors() const { return panel.has(OptionGroup::E); }
    bool convertsFrames() const;
};

struct GroupInfo {
    Group group;
    const char* name;     // the word the command line takes for the group
    const char* title;
    int tab;              // 0: "ZX Conv. modes", 1: "SAM Conv. modes", 2: "Best quality"
    int x, width;         // frame position on its tab
    int firstButtonId;
    bool convertsFrames;  // its modes can convert animation frames
};

std::span<const ModeEntry> modeTable();
std::span<const GroupInfo> modeGroups();
const ModeEntry* findMode(int number);
const GroupInfo& groupInfo(Group group);

// The panel of `mode`, or nullptr for a number that is no mode.
const PanelConfig* findPanelConfig(int mode);
// The panel of `mode`; a number that is no mode gets mode 0's panel.
const PanelConfig& panelConfig(int mode);
// The screen kind under which a mode's result is saved and edited; -1 for a number that is no mode.
int screenKindOf(int mode);

}  // namespace vextor
