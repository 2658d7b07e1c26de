#pragma once

#include <QDialog>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

// Base of the kit's dialogs: a surface-coloured window-modal dialog that closes with a value and can be
// guarded against leaving (the unsaved-changes question).
class AppDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AppDialog(QWidget* parent);

    // Closes the dialog with `value` as its result.
    void closeWith(const QVariant& value);
    const QVariant& resultValue() const { return m_resultValue; }

    // While `canLeave` answers false, leaving (Escape, the title's close button, the window's close) is
    // refused and `onRefused` runs instead.
    void setLeaveGuard(std::function<bool()> canLeave, std::function<void()> onRefused);
    // Leaves even when guarded (after the user agreed to discard).
    void forceReject();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Keeps the whole dialog inside the screen's free area; centres it over its window until the user
    // moves it.
    void keepOnScreen();

    bool m_placing = false;
    bool m_userMoved = false;
    QPoint m_placedAt;
    QVariant m_resultValue;
    std::function<bool()> m_canLeave;
    std::function<void()> m_onRefused;
};

// Shows the dialog without blocking and answers the value it closed with; nullopt when it was dismissed
// (or destroyed with its parent). The dialog is deleted afterwards. When a test queued an answer under
// `answerKey` (ModalAnswers), the dialog is not shown and that answer comes back at once.
QCoro::Task<std::optional<QVariant>> runAppDialog(AppDialog* dialog, QString answerKey);

// The window a dialog opened from `context` belongs to.
QWidget* dialogParentFor(QWidget* context);

} // namespace oravela
