#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

class DialogChangesWatch;

// Base of the kit's dialogs: a surface-coloured window-modal dialog that closes with a value and can be
// guarded against leaving. Left with fields the user changed by Escape, the title's close button or the
// window's close, it asks "Descartar alterações?" first; an untouched one closes at once, and a cancel button
// wired to reject() is the user's choice to drop the changes.
class AppDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AppDialog(QWidget* parent);

    // Closes the dialog with `value` as its result.
    void closeWith(const QVariant& value);
    const QVariant& resultValue() const { return m_resultValue; }

    // While `canLeave` answers false, leaving (Escape, the title's close button, the window's close) is
    // refused and `onRefused` runs instead. The dialog's own guard: a second call replaces it.
    void setLeaveGuard(std::function<bool()> canLeave, std::function<void()> onRefused);
    // A guard of a part of the dialog (its save, a watch of its fields), beside the dialog's own; it ends
    // with `owner`, and a second one of the same owner replaces it.
    void addLeaveGuard(QObject* owner, std::function<bool()> canLeave, std::function<void()> onRefused);
    // Leaves even when guarded (after the user agreed to discard).
    void forceReject();

    // Off for a dialog that keeps what was typed itself (a draft) or that edits nothing.
    void setAsksBeforeDroppingChanges(bool asks);
    // The user changed a field since it opened (or since keepChangesAsSaved).
    bool hasUnsavedChanges() const;
    // A save that leaves the dialog open stored what was changed.
    void keepChangesAsSaved();

    void reject() override;

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Keeps the whole dialog inside the screen's free area; centres it over its window until the user
    // moves it.
    void keepOnScreen();
    void growToWrappedContent();

    void askToDiscardChanges();

    struct PartGuard
    {
        QPointer<QObject> owner;
        std::function<bool()> canLeave;
        std::function<void()> onRefused;
    };

    bool m_placing = false;
    bool m_userMoved = false;
    QPoint m_placedAt;
    QVariant m_resultValue;
    std::function<bool()> m_canLeave;
    std::function<void()> m_onRefused;
    QList<PartGuard> m_partGuards;
    DialogChangesWatch* m_changes = nullptr;
    bool m_askingToDiscard = false;
};

// Shows the dialog without blocking and answers the value it closed with; nullopt when it was dismissed
// (or destroyed with its parent). The dialog is deleted afterwards. When a test queued an answer under
// `answerKey` (ModalAnswers), the dialog is not shown and that answer comes back at once.
QCoro::Task<std::optional<QVariant>> runAppDialog(AppDialog* dialog, QString answerKey);
// The same for a key written as plain text: its string is made here, outside the caller's awaited expression,
// where this compiler's optimised builds would free a converted argument twice.
inline QCoro::Task<std::optional<QVariant>> runAppDialog(AppDialog* dialog, const char* answerKey)
{
    return runAppDialog(dialog, QString::fromUtf8(answerKey));
}

// The window a dialog opened from `context` belongs to.
QWidget* dialogParentFor(QWidget* context);

} // namespace oravela
