#pragma once
// The converter's gallery: the modes of the current tab as live thumbnails of the current
// picture and settings, each with its quality figure; clicking one selects that mode. The
// thumbnails are converted on a worker thread, so the window never waits for them.
#include <QWidget>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "quality/best_offset.h"
#include "quality/gallery.h"

class QGridLayout;
class QLabel;
class QToolButton;

namespace vextor::gui {

class ConverterWindow;

class GalleryWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 6;
    static constexpr int kThumbWidth = 128, kThumbHeight = 96;
    static constexpr int kCellWidth = kThumbWidth + 28;  // a thumbnail button with its caption

    explicit GalleryWindow(ConverterWindow& converter);
    ~GalleryWindow() override;

    // Converts the converter's picture again in the modes of its current tab; a refresh asked
    // for while one runs follows it once it ends.
    void refresh();
    bool busy() const { return worker_.joinable(); }
    // The thumbnail button of a mode, or nullptr.
    QToolButton* thumbnail(int mode) const;
    std::vector<int> shownModes() const { return modes_; }

signals:
    void modeChosen(int mode);
    // The thumbnails of the last refresh are all shown.
    void refreshed();

private:
    struct Run;
    void start();
    void showRun(std::shared_ptr<Run> run);
    void rebuildButtons(const std::vector<int>& modes);
    void markCurrent();

    ConverterWindow& converter_;
    QGridLayout* grid_ = nullptr;
    QLabel* note_ = nullptr;
    std::vector<int> modes_;
    std::map<int, QToolButton*> buttons_;
    std::shared_ptr<const RgbImage> source_;  // the worker's copy of the converter's picture
    std::thread worker_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    bool pending_ = false;
};

// "Best offset": searches the converter's picture's placement for its current mode on every
// core, with a progress dialog when it takes over 100 ms; empty when cancelled.
std::optional<BestOffset> searchBestOffset(ConverterWindow& converter);

}  // namespace vextor::gui
