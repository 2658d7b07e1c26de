#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace oravela {

class FiscalActionWrites;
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

// Sends `send` as the write `ask` of `writes` (see FiscalActionWrites): the answer, or none after a failure,
// told with `fallback` (notifyFailure). None, sending nothing, while the same ask travels.
QCoro::Task<std::optional<QJsonObject>> fiscalWrite(FiscalScreenContext context,
    std::shared_ptr<FiscalActionWrites> writes, QStringList ask, std::function<QCoro::Task<QJsonObject>()> send,
    QString fallback);
// An endpoint without an answer, for fiscalWrite.
QCoro::Task<QJsonObject> fiscalWithoutAnswer(QCoro::Task<> call);

} // namespace oravela
