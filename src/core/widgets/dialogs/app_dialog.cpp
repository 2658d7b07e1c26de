#include "core/widgets/dialogs/app_dialog.h"

#include "core/widgets/dialogs/dialog_result.h"
#include "core/widgets/dialogs/modal_answers.h"

#include <QPointer>

namespace oravela {

AppDialog::AppDialog(QWidget* parent)
    : QDialog(parent)
{
    setProperty("appSurface", true);
    setWindowModality(Qt::WindowModal);
}

void AppDialog::closeWith(const QVariant& value)
{
    m_resultValue = value;
    accept();
}

void AppDialog::setLeaveGuard(std::function<bool()> canLeave, std::function<void()> onRefused)
{
    m_canLeave = std::move(canLeave);
    m_onRefused = std::move(onRefused);
}

void AppDialog::forceReject() { QDialog::reject(); }

void AppDialog::reject()
{
    if (m_canLeave && !m_canLeave()) {
        if (m_onRefused)
            m_onRefused();
        return;
    }
    QDialog::reject();
}

QCoro::Task<std::optional<QVariant>> runAppDialog(AppDialog* dialog, QString answerKey)
{
    QPointer<AppDialog> guard(dialog);
    if (auto answer = takeModalAnswer(answerKey)) {
        dialog->deleteLater();
        co_return *answer;
    }
    const std::optional<int> code = co_await openDialog(dialog);
    if (!guard)
        co_return std::nullopt;
    guard->deleteLater();
    if (code != QDialog::Accepted)
        co_return std::nullopt;
    co_return guard->resultValue();
}

QWidget* dialogParentFor(QWidget* context) { return context ? context->window() : nullptr; }

} // namespace oravela

#include "moc_app_dialog.cpp"
