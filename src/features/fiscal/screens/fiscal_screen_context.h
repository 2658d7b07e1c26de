#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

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
    // A refused request says so with the service's words or `fallback`; a write whose answer was lost says
    // its outcome is unknown and reloads the page; anything else is also reported as unexpected.
    void notifyFailure(std::exception_ptr error, const QString& fallback) const;
};

// Awaits `call`; a failure is told with `fallback` (while the page lives). The answer, or none after a failure.
QCoro::Task<std::optional<QJsonObject>> fiscalRequest(
    FiscalScreenContext context, QCoro::Task<QJsonObject> call, QString fallback);
// An endpoint without an answer, for fiscalRequest.
QCoro::Task<QJsonObject> fiscalWithoutAnswer(QCoro::Task<> call);

} // namespace oravela
