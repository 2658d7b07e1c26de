/*
 * Asks for an optional note and hands it back to the awaiting caller, running the caller's save
 * along the way when there is one. The coroutine wraps that save together with a shared flag,
 * gives the wrapped one to the dialog and waits for the answer. Confirming closes with the note at
 * once when the dialog has no save, else it goes through the SaveAction. The flag is read after
 * the wait, to see whether an answer still has to be saved.
 */
#include "features/agenda/waiting_list/waitlist_note_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "features/agenda/widgets/agenda_counted_save.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace oravela {

WaitlistNoteDialog::WaitlistNoteDialog(QWidget* context, const QString& patientName, WaitlistNoteSave save)
    : AppFormDialog(context, QStringLiteral("Pôr na lista de espera"),
        Sizing { .baseWidth = 460, .cap = 1100, .requestedWidth = 460 })
    , m_save(std::move(save))
{
    setObjectName(QStringLiteral("waitlistNoteDialog"));
    auto* text = new QLabel(patientName
            + QString::fromUtf8(" quer um horário antes. Quando uma consulta for cancelada, a agenda oferece a "
                                "vaga; a lista também fica no Início, em Pedidos de horário."),
        fields());
    // The patient's name is part of this text, so plain text keeps markup in it from being
    // rendered.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    fields()->addFullWidthField(text);
    m_note = new QLineEdit;
    m_note->setObjectName(QStringLiteral("waitlistNote"));
    m_note->setMaxLength(500);
    m_note->setPlaceholderText(QString::fromUtf8("Ex.: prefere de manhã, com a Dra. Carla"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Observação (opcional)"), m_note));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* confirm = makeFilledButton(QString::fromUtf8("Pôr na lista"));
    connect(cancel, &QPushButton::clicked, this, [this] { forceReject(); });
    connect(confirm, &QPushButton::clicked, this, &WaitlistNoteDialog::confirm);
    setActions({ cancel, confirm });
    m_saveAction = new SaveAction(this, confirm, QStringLiteral("Não entrou na lista de espera"));
    m_saveAction->lockWhileSaving({ cancel, m_note });
}

void WaitlistNoteDialog::confirm()
{
    const QString note = m_note->text();
    if (!m_save) {
        closeWith(note);
        return;
    }
    // The lambda owns copies of the save and the note, so the running task depends on neither the
    // member nor the field. The second argument is the same note, as the dialog's answer.
    m_saveAction->run([save = m_save, note] { return save(note); }, note);
}

// The name and the save are taken by value because the coroutine still needs its parameters after
// it suspends.
QCoro::Task<std::optional<QString>> showWaitlistNoteDialog(QWidget* context, QString patientName, WaitlistNoteSave save)
{
    auto saveRan = std::make_shared<bool>(false);
    auto* dialog = new WaitlistNoteDialog(context, patientName, agendaCountedSave(save, saveRan));
    auto task = runAppDialog(dialog, WaitlistNoteDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(task);
    // An empty note is still an answer; only a dismissed dialog gives nullopt.
    if (!answer)
        co_return std::nullopt;
    const QString note = answer->toString();
    if (save && !*saveRan) {
        auto saving = save(note);
        co_await std::move(saving);
    }
    co_return note;
}

} // namespace oravela

#include "moc_waitlist_note_dialog.cpp"
