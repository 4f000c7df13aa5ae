#pragma once
// Everything that waits for the user or hands work to the desktop: file requests, message
// boxes, modal windows and the system shell. The windows reach these only through this
// interface so that tests can answer in place of a user and never block on a modal box.
#include <array>

#include <QString>
#include <QStringList>

class QAction;
class QDialog;
class QMenu;
class QObject;
class QSettings;
class QUrl;
class QWidget;

namespace vextor::gui {

class Services {
public:
    virtual ~Services() = default;

    // `filters` are Qt name filters joined by ";;". Returns the chosen path, empty when cancelled.
    virtual QString openFileRequest(QWidget* parent, const QString& title, const QString& folder,
                                    const QString& filters, const QString& selectedFilter);
    virtual QString saveFileRequest(QWidget* parent, const QString& title, const QString& proposed,
                                    const QString& filters, const QString& selectedFilter);
    // A modal box with OK.
    virtual void message(QWidget* parent, const QString& title, const QString& text);
    // A modal box with Yes and No; true for Yes.
    virtual bool question(QWidget* parent, const QString& title, const QString& text);
    // A modal box with these buttons, the first the default and the last the one Escape or
    // closing the box presses; returns the index of the button pressed.
    virtual int choose(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons);
    // Hands an address to the system shell; nothing is checked.
    virtual void openAddress(const QUrl& address);
    // Shows a dialog and returns once it is closed.
    virtual int runModal(QDialog& dialog);
    // Where the last folder and the recent files are kept between runs; null keeps nothing.
    virtual QSettings* settingsStore() { return nullptr; }
};

// The real desktop: Qt's requesters and boxes, QDesktopServices, the user's settings file.
Services& desktopServices();

// The web and mail entries of a Project menu, in menu order; each hands its address to
// `services`. Addresses are set when the program is built; one left empty disables its entry.
std::array<QAction*, 4> addAddressActions(QMenu* menu, QObject* context, Services* services);

}  // namespace vextor::gui
