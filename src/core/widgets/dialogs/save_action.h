#pragma once

#include "core/api/write_action.h"
#include "core/widgets/buttons/keyboard_return.h"
#include "core/widgets/notices/app_notice.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace oravela {

class AppDialog;
class BusySpinner;

// Thrown by a save the user called off midway (going back from a question it asked): the dialog stays
// open as it was, with no failure shown.
class SaveCancelled : public std::exception
{
public:
    const char* what() const noexcept override { return "save cancelled"; }
};

// The save of a form dialog. While the request runs, the save button shows a spinner, the other given
// controls are locked and the dialog cannot be left. On success the dialog closes with `closeValue`; on
// failure everything unlocks with the typed values kept, the dialog stays open and the reason is shown
// as "<context>: <reason>". The dialog never closes before its save succeeded.
// The writes of one dialog's saves carry idempotency keys kept across its retries: when the answer of a
// save was lost, the notice says the result could not be confirmed (unconfirmedSaveText, as a warning) and
// offers "Tentar de novo", which the service answers with the first result instead of doing the work twice;
// a newer notice of the dialog's saves replaces it, and a save that then succeeds puts it away.
class SaveAction : public QObject
{
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<>()>;

    SaveAction(AppDialog* dialog, QPushButton* saveButton, QString failureContext);

    // Controls locked while saving besides the save button (cancel, the fields).
    void lockWhileSaving(const QList<QWidget*>& controls);
    // The save button reads this text while saving ("Salvando...") instead of showing the spinner.
    void setSavingLabel(QString label) { m_savingLabel = std::move(label); }
    void setFailureNoticeType(AppNoticeType type) { m_noticeType = type; }
    // For a dialog that shows the reason inside itself (listening to `failed`): no notice for a refusal.
    // A lost answer still gets its notice with "Tentar de novo".
    void setFailureNoticeShown(bool shown) { m_noticeShown = shown; }
    // Words the failure notice instead of "<context>: <reason>", for screens whose failures read otherwise.
    void setFailureWording(std::function<QString(std::exception_ptr)> wording) { m_wording = std::move(wording); }
    // Words the notice of a save whose answer was lost, for saves the user must check before repeating (money
    // that may have left): that notice then offers no "Tentar de novo", and the dialog's own button sends the
    // same keys again.
    void setUnconfirmedWording(QString wording) { m_unconfirmedWording = std::move(wording); }

    void run(Save save, QVariant closeValue = true);
    // The same save for a dialog that stays open once its record is stored (other parts of it go on being
    // edited): `onSaved` runs instead of closing, and the next save is a new action with keys of its own.
    void runInPlace(Save save, std::function<void()> onSaved);
    bool isSaving() const { return m_saving; }
    // Set once a save's answer was lost: the work may be stored even if the dialog is then left. Shared, as
    // it is read after the dialog is gone.
    std::shared_ptr<const bool> answerLost() const { return m_answerLost; }
    // The next save is another action with keys of its own, even after a lost answer: for a dialog whose
    // next save stores something else (a draft, then the record itself), which must not meet the first.
    void startNewAction()
    {
        if (!m_saving)
            m_writes.renew();
    }

Q_SIGNALS:
    void savingChanged(bool saving);
    void failed(const QString& notice);

private:
    void start(Save save, std::function<void()> onSaved);
    void setSaving(bool saving);
    void showFailure(std::exception_ptr error);
    void showUnconfirmed(std::exception_ptr error);

    QPointer<AppDialog> m_dialog;
    QPointer<QPushButton> m_button;
    BusySpinner* m_spinner;
    QString m_label;
    QString m_savingLabel;
    // The least width the button had before a save pinned it to its width.
    std::optional<int> m_leastWidth;
    QString m_context;
    // The notices of this dialog's saves replace one another.
    QString m_topic;
    QList<QPointer<QWidget>> m_locked;
    KeyboardReturn m_keyboard;
    AppNoticeType m_noticeType = AppNoticeType::error;
    bool m_noticeShown = true;
    std::function<QString(std::exception_ptr)> m_wording;
    QString m_unconfirmedWording;
    bool m_saving = false;
    WriteAction m_writes;
    Save m_lastSave;
    std::shared_ptr<bool> m_answerLost = std::make_shared<bool>(false);
    std::function<void()> m_lastOnSaved;
};

// A save whose answer the dialog does not use.
template <typename T> QCoro::Task<> discardValue(QCoro::Task<T> task) { co_await std::move(task); }

} // namespace oravela
