#pragma once
// A tool window with its dialogs replaced: `next` is what the open dialog returns, and the
// messages the error box would show collect in `errors`.
#include <QImage>
#include <QString>
#include <QStringList>

template <class Window>
struct WindowHarness {
    WindowHarness() {
        window.setFileChooser([this](QWidget*, const QString&) {
            ++dialogs;
            return next;
        });
        window.setErrorReporter([this](QWidget*, const QString& message) { errors << message; });
    }
    template <class Control>
    Control* control(const char* name) {
        return window.template findChild<Control*>(name);
    }
    QImage shownPicture() {
        return window.template findChild<QWidget*>("picture")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    Window window;
    QString next;
    QStringList errors;
    int dialogs = 0;
};
