#pragma once
// The Murrel window: frame picture, "Пуск!" and the frame count field. All work is
// murrel_logic's; this only draws and asks for the file.
#include <QString>

#include "common/tool_window.h"
#include "murrel_logic.h"

class QLineEdit;
class QPushButton;

namespace vextor::murrel {

class MurrelWindow : public tools::ToolWindow {
public:
    explicit MurrelWindow(QWidget* parent = nullptr);

    void start();

private:
    QPushButton* start_;
    QLineEdit* count_;
    QString lastFile_;
};

}  // namespace vextor::murrel
