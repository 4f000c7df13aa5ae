/*
 * Builds the small control frames that sit in the editor's strip, shows the ones that belong to
 * the chosen tool, and turns their checked states into settings. Static tables of items are laid
 * out as Qt buttons, and each button is registered under a "frame/label" key as well as in
 * creation order. Signals are then wired by looking those keys up, so frames must be filled before
 * they are connected. Clicks leave as signals for the owner to act on, while stroke and export
 * settings are read back from the controls on request. configure() resets the controls for a kind
 * of screen, and the tables' row order ties a checked option to its value.
 */
#include "editor_frames.h"

#include <algorithm>
#include <string_view>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include "editor/block_export.h"
#include "editor/brush.h"
#include "editor/grid.h"

namespace vextor::gui {

namespace {

// Option becomes a radio button, exclusive among the buttons of the same group box. Option and
// Check carry a default state that configure() restores; Button carries none.
enum class Ctl : uint8_t { Option, Check, Button };

constexpr int kTitleTop = 16;  // first control below a frame's title
constexpr int kOptionStep = 16;
constexpr int kButtonStep = 22;

// The label goes in as written at creation, including any "&", so a button is still found under
// its first label after its text changes.
QString keyOf(const QString& frame, const QString& label) { return frame + QLatin1Char('/') + label; }

// Controls keep the places laid out for them: a caption too long for its button is set in a
// narrower font rather than cut off.
void fitCaption(QAbstractButton* b) {
    QFont font = b->font();
    // Eight pixels of the width are kept free for the button's border.
    const int room = b->width() - 8;
    const int needed = QFontMetrics(font).horizontalAdvance(b->text());
    if (needed <= room) return;
    // AnyStretch is zero and would make the product below zero, so it counts as the normal 100.
    const int stretch = font.stretch() == QFont::AnyStretch ? 100 : font.stretch();
    // Scales the present stretch by the room available: 80 pixels for a caption needing 100 turns
    // 100 into 80. It stops at 50, so a very long caption can still exceed its button.
    font.setStretch(std::max(50, stretch * room / needed));
    b->setFont(font);
}

}  // namespace

// One row of a control table, filled by position, so the order of the fields matters to the tables
// below. The texts are held as bare pointers and must outlive the row.
struct EditorFrames::Item {
    Ctl type;
    const char* label;
    const char* tip = nullptr;
    bool on = false;             // checked by default
    bool alwaysOff = false;      // shown, never enabled
};

namespace {

using Item = EditorFrames::Item;

// Mode 2's window buttons, in the frame's order, with their tool tips.
const Item kWindow2Buttons[] = {
    {Ctl::Button, "CLR any but win", "Clears anything except window"},
    {Ctl::Button, "CLR win", "Clears window content"},
    {Ctl::Button, "Invert pixels", "Invert window pixels"},
    {Ctl::Button, "Invert attribute", "Swap ink/paper in window"},
    {Ctl::Button, "Negative attr", "Change attributes to negative"},
    {Ctl::Button, "Apply attr", "Change attribute to selected"},
    {Ctl::Button, "Mirror", "Mirror window content"},
    {Ctl::Button, "Flip", "Flip window content upside down"},
    {Ctl::Button, "Select full screen", "Select complete screen as window"},
};
// The trailing flags are "checked" and "always off": "Sprite" is shown checked yet cannot be
// changed. In two columns the seven items take four rows, which puts the buttons on the left and
// the options on the right.
const Item kStore2[] = {
    {Ctl::Button, "Store in category", "Store as sprite, tile or font char", false, true},
    {Ctl::Button, "Autoget to category", "Automatic storage", false, true},
    {Ctl::Button, "Store window as file", "Export part of Screen as data"},
    {Ctl::Button, "Grab as brush", "Put Window content in Brush memory"},
    {Ctl::Option, "Sprite", "Set actual category to sprite", true, true},
    {Ctl::Option, "Tile", "Set actual category to tile", false, true},
    {Ctl::Option, "Font character", "Set actual category to Font", false, true},
};
// buildWindowFrames() finds these buttons through the freeLabel texts of kWindowOps, so a caption
// has to change in both places.
const Item kWindow1Buttons[] = {
    {Ctl::Button, "CLR any but win"},
    {Ctl::Button, "CLR win"},
    {Ctl::Button, "Invert win"},
};
// Both labels are repeated as lookup keys in buildToolFrames().
const Item kLighttable[] = {
    {Ctl::Button, "Load new background", "Loads new background BMP image, size must be 256x192"},
    {Ctl::Button, "Save background as...", "Saves actual Background for later use"},
};

// The export panel of window mode 2: tab, frame, choices from the core's tables.
struct ExportGroup {
    // Index into kExportTabs, and so into the pages made from it.
    int tab;
    const char* title;
    // Relative to the tab's page, not to the strip.
    QRect rect;
    std::vector<Item> items;
};
// Makes one unchecked option per row, in table order. checkedIndex() relies on that order to get
// from a button back to its row.
template <typename Table>
std::vector<Item> optionsOf(const Table& table) {
    std::vector<Item> items;
    for (const auto& row : table) items.push_back({Ctl::Option, row.label});
    return items;
}
const char* const kExportTabs[] = {"Export format", "Data incl.", "Order/Attr"};
// The titles are also keys: buildExportPanel() looks for "Sheet" to place the tile size fields,
// and configure() and blockExportSettings() address the choices by title and label.
std::vector<ExportGroup> exportGroups() {
    return {
        {0, "Block file save options", {2, 2, 124, 92}, optionsOf(kBlockFormats)},
        {0, "ASM Export", {130, 2, 124, 80}, optionsOf(kAsmDialects)},
        {1, "X/Y size", {2, 2, 182, 92}, optionsOf(kSizeHeaders)},
        {1, "Sheet", {186, 2, 68, 92},
         {{Ctl::Check, "Tiles", "Export the window as tiles of W x H pixels, row by row"},
          {Ctl::Check, "Mask", "Each tile's mask (set where its pixel is set) before its data"}}},
        {2, "Organisation", {2, 2, 252, 48}, optionsOf(kOrganisations)},
        {2, "Attribute", {2, 52, 252, 34}, {{Ctl::Check, "Include attribute"}}},
    };
}
// Tighter than kOptionStep: in a box 92 high the first row starts at 14 and a fifth ends at 89.
constexpr int kExportStep = 15;

}  // namespace

// hideAll() comes last because it walks the list the build steps fill; without it the frames of
// all tools would appear on top of each other.
EditorFrames::EditorFrames(QWidget* strip) : QObject(strip), strip_(strip) {
    buildDrawingFrames();
    buildToolFrames();
    buildWindowFrames();
    hideAll();
}

// Registers a frame under its tool; a tool may have several. Frames of different tools share the
// same places in the strip, which works because showFor() shows one tool at a time. `drawing`
// marks frames whose choices configure() can be told to keep.
QGroupBox* EditorFrames::addFrame(Tool tool, const char* title, QRect rect, bool drawing) {
    auto* box = new QGroupBox(QString::fromUtf8(title), strip_);
    box->setGeometry(rect);
    frames_.push_back({tool, box, drawing});
    return box;
}

// Creates one control, places it and registers it for both kinds of lookup: by key, and by
// position within its frame.
QAbstractButton* EditorFrames::add(QGroupBox* box, const Item& item, QRect rect) {
    const QString label = QString::fromUtf8(item.label);
    QAbstractButton* b = nullptr;
    switch (item.type) {
    case Ctl::Option: b = new QRadioButton(label, box); break;
    case Ctl::Check: b = new QCheckBox(label, box); break;
    case Ctl::Button: {
        auto* push = new QPushButton(label, box);
        push->setAutoDefault(false);  // Enter in "Save Name:" must not press a frame button
        b = push;
        break;
    }
    }
    b->setGeometry(rect);
    // Needs the geometry set just above, since it measures against the button's width.
    if (item.type == Ctl::Button) fitCaption(b);
    b->setFocusPolicy(Qt::NoFocus);  // keys belong to the canvas: arrows scroll, S swaps
    if (item.tip) b->setToolTip(QString::fromUtf8(item.tip));
    if (item.type != Ctl::Button) {
        b->setChecked(item.on);
        // Remembered on the widget so that configure() can return to it. Push buttons lack the
        // property and are passed over there.
        b->setProperty("defaultChecked", item.on);
    }
    if (item.alwaysOff) {
        b->setEnabled(false);
        b->setProperty("alwaysOff", true);
    }
    // An object name takes precedence over the title, so it must be set before the frame is
    // filled. A second control with the same key would replace the first in this map.
    controls_[keyOf(box->objectName().isEmpty() ? box->title() : box->objectName(), label)] = b;
    inFrameOrder_.push_back(b);
    return b;
}

// Fills column by column. Nine items in three columns give three rows, so with a column width of
// 92 and a step of 22 item 4 lands in the second column, second row, at x 98, y 38. An empty list
// gives zero rows, but then the loop with the division doesn't run.
void EditorFrames::addItems(QGroupBox* box, const std::vector<Item>& items, int columns, int columnWidth, int step) {
    const int rows = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < int(items.size()); ++i) {
        // Buttons leave a gap of two pixels to the next row; options and boxes never grow beyond
        // 18.
        const int height = items[size_t(i)].type == Ctl::Button ? step - 2 : std::min(step, 18);
        add(box, items[size_t(i)], {6 + (i / rows) * columnWidth, kTitleTop + (i % rows) * step, columnWidth - 4, height});
    }
}

// The frames made here all pass `drawing` as true, so their choices survive a configure() with
// keepDrawing.
void EditorFrames::buildDrawingFrames() {
    auto options = [](auto& table, int defaultIndex) {
        std::vector<Item> items;
        for (const auto& row : table) items.push_back({Ctl::Option, row.label});
        // The index must lie within the table; it marks the option that configure() goes back to.
        items[size_t(defaultIndex)].on = true;
        return items;
    };
    // Both mouse button frames offer the same table and differ in their default: row 0 for the
    // left button, row 1 for the right.
    addItems(addFrame(Tool::Pixel, "Left Mouse button", {0, 0, 130, 70}, true), options(kDotOptions, 0), 1, 120,
             kOptionStep);
    addItems(addFrame(Tool::Pixel, "Right Mouse button", {134, 0, 130, 70}, true), options(kDotOptions, 1), 1, 120,
             kOptionStep);
    addItems(addFrame(Tool::Pixel, "Stroke", {268, 0, 110, 42}, true), {{Ctl::Check, "Join points", nullptr, true}},
             1, 100, kOptionStep);
    addItems(addFrame(Tool::Inversion, "Inversion mode", {0, 0, 150, 86}, true), options(kInversionModes, 0), 1, 140,
             kOptionStep);
    addItems(addFrame(Tool::Box, "Box painting mode", {0, 0, 264, 86}, true), options(kBoxPaintings, 0), 2, 126,
             kOptionStep);
    addItems(addFrame(Tool::Circle, "Circle painting mode", {0, 0, 264, 70}, true), options(kCirclePaintings, 0), 2,
             126, kOptionStep);
    addItems(addFrame(Tool::Fill, "Fill", {0, 0, 170, 42}, true), {{Ctl::Check, "Use Brush as texture"}}, 1, 160,
             kOptionStep);

    // The slider isn't registered through add(), so it has no key and no stored default;
    // configure() sets it back to 0 by itself.
    QGroupBox* line = addFrame(Tool::Line, "Line style", {0, 0, 230, 46}, true);
    (new QLabel(QStringLiteral("Interupt:"), line))->setGeometry(8, 20, 50, 18);
    dash_ = new QSlider(Qt::Horizontal, line);
    dash_->setRange(0, 20);
    dash_->setGeometry(58, 20, 122, 18);
    dash_->setFocusPolicy(Qt::NoFocus);
    // Starts with the text "0" because valueChanged fires only on a change, and the slider already
    // stands at 0.
    dashValue_ = new QLineEdit(QStringLiteral("0"), line);
    dashValue_->setReadOnly(true);
    dashValue_->setGeometry(186, 19, 34, 20);
    connect(dash_, &QSlider::valueChanged, this, [this](int v) { dashValue_->setText(QString::number(v)); });
}

// These frames pass `drawing` as false, so every configure() resets them.
void EditorFrames::buildToolFrames() {
    addItems(addFrame(Tool::Brush, "Brush mode", {0, 0, 170, 60}, false),
             {{Ctl::Check, "Snap X/Y and use attr"}, {Ctl::Check, "Full replace", nullptr, true}}, 1, 160, 18);
    QGroupBox* brush = addFrame(Tool::Brush, "Brush options", {174, 0, 240, 46}, false);
    connect(add(brush, {Ctl::Button, "Change &handle"}, {6, 16, 104, 22}), &QAbstractButton::clicked, this,
            &EditorFrames::handleRequested);
    connect(add(brush, {Ctl::Button, "&Rotate"}, {114, 16, 120, 22}), &QAbstractButton::clicked, this,
            &EditorFrames::rotateRequested);

    QGroupBox* zoom = addFrame(Tool::Zoom, "Zoom mode", {0, 0, 250, 46}, false);
    connect(add(zoom, {Ctl::Button, "Zoom in (pg up)"}, {6, 16, 116, 22}), &QAbstractButton::clicked, this,
            &EditorFrames::zoomInRequested);
    connect(add(zoom, {Ctl::Button, "Zoom out (pg down)"}, {126, 16, 118, 22}), &QAbstractButton::clicked, this,
            &EditorFrames::zoomOutRequested);

    std::vector<Item> grid = optionsOf(kGridOptions);
    // kNoGrid serves as a row index into kGridOptions.
    grid[kNoGrid].on = true;
    addItems(addFrame(Tool::Grid, "Grid mode 8x zoom", {0, 0, 330, 116}, false), grid, 3, 106, kOptionStep);
    // Uses clicked, which setChecked() doesn't emit: when configure() puts the option back to its
    // default, no gridChosen goes out. The number sent is the row in kGridOptions.
    for (int i = 0; i < int(kGridOptions.size()); ++i)
        connect(control(keyOf(QStringLiteral("Grid mode 8x zoom"), QString::fromUtf8(kGridOptions[size_t(i)].label))),
                &QAbstractButton::clicked, this, [this, i] { emit gridChosen(i); });

    addItems(addFrame(Tool::Grid, "Grid lines", {334, 0, 110, 42}, false),
             {{Ctl::Check, "Pixel lines", "From 8x: a line between every pixel", true}}, 1, 100, kOptionStep);
    // Unlike the grid options this listens to toggled, so the signal also goes out when
    // configure() switches the box back on.
    connect(control(QStringLiteral("Grid lines/Pixel lines")), &QAbstractButton::toggled, this,
            &EditorFrames::pixelLinesChosen);

    addItems(addFrame(Tool::Lighttable, "Lighttable", {0, 0, 290, 46}, false),
             {std::begin(kLighttable), std::end(kLighttable)}, 2, 138, 24);
    connect(control(QStringLiteral("Lighttable/Load new background")), &QAbstractButton::clicked, this,
            &EditorFrames::loadBackgroundRequested);
    connect(control(QStringLiteral("Lighttable/Save background as...")), &QAbstractButton::clicked, this,
            &EditorFrames::saveBackgroundRequested);

    QGroupBox* save = addFrame(Tool::SaveOptions, "Raw save options", {0, 0, 340, 46}, false);
    (new QLabel(QStringLiteral("Save Name:"), save))->setGeometry(8, 20, 62, 18);
    // Takes keyboard focus, unlike the buttons around it; hideAll() takes the focus away again
    // when the frame goes.
    saveName_ = new QLineEdit(save);
    saveName_->setGeometry(72, 19, 120, 20);
    connect(add(save, {Ctl::Button, "Save standard file"}, {198, 16, 136, 24}), &QAbstractButton::clicked, this,
            &EditorFrames::saveRequested);
}

void EditorFrames::buildWindowFrames() {
    addItems(addFrame(Tool::PixelWindow, "Window mode 1 (Free)", {0, 0, 124, 90}, false),
             {std::begin(kWindow1Buttons), std::end(kWindow1Buttons)}, 1, 114, kButtonStep);
    addItems(addFrame(Tool::PixelWindow, "Store", {128, 0, 124, 46}, false),
             {{Ctl::Button, "Grab as brush"}}, 1, 114, kButtonStep);

    addItems(addFrame(Tool::SnapWindow, "Window mode 2 (Attr/byte bound)", {0, 0, 284, 90}, false),
             {std::begin(kWindow2Buttons), std::end(kWindow2Buttons)}, 3, 92, kButtonStep);
    // The two "Store" frames share a title; mode 2's controls are found as "Store 2/...".
    QGroupBox* store = addFrame(Tool::SnapWindow, "Store", {288, 0, 236, 112}, false);
    // Must come before addItems(), because add() reads the object name while it registers each
    // control.
    store->setObjectName(QStringLiteral("Store 2"));
    addItems(store, {std::begin(kStore2), std::end(kStore2)}, 2, 118, kButtonStep);
    buildExportPanel({528, 0, 262, 118});

    // Wires both window frames from one table: an operation sends the same signal from either
    // mode. Each label in kWindowOps has to match a caption in the button tables above.
    const QString free = QStringLiteral("Window mode 1 (Free)");
    const QString snap = QStringLiteral("Window mode 2 (Attr/byte bound)");
    for (const WindowOpEntry& row : kWindowOps) {
        // Copied so that the handler holds the operation itself and not a reference to the loop's
        // row.
        const WindowOp op = row.op;
        auto request = [this, op] { emit windowOpRequested(op); };
        connect(control(keyOf(snap, QString::fromUtf8(row.label))), &QAbstractButton::clicked, this, request);
        // A row without a freeLabel has no button in mode 1.
        if (row.freeLabel)
            connect(control(keyOf(free, QString::fromUtf8(row.freeLabel))), &QAbstractButton::clicked, this, request);
    }
    // The two grab buttons look alike but differ in what they ask for: mode 1 grabs without
    // attributes, mode 2 with them.
    connect(control(QStringLiteral("Store/Grab as brush")), &QAbstractButton::clicked, this,
            [this] { emit grabRequested(GrabMode::Mono); });
    connect(control(QStringLiteral("Store 2/Grab as brush")), &QAbstractButton::clicked, this,
            [this] { emit grabRequested(GrabMode::WithAttributes); });
    connect(control(QStringLiteral("Store 2/Store window as file")), &QAbstractButton::clicked, this,
            &EditorFrames::exportRequested);
}

void EditorFrames::buildExportPanel(QRect rect) {
    export_ = new QTabWidget(strip_);
    export_->setGeometry(rect);
    export_->setFocusPolicy(Qt::NoFocus);
    std::vector<QWidget*> pages;
    for (const char* title : kExportTabs) {
        // Made without a parent; addTab() hands the page over to the tab widget.
        pages.push_back(new QWidget);
        export_->addTab(pages.back(), QString::fromUtf8(title));
    }
    QGroupBox* sheet = nullptr;
    for (const ExportGroup& g : exportGroups()) {
        auto* box = new QGroupBox(QString::fromUtf8(g.title), pages[size_t(g.tab)]);
        box->setGeometry(g.rect);
        for (int i = 0; i < int(g.items.size()); ++i)
            add(box, g.items[size_t(i)], {6, kTitleTop - 2 + i * kExportStep, g.rect.width() - 10, kExportStep});
        // Compares the characters; comparing the two pointers would not be reliable.
        if (std::string_view(g.title) == "Sheet") sheet = box;
    }
    // The tile size below the two boxes: the width in whole bytes, the height in lines.
    auto sizeBox = [sheet](const char* name, int row, int lo, int hi, int step) {
        // Continues below the two check boxes: 14 + 30 + 4 puts the first field at y 48 and the
        // second at 69, ending at 88 within the frame's 92.
        const int y = kTitleTop - 2 + 2 * kExportStep + 4 + row * 21;
        auto* label = new QLabel(QString::fromUtf8(name), sheet);
        label->setGeometry(6, y, 12, 19);
        auto* box = new QSpinBox(sheet);
        box->setObjectName(QStringLiteral("tile") + QString::fromUtf8(name));
        box->setRange(lo, hi);
        box->setSingleStep(step);
        box->setValue(16);
        box->setGeometry(20, y, 44, 19);
        // A click gives it the keyboard for typing a number, but the Tab key doesn't stop here.
        box->setFocusPolicy(Qt::ClickFocus);
        return box;
    };
    // The arrows move by 8 from a minimum of 8, so they stay on whole bytes; only typing can give
    // another width.
    tileWidth_ = sizeBox("W", 0, 8, kScreenWidth, 8);
    tileHeight_ = sizeBox("H", 1, 1, kScreenHeight, 1);
    // Typed widths snap to whole bytes, as the export counts them.
    connect(tileWidth_, &QSpinBox::editingFinished, this,
            [this] { tileWidth_->setValue(std::max(8, tileWidth_->value() / 8 * 8)); });
    // Listed with the frames of window mode 2, so it is shown, hidden and reset along with them
    // although it isn't a group box.
    frames_.push_back({Tool::SnapWindow, export_, false});
}

void EditorFrames::hideAll() {
    // A hidden field gives the keys back to the window, or they would still be typed into it.
    if (QWidget* focus = QApplication::focusWidget(); focus && strip_->isAncestorOf(focus)) focus->clearFocus();
    for (const Frame& f : frames_) f.widget->hide();
}

// A tool without frames leaves the strip empty. Calling it again for the same tool still takes the
// focus from a field in the strip.
void EditorFrames::showFor(Tool tool) {
    hideAll();
    for (const Frame& f : frames_)
        if (f.tool == tool) f.widget->show();
}

// isHidden() reports an explicit hide, so the answer is right even while the strip itself isn't on
// screen. The export panel has no group box title and is left out.
QStringList EditorFrames::shownFrames() const {
    QStringList titles;
    for (const Frame& f : frames_)
        if (!f.widget->isHidden())
            if (auto* box = qobject_cast<QGroupBox*>(f.widget)) titles << box->title();
    return titles;
}

// Goes back to the defaults first and applies what depends on the kind of screen afterwards, so
// that the export defaults of the kind have the last word. The tile width and height are not
// touched and carry over.
void EditorFrames::configure(const ScreenKind& kind, bool keepDrawing) {
    for (const Frame& f : frames_) {
        if (keepDrawing && f.drawing) continue;
        for (QAbstractButton* b : f.widget->findChildren<QAbstractButton*>()) {
            const QVariant on = b->property("defaultChecked");
            // Unchecking the checked radio button of a group has no effect in Qt; the group
            // changes when its default is checked. The export options have no such default, so
            // their old choice stands until the calls to check() below.
            if (on.isValid()) b->setChecked(on.toBool());
        }
    }
    if (!keepDrawing) dash_->setValue(0);
    // Drops a name typed meanwhile and returns to the one last given to setSaveName().
    saveName_->setText(openedName_);
    export_->setCurrentIndex(0);

    const bool sam = kind.editor.sam;
    // These work on attributes and are off for SAM screens; setting both states each time lets
    // them come back after a change of kind.
    for (const char* label : {"Invert attribute", "Negative attr", "Apply attr"})
        control(keyOf(QStringLiteral("Window mode 2 (Attr/byte bound)"), QString::fromUtf8(label)))->setEnabled(!sam);
    for (const char* label : {"Organisation/Progressive, attr after data", "Organisation/Progressive, attr after line",
                              "Attribute/Include attribute"})
        control(QString::fromUtf8(label))->setEnabled(!sam);
    control(QStringLiteral("Store 2/Store window as file"))->setEnabled(exportsBlocks(kind));
    // Size headers marked samOnly are the reverse case: available for SAM screens and disabled for
    // others.
    for (const SizeHeaderEntry& row : kSizeHeaders)
        if (row.samOnly) control(keyOf(QStringLiteral("X/Y size"), QString::fromUtf8(row.label)))->setEnabled(sam);
    const BlockExportSettings d = blockExportDefaults(kind);
    auto check = [this](const char* frame, const char* label) {
        control(keyOf(QString::fromUtf8(frame), QString::fromUtf8(label)))->setChecked(true);
    };
    check("Block file save options", blockFormatEntry(d.format).label);
    check("ASM Export", asmDialectEntry(d.dialect).label);
    check("X/Y size", sizeHeaderEntry(d.sizeHeader).label);
    check("Organisation", organisationEntry(d.organisation).label);
    control(QStringLiteral("Attribute/Include attribute"))->setChecked(d.attributes);
    // Found under its original label although the text is replaced right after.
    QAbstractButton* rotate = control(QStringLiteral("Brush options/&Rotate"));
    rotate->setText(QStringLiteral("&Rotate") + (brushTurn(kind) == BrushTurn::Quarter ? QStringLiteral("90 degr.")
                                                                                      : QStringLiteral("180 degr.")));
    // The new caption is longer than the one fitted at creation, so the width has to be checked
    // again.
    fitCaption(rotate);
}

// Null for an unknown key. The callers here use the result directly, so the keys they build must
// match frame and label exactly.
QAbstractButton* EditorFrames::control(const QString& key) const {
    auto it = controls_.find(key);
    return it == controls_.end() ? nullptr : it->second;
}

// Finds the checked control's position among the controls in frames of this title, counted in
// creation order: the second of three options gives 1. That position is used as a table row, so a
// frame read this way must hold just the table's options, in order. The result is capped at count
// - 1, and with nothing checked it is 0.
int EditorFrames::checkedIndex(const char* frame, int count) const {
    const QString title = QString::fromUtf8(frame);
    int index = 0;
    for (QAbstractButton* b : inFrameOrder_) {
        auto* box = qobject_cast<QGroupBox*>(b->parentWidget());
        if (!box || box->title() != title) continue;
        if (b->isChecked()) return std::min(index, count - 1);
        ++index;
    }
    return 0;
}

// Read afresh from the controls at each call, so no copy needs updating when a choice changes.
StrokeOptions EditorFrames::strokeOptions() const {
    StrokeOptions o;
    // The 3 is the number of rows in kDotOptions that can be reached; it has to grow with the
    // table.
    o.leftDot = kDotOptions[checkedIndex("Left Mouse button", 3)].op;
    o.rightDot = kDotOptions[checkedIndex("Right Mouse button", 3)].op;
    o.joinDots = control(QStringLiteral("Stroke/Join points"))->isChecked();
    o.inversion = kInversionModes[checkedIndex("Inversion mode", 4)].mode;
    // Box and circle point into the tables rather than holding copies.
    o.box = &kBoxPaintings[checkedIndex("Box painting mode", int(std::size(kBoxPaintings)))];
    o.circle = &kCirclePaintings[checkedIndex("Circle painting mode", int(std::size(kCirclePaintings)))];
    o.dash = dash_->value();
    o.fillTexture = control(QStringLiteral("Fill/Use Brush as texture"))->isChecked();
    o.brushSnap = control(QStringLiteral("Brush mode/Snap X/Y and use attr"))->isChecked();
    o.stamp.fullReplace = control(QStringLiteral("Brush mode/Full replace"))->isChecked();
    return o;
}

BlockExportSettings EditorFrames::blockExportSettings() const {
    BlockExportSettings b;
    b.format = kBlockFormats[checkedIndex("Block file save options", int(std::size(kBlockFormats)))].format;
    b.dialect = kAsmDialects[checkedIndex("ASM Export", int(std::size(kAsmDialects)))].dialect;
    b.sizeHeader = kSizeHeaders[checkedIndex("X/Y size", int(std::size(kSizeHeaders)))].header;
    b.organisation = kOrganisations[checkedIndex("Organisation", int(std::size(kOrganisations)))].organisation;
    b.attributes = control(QStringLiteral("Attribute/Include attribute"))->isChecked();
    // With the box off, the tile size keeps the default of BlockExportSettings and the two fields
    // are ignored.
    if (control(QStringLiteral("Sheet/Tiles"))->isChecked()) {
        // Rounds down again because the settings may be read before editing has finished: a typed
        // 21 counts as 16.
        b.tileWidth = tileWidth_->value() / 8 * 8;
        b.tileHeight = tileHeight_->value();
    }
    b.mask = control(QStringLiteral("Sheet/Mask"))->isChecked();
    return b;
}

QString EditorFrames::saveName() const { return saveName_->text(); }

void EditorFrames::setSaveName(const QString& name) {
    // Kept apart from the field's text so that configure() can restore it after the user has typed
    // something else.
    openedName_ = name;
    saveName_->setText(name);
}

}  // namespace vextor::gui
