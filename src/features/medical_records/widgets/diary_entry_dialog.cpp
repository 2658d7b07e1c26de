/*
 * Edits or deletes one diary note and reports how that ended. save() and remove() both hand their
 * request to the one SaveAction, which shows whether a change is under way, and close the dialog
 * with the stored entry or with a marker for deletion. showDiaryEntryDialog() turns that answer
 * into a DiaryEditOutcome. Closing without an answer still consults the shared lost-answer flag,
 * because an earlier attempt may have been stored.
 */
#include "features/medical_records/widgets/diary_entry_dialog.h"

#include "core/api/patient_record/patient_record_api.h"
#include "core/async/while_alive.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace oravela {

namespace {

// The dialog has a single answer value, so this text tells a deletion from an updated entry;
// remove() sends it and showDiaryEntryDialog() looks for it.
const QString diaryDeletedAnswer = QStringLiteral("deleted");

// Coroutines of their own, taking copies: a capturing lambda could be gone before the answer comes.
QCoro::Task<> storeDiaryBody(QString patientId, QString entryId, QString text, std::shared_ptr<QJsonObject> stored)
{
    // Only the body goes into the change; the other fields of the entry are not sent.
    const QJsonObject changes { { "body", text } };
    auto task = readProvider(patientRecordApiProvider).updatePatientDiaryEntry(patientId, entryId, changes);
    auto awaitedStored = co_await std::move(task);
    *stored = std::move(awaitedStored);
}

QCoro::Task<> deleteDiaryEntry(QString patientId, QString entryId)
{
    auto task = readProvider(patientRecordApiProvider).deletePatientDiaryEntry(patientId, entryId);
    co_await std::move(task);
}

} // namespace

// The SaveAction is given m_save, so that button must stay declared before it in the class:
// members are initialised in the order of declaration.
DiaryEntryDialog::DiaryEntryDialog(QWidget* context, QString patientId, QJsonObject entry)
    : AppFormDialog(context, QStringLiteral("Editar anotação"), FormDialogSizing { .requestedWidth = 440 })
    , m_patientId(std::move(patientId))
    , m_entry(std::move(entry))
    , m_body(new QPlainTextEdit)
    , m_delete(makeTextButton(QStringLiteral("Excluir")))
    , m_cancel(makeTextButton(QStringLiteral("Cancelar")))
    , m_save(makeFilledButton(QStringLiteral("Salvar")))
    , m_saveAction(new SaveAction(this, m_save, QStringLiteral("Erro ao atualizar o diário")))
{
    setObjectName(QStringLiteral("diaryEntryDialog"));
    // Deleting the note is the dialog's one destructive way out.
    m_delete->setProperty("danger", true);
    m_body->setObjectName(QStringLiteral("diaryEditBody"));
    m_body->setPlainText(readText(m_entry, u"body"));
    // Room for six lines plus 18 pixels: with a line spacing of 20 the field is 138 high.
    m_body->setFixedHeight(6 * m_body->fontMetrics().lineSpacing() + 18);
    fields()->addFullWidthField(new AppFieldFrame(QString(), m_body));
    connect(m_delete, &QPushButton::clicked, this, [this] { whileAlive(this, remove(), [] {}); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(QVariant()); });
    connect(m_save, &QPushButton::clicked, this, &DiaryEntryDialog::save);
    setActions({ m_delete, m_cancel, m_save });
    // Locks the other ways out and the text, so what is typed cannot drift from what is being
    // sent.
    m_saveAction->lockWhileSaving({ m_delete, m_cancel, m_body, static_cast<QWidget*>(dialogTitle()) });
    // A zero timer runs once the event loop is reached, after the constructor has ended. With the
    // field as its context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_body, [body = m_body] { body->setFocus(Qt::OtherFocusReason); });
}

DiaryEntryDialog::~DiaryEntryDialog() = default;

std::shared_ptr<const bool> DiaryEntryDialog::answerLost() const { return m_saveAction->answerLost(); }

void DiaryEntryDialog::save()
{
    if (m_saveAction->isSaving())
        return;
    const QString text = m_body->toPlainText().trimmed();
    // Clearing the text does not delete the note: it closes like a cancel, with an invalid answer.
    // Deletion goes only through remove() and its question.
    if (text.isEmpty() || text == readText(m_entry, u"body")) {
        closeWith(QVariant());
        return;
    }
    const QString patientId = m_patientId;
    const QString entryId = jsonIdAsString(m_entry.value(u"id")).value_or(QString());
    // Carries the service's entry from the coroutine to the closing step. Both lambdas share
    // ownership, so the slot lives as long as either needs it.
    auto stored = std::make_shared<QJsonObject>();
    m_saveAction->runInPlace(
        [patientId, entryId, text, stored] { return storeDiaryBody(patientId, entryId, text, stored); },
        [this, stored] { closeWith(QVariant(*stored)); });
}

// Asks first, then deletes. The confirmation is awaited, so the dialog may be gone when it
// returns, and `alive` is tested before any member is read.
QCoro::Task<> DiaryEntryDialog::remove()
{
    if (m_saveAction->isSaving())
        co_return;
    const QPointer<DiaryEntryDialog> alive(this);
    const ConfirmOptions question { .title = QStringLiteral("Excluir anotação"),
        .message = QStringLiteral("Deseja excluir esta anotação do diário?"),
        .confirmLabel = QStringLiteral("Excluir"),
        .destructive = true };
    auto confirm = confirmAction(this, question);
    const bool confirmed = co_await std::move(confirm);
    if (!alive || !confirmed)
        co_return;
    const QString patientId = m_patientId;
    const QString entryId = jsonIdAsString(m_entry.value(u"id")).value_or(QString());
    m_saveAction->runInPlace([patientId, entryId] { return deleteDiaryEntry(patientId, entryId); },
        [this] { closeWith(QVariant(diaryDeletedAnswer)); });
}

QCoro::Task<DiaryEditOutcome> showDiaryEntryDialog(QWidget* context, QString patientId, QJsonObject entry)
{
    auto* dialog = new DiaryEntryDialog(context, std::move(patientId), std::move(entry));
    // Taken before the dialog runs, because it may no longer exist afterwards; the shared flag can
    // still be read then.
    const std::shared_ptr<const bool> answerLost = dialog->answerLost();
    auto running = runAppDialog(dialog, DiaryEntryDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    DiaryEditOutcome outcome;
    // Dismissal, "Cancelar" and a save with nothing to send all end here. If a change sent earlier
    // from the same dialog lost its answer, `unconfirmed` is set, so the caller does not take the
    // old entry as certain.
    if (!answer || !answer->isValid()) {
        outcome.unconfirmed = *answerLost;
        co_return outcome;
    }
    if (answer->toString() == diaryDeletedAnswer)
        outcome.deleted = true;
    else if (answer->canConvert<QJsonObject>())
        outcome.updated = answer->toJsonObject();
    co_return outcome;
}

} // namespace oravela

#include "moc_diary_entry_dialog.cpp"
