#pragma once
// The screen viewer: shows a recognised screen file, re-reads it with the decoding options,
// browses further screen files and saves the screen again in every format the program
// writes. It runs as a modal window over the converter; its result says where to go next.
#include <QDialog>
#include <QString>
#include <map>
#include <memory>
#include <optional>

#include "picture/image.h"
#include "base/reporter.h"
#include "formats/save_flow.h"
#include "save_messages.h"
#include "save_names.h"
#include "viewer/screen_file.h"
#include "viewer/tape_screens.h"
#include "zx/workspace.h"

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTreeView;
class QWidget;

namespace vextor::gui {

class Services;
struct ViewerControls;

class ViewerWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 794;
    static constexpr int kClientHeight = 550;
    // "Open": back to the converter's file choice; "Painter": the screen editor on this
    // screen, after which the viewer is built again. Any other result ends the program.
    static constexpr int kBackToFileChoice = QDialog::Accepted;
    static constexpr int kOpenPainter = 2;

    explicit ViewerWindow(Services* services = nullptr, QWidget* parent = nullptr);
    ~ViewerWindow() override;

    // Loads and shows a file; false (and "Not a known ZX image") when it is not a screen file.
    bool load(const QString& fileName);

    int kind() const { return file_ ? file_->kind() : -1; }
    const Screen& screen() const { return ws_.screen; }
    // The screen the editor works on when "Painter" is chosen.
    Workspace& workspace() { return ws_; }
    const DecodeOptions& decodeOptions() const { return options_; }
    QString statusText() const;
    QImage shownImage() const;  // what the screen area shows
    QString currentFile() const { return current_; }

    // Controls by their label ("Save as TAP" appears twice: the compression one is
    // "compression/Save as TAP").
    QAbstractButton* button(const QString& label) const;
    QLineEdit* fileNameEdit() const { return fileName_; }
    QLineEdit* tapeNameEdit() const { return tapeName_; }
    QTreeView* fileBrowser() const { return tree_; }
    QTabWidget* pages() const { return pages_; }
    QAction* openAction() const { return openAction_; }
    QAction* browserAction() const { return browserAction_; }
    QAction* quitAction() const { return quitAction_; }
    QAction* aboutAction() const { return aboutAction_; }
    // A file dropped here that the viewer does not show; the converter's file choice takes it.
    QString pendingFile() const { return pendingFile_; }
    // Where the saves go; the converter hands its folder over and takes it back.
    const SaveFolder& saveFolder() const { return saveFolder_; }
    void setSaveFolder(const SaveFolder& folder) { saveFolder_ = folder; }
    QSlider* jpegSlider() const { return jpegSlider_; }

    // A file chosen in the browser (also reached by tests without clicking the tree).
    void chooseFromBrowser(const QString& fileName);
    // The blocks of an open tape, one row each; hidden for other files.
    QListWidget* tapeBlocks() const { return blocks_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenu(QMenuBar* bar);
    void buildPanel();
    QWidget* buildViewingPage();
    QWidget* buildSavingPage();
    QWidget* buildEncodingPage();
    void enableForKind();
    void showScreen(ScreenFile file);
    void listTapeBlocks();
    void chooseTapeBlock(int row);
    void placeBrowserAndBlocks();
    void readOptions();
    void redecode();
    void redraw();
    Reporter reporter();
    void setStatus(const QString& text);
    bool nameAccepted();
    void reportSaved(const SaveResult& r);
    RawOptions encodingOptions() const;
    std::string baseName() const;
    void chooseSaveFolder();
    void saveRaw();
    void saveTape(bool tzx);
    void convToScr();
    void savePictureAs(int type);
    void saveCompressed(int target);

    Services* services_;
    std::unique_ptr<ViewerControls> c_;
    Workspace ws_;
    std::optional<ScreenFile> file_;
    std::optional<TapeScreens> tape_;  // the open tape image, whose blocks are listed
    QListWidget* blocks_ = nullptr;
    DecodeOptions options_;
    QString current_;

    QLabel* view_ = nullptr;
    QLabel* status_ = nullptr;
    QString statusFull_;
    QTabWidget* pages_ = nullptr;
    QTreeView* tree_ = nullptr;
    QFileSystemModel* model_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* browserAction_ = nullptr;
    QAction* quitAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QString pendingFile_;
    SaveMessages saveMessages_;
    SaveFolder saveFolder_;
    QLineEdit* fileName_ = nullptr;
    QLineEdit* tapeName_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* remLine_ = nullptr;
    QComboBox* method_ = nullptr;
    QComboBox* storage_ = nullptr;
    QSlider* jpegSlider_ = nullptr;
    QLineEdit* jpegValue_ = nullptr;
    std::map<QString, QAbstractButton*> buttons_;
    std::map<unsigned, QList<QWidget*>> groups_;  // ViewerControl bit -> widgets it enables
    bool loading_ = false;
};

}  // namespace vextor::gui
