/*
 * Builds the form for one document record and turns its fields back into the JSON body that a save
 * sends. The constructor's order matters: the rich text controller and the print template field
 * come before the content block that reads them, and the snapshot in m_opened comes last, once
 * payload() can read each field. Two editors, one on a sheet and one at full width, work on the
 * same controller, so changing the view copies no text. Saving validates the form, measures the
 * body against the snapshot, and then updates or creates depending on whether the record came with
 * an id.
 */
#include "features/terms_settings/term_template_editor_dialog.h"

#include "core/api/lost_answer_note.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/async/while_alive.h"
#include "core/json/json_changes.h"
#include "core/rich_text/rich_text_content.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "features/documents/document_layout_canvas.h"
#include "features/documents/term_editor_kit.h"
#include "features/terms_settings/models/term_auto_dispatch_settings.h"
#include "features/terms_settings/widgets/term_auto_dispatch_fields.h"
#include "features/terms_settings/widgets/term_print_preview.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Gives an option without a name something visible to click: a record holding only an id is listed
// as "—".
QString nameOrDash(const QJsonObject& record)
{
    const QString name = readText(record, u"name");
    return name.isEmpty() ? QStringLiteral("—") : name;
}

// The parent may be null, as with the task heading, which is then handed straight to the form.
QLabel* termEditorPlainLabel(const QString& text, const QString& role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("textRole", role);
    return label;
}

QPushButton* textButton(const QString& label, QStringView icon, QWidget* parent)
{
    QPushButton* button = makeTextButton(label, parent);
    // Qt makes push buttons in a dialog auto-default, so without this Enter in a text field could
    // press one of these header buttons.
    button->setAutoDefault(false);
    button->setIcon(themedIcon(icon, appColors().ink));
    return button;
}

// The form's scroll area would squeeze a block of several fields to its minimum; it keeps its height.
void keepNaturalHeight(QWidget* block) { block->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); }

// The editor's height: the window's less the room of the rest of the dialog, within sensible bounds.
int editorHeight(const QWidget* context)
{
    // The const_cast is only there because the lookup takes a non-const widget; editorHeight()
    // itself changes nothing on it.
    const QWidget* host = dialogParentFor(const_cast<QWidget*>(context));
    const int window = host ? host->height() : 768;
    // With no host window the assumed 768 gives 388, raised to 420. A window 900 high gives 520,
    // and one 1100 high gives 720, cut to 680.
    return std::clamp(window - 380, 420, 680);
}

std::optional<QJsonObject> printTemplateById(const JsonList& printTemplates, const QVariant& id)
{
    // The "Padrão da clínica" option carries an invalid QVariant, so choosing it ends here. An id
    // that is no longer in the list also yields nullopt, which means callers cannot tell the two
    // cases apart.
    if (!id.isValid() || id.toString().isEmpty())
        return std::nullopt;
    for (const QJsonObject& layout : printTemplates) {
        if (jsonIdAsString(layout.value(u"id")) == id.toString())
            return layout;
    }
    return std::nullopt;
}

} // namespace

// A record counts as existing only when it has a usable id. One that carries a name but no id
// opens as "Novo documento", in step with isExisting(), and is saved by creating. m_lost is never
// null afterwards: without a flag from the caller the dialog makes its own, so save() can pass it
// on unchecked.
TermTemplateEditorDialog::TermTemplateEditorDialog(
    QWidget* context, const std::optional<QJsonObject>& record, TermTemplateChoices choices, std::shared_ptr<bool> lost)
    : AppFormDialog(context,
        record && !jsonIdAsString(record->value(u"id")).value_or(QString()).isEmpty()
            ? QStringLiteral("Editar documento")
            : QStringLiteral("Novo documento"),
        FormDialogSizing { 1000, 1100 })
    , m_record(record.value_or(QJsonObject()))
    , m_choices(std::move(choices))
    , m_lost(lost ? std::move(lost) : std::make_shared<bool>(false))
{
    setObjectName(QStringLiteral("termTemplateEditor"));
    m_id = jsonIdAsString(m_record.value(u"id")).value_or(QString());
    for (const QJsonValue& id : m_record.value(u"procedure_ids").toArray()) {
        // Unreadable ids are dropped and repeats are kept once, in the stored order: "3", "5", "3"
        // becomes "3", "5". The size of this list is also the activity count that the automatic
        // sending fields ask for.
        if (const std::optional<QString> text = jsonIdAsString(id); text && !m_linked.contains(*text))
            m_linked.append(*text);
    }
    // release() gives up the smart pointer's ownership and setParent() on the next line hands it
    // to the dialog. This has to happen before buildContentBlock(), whose editors and variable
    // menu are built over the controller.
    m_controller = termControllerFromContent(m_record.value(u"content").toObject()).release();
    m_controller->setParent(this);

    m_name = new QLineEdit(readText(m_record, u"name"));
    m_name->setObjectName(QStringLiteral("termTemplateName"));
    auto* name = new AppFieldFrame(QStringLiteral("Nome do documento"), m_name);
    // A name of blanks alone is refused, because payload() trims it and would send an empty name.
    // The lambda holds the line edit itself and needs nothing else from the dialog.
    name->setValidator(
        [edit = m_name]() -> std::optional<QString> {
            if (edit->text().trimmed().isEmpty())
                return QStringLiteral("Informe o nome do documento.");
            return std::nullopt;
        },
        true);
    fields()->addField(name);
    m_printField = new AppSelectField(QStringLiteral("Modelo de impressão"));
    m_printField->setObjectName(QStringLiteral("termTemplatePrint"));
    // The options go in before the stored id is selected below. Both happen before the content
    // block is built, so its canvas starts with the right print template.
    refreshPrintOptions();
    if (const std::optional<QString> stored = jsonIdAsString(m_record.value(u"print_template_id")))
        m_printField->setValue(*stored);
    if (m_choices.managePrintTemplates) {
        m_printField->setManage(AppSelectManage {
            [this] { whileAlive(this, m_choices.managePrintTemplates(), [this] { readPrintTemplatesAgain(); }); },
            m_choices.canManagePrintTemplates, QStringLiteral("Gerenciar modelos de impressão") });
    }
    fields()->addField(m_printField);
    // Without procedures to choose from, m_activities and m_dispatch stay null, and code that runs
    // in either case must check them, as the guard's setup and payload() do. The linked ids in
    // m_linked are still sent.
    if (!m_choices.procedures.isEmpty())
        buildActivities();
    fields()->addFullWidthField(buildContentBlock());
    buildTaskFields();

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* saveButton = makeFilledButton(QStringLiteral("Salvar"));
    saveButton->setObjectName(QStringLiteral("termTemplateSave"));
    // Through the leave guard: typed text is only dropped after the user agreed.
    connect(cancel, &QPushButton::clicked, this, &TermTemplateEditorDialog::reject);
    connect(saveButton, &QPushButton::clicked, this, &TermTemplateEditorDialog::save);
    setActions({ cancel, saveButton });
    m_saveAction = new SaveAction(this, saveButton, QStringLiteral("Erro ao salvar"));
    m_saveAction->setSavingLabel(QStringLiteral("Salvando…"));
    // The document goes out as it stood at "Salvar": an edit made meanwhile would be closed away unsent.
    m_saveAction->lockWhileSaving({ cancel, fields() });
    QList<QObject*> typed { m_name, m_taskTitle };
    typed.append(static_cast<QObject*>(m_sheetEditor->textEdit()));
    if (m_dispatch)
        typed.append(m_dispatch->daysField());
    m_guard = new UnsavedChangesPopScope(this, typed);
    // Taken after all fields were built and filled, since payload() reads the task widgets and the
    // print template without null checks. Taken any earlier it would crash, or record values the
    // user never saw as the starting point.
    m_opened = payload();
    m_name->setFocus();
}

void TermTemplateEditorDialog::refreshPrintOptions()
{
    QList<AppSelectOption> layouts { { QVariant(), QStringLiteral("Padrão da clínica") } };
    for (const QJsonObject& layout : m_choices.printTemplates)
        layouts.append({ jsonIdAsString(layout.value(u"id")).value_or(QString()), nameOrDash(layout) });
    // Swapping the options must not look like a choice by the user, so valueChanged stays quiet.
    // The canvas therefore hears nothing from here, and readPrintTemplatesAgain() updates it
    // itself.
    const QSignalBlocker quiet(m_printField);
    const QVariant chosen = m_printField->value();
    m_printField->setOptions(layouts);
    m_printField->setValue(chosen);
}

// Templates may have been added or renamed there; a failed read keeps the options as they were.
void TermTemplateEditorDialog::readPrintTemplatesAgain()
{
    whileAlive(this, readProvider(printSettingsApiProvider).getPrintTemplates(), [this](const JsonList& all) {
        JsonList documents;
        for (const QJsonObject& layout : all) {
            // Wristband layouts are left out, just as the tab leaves them out when it first loads
            // the list, so the options keep the same rule after a refresh.
            if (readText(layout, u"template_type") != u"wristband")
                documents.append(layout);
        }
        m_choices.printTemplates = documents;
        refreshPrintOptions();
        // The chosen id may be unchanged while the template behind it was edited, so the canvas is
        // given the new record by hand. The cast relies on the canvas being page 0 of the stack.
        static_cast<DocumentLayoutCanvas*>(m_views->widget(0))
            ->setPrintTemplate(printTemplateById(m_choices.printTemplates, m_printField->value()));
    });
}

// The controller is a child of the dialog, and Qt deletes children in the base destructor, after
// this body has run. It is therefore still there to be disposed of here.
TermTemplateEditorDialog::~TermTemplateEditorDialog()
{
    // The editors only watch it; it ends with the dialog, whatever the result.
    RichTextContent::disposeController(*m_controller);
}

void TermTemplateEditorDialog::buildActivities()
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(termEditorPlainLabel(QStringLiteral("Vincular a atividades"), QStringLiteral("title"), block));
    column->addWidget(termEditorPlainLabel(
        QStringLiteral("Opcional — marca em quais atividades este termo aparece na hora de gerar contrato."),
        QStringLiteral("muted"), block));
    m_activities = new AppMultiChipSelect(QStringLiteral("Atividades"), block);
    m_activities->setObjectName(QStringLiteral("termTemplateActivities"));
    m_activities->setIcon(AppIconKind::link);
    QList<AppSelectOption> options;
    for (const QJsonObject& procedure : m_choices.procedures) {
        const QString label = readText(procedure, u"label");
        options.append({ jsonIdAsString(procedure.value(u"id")).value_or(QString()),
            label.isEmpty() ? QStringLiteral("—") : label });
    }
    m_activities->setOptions(options);
    QVariantList chosen;
    for (const QString& id : m_linked)
        chosen.append(id);
    m_activities->setSelectedValues(chosen);
    // Connected after the stored activities were selected, so that filling the field does not run
    // this handler while m_dispatch is still null.
    connect(m_activities, &AppMultiChipSelect::selectionChanged, this, [this](const QVariantList& values) {
        QStringList linked;
        for (const QVariant& value : values) {
            if (!linked.contains(value.toString()))
                linked.append(value.toString());
        }
        // The new list must be in place before refresh(), because the count callback given to
        // m_dispatch reads the size of m_linked. Refreshing first would work with the previous
        // number of activities.
        m_linked = linked;
        m_dispatch->refresh();
    });
    column->addWidget(m_activities, 0, Qt::AlignLeft);
    keepNaturalHeight(block);
    fields()->addFullWidthField(block);
    // The count is passed as a callback rather than a number, so the fields see the current
    // selection each time they ask.
    m_dispatch = new TermAutoDispatchFields(
        TermAutoDispatchSettings::fromTemplate(m_record), [this] { return int(m_linked.size()); });
    keepNaturalHeight(m_dispatch);
    fields()->addFullWidthField(m_dispatch);
}

QWidget* TermTemplateEditorDialog::buildContentBlock()
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(termEditorPlainLabel(QStringLiteral("Conteúdo do documento"), QStringLiteral("title"), block), 1);
    m_sheetToggle = textButton(QString(), u"crop_free", block);
    m_sheetToggle->setObjectName(QStringLiteral("termTemplateSheetToggle"));
    connect(m_sheetToggle, &QPushButton::clicked, this, &TermTemplateEditorDialog::toggleSheetView);
    header->addWidget(m_sheetToggle);
    QPushButton* printed = textButton(QStringLiteral("Ver impresso"), u"picture_as_pdf", block);
    printed->setObjectName(QStringLiteral("termTemplatePrinted"));
    connect(printed, &QPushButton::clicked, this, &TermTemplateEditorDialog::previewPrint);
    header->addWidget(printed);
    header->addWidget(makeTermSignatureButton([this] { return m_controller; }, block));
    header->addWidget(new TermVariableMenu(m_controller, block));
    column->addLayout(header);

    const int height = editorHeight(this);
    RichTextEditorOptions options;
    options.placeholder = QStringLiteral("Digite o conteúdo do documento…");
    options.fullScreenTitle = QStringLiteral("Editar texto");
    // The editor is looked up when the button asks for it, not now: m_views is not set yet at this
    // point, and the visible editor changes with the view.
    options.extraToolbarButtons = { termFontSizeButton([this] { return currentEditor(); }) };
    // Equal minimum and maximum pin the sheet editor to one height.
    options.minHeight = height;
    options.maxHeight = height;
    m_sheetEditor = new RichTextEditor(m_controller, options);
    m_sheetEditor->setObjectName(QStringLiteral("termTemplateSheetEditor"));
    // The same options serve the second editor. Only the minimum and the expanding change; the
    // maximum set above still applies to it.
    options.minHeight = 320;
    options.expands = true;
    m_wideEditor = new RichTextEditor(m_controller, options);
    m_wideEditor->setObjectName(QStringLiteral("termTemplateWideEditor"));
    m_views = new QStackedWidget(block);
    // The canvas must be added first: isSheetView() takes index 0 for the sheet, and the casts of
    // widget(0) depend on it too.
    m_views->addWidget(new DocumentLayoutCanvas(
        m_sheetEditor, printTemplateById(m_choices.printTemplates, m_printField->value()), 780));
    m_views->addWidget(m_wideEditor);
    m_views->setMinimumHeight(height);
    connect(m_printField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        static_cast<DocumentLayoutCanvas*>(m_views->widget(0))
            ->setPrintTemplate(printTemplateById(m_choices.printTemplates, value));
    });
    column->addWidget(m_views);
    // The first page added is the current one, so the first call goes to full width and the second
    // comes back to the sheet. The pair leaves the view as it was but gives the toggle button its
    // text and icon, which only toggleSheetView() sets.
    toggleSheetView();
    toggleSheetView();
    return block;
}

void TermTemplateEditorDialog::buildTaskFields()
{
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    fields()->addFullWidthField(divider);
    fields()->addFullWidthField(
        termEditorPlainLabel(QStringLiteral("Comportamento Zurodivir"), QStringLiteral("title"), nullptr));
    m_createTask = new AppSwitch;
    m_createTask->setObjectName(QStringLiteral("termTemplateCreateTask"));
    m_createTask->setChecked(m_record.value(u"create_task").toBool(false));
    fields()->addFullWidthField(
        makeSwitchWithTexts(m_createTask, QStringLiteral("Criar tarefa ao assinar"), QString()));
    m_taskFields = new QWidget;
    auto* row = new QHBoxLayout(m_taskFields);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_taskTitle = new QLineEdit(readText(m_record, u"task_title"), m_taskFields);
    m_taskTitle->setObjectName(QStringLiteral("termTemplateTaskTitle"));
    m_taskTitle->setPlaceholderText(QStringLiteral("Contrato assinado: {paciente}"));
    row->addWidget(new AppFieldFrame(QStringLiteral("Título da tarefa (opcional)"), m_taskTitle, m_taskFields), 1);
    m_assignee = new AppSelectField(QStringLiteral("Delegar para"), m_taskFields);
    m_assignee->setObjectName(QStringLiteral("termTemplateAssignee"));
    // These options hold integer ids, unlike the print templates, whose ids are text. That is why
    // the stored assignee is read with jsonIdAsInt() and payload() converts the value with
    // toLongLong().
    m_assignee->setOptions(memberSelectOptionsInt(m_choices.members, unassignedTaskLabel(m_choices.members)));
    if (const std::optional<qint64> assignee = jsonIdAsInt(m_record.value(u"task_assignee_user_id")))
        m_assignee->setValue(*assignee);
    row->addWidget(m_assignee, 1);
    // The signal connected below reports only later changes, so the first visibility has to be set
    // by hand from the stored switch.
    m_taskFields->setVisible(m_createTask->isChecked());
    connect(m_createTask, &AppSwitch::toggled, m_taskFields, &QWidget::setVisible);
    keepNaturalHeight(m_taskFields);
    fields()->addFullWidthField(m_taskFields);

    // Charging on signature waits for the financial module: shown, never on, never saved.
    auto* charge = new QWidget;
    auto* line = new QHBoxLayout(charge);
    line->setContentsMargins(0, 0, 0, 0);
    auto* chargeSwitch = new AppSwitch(charge);
    chargeSwitch->setEnabled(false);
    line->addWidget(makeSwitchWithTexts(chargeSwitch, QStringLiteral("Cobrar ao assinar"),
                        QStringLiteral("Gera cobrança (Pix/boleto/link) sobre o recebível pendente mais antigo do "
                                       "paciente — em ajuste no módulo financeiro."),
                        charge),
        1);
    line->addWidget(new AppBadge(QStringLiteral("Em breve"), BadgeTone::neutral, {}, charge), 0, Qt::AlignTop);
    charge->setToolTip(QStringLiteral("Disponível quando o módulo financeiro for ajustado."));
    // The effect is set on the whole row, so the switch, its texts and the badge fade together.
    // The row takes ownership of it.
    auto* faded = new QGraphicsOpacityEffect(charge);
    faded->setOpacity(0.6);
    charge->setGraphicsEffect(faded);
    keepNaturalHeight(charge);
    fields()->addFullWidthField(charge);
}

RichTextEditor* TermTemplateEditorDialog::currentEditor() const { return isSheetView() ? m_sheetEditor : m_wideEditor; }

bool TermTemplateEditorDialog::isSheetView() const { return m_views->currentIndex() == 0; }

void TermTemplateEditorDialog::toggleSheetView()
{
    // The button names the view a click leads to, not the one on screen: on the sheet it reads
    // "Largura total", and at full width "Ver folha".
    const bool sheet = !isSheetView();
    m_views->setCurrentIndex(sheet ? 0 : 1);
    m_sheetToggle->setText(sheet ? QStringLiteral("Largura total") : QStringLiteral("Ver folha"));
    m_sheetToggle->setIcon(themedIcon(sheet ? u"crop_free" : u"description", appColors().ink));
}

void TermTemplateEditorDialog::previewPrint()
{
    const QVariant layout = m_printField->value();
    // The preview is made from the fields as they stand, so unsaved edits show in it. With the
    // clinic's default chosen it carries no print template id.
    TermPrintPreview preview { RichTextContent::plainTextFromController(*m_controller),
        m_controller->document().toJson(),
        layout.isValid() && !layout.toString().isEmpty() ? std::optional(layout.toString()) : std::nullopt,
        m_name->text() };
    whileAlive(this, openTermPrintPreview(this, preview), [] {});
}

QJsonObject TermTemplateEditorDialog::payload() const
{
    // The plain text and the delta are both taken from the one controller, so they describe the
    // same content whichever editor was used. This form has no field for auto_send, so it is
    // carried over: only a stored false stays false, while a missing, null or non-boolean value
    // goes out as true.
    QJsonObject body { { "name", m_name->text().trimmed() },
        { "content",
            QJsonObject { { "body", RichTextContent::plainTextFromController(*m_controller) },
                { "body_delta", RichTextContent::deltaJsonFromController(*m_controller) } } },
        { "procedure_ids", QJsonArray::fromStringList(m_linked) },
        { "auto_send", m_record.value(u"auto_send").toBool(true) || !m_record.value(u"auto_send").isBool() },
        { "create_task", m_createTask->isChecked() } };
    // There are three outcomes: a chosen template sends its id, an existing document without one
    // sends null, and a new document without one leaves the key out.
    const QVariant layout = m_printField->value();
    if (layout.isValid() && !layout.toString().isEmpty())
        body.insert("print_template_id", layout.toString());
    else if (isExisting())
        // An update without the key would keep the old print template on the service.
        body.insert("print_template_id", QJsonValue::Null);
    const QVariant assignee = m_assignee->value();
    // With the switch off the assignee is sent as null even though the hidden field still holds
    // it: 12 goes out as 12 with the switch on and as null with it off. The title below does not
    // depend on the switch.
    body.insert("task_assignee_user_id",
        m_createTask->isChecked() && assignee.isValid() ? QJsonValue(assignee.toLongLong()) : QJsonValue::Null);
    const QString title = m_taskTitle->text().trimmed();
    body.insert("task_title", title.isEmpty() ? QJsonValue::Null : QJsonValue(title));
    // When the activities block was not built there are no fields to read, so the settings come
    // from the record as it was loaded.
    const TermAutoDispatchSettings dispatch
        = m_dispatch ? m_dispatch->settings() : TermAutoDispatchSettings::fromTemplate(m_record);
    const QJsonObject keys = dispatch.toPayload();
    // Merged last: insert() replaces an existing key, so a dispatch key wins over one of the same
    // name set above.
    for (auto key = keys.begin(); key != keys.end(); ++key)
        body.insert(key.key(), key.value());
    return body;
}

void TermTemplateEditorDialog::save()
{
    if (!validateAndScrollToFirstError(fields()))
        return;
    // The service takes the keys sent whole: those left alone go back as they were read, or not at all.
    const QJsonObject sent = isExisting() ? untouchedKeysAsStored(payload(), m_opened, m_record) : payload();
    const PrintSettingsApi& api = readProvider(printSettingsApiProvider);
    if (isExisting()) {
        // The request gets its own copies of the body, the id and the lost flag, so it does not go
        // back to the form's fields once the save has started. The update and the create differ
        // only in the call and the id.
        m_saveAction->run([&api, sent, id = m_id, lost = m_lost] {
            return notingLostAnswer(discardValue(api.updateTermContractTemplate(id, sent)), lost);
        });
    } else {
        m_saveAction->run([&api, sent, lost = m_lost] {
            return notingLostAnswer(discardValue(api.createTermContractTemplate(sent)), lost);
        });
    }
}

QCoro::Task<bool> showTermTemplateEditor(
    QWidget* context, std::optional<QJsonObject> record, TermTemplateChoices choices, std::shared_ptr<bool> lost)
{
    auto* dialog = new TermTemplateEditorDialog(context, record, std::move(choices), std::move(lost));
    // A dialog closed without a result gives no answer, which counts as not saved, the same as an
    // explicit false.
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, TermTemplateEditorDialog::dialogKey);
    co_return answer && answer->toBool();
}

} // namespace oravela

#include "moc_term_template_editor_dialog.cpp"
