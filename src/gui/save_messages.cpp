/*
 * Routes the messages of a save to boxes and the status line. A save takes its callbacks from
 * reporter(), and its result then goes to finish(); boxed_ tells the second whether an error box
 * was already shown.
 */
#include "save_messages.h"

#include "services.h"

namespace vextor::gui {

SaveMessages::SaveMessages(Services& services, QWidget* window, std::function<void(const QString&)> status)
    : services_(services), window_(window), status_(std::move(status)) {}

Reporter SaveMessages::reporter() {
    // Without this reset an error box from the last save would silence this one's.
    boxed_ = false;
    Reporter r;
    // The callbacks capture this object, so it must outlive the Reporter.
    r.error = [this](const std::string& text) {
        boxed_ = true;
        services_.message(window_, QStringLiteral("Error"), QString::fromStdString(text));
    };
    r.status = [this](const std::string& text) { status_(QString::fromStdString(text)); };
    r.confirm = [this](const std::string& question) {
        return services_.question(window_, QStringLiteral("File exist!"), QString::fromStdString(question));
    };
    return r;
}

void SaveMessages::finish(const SaveResult& result) {
    if (result.saved || result.declined || boxed_) return;
    const QString path = QString::fromStdString(result.path.string());
    QString text = QString::fromStdString(result.message);
    // The path goes in front only where the message lacks it, so it is not shown twice.
    if (!text.contains(path)) text = path + QStringLiteral("\n\n") + text;
    services_.message(window_, QStringLiteral("Error"), text);
    boxed_ = true;
}

void SaveMessages::confirmSaved(const SaveResult& result) {
    if (!result.saved) return;
    const QString path = QString::fromStdString(result.path.string());
    status_(path + QStringLiteral(" saved"));
    services_.message(window_, QStringLiteral("Done"), QString::fromStdString(result.message) + QStringLiteral("\n") + path);
}

}  // namespace vextor::gui
