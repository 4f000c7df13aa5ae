#pragma once
// The editor's option frames: every control is made when the window opens, hidden, and the
// frames of a mode are shown when it is selected. The strokes read their choices from here.
#include <QObject>
#include <QString>
#include <map>
#include <vector>

#include "editor/block_export.h"
#include "editor_session.h"

class QAbstractButton;
class QGroupBox;
class QLineEdit;
class QSlider;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace vextor::gui {

class EditorFrames : public QObject {
    Q_OBJECT
public:
    static constexpr int kStripHeight = 120;
    struct Item;  // one control of a frame

    // The frames go into `strip`, the band below the drawing surface.
    explicit EditorFrames(QWidget* strip);

    // Hides every frame, then shows those of the tool (none for tools without options).
    void showFor(Tool tool);
    void hideAll();
    // For the edited kind: what SAM screens cannot use is disabled, the export size default
    // follows the kind, and the brush rotation says its angle. With `keepDrawing` the frames
    // of the drawing tools keep their choices; everything else returns to its default.
    void configure(const ScreenKind& kind, bool keepDrawing);

    StrokeOptions strokeOptions() const;
    BlockExportSettings blockExportSettings() const;
    QString saveName() const;
    // The name the editor opened with, which the background save proposes.
    QString openedName() const { return openedName_; }
    void setSaveName(const QString& name);

    // A control by "frame title/label", e.g. "Right Mouse button/Dot xor".
    QAbstractButton* control(const QString& key) const;
    QLineEdit* saveNameEdit() const { return saveName_; }
    QSlider* dashSlider() const { return dash_; }
    QLineEdit* dashValue() const { return dashValue_; }
    QTabWidget* exportPanel() const { return export_; }
    // Frames shown at the moment, by title.
    QStringList shownFrames() const;

signals:
    void zoomInRequested();
    void zoomOutRequested();
    void saveRequested();
    void windowOpRequested(vextor::WindowOp op);
    void grabRequested(vextor::GrabMode mode);
    void exportRequested();
    void gridChosen(int option);
    void pixelLinesChosen(bool on);
    void handleRequested();
    void rotateRequested();
    void loadBackgroundRequested();
    void saveBackgroundRequested();

private:
    struct Frame {
        Tool tool;
        QWidget* widget;
        bool drawing;  // a drawing tool's frame: keeps its choices over a screen exchange
    };
    QGroupBox* addFrame(Tool tool, const char* title, QRect rect, bool drawing);
    void addItems(QGroupBox* box, const std::vector<Item>& items, int columns, int columnWidth, int step);
    QAbstractButton* add(QGroupBox* box, const Item& item, QRect rect);
    void buildDrawingFrames();
    void buildToolFrames();
    void buildWindowFrames();
    void buildExportPanel(QRect rect);
    int checkedIndex(const char* frame, int count) const;

    QWidget* strip_;
    std::vector<Frame> frames_;
    std::map<QString, QAbstractButton*> controls_;
    std::vector<QAbstractButton*> inFrameOrder_;
    QSlider* dash_ = nullptr;
    QLineEdit* dashValue_ = nullptr;
    QLineEdit* saveName_ = nullptr;
    QString openedName_;
    QTabWidget* export_ = nullptr;
    QSpinBox* tileWidth_ = nullptr;
    QSpinBox* tileHeight_ = nullptr;
};

}  // namespace vextor::gui
