#include "core/widgets/dialogs/app_dialog.h"

#include "core/widgets/dialogs/dialog_placement.h"
#include "core/widgets/dialogs/dialog_result.h"
#include "core/widgets/dialogs/focused_field_in_view.h"
#include "core/widgets/dialogs/modal_answers.h"

#include <QMoveEvent>
#include <QPointer>

namespace oravela {

AppDialog::AppDialog(QWidget* parent)
    : QDialog(parent)
{
    setProperty("appSurface", true);
    setWindowModality(Qt::WindowModal);
    keepFocusedFieldInView(this);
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

void AppDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_userMoved = false;
    keepOnScreen();
}

void AppDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A dialog that grows after it was shown (content loaded, an error line) is placed again.
    if (isVisible())
        keepOnScreen();
}

void AppDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    if (!m_placing && isVisible() && frameGeometry().topLeft() != m_placedAt)
        m_userMoved = true;
}

void AppDialog::keepOnScreen()
{
    // A dialog shown as a page inside another window is laid out by that window.
    if (!isWindow())
        return;
    const QRect available = DialogPlacement::availableFor(this);
    if (m_placing || available.isEmpty())
        return;
    m_placing = true;
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
        outer.bottom() - inner.bottom());
    // Even a size the dialog insists on (a fixed width) gives way to the screen: its layout squeezes or
    // scrolls, but no button ends up past the edge.
    setMinimumSize(DialogPlacement::fitted(minimumSize(), available, frame));
    setMaximumSize(DialogPlacement::fitted(maximumSize(), available, frame));
    const QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    // Once the user moved the dialog, it stays where they put it, only pushed back inside the screen.
    const QRect over = m_userMoved ? frameGeometry() : (host ? host->frameGeometry() : QRect());
    m_placedAt = DialogPlacement::placed(size(), over, available, frame).topLeft();
    move(m_placedAt);
    m_placing = false;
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
