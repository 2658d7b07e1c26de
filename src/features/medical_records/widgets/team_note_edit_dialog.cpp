#include "features/medical_records/widgets/team_note_edit_dialog.h"

#include "core/api/patient_record/patient_record_api.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "features/medical_records/widgets/team_note_color_picker.h"

#include <QComboBox>
#include <QPushButton>

namespace oravela {

namespace {

QCoro::Task<> storeTeamNote(QString patientId, QString noteId, QJsonObject changes)
{
    auto task = readProvider(patientRecordApiProvider).updatePatientNote(patientId, noteId, changes);
    co_await std::move(task);
}

QJsonValue orNull(const std::optional<QString>& value) { return value ? QJsonValue(*value) : QJsonValue(); }

} // namespace

QComboBox* makeTeamNoteTagChoice(const JsonList& tags, QWidget* parent)
{
    auto* choice = new QComboBox(parent);
    choice->setObjectName(QStringLiteral("teamNoteTag"));
    choice->addItem(QStringLiteral("Sem tag"), QString());
    for (const QJsonObject& tag : tags)
        choice->addItem(readText(tag, u"name"), jsonIdAsString(tag.value(u"id")).value_or(QString()));
    return choice;
}

TeamNoteEditDialog::TeamNoteEditDialog(QWidget* context, QString patientId, QJsonObject note, JsonList tags)
    : AppFormDialog(context, QStringLiteral("Editar anotação"), FormDialogSizing { .requestedWidth = 920 })
    , m_patientId(std::move(patientId))
    , m_note(std::move(note))
    // The stored body is read through the kit's HTML reader, which drops whatever markup is not safe.
    , m_controller(RichTextEditor::controllerFromHtmlOrText(readText(m_note, u"body")))
    , m_cancel(makeTextButton(QStringLiteral("Cancelar")))
    , m_save(makeFilledButton(QStringLiteral("Salvar")))
    , m_saveAction(new SaveAction(this, m_save, QStringLiteral("Não foi possível salvar a anotação")))
{
    setObjectName(QStringLiteral("teamNoteEditDialog"));
    m_editor = new RichTextEditor(m_controller.get(),
        { .placeholder = QStringLiteral("Escreva a anotação…"), .minHeight = 200, .autoFocus = true });
    m_editor->setObjectName(QStringLiteral("teamNoteEditEditor"));
    fields()->addFullWidthField(new AppFieldFrame(QString(), m_editor));
    if (!tags.isEmpty()) {
        m_tag = makeTeamNoteTagChoice(tags, nullptr);
        const int current = m_tag->findData(jsonIdAsString(readMap(m_note, u"tag").value(u"id")).value_or(QString()));
        m_tag->setCurrentIndex(std::max(current, 0));
        fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Tag"), m_tag));
    }
    m_colors = new TeamNoteColorPicker;
    const QJsonValue color = m_note.value(u"color");
    m_colors->setColor(color.isString() ? std::optional<QString>(color.toString()) : std::nullopt);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Cor"), m_colors));
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(QVariant()); });
    connect(m_save, &QPushButton::clicked, this, &TeamNoteEditDialog::save);
    setActions({ m_cancel, m_save });
    m_saveAction->lockWhileSaving({ m_cancel, m_editor, m_colors });
}

TeamNoteEditDialog::~TeamNoteEditDialog()
{
    // The editor reads the controller until it is gone.
    delete m_editor;
    RichTextEditor::disposeController(*m_controller);
}

void TeamNoteEditDialog::save()
{
    if (m_saveAction->isSaving())
        return;
    std::optional<QString> tag;
    if (m_tag && !m_tag->currentData().toString().isEmpty())
        tag = m_tag->currentData().toString();
    else if (!m_tag)
        tag = jsonIdAsString(readMap(m_note, u"tag").value(u"id"));
    // All three keys go out: a colour or tag taken away is sent as null, which clears it.
    const QJsonObject changes { { "body", RichTextEditor::htmlOrNullFromController(*m_controller).value_or(QString()) },
        { "color", orNull(m_colors->color()) }, { "tag_id", orNull(tag) } };
    const QString patientId = m_patientId;
    const QString noteId = jsonIdAsString(m_note.value(u"id")).value_or(QString());
    m_saveAction->runInPlace([patientId, noteId, changes] { return storeTeamNote(patientId, noteId, changes); },
        [this] { closeWith(QVariant(true)); });
}

QCoro::Task<bool> showTeamNoteEditDialog(QWidget* context, QString patientId, QJsonObject note, JsonList tags)
{
    auto* dialog = new TeamNoteEditDialog(context, std::move(patientId), std::move(note), std::move(tags));
    auto run = runAppDialog(dialog, TeamNoteEditDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(run);
    co_return answer && answer->toBool();
}

} // namespace oravela

#include "moc_team_note_edit_dialog.cpp"
