/*
 * Shows a screen file in a dialog and saves it again in other formats. load() reads a file or a
 * tape, and showScreen() decodes the result into ws_.screen and draws it; choosing a tape block
 * joins the same path at showScreen(). Options that alter the decoding go through redecode(),
 * those that alter just the drawing through redraw(). The save buttons write ws_.screen, so they
 * need a loaded file and save what the decoding options made of it. The page builders register
 * their widgets in groups_, from which enableForKind() enables what the current kind of screen
 * supports. Some choices end the dialog with a result code and leave the next step to the caller.
 */
#include "viewer_window.h"

#include <filesystem>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>
#include <QTimer>
#include <QUrl>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "about_dialog.h"
#include "app_info.h"
#include "file_choice.h"
#include "formats/compression.h"
#include "formats/save_flow.h"
#include "qt_image.h"
#include "save_names.h"
#include "services.h"
#include "zx/render.h"

namespace vextor::gui {

namespace {

// The dialog is the client area plus this height. The rectangles below are measured inside the
// client widget, which starts under the menu bar, so they don't include it.
constexpr int kMenuHeight = 22;
constexpr int kStatusHeight = 22;
constexpr QRect kPanelRect{0, 390, 790, 121};
constexpr QRect kBrowserRect{520, 0, 270, 384};
// A tape's blocks share the browser's place: all of it, or its lower half while the browser shows.
constexpr QRect kBrowserTopRect{520, 0, 270, 190};
// Starts 4 pixels below the upper half, which ends at 190, and ends at 384 like the full
// rectangle: 194 + 190.
constexpr QRect kBlocksLowerRect{520, 194, 270, 190};

// Used for decoding and encoding alike. The order is fixed by chunkOptionsOf(), which hands the
// boxes to ChunkOptions by position; a label moved here would sit on another option's box.
const char* const kChunkLabels[] = {"H/L Byte encoding", "Reversed bits", "Reverse -X- order", "Reverse -Y- order",
                                    "Inverted levels"};

// A leading-number parse, as the program reads every typed number: "12ab" is 12, "x" is 0.
int leadingNumber(const QString& text) {
    // Reading stops once the value has six digits, so it stays at 999999 or below and can't
    // overflow an int: "1234567" gives 123456. A sign or a space in front isn't a digit and gives
    // 0.
    int value = 0, i = 0;
    while (i < text.size() && text[i].isDigit() && value < 100000) value = value * 10 + text[i++].digitValue();
    return value;
}

// Needs all five boxes to exist, so it may only run after the page that creates them has been
// built.
ChunkOptions chunkOptionsOf(const std::array<QCheckBox*, 5>& boxes) {
    return {boxes[0]->isChecked(), boxes[1]->isChecked(), boxes[2]->isChecked(), boxes[3]->isChecked(),
            boxes[4]->isChecked()};
}

}  // namespace

// The check boxes and radios the options are read from, kept apart from the label map.
struct ViewerControls {
    // Plain pointers that own nothing: the widgets belong to their Qt parents. They are null until
    // buildViewingPage() and buildEncodingPage() fill them.
    QCheckBox *grey = nullptr, *size = nullptr, *negative = nullptr, *invert = nullptr, *glory = nullptr;
    std::array<QCheckBox*, 5> decodeChunks{}, encodeChunks{};
    QRadioButton *timex = nullptr, *progressive = nullptr;
    // The position in this array is turned straight into a BitmapBackground, and that in the
    // encoding array below into an Encoding, so the radios must be created in the order of those
    // enums.
    std::array<QRadioButton*, 3> background{};
    std::array<QRadioButton*, 4> encoding{};
};

// A null services pointer selects the desktop ones. saveMessages_ is built from *services_, and
// members are initialised in the order of their declaration, so services_ has to be declared
// before it. The status callback uses status_, which is created near the end of the constructor,
// so nothing may report a message earlier.
ViewerWindow::ViewerWindow(Services* services, QWidget* parent)
    : QDialog(parent), services_(services ? services : &desktopServices()), c_(std::make_unique<ViewerControls>()),
      saveMessages_(*services_, this, [this](const QString& text) { setStatus(text); }) {
    setWindowTitle(QStringLiteral("Screen viewer of ") + kProgramName);
    setFixedSize(kClientWidth, kClientHeight + kMenuHeight);
    QFont small = font();
    // The controls sit at fixed pixel positions, so the font is fixed in pixels too; a larger one
    // would cut off the captions.
    small.setPixelSize(11);
    setFont(small);

    auto* bar = new QMenuBar(this);
    bar->setGeometry(0, 0, kClientWidth, kMenuHeight);
    buildMenu(bar);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setGeometry(0, kMenuHeight, kClientWidth, kClientHeight - kStatusHeight);
    view_ = new QLabel(client);
    view_->setGeometry(0, 0, 512, 384);
    view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    model_ = new QFileSystemModel(this);
    model_->setNameFilters(fileNamePatterns(fileClassExtensions(FileClass::ScreenFile)));
    // Files that don't match the filters are hidden; by default they would be listed greyed out.
    model_->setNameFilterDisables(false);
    tree_ = new QTreeView(client);
    tree_->setGeometry(kBrowserRect);
    tree_->setModel(model_);
    // Column 0, the name, is the one that stays.
    for (int c = 1; c < model_->columnCount(); ++c) tree_->hideColumn(c);
    tree_->header()->hide();
    tree_->hide();
    // The file under the highlight is shown, however the highlight got there: a click, the
    // arrow keys or Enter.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { chooseFromBrowser(model_->filePath(index)); });
    // Enter on an entry that is already highlighted doesn't change the current index, so this
    // signal is needed besides the one above. That matters when another file was loaded meanwhile,
    // such as a dropped one. If both signals come for one choice, the test against current_ stops
    // the second load.
    connect(tree_, &QTreeView::activated, this,
            [this](const QModelIndex& index) { chooseFromBrowser(model_->filePath(index)); });

    blocks_ = new QListWidget(client);
    blocks_->setObjectName(QStringLiteral("tapeBlocks"));
    blocks_->setWordWrap(true);  // a block's line names its screen's kind in full
    blocks_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    blocks_->hide();
    // Only the blocks that hold a screen can be chosen; the others are listed to show the tape.
    connect(blocks_, &QListWidget::currentRowChanged, this, [this](int row) { chooseTapeBlock(row); });

    pages_ = new QTabWidget(client);
    pages_->setGeometry(kPanelRect);
    buildPanel();

    status_ = new QLabel(this);
    status_->setGeometry(0, kMenuHeight + kClientHeight - kStatusHeight, kClientWidth, kStatusHeight);
    status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Has to follow buildPanel(), which fills groups_. With no file loaded yet, it turns every
    // registered control off.
    enableForKind();
    // Enter belongs to the focused control: a dialog would otherwise press its first button
    // ("Painter") whenever Enter reaches it, as it does from the file browser.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    setAcceptDrops(true);
}

// Defined here because the unique_ptr needs the complete ViewerControls to delete it, and that
// struct is defined in this file.
ViewerWindow::~ViewerWindow() = default;

void ViewerWindow::buildMenu(QMenuBar* bar) {
    QMenu* project = bar->addMenu(QStringLiteral("&Project"));
    // done() closes the dialog with a code of its own, by which the caller can tell going back to
    // the file choice from quitting.
    openAction_ = project->addAction(QStringLiteral("Open"), this, [this] { done(kBackToFileChoice); });
    openAction_->setShortcut(QKeySequence::Open);
    browserAction_ = project->addAction(QStringLiteral("File browser"), this,
                                        [this] {
                                            // The visibility changes first, because
                                            // placeBrowserAndBlocks() reads it to decide whether
                                            // the two lists share the space.
                                            tree_->setVisible(!tree_->isVisible());
                                            placeBrowserAndBlocks();
                                        });
    project->addSeparator();
    addAddressActions(project, this, services_);
    project->addSeparator();
    quitAction_ = project->addAction(QStringLiteral("Quit"), this, [this] { done(QDialog::Rejected); });
    quitAction_->setShortcut(kQuitKeys);
    QMenu* help = bar->addMenu(QStringLiteral("?"));
    aboutAction_ = help->addAction(QStringLiteral("About Vextor"), this, [this] {
        AboutDialog about(this);
        services_->runModal(about);
    });
    aboutAction_->setShortcut(QKeySequence::HelpContents);
}

// A dropped screen file is shown here; any other file goes back to the converter's file
// choice, which sends it where its extension says.
void ViewerWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Unless the drag is accepted here, Qt sends no drop event for it.
    if (!droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void ViewerWindow::dropEvent(QDropEvent* event) {
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty()) return;
    event->acceptProposedAction();
    // The work waits until the drop event has been finished, since load() may open a message box
    // and done() closes the window. The file name is captured by value, and the call is dropped if
    // the window is gone by then.
    QTimer::singleShot(0, this, [this, file] {
        if (classifyExtension(splitFileName(file).extension) == FileClass::ScreenFile) {
            load(file);
            return;
        }
        // Stored before done(), so that it is in place when the caller regains control.
        pendingFile_ = file;
        done(kBackToFileChoice);
    });
}

void ViewerWindow::buildPanel() {
    // The builders also fill c_, buttons_ and groups_. All three pages must exist before options
    // are read or enableForKind() runs.
    pages_->addTab(buildViewingPage(), QStringLiteral("Viewing/decoding"));
    pages_->addTab(buildSavingPage(), QStringLiteral("Saving"));
    pages_->addTab(buildEncodingPage(), QStringLiteral("Encoding"));
}

QWidget* ViewerWindow::buildViewingPage() {
    ViewerControls& c = *c_;
    auto* page = new QWidget;
    auto toggle = [&](const char* label, const char* tip, int x, int y, unsigned group) {
        auto* box = new QCheckBox(QString::fromUtf8(label), page);
        box->setGeometry(x, y, 95, 18);
        box->setToolTip(QString::fromUtf8(tip));
        // The caption is the key by which button() finds the box, so it has to be unique in this
        // map.
        buttons_[box->text()] = box;
        groups_[group] << box;
        return box;
    };
    c.grey = toggle("Grey scale", "Switches colour / greyscale", 4, 4, kGreyScale);
    c.size = toggle("Size", "Zoom", 4, 24, kSize);
    c.negative = toggle("Negative attr", "Negative Attribute", 4, 44, kNegativeAttr);
    c.invert = toggle("Invert attr", "Swap ink with paper", 4, 64, kInvertAttr);

    auto* chunks = new QGroupBox(QStringLiteral("Chunk decoding"), page);
    chunks->setGeometry(104, 0, 264, 92);
    for (int i = 0; i < 5; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(kChunkLabels[i]), chunks);
        // Runs down the columns, three to the first: box 4 goes to column 1, row 1, at x 134 and y
        // 42.
        box->setGeometry(6 + 128 * (i / 3), 20 + 22 * (i % 3), 126, 18);
        // Not entered in buttons_, because the encoding page has five boxes with the same captions
        // and the later ones would replace these.
        c.decodeChunks[size_t(i)] = box;
        groups_[kChunkDecoding] << box;
    }

    auto* attr = new QGroupBox(QStringLiteral("Attribute decoding"), page);
    attr->setGeometry(374, 0, 160, 92);
    c.timex = new QRadioButton(QStringLiteral("Timex/Pentagon"), attr);
    c.timex->setGeometry(6, 20, 150, 18);
    c.progressive = new QRadioButton(QStringLiteral("Multitech Progressive"), attr);
    c.progressive->setGeometry(6, 42, 150, 18);
    c.glory = new QCheckBox(QStringLiteral("Multitech Glory (TM)"), attr);
    c.glory->setGeometry(6, 64, 150, 18);
    // Checked before the signals are connected further down, so the default doesn't set off a
    // decoding. The two radios exclude each other through their common parent; the Glory check box
    // is independent of them.
    c.timex->setChecked(true);
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(c.timex), static_cast<QAbstractButton*>(c.progressive),
                               static_cast<QAbstractButton*>(c.glory)}) {
        buttons_[b->text()] = b;
        groups_[kAttributeDecoding] << b;
    }

    auto* background = new QGroupBox(QStringLiteral("Bitmap background"), page);
    background->setGeometry(540, 0, 124, 92);
    const char* const patterns[] = {"Vertical", "Horizontal", "checkboard"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(patterns[i]), background);
        radio->setGeometry(6, 20 + 22 * i, 110, 18);
        c.background[size_t(i)] = radio;
        buttons_[radio->text()] = radio;
        groups_[kBitmapBackground] << radio;
    }
    // The start choice is set before the connections here as well.
    c.background[2]->setChecked(true);

    auto* painter = new QPushButton(QStringLiteral("Painter"), page);
    painter->setGeometry(676, 30, 80, 28);
    buttons_[painter->text()] = painter;
    groups_[kPainter] << painter;
    connect(painter, &QPushButton::clicked, this, [this] {
        if (file_) done(kOpenPainter);
    });

    // These two leave the decoded screen alone, so drawing it again is enough; the boxes below
    // change the decoding itself.
    for (QCheckBox* box : {c.grey, c.size}) connect(box, &QCheckBox::toggled, this, [this] { redraw(); });
    for (QCheckBox* box : {c.negative, c.invert, c.glory}) connect(box, &QCheckBox::toggled, this, [this] { redecode(); });
    for (QCheckBox* box : c.decodeChunks) connect(box, &QCheckBox::toggled, this, [this] { redecode(); });
    // A switch between the radios toggles both, and the test for "on" keeps that to one decoding.
    for (QRadioButton* r : {c.timex, c.progressive}) connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) redecode();
        });
    for (QRadioButton* r : c.background) connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) redecode();
        });
    return page;
}

// The "Saving" page in three frames side by side; every caption has its room at the
// window's font, and the name boxes have a row of their own below the buttons.
QWidget* ViewerWindow::buildSavingPage() {
    // Created without a parent; addTab() in buildPanel() takes it over.
    auto* page = new QWidget;
    auto* conv = new QGroupBox(QStringLiteral("Conversion and Re-saving"), page);
    conv->setGeometry(0, 0, 320, 92);
    const char* const labels[] = {"Save as RAW", "Save as TAP", "Save as TZX", "Conv. to SCR",
                                  "Save as BMP", "Save as JPG", "Save as PNG"};
    for (int i = 0; i < 7; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(labels[i]), conv);
        // Runs along the rows, four to a row: "Save as JPG" is button 5, in column 1 of row 1, at
        // x 82 and y 38.
        b->setGeometry(4 + 78 * (i % 4), 14 + 24 * (i / 4), 76, 22);
        buttons_[b->text()] = b;
        // "Conv. to SCR" answers to a control bit of its own, so a kind of screen can allow it
        // apart from the other saves.
        groups_[i == 3 ? kConvToScr : kResaving] << b;
    }
    // The eighth place of the two rows: the folder and name every button here saves under.
    auto* saveAs = new QPushButton(QStringLiteral("Save as\u2026"), conv);
    saveAs->setGeometry(4 + 78 * 3, 14 + 24, 76, 22);
    saveAs->setToolTip(QStringLiteral("Choose the folder and the name the buttons here save under"));
    buttons_[saveAs->text()] = saveAs;
    groups_[kResaving] << saveAs;
    connect(saveAs, &QAbstractButton::clicked, this, [this] { chooseSaveFolder(); });
    connect(buttons_[QStringLiteral("Save as RAW")], &QAbstractButton::clicked, this, [this] { saveRaw(); });
    connect(buttons_[QStringLiteral("Save as TAP")], &QAbstractButton::clicked, this, [this] { saveTape(false); });
    connect(buttons_[QStringLiteral("Save as TZX")], &QAbstractButton::clicked, this, [this] { saveTape(true); });
    connect(buttons_[QStringLiteral("Conv. to SCR")], &QAbstractButton::clicked, this, [this] { convToScr(); });
    // t becomes the PictureType in savePictureAs(): 0 for BMP, 1 for JPG, 2 for PNG. The last
    // three labels have to keep the order of that enum.
    for (int t = 0; t < 3; ++t)
        connect(buttons_[QString::fromUtf8(labels[4 + t])], &QAbstractButton::clicked, this,
                [this, t] { savePictureAs(t); });
    auto* nameLabel = new QLabel(QStringLiteral("Filename:"), conv);
    nameLabel->setGeometry(4, 66, 60, 20);
    fileName_ = new QLineEdit(conv);
    fileName_->setGeometry(64, 66, 92, 20);
    auto* tapeLabel = new QLabel(QStringLiteral("InTAP name:"), conv);
    tapeLabel->setGeometry(162, 66, 74, 20);
    tapeName_ = new QLineEdit(conv);
    // The same length to which load() cuts the base name when it fills this box.
    tapeName_->setMaxLength(9);
    tapeName_->setGeometry(236, 66, 80, 20);
    groups_[kResaving] << fileName_ << tapeName_ << nameLabel << tapeLabel;

    auto* comp = new QGroupBox(QStringLiteral("compression"), page);
    comp->setGeometry(322, 0, 394, 92);
    method_ = new QComboBox(comp);
    method_->setGeometry(4, 14, 120, 22);
    // saveCompressed() passes on the index, not the text, so the order counts: "Automatic" is 0
    // and the numbered methods follow under their own numbers.
    method_->addItems({QStringLiteral("Automatic"), QStringLiteral("1 - Columns"), QStringLiteral("2 - Blocks"),
                       QStringLiteral("3 - Progressive"), QStringLiteral("4 - Standard")});
    storage_ = new QComboBox(comp);
    storage_->setGeometry(128, 14, 262, 22);
    for (const char* s : kAttributeStorageLabels) storage_->addItem(QString::fromUtf8(s));
    auto* adrLabel = new QLabel(QStringLiteral("Decompr. Adr:"), comp);
    adrLabel->setGeometry(4, 40, 86, 20);
    // Five characters at most, so the cap in leadingNumber() is never reached from here.
    address_ = new QLineEdit(QStringLiteral("16384"), comp);
    address_->setMaxLength(5);
    address_->setGeometry(90, 40, 50, 20);
    auto* remLabel = new QLabel(QStringLiteral("REM Line:"), comp);
    remLabel->setGeometry(148, 40, 62, 20);
    remLine_ = new QLineEdit(QStringLiteral("1000"), comp);
    remLine_->setMaxLength(4);
    remLine_->setGeometry(210, 40, 44, 20);
    groups_[kCompression] << method_ << storage_ << adrLabel << address_ << remLabel << remLine_;
    // "Save as raw CDE" beside the numbers, the four tape buttons in the row below.
    constexpr QRect kPlaces[] = {{266, 39, 124, 22}, {4, 64, 76, 22}, {82, 64, 76, 22},
                                 {160, 64, 114, 22}, {276, 64, 114, 22}};
    for (int t = 0; t < 5; ++t) {
        auto* b = new QPushButton(QString::fromUtf8(kCompressedTargets[t].button), comp);
        b->setGeometry(kPlaces[t]);
        b->setToolTip(QString::fromUtf8(kCompressedTargets[t].toolTip));
        // The prefix keeps these keys apart from those of the other buttons, so a caption may
        // occur in both frames. button() has to be asked with the prefix as well.
        buttons_[QStringLiteral("compression/") + b->text()] = b;
        groups_[kCompression] << b;
        // t picks the row of kCompressedTargets, both for the button here and for the extension
        // when saving.
        connect(b, &QAbstractButton::clicked, this, [this, t] { saveCompressed(t); });
    }

    auto* jpg = new QGroupBox(QStringLiteral("JPG qlt."), page);
    jpg->setGeometry(718, 0, 64, 92);
    jpegSlider_ = new QSlider(Qt::Horizontal, jpg);
    jpegSlider_->setRange(0, 10);
    // Set before the connection below, so the value box gets its first "10" directly.
    jpegSlider_->setValue(10);
    jpegSlider_->setGeometry(4, 20, 56, 20);
    jpegValue_ = new QLineEdit(QStringLiteral("10"), jpg);
    jpegValue_->setReadOnly(true);
    jpegValue_->setGeometry(12, 50, 40, 20);
    connect(jpegSlider_, &QSlider::valueChanged, this, [this](int v) { jpegValue_->setText(QString::number(v)); });
    return page;
}

QWidget* ViewerWindow::buildEncodingPage() {
    ViewerControls& c = *c_;
    auto* page = new QWidget;
    auto* chunks = new QGroupBox(QStringLiteral("Chunk encoding"), page);
    chunks->setGeometry(0, 0, 264, 92);
    for (int i = 0; i < 5; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(kChunkLabels[i]), chunks);
        box->setGeometry(6 + 128 * (i / 3), 20 + 22 * (i % 3), 126, 18);
        c.encodeChunks[size_t(i)] = box;
        groups_[kChunkEncoding] << box;
    }
    auto* attr = new QGroupBox(QStringLiteral("Attribute encoding"), page);
    attr->setGeometry(270, 0, 200, 92);
    const char* const labels[] = {"Multitech MLT scheme", "Timex/Pentagon Multicolor", "Multitech Glory 2.0",
                                  "SAM Coup\xC3\xA9 Mode 2"};
    // The radio's position is its Encoding value, as encodingOptions() casts it back.
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(labels[i]), attr);
        radio->setGeometry(6, 20 + 17 * i, 190, 17);
        c.encoding[size_t(i)] = radio;
        buttons_[radio->text()] = radio;
        groups_[kAttributeEncoding] << radio;
    }
    // One radio is checked from the start, so encodingOptions() has a choice to find.
    c.encoding[0]->setChecked(true);
    return page;
}

// Looks up with find(), because operator[] would add an empty entry for an unknown label. The
// caller gets null in that case.
QAbstractButton* ViewerWindow::button(const QString& label) const {
    auto it = buttons_.find(label);
    return it == buttons_.end() ? nullptr : it->second;
}

// The whole text, even when the status line shows a shortened one.
QString ViewerWindow::statusText() const { return statusFull_; }

// A path loses its middle, never the file name at its end.
void ViewerWindow::setStatus(const QString& text) {
    statusFull_ = text;
    // The width left for text: the label without its frame on both sides, less 8 pixels to spare.
    const int room = status_->width() - 2 * status_->frameWidth() - 8;
    status_->setText(status_->fontMetrics().elidedText(text, Qt::ElideMiddle, room));
    // The tooltip carries the full text only when the line had to be shortened.
    status_->setToolTip(status_->text() == text ? QString() : text);
}

// Each save asks this before it writes anything. On a bad name it has already told the user, so
// the caller just returns.
bool ViewerWindow::nameAccepted() {
    const QString problem = saveNameProblem(fileName_->text());
    if (problem.isEmpty()) return true;
    services_->message(this, QStringLiteral("Error"), problem);
    // The length is passed along so that fromUtf8() doesn't have to look for a terminating zero.
    setStatus(QString::fromUtf8(kNameNotValidText.data(), int(kNameNotValidText.size())));
    return false;
}

// Success names the file written, in the status line and in a box; a failure gets its box.
void ViewerWindow::reportSaved(const SaveResult& r) {
    saveMessages_.finish(r);
    saveMessages_.confirmSaved(r);
}

QImage ViewerWindow::shownImage() const { return view_->pixmap().toImage(); }

void ViewerWindow::enableForKind() {
    // Everything is switched off first and then enabled by group. A file without a known kind
    // therefore leaves all the registered controls off.
    for (auto& [bit, widgets] : groups_)
        for (QWidget* w : widgets) w->setEnabled(false);
    const ScreenKind* k = file_ ? file_->screenKind : nullptr;
    if (!k) return;
    for (auto& [bit, widgets] : groups_)
        if (k->has(ViewerControl(bit)))
            for (QWidget* w : widgets) w->setEnabled(true);
}

void ViewerWindow::readOptions() {
    const ViewerControls& c = *c_;
    options_.negativeAttr = c.negative->isChecked();
    options_.invertAttr = c.invert->isChecked();
    options_.glory = c.glory->isChecked();
    options_.chunks = chunkOptionsOf(c.decodeChunks);
    // "Timex/Pentagon" isn't read here: with two exclusive radios, one tells enough.
    options_.attributeOrder = c.progressive->isChecked() ? AttributeOrder::Cells : AttributeOrder::ZxLines;
    for (int i = 0; i < 3; ++i)
        if (c.background[size_t(i)]->isChecked()) options_.background = BitmapBackground(i);
}

bool ViewerWindow::load(const QString& fileName) {
    // Set before the reading, so a file that fails isn't tried again, with its message box, when
    // the browser reports the same entry once more.
    current_ = fileName;
    const ChosenFile chosen = splitFileName(fileName);
    fileName_->setText(chosen.baseName);
    tapeName_->setText(chosen.baseName.left(9));
    if (!chosen.folder.isEmpty()) tree_->setRootIndex(model_->setRootPath(chosen.folder));

    // Comes before showScreen(), which starts from options_ when it works out the options for the
    // new file.
    readOptions();
    const std::filesystem::path path(QFile::encodeName(fileName).toStdString());
    // The former tape goes before anything is read; a plain screen file or a failed read leaves
    // none behind.
    tape_.reset();
    ScreenFileRead read;
    if (isTapeExtension(QFileInfo(fileName).suffix().toStdString())) {
        TapeScreensRead tape = readTapeScreens(path);
        read = tape.tape ? tapeScreen(*tape.tape, 1, path) : ScreenFileRead{std::nullopt, tape.error, {}};
        // The tape is kept only if a screen came out of it, so the block list stays hidden for one
        // that gave none.
        if (read.file) tape_ = std::move(tape.tape);
    } else {
        read.file = readScreenFile(path);
    }
    // Before the test for failure, so that the list of the former tape disappears in that case
    // too.
    listTapeBlocks();
    if (!read.file) {
        // Nothing was read: the screen and the controls stay as they were.
        const QString text = QString::fromUtf8(kNotKnownImageText.data(), int(kNotKnownImageText.size()));
        setStatus(text);
        // The reader's own error is shown if there is one, otherwise the file name with the
        // general text.
        services_->message(this, QStringLiteral("Error"),
                           read.error.empty() ? QFileInfo(fileName).fileName() + QStringLiteral(": ") + text
                                              : QString::fromStdString(read.error));
        return false;
    }
    showScreen(std::move(*read.file));
    return true;
}

void ViewerWindow::showScreen(ScreenFile file) {
    file_ = std::move(file);
    // The file can have a say in the options, so they may differ afterwards from what the controls
    // show.
    options_ = optionsOnLoading(*file_, options_);
    // Checking a radio sends toggled, which calls redecode(). The flag makes that return at once;
    // otherwise it would decode early and overwrite options_ from the controls. The one decoding
    // needed follows below.
    loading_ = true;
    ViewerControls& c = *c_;
    (options_.attributeOrder == AttributeOrder::Cells ? c.progressive : c.timex)->setChecked(true);
    loading_ = false;
    decodeScreenFile(*file_, options_, ws_.screen);
    enableForKind();
    // The line is put together from the description, then ", " and the container if there is one,
    // then "; " before each problem found in the tape.
    QString status = QString::fromUtf8(file_->description());
    if (!file_->container.empty()) status += QStringLiteral(", ") + QString::fromStdString(file_->container);
    if (tape_)
        for (const std::string& problem : tape_->tape.problems) status += QStringLiteral("; ") + QString::fromStdString(problem);
    setStatus(status);
    redraw();
}

void ViewerWindow::listTapeBlocks() {
    // clear() and setCurrentRow() change the current row, which would call chooseTapeBlock() and
    // decode a screen that load() is about to show anyway.
    const QSignalBlocker quiet(blocks_);
    blocks_->clear();
    if (tape_) {
        const std::vector<std::string> lines = describeTapeBlocks(*tape_);
        for (size_t i = 0; i < lines.size(); ++i) {
            auto* item = new QListWidgetItem(QString::fromStdString(lines[i]), blocks_);
            item->setToolTip(item->text());
            // The row number is the number of the tape entry, which chooseTapeBlock() relies on,
            // so blocks without a screen are greyed out and not left out.
            if (!tape_->screenOfEntry(i)) item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
        }
        if (!tape_->screens.empty()) blocks_->setCurrentRow(int(tape_->screens.front().firstEntry));
    }
    // Visibility first, because the placing below depends on it.
    blocks_->setVisible(tape_.has_value());
    placeBrowserAndBlocks();
}

void ViewerWindow::chooseTapeBlock(int row) {
    // The list reports row -1 when no row is current.
    if (!tape_ || row < 0) return;
    const auto screen = tape_->screenOfEntry(size_t(row));
    if (!screen) return;
    // showScreen() builds on options_, so the controls are read first, as in load().
    readOptions();
    showScreen(tape_->screens[*screen].file());
}

void ViewerWindow::placeBrowserAndBlocks() {
    // The space is split only while both lists show. Otherwise both get the full rectangle, since
    // at most one of them is seen.
    const bool both = tree_->isVisible() && blocks_->isVisible();
    tree_->setGeometry(both ? kBrowserTopRect : kBrowserRect);
    blocks_->setGeometry(both ? kBlocksLowerRect : kBrowserRect);
}

void ViewerWindow::chooseFromBrowser(const QString& fileName) {
    // The highlight also passes over folders, which aren't loaded. The comparison with current_
    // catches a second signal for the same file.
    if (fileName == current_ || QFileInfo(fileName).isDir()) return;
    if (vextor::classifyFile(QFileInfo(fileName).suffix().toStdString()) != vextor::FileClass::ScreenFile) return;
    load(fileName);
}

void ViewerWindow::redecode() {
    // Quiet while showScreen() sets the radios, and before the first file is loaded.
    if (loading_ || !file_) return;
    readOptions();
    decodeScreenFile(*file_, options_, ws_.screen);
    redraw();
}

void ViewerWindow::redraw() {
    if (!file_) return;
    const ViewerControls& c = *c_;
    RgbImage image;
    renderViewedScreen(ws_.screen, *file_, image, c.grey->isChecked());
    // The enlarged picture is made from the decoded screen again, not from the image just drawn;
    // that image only tells by its width whether it is one screen wide.
    if (c.size->isChecked()) image = zoomPreview(ws_.screen, image.width == kScreenWidth);
    view_->setPixmap(QPixmap::fromImage(toQImage(image)));
}

Reporter ViewerWindow::reporter() { return saveMessages_.reporter(); }

RawOptions ViewerWindow::encodingOptions() const {
    const ViewerControls& c = *c_;
    RawOptions raw;
    for (int i = 0; i < 4; ++i)
        if (c.encoding[size_t(i)]->isChecked()) raw.encoding = Encoding(i);
    // These are the boxes of the "Encoding" page. Those on the viewing page describe how the file
    // was read and play no part here.
    raw.chunks = chunkOptionsOf(c.encodeChunks);
    raw.colourDraw = false;
    return raw;
}

void ViewerWindow::chooseSaveFolder() {
    const std::optional<QString> name = requestSaveAs(*services_, this, saveFolder_, fileName_->text(), {});
    // No name means that nothing was chosen, so the name box and the status line stay as they are.
    if (!name) return;
    // Written back to the box because baseName() reads it from there for each save.
    fileName_->setText(*name);
    setStatus(QStringLiteral("Saves go to ") + QString::fromStdString(saveFolder_.path().string()));
}

// In UTF-8 and without an extension; the saving methods add their own or pass the name on to a
// function that does.
std::string ViewerWindow::baseName() const { return fileName_->text().toStdString(); }

void ViewerWindow::saveRaw() {
    if (!file_ || !nameAccepted()) return;
    RawOptions raw = encodingOptions();
    raw.bwSize = BwSize::Bitmap6144;
    // The name ends in a bare dot, since the extension is left to saveRawWithExtension(), which
    // gets the kind of screen for it.
    saveMessages_.finish(
        saveRawWithExtension(ws_.screen, saveFolder_.path(), baseName() + ".", file_->kind(), raw, reporter()));
}

void ViewerWindow::saveTape(bool tzx) {
    if (!file_ || !nameAccepted()) return;
    ScreenSave save;
    save.kind = file_->kind();
    save.format = tzx ? SaveFormat::Tzx : SaveFormat::Tap;
    save.raw = encodingOptions();
    // encodingOptions() leaves the size to its caller: the whole screen for a tape, the bitmap
    // alone in saveRaw().
    save.raw.bwSize = BwSize::Full6912;
    // The name inside the tape has its own box and may differ from the name of the file.
    save.tapeName = tapeName_->text().toStdString();
    saveMessages_.finish(
        saveScreen(ws_.screen, saveFolder_.path(), baseName() + (tzx ? ".tzx" : ".tap"), save, reporter()));
}

void ViewerWindow::convToScr() {
    if (!file_ || !nameAccepted()) return;
    // Takes no encoding options, so the "Encoding" page has no effect on this file.
    reportSaved(saveStandardScr(ws_.screen, saveFolder_.path(), baseName() + ".scr", reporter()));
}

void ViewerWindow::savePictureAs(int type) {
    if (!file_ || !nameAccepted()) return;
    // The quality slider's value goes along for each picture type. screenKind is set whenever this
    // button can be clicked, because enableForKind() leaves it disabled without one.
    reportSaved(savePicture(ws_.screen, saveFolder_.path(), baseName(), PictureType(type),
                            jpegSlider_->value(), file_->screenKind->previewWidth(), reporter()));
}

void ViewerWindow::saveCompressed(int target) {
    // target has to be a valid row of kCompressedTargets, as it is for the buttons, which are made
    // from that table. An empty address or line number is read as 0 by leadingNumber().
    if (!file_ || !nameAccepted()) return;
    // The viewer passes "Decompr. Adr:" on as typed; the save flow keeps it in range.
    const SaveResult r = saveCompressedScreen(
        ws_.screen, saveFolder_.path(),
        baseName() + "." + kCompressedTargets[target].extension, tapeName_->text().toStdString(),
        method_->currentIndex(), storage_->currentIndex(), leadingNumber(address_->text()), target,
        leadingNumber(remLine_->text()), reporter());
    reportSaved(r);
}

}  // namespace vextor::gui
