#pragma once
// The wait cursor over every window while a scope runs work that blocks the event loop.
#include <QApplication>
#include <QCursor>

namespace vextor::gui {

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace vextor::gui
