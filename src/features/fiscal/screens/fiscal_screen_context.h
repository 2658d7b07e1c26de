#pragma once

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>

namespace oravela {

class FiscalPageState;

// What the page's actions work with: the page (for dialogs and notices), its state, and its reload and
// redraw.
struct FiscalScreenContext
{
    QPointer<QWidget> page;
    FiscalPageState* state = nullptr;
    std::function<void()> reload;
    std::function<void()> redraw;

    bool isAlive() const { return !page.isNull(); }
    void notify(const QString& text) const;
    // A refused request says so with the service's words or `fallback`; anything else is also reported as
    // unexpected.
    void notifyFailure(std::exception_ptr error, const QString& fallback) const;
};

} // namespace oravela
