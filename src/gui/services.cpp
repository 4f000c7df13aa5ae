/*
 * Puts questions to the user through Qt's own dialogs and passes addresses to the desktop. The
 * base class already does this work; DesktopServices adds the persistent settings store, and
 * desktopServices hands out one shared instance. The dialog methods block until the user answers
 * and turn a dismissed box into an ordinary result. Menu entries call back through the Services
 * pointer they were given, so a substitute receives their clicks too.
 */
#include "services.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QUrl>

namespace vextor::gui {

QString Services::openFileRequest(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& filters, const QString& selectedFilter) {
    // Qt writes the filter the user ends on back through the pointer; this copy takes it, so the
    // caller is not told.
    QString selected = selectedFilter;
    return QFileDialog::getOpenFileName(parent, title, folder, filters, &selected);
}

QString Services::saveFileRequest(QWidget* parent, const QString& title, const QString& proposed,
                                  const QString& filters, const QString& selectedFilter) {
    QString selected = selectedFilter;
    // The save flow asks its own overwrite question, so the requester must not ask too.
    return QFileDialog::getSaveFileName(parent, title, proposed, filters, &selected,
                                        QFileDialog::DontConfirmOverwrite);
}

void Services::message(QWidget* parent, const QString& title, const QString& text) {
    if (title == QLatin1String("Error"))
        QMessageBox::warning(parent, title, text);
    else
        QMessageBox::information(parent, title, text);
}

bool Services::question(QWidget* parent, const QString& title, const QString& text) {
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

int Services::choose(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> added;
    for (const QString& label : buttons) added << box.addButton(label, QMessageBox::ActionRole);
    if (!added.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(added.first()));
        box.setEscapeButton(added.last());
    }
    box.exec();
    // Without a match the last index is returned, as for Escape: three buttons give 2, and an
    // empty list gives -1.
    const qsizetype chosen = added.indexOf(box.clickedButton());
    return chosen < 0 ? int(buttons.size()) - 1 : int(chosen);
}

void Services::openAddress(const QUrl& address) { QDesktopServices::openUrl(address); }

int Services::runModal(QDialog& dialog) { return dialog.exec(); }

namespace {
class DesktopServices : public Services {
public:
    QSettings* settingsStore() override {
        // Built on the first call and shared by all callers, who must not delete it.
        static QSettings store(QStringLiteral("Vextor"), QStringLiteral("Vextor"));
        return &store;
    }
};
}  // namespace

Services& desktopServices() {
    static DesktopServices services;
    return services;
}

std::array<QAction*, 4> addAddressActions(QMenu* menu, QObject* context, Services* services) {
    const std::pair<const char*, const char*> addresses[] = {
        {"Visit Vextor Homepage", VEXTOR_HOMEPAGE_URL},
        {"Vextor shop", VEXTOR_SHOP_URL},
        {"Make donation", VEXTOR_DONATION_URL},
        {"Mail to the author", VEXTOR_MAIL_URL},
    };
    // The loop runs to this array's size, so the table above needs a row for each entry.
    std::array<QAction*, 4> actions{};
    for (size_t i = 0; i < actions.size(); ++i) {
        const QUrl address(QString::fromUtf8(addresses[i].second));
        // The lambda copies the address, which ends with this pass of the loop, but keeps a bare
        // pointer to services, which must outlive context.
        actions[i] = menu->addAction(QString::fromUtf8(addresses[i].first), context,
                                     [services, address] { services->openAddress(address); });
        actions[i]->setEnabled(!address.isEmpty());
    }
    return actions;
}

}  // namespace vextor::gui
