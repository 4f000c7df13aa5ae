#pragma once
// How a window shows the messages of its saves: failures in a box, texts in its status line,
// the overwrite question as a Yes/No box. A failure the save flow put only in the status line
// (a raw save's) gets its box too, naming the path and the reason, so no failed save goes
// unnoticed; a file kept because the question was answered No gets none.
#include <QString>
#include <functional>

#include "base/reporter.h"
#include "formats/save_flow.h"

class QWidget;

namespace vextor::gui {

class Services;

class SaveMessages {
public:
    SaveMessages(Services& services, QWidget* window, std::function<void(const QString&)> status);

    // For one save; the same messages object may serve one save after another.
    Reporter reporter();
    // After the save: the box a failure has not had yet.
    void finish(const SaveResult& result);
    // Success in the status line and in a box titled "Done": `text` and the path on the next line.
    void confirmSaved(const SaveResult& result);

private:
    Services& services_;
    QWidget* window_;
    std::function<void(const QString&)> status_;
    bool boxed_ = false;
};

}  // namespace vextor::gui
