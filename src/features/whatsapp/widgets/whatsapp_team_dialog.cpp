/*
 * Creates or edits a WhatsApp team and sends an edit as only the entries that changed. The
 * constructor fills the fields and then stores body() as the starting point; save() builds body()
 * again and compares the two. Member ticks live in a list of ids that the checkboxes update, not
 * in the boxes alone. The function at the end runs the dialog and reduces its answer to saved or
 * not.
 */
#include "features/whatsapp/widgets/whatsapp_team_dialog.h"

#include "core/api/lost_answer_note.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/json/json_changes.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/foundation/plain_button_text.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

// Without a team the fields read from an empty object and start blank. The title tests `team`
// before it is moved into m_team, since the base class is initialised first.
WhatsAppTeamDialog::WhatsAppTeamDialog(QWidget* context, std::optional<QJsonObject> team, JsonList members)
    : AppFormDialog(context, team ? QStringLiteral("Editar equipe") : QStringLiteral("Nova equipe"),
        Sizing { .baseWidth = 520, .cap = 1100 })
    , m_team(std::move(team))
{
    setObjectName(QStringLiteral("whatsAppTeamDialog"));
    const QJsonObject shown = m_team.value_or(QJsonObject());
    // The ids come from the team itself, not from the boxes: someone missing from `members` gets
    // no box but stays in the list. Entries without a readable id are skipped.
    for (const QJsonObject& member : readList(shown, u"members")) {
        if (const std::optional<qint64> id = jsonIdAsInt(member.value(u"id")))
            m_memberIds.append(*id);
    }
    m_name = new QLineEdit(readText(shown, u"name"));
    m_name->setObjectName(QStringLiteral("teamName"));
    m_name->setPlaceholderText(QStringLiteral("Ex: Recepção, Comercial"));
    m_nameFrame = new AppFieldFrame(QStringLiteral("Nome da equipe"), m_name);
    // Checks the trimmed text, so a name made of spaces is refused like an empty one.
    m_nameFrame->setValidator(
        [this]() -> std::optional<QString> {
            if (m_name->text().trimmed().isEmpty())
                return QStringLiteral("Informe o nome da equipe");
            return std::nullopt;
        },
        true);
    fields()->addFullWidthField(m_nameFrame);

    auto* defaultRow = new QWidget;
    auto* defaultColumn = new QVBoxLayout(defaultRow);
    defaultColumn->setContentsMargins(0, 0, 0, 0);
    m_default = new QCheckBox(QStringLiteral("Recebe as conversas novas"), defaultRow);
    m_default->setObjectName(QStringLiteral("teamReceivesNew"));
    // Ticked only for a JSON true; a missing value, a 1 or a "true" text leaves it unticked.
    m_default->setChecked(shown.value(u"is_default") == QJsonValue(true));
    defaultColumn->addWidget(m_default);
    auto* defaultHelp = new QLabel(QStringLiteral("Conversa que ainda não tem equipe aparece nesta."), defaultRow);
    defaultHelp->setProperty("textRole", QStringLiteral("muted"));
    defaultColumn->addWidget(defaultHelp);
    fields()->addFullWidthField(defaultRow);

    auto* people = new QWidget;
    auto* peopleColumn = new QVBoxLayout(people);
    peopleColumn->setContentsMargins(0, 0, 0, 0);
    auto* peopleTitle = new QLabel(QStringLiteral("Quem faz parte"), people);
    peopleTitle->setProperty("textRole", QStringLiteral("caption"));
    peopleColumn->addWidget(peopleTitle);
    for (const QJsonObject& member : members) {
        const std::optional<qint64> id = jsonIdAsInt(member.value(u"id"));
        if (!id)
            continue;
        auto* box = new QCheckBox(plainButtonText(readText(member, u"name")), people);
        box->setObjectName(QStringLiteral("teamMember-") + QString::number(*id));
        box->setChecked(m_memberIds.contains(*id));
        // Connected after setChecked(), so the starting tick does not pass through here. Removing
        // before appending keeps an id from being listed twice: unticking 3 turns [3, 5] into [5].
        connect(box, &QCheckBox::toggled, this, [this, memberId = *id](bool ticked) {
            m_memberIds.removeAll(memberId);
            if (ticked)
                m_memberIds.append(memberId);
        });
        peopleColumn->addWidget(box);
        m_memberBoxes.append({ *id, box });
    }
    fields()->addFullWidthField(people);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_save = makeFilledButton(isEditing() ? QStringLiteral("Salvar") : QStringLiteral("Criar equipe"));
    m_save->setObjectName(QStringLiteral("teamSave"));
    connect(m_save, &QPushButton::clicked, this, &WhatsAppTeamDialog::save);
    setActions({ cancel, m_save });
    m_saveAction = new SaveAction(this, m_save, QStringLiteral("Erro ao salvar equipe"));
    // A change made while the save travels would close unsaved with the dialog.
    m_saveAction->lockWhileSaving({ cancel, fields() });
    // A new team starts with the cursor in the name. The focus waits for the event loop, by when
    // the dialog can be on screen.
    if (!isEditing())
        QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
    // Must stay after all the fields are filled: anything set later would look like the user's
    // change in save().
    m_opened = body();
}

// Gives null for an id without a box, such as one that was not among the members passed in.
QCheckBox* WhatsAppTeamDialog::memberBox(qint64 id) const
{
    for (const auto& [memberId, box] : m_memberBoxes) {
        if (memberId == id)
            return box;
    }
    return nullptr;
}

// Serves both as the snapshot at opening and as what is saved, so the two always have the same
// shape to compare. Trimming means a space typed after the name is no change.
QJsonObject WhatsAppTeamDialog::body() const
{
    QJsonArray userIds;
    for (const qint64 id : m_memberIds)
        userIds.append(id);
    // Sent either way: unticking the team that received new conversations must reach the service.
    return QJsonObject { { QStringLiteral("name"), m_name->text().trimmed() }, { QStringLiteral("user_ids"), userIds },
        { QStringLiteral("is_default"), m_default->isChecked() } };
}

void WhatsAppTeamDialog::save()
{
    if (!validateAndScrollToFirstError(fields()))
        return;
    // Stays empty for a new team, whose whole body is then sent.
    std::optional<QString> id;
    QJsonObject team = body();
    if (m_team) {
        id = jsonIdAsString(m_team->value(u"id"));
        // What was left alone is not written again: members or the new-conversations team changed elsewhere
        // meanwhile stay. The service wants the name every time.
        const QJsonObject changed = changedEntries(m_opened, team);
        team = changed;
        // With only the new-conversations box ticked on "Recepção", the changes hold is_default
        // alone; the name is put back from the stored team and user_ids stays out. A name the user
        // edited is already among the changes and is kept.
        if (!team.contains(u"name"))
            team.insert(QStringLiteral("name"), readText(*m_team, u"name"));
    }
    // The id, body and flag are copied, so the request does not read the dialog's fields later.
    m_saveAction->run([id, team, lost = m_lost] {
        return notingLostAnswer(readProvider(whatsAppApiProvider).saveWhatsAppTeam(id, team), lost);
    });
}

// Gives true only when the dialog answers with a true value; closing it without an answer gives
// false. A null `lost` leaves the dialog without the caller's flag.
QCoro::Task<bool> showWhatsAppTeamDialog(
    QWidget* context, std::optional<QJsonObject> team, JsonList members, std::shared_ptr<bool> lost)
{
    auto* dialog = new WhatsAppTeamDialog(context, std::move(team), std::move(members));
    if (lost)
        dialog->noteLostAnswersIn(std::move(lost));
    QCoro::Task<std::optional<QVariant>> editing = runAppDialog(dialog, WhatsAppTeamDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(editing);
    co_return answer && answer->toBool();
}

} // namespace oravela

#include "moc_whatsapp_team_dialog.cpp"
