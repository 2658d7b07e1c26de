#include "core/widgets/dialogs/save_action.h"

#include "core/api/error_texts.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPushButton>
#include <QUuid>

#include <utility>

namespace oravela {

SaveAction::SaveAction(AppDialog* dialog, QPushButton* saveButton, QString failureContext)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_button(saveButton)
    , m_spinner(BusySpinner::inside(saveButton))
    , m_label(saveButton->text())
    , m_context(std::move(failureContext))
    , m_topic(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    dialog->addLeaveGuard(this, [this] { return !m_saving; }, {});
}

void SaveAction::lockWhileSaving(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls)
        m_locked.append(control);
}

void SaveAction::run(Save save, QVariant closeValue)
{
    start(std::move(save), [this, closeValue] {
        if (m_dialog)
            m_dialog->closeWith(closeValue);
    });
}

void SaveAction::runInPlace(Save save, std::function<void()> onSaved)
{
    start(std::move(save), [this, onSaved = std::move(onSaved)] {
        m_writes.renew();
        // What was typed is stored: leaving now drops nothing.
        if (m_dialog)
            m_dialog->keepChangesAsSaved();
        if (onSaved)
            onSaved();
    });
}

void SaveAction::start(Save save, std::function<void()> onSaved)
{
    if (m_saving)
        return;
    // Called from the copy kept here: a save written as a lambda coroutine reads its captures from its function
    // object after each wait, so that object must outlive this call.
    m_lastSave = std::move(save);
    m_lastOnSaved = onSaved;
    setSaving(true);
    // A dialog destroyed mid-save (its window closed) aborts the request rather than letting it finish unseen.
    const RequestOwnerGuard owner(m_dialog);
    const WriteActionGuard keys(m_writes);
    whileAlive(
        this, m_lastSave(),
        [this, onSaved] {
            setSaving(false);
            // An earlier try's "could not confirm" no longer holds.
            if (m_dialog)
                AppNotice::withdraw(m_dialog, m_topic);
            onSaved();
        },
        [this](std::exception_ptr error) {
            setSaving(false);
            showFailure(error);
        });
}

void SaveAction::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    if (saving)
        m_keyboard.leaving(m_button);
    if (m_button) {
        m_button->setEnabled(!saving);
        // The ring or the saving label takes the label's place at its width: the buttons beside it stay put.
        // A button not laid out yet has no width of its own to keep.
        if (saving && m_button->isVisible()) {
            m_leastWidth = m_button->minimumWidth();
            m_button->setMinimumWidth(m_button->width());
        } else if (!saving && m_leastWidth)
            m_button->setMinimumWidth(*std::exchange(m_leastWidth, std::nullopt));
        m_button->setText(saving ? m_savingLabel : m_label);
    }
    m_spinner->setVisible(saving && m_savingLabel.isEmpty());
    for (const QPointer<QWidget>& control : std::as_const(m_locked)) {
        if (control)
            control->setEnabled(!saving);
    }
    if (saving)
        m_keyboard.left();
    else
        m_keyboard.comeBack();
    Q_EMIT savingChanged(saving);
}

void SaveAction::showFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SaveCancelled&) {
        return;
    } catch (...) {
    }
    if (isOutcomeUnknown(error)) {
        showUnconfirmed(error);
        return;
    }
    // The service answered: the next save is a new action with keys of its own.
    m_writes.renew();
    const QString notice = m_wording ? m_wording(error) : errorNotice(m_context, error);
    if (m_dialog && m_noticeShown) {
        AppNoticeOptions options;
        options.topic = m_topic;
        AppNotice::show(m_dialog, notice, m_noticeType, options);
    }
    Q_EMIT failed(notice);
}

// The same words and tone in every dialog: not a failure, and another try repeats nothing.
void SaveAction::showUnconfirmed(std::exception_ptr error)
{
    *m_answerLost = true;
    if (!m_unconfirmedWording.isEmpty()) {
        AppNoticeOptions options;
        options.duration = std::chrono::seconds(10);
        options.topic = m_topic;
        if (m_dialog)
            AppNotice::show(m_dialog, m_unconfirmedWording, AppNoticeType::warning, options);
        Q_EMIT failed(m_unconfirmedWording);
        return;
    }
    const QString notice = unconfirmedSaveText(error);
    if (m_dialog) {
        AppNoticeOptions options;
        options.actionLabel = QStringLiteral("Tentar de novo");
        options.duration = std::chrono::seconds(10);
        options.topic = m_topic;
        options.onAction = [self = QPointer<SaveAction>(this)] {
            if (self && self->m_lastSave)
                self->start(self->m_lastSave, self->m_lastOnSaved);
        };
        AppNotice::show(m_dialog, notice, AppNoticeType::warning, options);
    }
    Q_EMIT failed(notice);
}

} // namespace oravela

#include "moc_save_action.cpp"
