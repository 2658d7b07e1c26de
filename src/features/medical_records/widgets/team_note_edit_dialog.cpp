#include "features/medical_records/widgets/team_note_edit_dialog.h"

#include "core/api/patient_record/patient_record_api.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_select_field.h"
#include "features/medical_records/widgets/team_note_color_picker.h"
#include "features/medical_records/widgets/team_note_tag_choice.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace oravela {

namespace {

QCoro::Task<> storeTeamNote(QString patientId, QString noteId, QJsonObject changes)
{
    auto task = readProvider(patientRecordApiProvider).updatePatientNote(patientId, noteId, changes);
    co_await std::move(task);
}

QJsonValue orNull(const std::optional<QString>& value) { return value ? QJsonValue(*value) : QJsonValue(); }

// Room to write: about half the window's height (a compact one's whole height less the dialog's other
// rows), leaving the tag and the colour in sight under the text without scrolling.
int editorHeightFor(const QWidget* context)
{
    const QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return 200;
    const int box = AppBreakpoints::isCompact(window)
        ? int(DialogMetrics::dialogHeight(window->height(), window->width())) - 260
        : int(DialogMetrics::dialogHeight(window->height(), window->width(), 0.55)) - 120;
    return std::max(box, 200);
}

} // namespace

TeamNoteEditDialog::TeamNoteEditDialog(QWidget* context, QString patientId, QJsonObject note, JsonList tags)
    : AppFormDialog(context, QStringLiteral("Editar anotação"), FormDialogSizing { .requestedWidth = 920 })
    , m_patientId(std::move(patientId))
    , m_note(std::move(note))
    , m_tagId(jsonIdAsString(readMap(m_note, u"tag").value(u"id")))
    // The stored body is read through the kit's HTML reader, which drops whatever markup is not safe.
    , m_controller(RichTextEditor::controllerFromHtmlOrText(readText(m_note, u"body")))
    , m_cancel(makeTextButton(QStringLiteral("Cancelar")))
    , m_save(makeFilledButton(QStringLiteral("Salvar")))
    , m_saveAction(new SaveAction(this, m_save, QStringLiteral("Não foi possível salvar a anotação")))
{
    setObjectName(QStringLiteral("teamNoteEditDialog"));
    m_editor = new RichTextEditor(m_controller.get(),
        { .placeholder = QStringLiteral("Escreva a anotação…"),
            .minHeight = editorHeightFor(context),
            .autoFocus = true });
    m_editor->setObjectName(QStringLiteral("teamNoteEditEditor"));
    fields()->addFullWidthField(new AppFieldFrame(QString(), m_editor));
    m_tag = makeTeamNoteTagChoice(nullptr);
    connect(m_tag, &AppSelectField::valueChanged, this, [this] { m_tagId = teamNoteTagOf(m_tag); });
    // Without tags loaded the note keeps the tag it has.
    m_tag->setVisible(!tags.isEmpty());
    if (!tags.isEmpty())
        m_tagId = showTeamNoteTags(m_tag, tags, m_tagId);
    m_colors = new TeamNoteColorPicker;
    const QJsonValue color = m_note.value(u"color");
    m_colors->setColor(color.isString() ? std::optional<QString>(color.toString()) : std::nullopt);
    // One row under the text: the tag takes the free width, the colours sit 12 px after it.
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(12);
    rowLayout->addWidget(m_tag, 1);
    // The colours beside the tag's box, level with its middle (a field is 48 high), without a label of their own.
    auto* colours = new QWidget;
    auto* colourColumn = new QVBoxLayout(colours);
    colourColumn->setContentsMargins(0, 0, 0, 14);
    colourColumn->addStretch(1);
    colourColumn->addWidget(m_colors);
    rowLayout->addWidget(colours, m_tag->isHidden() ? 1 : 0);
    fields()->addFullWidthField(row);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(QVariant()); });
    connect(m_save, &QPushButton::clicked, this, &TeamNoteEditDialog::save);
    setActions({ m_cancel, m_save });
    m_saveAction->lockWhileSaving({ m_cancel, m_editor, m_tag, m_colors });
    m_saveAction->setSavingLabel(QStringLiteral("Salvando…"));
}

TeamNoteEditDialog::~TeamNoteEditDialog()
{
    // The editor reads the controller until it is gone.
    delete m_editor;
    RichTextEditor::disposeController(*m_controller);
}

void TeamNoteEditDialog::setTags(const JsonList& tags)
{
    m_tagId = showTeamNoteTags(m_tag, tags, m_tagId);
    m_tag->setVisible(!tags.isEmpty());
}

void TeamNoteEditDialog::save()
{
    if (m_saveAction->isSaving())
        return;
    // All three keys go out: a colour or tag taken away is sent as null, which clears it.
    const QJsonObject changes { { "body", RichTextEditor::htmlOrNullFromController(*m_controller).value_or(QString()) },
        { "color", orNull(m_colors->color()) }, { "tag_id", orNull(m_tagId) } };
    const QString patientId = m_patientId;
    const QString noteId = jsonIdAsString(m_note.value(u"id")).value_or(QString());
    m_saveAction->runInPlace([patientId, noteId, changes] { return storeTeamNote(patientId, noteId, changes); },
        [this] { closeWith(QVariant(true)); });
}

std::shared_ptr<const bool> TeamNoteEditDialog::answerLost() const { return m_saveAction->answerLost(); }

QCoro::Task<FormDialogEnd> runTeamNoteEditDialog(TeamNoteEditDialog* dialog)
{
    std::shared_ptr<const bool> answerLost = dialog->answerLost();
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, TeamNoteEditDialog::dialogKey, std::move(answerLost));
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_team_note_edit_dialog.cpp"
