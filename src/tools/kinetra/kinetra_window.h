#pragma once
// The Kinetra window: frame picture, the range fields "От" / "До", "Открыть" and
// "Конвертировать". All work is kinetra_logic's; this only draws and asks for the file.
#include <QString>
#include <filesystem>

#include "common/tool_window.h"
#include "kinetra_logic.h"

class QPushButton;
class QSpinBox;

namespace vextor::kinetra {

class KinetraWindow : public tools::ToolWindow {
public:
    explicit KinetraWindow(QWidget* parent = nullptr);

    void open();
    void convert();

private:
    void showPrompt();

    QSpinBox* first_;
    QSpinBox* last_;
    QPushButton* open_;
    QPushButton* convert_;
    QString rememberedFile_;
    std::filesystem::path seriesDir_;
};

}  // namespace vextor::kinetra
