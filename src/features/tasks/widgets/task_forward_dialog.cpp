/*
 * Builds the form that picks a member and an optional note, and sends the forward from inside the
 * dialog. The choice travels as text through the select field, is turned into an integer for the
 * request, and comes back as text to the caller. SaveAction runs the send and tells when saving
 * starts and ends; the submit button follows both that state and the choice.
 */
#include "features/tasks/widgets/task_forward_dialog.h"

#include "core/theme/app_colors.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace oravela {

// The note field, the buttons and m_save are set up in this order because SaveAction takes the
// submit button and the fields it locks.
TaskForwardDialog::TaskForwardDialog(QWidget* context, JsonList members, std::optional<QString> initialUserId,
    std::optional<QString> forwardedByLabel, Send send)
    : AppFormDialog(context, QStringLiteral("Encaminhar tarefa"))
    , m_member(new AppSelectField(QStringLiteral("Encaminhar para")))
    , m_note(new QPlainTextEdit)
    , m_send(std::move(send))
{
    setObjectName(QStringLiteral("taskForwardDialog"));
    m_member->setObjectName(QStringLiteral("taskForwardMember"));
    QList<AppSelectOption> options;
    for (const QJsonObject& member : members)
        options.append(memberOptionRequired(member));
    m_member->setOptions(options);
    // Without an initial id an invalid QVariant is set, which chosenUserId reads as nobody chosen.
    m_member->setValue(initialUserId ? QVariant(*initialUserId) : QVariant());
    // Connected after the first value is set: updateButton uses m_save, which does not exist until
    // the end of this constructor.
    connect(m_member, &AppSelectField::valueChanged, this, &TaskForwardDialog::updateButton);
    fields()->addFullWidthField(m_member);
    if (forwardedByLabel) {
        auto* hint = new QWidget;
        auto* row = new QHBoxLayout(hint);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto* icon = new QLabel(hint);
        icon->setObjectName(QStringLiteral("taskForwardHintIcon"));
        icon->setPixmap(iconPixmap(u"undo", appColors().inkMuted, 16));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* text = new QLabel(
            QStringLiteral("Esta tarefa veio de ") + *forwardedByLabel + QStringLiteral(". Deixe assim para devolver."),
            hint);
        text->setObjectName(QStringLiteral("taskForwardHint"));
        // The label comes from data, so it is shown as typed; a name with "<b>" in it must not be
        // read as markup.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setProperty("textRole", QStringLiteral("caption"));
        row->addWidget(text, 1);
        fields()->addFullWidthField(hint);
    }
    m_note->setObjectName(QStringLiteral("taskForwardNote"));
    keepTextAreaLines(m_note, 1, 3);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Mensagem (opcional)"), m_note));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_forward = makeFilledButton(QStringLiteral("Encaminhar"));
    m_forward->setObjectName(QStringLiteral("taskForwardSubmit"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_forward, &QPushButton::clicked, this, &TaskForwardDialog::submit);
    setActions({ cancel, m_forward });
    m_save = new SaveAction(this, m_forward, QStringLiteral("Erro ao encaminhar tarefa"));
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->lockWhileSaving({ cancel, m_member, m_note });
    // updateButton does nothing during a save, so it has to run again when saving ends to bring
    // the button back in line with the choice.
    connect(m_save, &SaveAction::savingChanged, this, &TaskForwardDialog::updateButton);
    // Sets the first state: enabled when the task came with a member already chosen, disabled
    // otherwise.
    updateButton();
}

std::optional<QString> TaskForwardDialog::chosenUserId() const
{
    const QVariant value = m_member->value();
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

// Leaves the button alone while a save runs; a change of value at that moment must not enable it
// for a second send.
void TaskForwardDialog::updateButton()
{
    if (!m_save->isSaving())
        m_forward->setEnabled(chosenUserId().has_value());
}

// Tests everything again rather than relying on the button's state, so a call during a save or
// with no choice sends nothing.
void TaskForwardDialog::submit()
{
    const std::optional<QString> chosen = chosenUserId();
    if (!chosen || chosen->isEmpty() || m_save->isSaving())
        return;
    // The service takes an integer id, while the field holds text: "42" becomes 42. An id that is
    // no integer gets a notice and the dialog stays open.
    const std::optional<qint64> userId = jsonIdAsInt(*chosen);
    if (!userId) {
        AppNotice::show(this, QStringLiteral("Escolha para quem encaminhar."));
        return;
    }
    // "  ligar hoje " is sent as "ligar hoje"; a note of spaces alone is sent as none.
    const QString note = m_note->toPlainText().trimmed();
    const std::optional<QString> sentNote = note.isEmpty() ? std::nullopt : std::optional<QString>(note);
    // The lambda holds copies of the send, the id and the note, so it does not read the fields
    // again once the request is under way. The chosen id is handed along as the dialog's answer.
    m_save->run([send = m_send, id = *userId, sentNote] { return send(id, sentNote); }, *chosen);
}

QCoro::Task<std::optional<QString>> showTaskForwardDialog(QWidget* context, JsonList members,
    std::optional<QString> initialUserId, std::optional<QString> forwardedByLabel, TaskForwardDialog::Send send)
{
    auto* dialog = new TaskForwardDialog(
        context, std::move(members), std::move(initialUserId), std::move(forwardedByLabel), std::move(send));
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, TaskForwardDialog::dialogKey);
    // A dialog that was left gives no answer or an invalid one; both become none, so the caller
    // has one case to test.
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela

#include "moc_task_forward_dialog.cpp"
