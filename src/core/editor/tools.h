#pragma once
// The editor's tool panel: 2 columns x 13 rows, tool number = 2 x row + column.
#include <array>
#include <cstddef>
#include <optional>

#include "formats/screen_kinds.h"

namespace vextor {

enum class Tool : int {
    Position = 0,
    Pixel,
    Inversion,
    AttributeHide,
    ContinuousLine,
    AttributeChange,
    Box,
    ColourPicker,
    Line,
    Fill,
    Circle,
    Brush,
    Reserved12,
    Reserved13,
    Reserved14,
    Zoom,
    PixelWindow,
    SnapWindow,
    Grid,
    OptimiseAttribute,
    Lighttable,
    Palette,
    SaveOptions,
    ClearScreen,
    Undo,
    Return,
};

// Which screens a tool works on. Tools that do not apply are greyed and ignore clicks.
enum class ToolScope {
    AnyKind,
    ZxKinds,
    // ZX kinds, and SAM kinds with an editable palette (the palette editor opens for them).
    ZxOrPaletteKinds,
};

struct ToolEntry {
    Tool tool;
    const char* hint;      // the status bar text while the pointer is over the tool
    const char* modeText;  // shown when the tool becomes the mode; nullptr: the tool acts at once
    ToolScope scope;
    const char* key;       // the key that clicks it, as "P" or "Ctrl+Z"; nullptr: none
};

inline constexpr int kToolCount = 26;
inline constexpr char kFirstModeText[] = "Mode :position";  // shown when the editor opens

inline constexpr std::array<ToolEntry, kToolCount> kEditorTools{{
    {Tool::Position, "Select: Position", "Mode: Position", ToolScope::AnyKind, "V"},
    {Tool::Pixel, "Select: Pixel", "Mode: Pixel", ToolScope::AnyKind, "P"},
    {Tool::Inversion, "Select: Inversion", "Mode: Inversion", ToolScope::ZxKinds, "N"},
    {Tool::AttributeHide, "Select: Attribute hide/unhide", nullptr, ToolScope::ZxKinds, "U"},
    {Tool::ContinuousLine, "Select: Continuous line", "Mode: Continuous line", ToolScope::AnyKind, "C"},
    {Tool::AttributeChange, "Select: Attribute change", "Mode: Attribute change", ToolScope::ZxKinds, "A"},
    {Tool::Box, "Select: Box", "Mode: Box", ToolScope::AnyKind, "X"},
    {Tool::ColourPicker, "Select: Colour picker", "Mode: Colour picker", ToolScope::AnyKind, "I"},
    {Tool::Line, "Select: Line", "Mode: Line", ToolScope::AnyKind, "L"},
    {Tool::Fill, "Select: Fill", "Mode: Fill", ToolScope::AnyKind, "F"},
    {Tool::Circle, "Select: Circle", "Mode: Circle", ToolScope::AnyKind, "O"},
    {Tool::Brush, "Select: Brush", "Mode: Brush", ToolScope::AnyKind, "B"},
    {Tool::Reserved12, "Reserved for future use", "Mode:", ToolScope::AnyKind, nullptr},
    {Tool::Reserved13, "Reserved for future use", "Mode:", ToolScope::AnyKind, nullptr},
    {Tool::Reserved14, "Reserved for future use", "Mode:", ToolScope::AnyKind, nullptr},
    {Tool::Zoom, "Select: Zoom", "Mode: Zoom", ToolScope::AnyKind, "Z"},
    {Tool::PixelWindow, "Select: Pixel window", "Mode: Window 1 (Pixel)", ToolScope::AnyKind, "M"},
    {Tool::SnapWindow, "Select: Snap window", "Mode: Window 2 (Snap)", ToolScope::AnyKind, "W"},
    {Tool::Grid, "Select: Grid", "Mode: Grid", ToolScope::AnyKind, "G"},
    {Tool::OptimiseAttribute, "Select: Optimise attribute", nullptr, ToolScope::ZxKinds, "T"},
    {Tool::Lighttable, "Select: Light table options", "Mode: Lighttable", ToolScope::AnyKind, "K"},
    {Tool::Palette, "Select: Palette", nullptr, ToolScope::ZxOrPaletteKinds, "E"},
    {Tool::SaveOptions, "Select: Save options", "Mode: Save options", ToolScope::AnyKind, "D"},
    {Tool::ClearScreen, "Select: Clear screen", nullptr, ToolScope::AnyKind, "Del"},
    {Tool::Undo, "Select: Undo", nullptr, ToolScope::AnyKind, "Ctrl+Z"},
    {Tool::Return, "Select: Return", nullptr, ToolScope::AnyKind, "Esc"},
}};

constexpr const ToolEntry& toolEntry(Tool t) { return kEditorTools[size_t(t)]; }

// Whether the tool works on the edited screen.
constexpr bool toolAvailable(const ToolEntry& t, const EditorFacts& kind) {
    switch (t.scope) {
    case ToolScope::AnyKind: return true;
    case ToolScope::ZxKinds: return !kind.sam;
    case ToolScope::ZxOrPaletteKinds: return !kind.sam || kind.paletteEditable;
    }
    return false;
}

// The tool panel cell under surface pixel (px, py), if any. The bounds are exclusive, so the
// borders between cells hit no tool.
std::optional<Tool> toolAt(int px, int py);

}  // namespace vextor
