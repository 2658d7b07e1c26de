#include "core/widgets/dialogs/app_dialog.h"

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/dialog_changes_watch.h"
#include "core/widgets/dialogs/dialog_placement.h"
#include "core/widgets/dialogs/dialog_result.h"
#include "core/widgets/dialogs/dialog_tab_order.h"
#include "core/widgets/dialogs/focused_field_in_view.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"

#include <QAbstractButton>
#include <QLayout>
#include <QMoveEvent>
#include <QPointer>

#include <algorithm>

namespace oravela {

AppDialog::AppDialog(QWidget* parent)
    : QDialog(parent)
{
    setProperty("appSurface", true);
    setWindowModality(Qt::WindowModal);
    keepFocusedFieldInView(this);
    m_changes = new DialogChangesWatch(this);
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

void AppDialog::addLeaveGuard(QObject* owner, std::function<bool()> canLeave, std::function<void()> onRefused)
{
    m_partGuards.removeIf([owner](const PartGuard& guard) { return !guard.owner || guard.owner == owner; });
    m_partGuards.append({ owner, std::move(canLeave), std::move(onRefused) });
}

void AppDialog::forceReject() { QDialog::reject(); }

void AppDialog::setAsksBeforeDroppingChanges(bool asks)
{
    if (asks == (m_changes != nullptr))
        return;
    if (asks) {
        m_changes = new DialogChangesWatch(this);
    } else {
        delete m_changes;
        m_changes = nullptr;
    }
}

bool AppDialog::hasUnsavedChanges() const { return m_changes && m_changes->isDirty(); }

void AppDialog::keepChangesAsSaved()
{
    if (m_changes)
        m_changes->forgetChanges();
}

void AppDialog::reject()
{
    if (m_canLeave && !m_canLeave()) {
        if (m_onRefused)
            m_onRefused();
        return;
    }
    for (const PartGuard& guard : std::as_const(m_partGuards)) {
        if (guard.owner && guard.canLeave && !guard.canLeave()) {
            if (guard.onRefused)
                guard.onRefused();
            return;
        }
    }
    // A cancel button is the user's own choice to drop the changes; Escape, the title's close button and the
    // window's close may be a slip, so those ask first.
    const bool cancelButton = qobject_cast<QAbstractButton*>(sender()) != nullptr;
    if (!cancelButton && hasUnsavedChanges()) {
        askToDiscardChanges();
        return;
    }
    QDialog::reject();
}

void AppDialog::askToDiscardChanges()
{
    if (m_askingToDiscard)
        return;
    m_askingToDiscard = true;
    whileAlive(
        this, confirmDiscardChanges(this),
        [this](bool discard) {
            m_askingToDiscard = false;
            if (discard)
                forceReject();
        },
        [this](std::exception_ptr) { m_askingToDiscard = false; });
}

bool AppDialog::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::LayoutRequest)
        growToWrappedContent();
    return handled;
}

// What the dialog built after it opened is walked before its buttons, whenever Tab moves on.
bool AppDialog::focusNextPrevChild(bool next)
{
    keepActionsLastInTabOrder(this);
    return QDialog::focusNextPrevChild(next);
}

void AppDialog::growToWrappedContent()
{
    // Once shown, a window's layout raises only its minimum size, which counts a wrapped line at its widest:
    // text that arrives later (a load's answer) would get one line's height. The height for the dialog's
    // width is what it needs.
    QLayout* content = layout();
    if (!isVisible() || !content || !content->hasHeightForWidth())
        return;
    int needed = content->totalHeightForWidth(width());
    // Within its window, as every dialog opens: past that, its content scrolls or squeezes as before.
    if (const QWidget* host = parentWidget() ? parentWidget()->window() : nullptr)
        needed = std::min(needed, host->height() - (frameGeometry().height() - height()));
    if (needed > height())
        resize(width(), needed);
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
