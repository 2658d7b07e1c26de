/*
 * Builds the writing form for one kind of patient document and keeps its text, title, tags,
 * professional and open record together. The body lives in a RichTextController shared by the
 * editor and the insert tools, while prescriptions and reports wrap that same editor in their own
 * modes. Edits flow to ComposerDrafts, button clicks start coroutines of ComposerActions, and
 * those work back through calls such as content(), replaceBody() and setSaving(). The refresh
 * methods derive visibility and locking from the current fields, so a change of state is followed
 * by the matching refresh.
 */
#include "features/patient_documents_panel/widgets/document_composer.h"

#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/rich_text/delta_sanitizer.h"
#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_select_field.h"
#include "features/documents/cid10_insert_button.h"
#include "features/documents/document_variable_menu.h"
#include "features/documents/prescription_medications_composer.h"
#include "features/patient_documents_panel/models/document_kind.h"
#include "features/patient_documents_panel/models/documents_panel_state.h"
#include "features/patient_documents_panel/widgets/composer_actions.h"
#include "features/patient_documents_panel/widgets/composer_drafts.h"
#include "features/patient_documents_panel/widgets/document_tag_picker.h"
#include "features/patient_documents_panel/widgets/prescription_modes.h"
#include "features/patient_documents_panel/widgets/report_modes.h"
#include "features/prescriptions/prescription_allergy_alert.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Takes the first name that is not blank after trimming: display_name, then name, then a generic
// word. A display_name of two spaces with the name "Ana" gives "Ana", so the select never shows an
// empty option.
QString professionalLabel(const QJsonObject& member)
{
    const QString display = readText(member, u"display_name").trimmed();
    if (!display.isEmpty())
        return display;
    const QString name = readText(member, u"name").trimmed();
    return name.isEmpty() ? QStringLiteral("Profissional") : name;
}

} // namespace

// The order matters: the body controller exists before build() hands it to the editor and the
// tools, and the actions and drafts exist before build() connects widgets to them. The title and
// body are connected only after build(), so that what it sets up in them does not count as typing.
DocumentComposer::DocumentComposer(DocumentsPanelState* state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_body(std::make_unique<RichTextController>())
{
    setObjectName(QStringLiteral("documentComposer"));
    m_actions = new ComposerActions(this);
    m_drafts = new ComposerDrafts(this);
    build();
    // textChanged also fires when code calls setText(), unlike textEdited, so a title set by a
    // template or a reopened document keeps a late draft out as well.
    connect(m_title, &QLineEdit::textChanged, this, [this] {
        m_drafts->noteTyping();
        m_drafts->schedule();
    });
    connect(m_body.get(), &RichTextController::documentChanged, this, [this] {
        m_drafts->noteTyping();
        m_drafts->schedule();
        if (m_modes)
            m_modes->noteEdit();
    });
    // The variable menu is missing when the user may not create documents, hence the test before
    // passing on the new values.
    connect(state, &DocumentsPanelState::tokensChanged, this, [this] {
        if (m_variables && m_state)
            m_variables->setValues(m_state->tokens());
    });
    // Started last, when the widgets that a restored draft writes into are there. The wait does
    // not hold up the constructor; the user can type meanwhile, and restore() then leaves the
    // draft out.
    whileAlive(this, m_drafts->restore(), [] {});
}

// The draft is flushed first, while the title, body and tags can still be read. Disconnecting the
// controller before it is disposed of keeps a last documentChanged from reaching the drafts, which
// are already closed by then.
DocumentComposer::~DocumentComposer()
{
    m_drafts->flush();
    m_drafts->dispose();
    disconnect(m_body.get(), nullptr, this, nullptr);
    RichTextContent::disposeController(*m_body);
}

// Creates the rows from top to bottom, then fills in their state. Widgets that belong to one kind
// stay null for the others, and the refresh methods rely on that: m_modes exists only for
// prescriptions and m_reportModes only for "exames" and "laudo".
void DocumentComposer::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("documentComposerScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(m_scroll);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(12, 12, 12, 12);
    m_column->setSpacing(10);
    // Without the permission only a message is shown. The hidden title field is still needed
    // because the constructor connects to it. The editor, the open header and the professional
    // field stay null, which makes arrange(), refreshOpenHeader() and refreshProfessionals()
    // return early, and the drafts never read content() because writes() is false.
    if (!m_state->inputs().canCreate) {
        auto* none = new QLabel(QStringLiteral("Sem permissão para criar documentos."), content);
        none->setObjectName(QStringLiteral("composerNoPermission"));
        none->setTextFormat(Qt::PlainText);
        none->setAlignment(Qt::AlignCenter);
        m_column->addWidget(none, 1);
        m_title = new QLineEdit(content);
        m_title->hide();
        m_scroll->setWidget(content);
        outer->addWidget(m_scroll);
        return;
    }
    m_column->addWidget(buildOpenHeader());
    if (m_state->kind() == u"exames" || m_state->kind() == u"laudo") {
        // Made before the title it stands above, so its segments come first in the Tab order too.
        m_reportModes = new ReportModes(this);
        m_column->addWidget(m_reportModes->switchBar());
    }
    if (document_kind::isPrescription(m_state->kind())) {
        m_modes = new PrescriptionModes(this);
        m_switchRow = new QWidget(content);
        auto* switchRow = new QHBoxLayout(m_switchRow);
        switchRow->setContentsMargins(0, 0, 0, 0);
        switchRow->addWidget(m_modes->switchBar());
        m_column->addWidget(m_switchRow);
        connect(m_modes, &PrescriptionModes::modeChanged, this, &DocumentComposer::refreshModeRows);
        // A change in the list of lines schedules a draft but is not noted as typing; typing
        // inside a line's field is, through the listener below. Both refresh the rows, since
        // "Salvar modelo" depends on the lines.
        connect(m_modes->medications(), &PrescriptionMedicationsController::changed, this, [this] {
            m_drafts->schedule();
            m_modes->noteEdit();
            refreshModeRows();
        });
        // The listener is a plain callback, not a Qt connection, so nothing drops it when the
        // composer is destroyed. The guarded pointer turns a late call into a no-op.
        const QPointer<DocumentComposer> self(this);
        m_modes->medications()->addFieldListener([self] {
            if (!self)
                return;
            self->m_drafts->noteTyping();
            self->m_drafts->schedule();
            self->m_modes->noteEdit();
            self->refreshModeRows();
        });
    }
    const std::optional<QString> standard = document_kind::standardTitle(m_state->kind());
    m_title = new QLineEdit(content);
    m_title->setObjectName(QStringLiteral("documentTitleField"));
    // Kinds with a standard title may leave the field blank, and the placeholder shows an example
    // of that title with the patient's name and the clinic's date. Other kinds get no hint, and
    // their label asks for a name.
    if (standard) {
        m_title->setPlaceholderText(QStringLiteral("Em branco: ")
            + document_kind::standardTitleExample(m_state->kind(), readText(m_state->inputs().patient, u"full_name"),
                readProvider(clinicClockProvider).today()));
        // A narrow composer cuts the hint (it holds the patient's name): the tooltip keeps it whole. Tooltips are
        // plain text, so it is given as it is.
        m_title->setToolTip(m_title->placeholderText());
    }
    m_titleFrame = new AppFieldFrame(
        standard ? QStringLiteral("Título no histórico (opcional)") : QStringLiteral("Nome do documento"), m_title,
        content);
    auto* titleRow = new QWidget(content);
    // Kept as a member because placeModeSwitch() inserts the prescription's mode switch at its
    // left end on wide layouts.
    m_titleRow = new QHBoxLayout(titleRow);
    m_titleRow->setContentsMargins(0, 0, 0, 0);
    m_titleRow->setSpacing(12);
    m_titleRow->addWidget(m_titleFrame, 1);
    m_column->addWidget(titleRow);
    m_busyControls.append(m_title);
    m_professionalBlock = new QWidget(content);
    auto* professionalColumn = new QVBoxLayout(m_professionalBlock);
    professionalColumn->setContentsMargins(0, 0, 0, 0);
    m_professional = new AppSelectField(QStringLiteral("Profissional"), m_professionalBlock);
    m_professional->setObjectName(QStringLiteral("documentProfessionalField"));
    m_professional->setHelperText(QStringLiteral("Nome que sai no documento"));
    // A null value means that nobody is chosen and is kept as no id, never as 0, which
    // toLongLong() would give.
    connect(m_professional, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_professionalId = value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
    });
    professionalColumn->addWidget(m_professional);
    m_professionalBlock->setVisible(false);
    m_busyControls.append(m_professional);
    m_column->addWidget(m_professionalBlock);
    m_tagsAndTools = buildToolsRow();
    // Short windows scroll the composer instead of squeezing its rows.
    m_tagsAndTools->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_column->addWidget(m_tagsAndTools);
    buildEditor();
    // The editor takes over page 0 of the modes' stack. Removing a page from a QStackedWidget does
    // not delete it, so the placeholder is deleted separately, and because the removal can change
    // the current page, index 0 is selected again.
    if (m_modes) {
        QWidget* placeholder = m_modes->body()->widget(0);
        m_modes->body()->removeWidget(placeholder);
        placeholder->deleteLater();
        m_modes->body()->insertWidget(0, m_editorHost);
        m_modes->body()->setCurrentIndex(0);
        m_column->addWidget(m_modes->body(), 1);
        // The alert asks for the prescription's text through this function whenever it needs it.
        // The guarded pointer makes the answer an empty text once the modes are gone.
        const QPointer<PrescriptionModes> modes = m_modes;
        auto* alert = new PrescriptionAllergyAlert(
            m_state->inputs().patientId, m_modes->edits(),
            [modes] { return modes ? modes->prescriptionText() : QString(); }, content);
        connect(m_modes, &PrescriptionModes::modeChanged, alert, &PrescriptionAllergyAlert::schedule);
        m_allergyAlert = alert;
        connect(alert, &PrescriptionAllergyAlert::warningChanged, this, &DocumentComposer::refreshModeRows);
        // The alert shows and hides itself; the row takes it away in "Memed".
        m_allergyRow = new QWidget(content);
        auto* alertRow = new QVBoxLayout(m_allergyRow);
        alertRow->setContentsMargins(0, 0, 0, 0);
        alertRow->addWidget(alert);
        m_column->addWidget(m_allergyRow);
    } else if (m_reportModes) {
        m_reportModes->setEditor(m_editorHost);
        m_column->addWidget(m_reportModes->body(), 1);
    } else {
        m_column->addWidget(m_editorHost, 1);
    }
    m_buttonsRow = new QWidget(content);
    auto* buttons = new QHBoxLayout(m_buttonsRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    m_clear = makeOutlinedButton(QStringLiteral("Limpar"), m_buttonsRow);
    m_clear->setObjectName(QStringLiteral("composerClear"));
    m_generate = makeFilledButton(document_kind::isPrescription(m_state->kind()) ? QStringLiteral("Gerar receita")
                                                                                 : QStringLiteral("Gerar documento"),
        m_buttonsRow);
    m_generate->setObjectName(QStringLiteral("composerGenerate"));
    m_generate->setIcon(themedIcon(u"description", currentAccent().onSecondary));
    m_generateBusy = new BusyButtonIcon(m_generate, currentAccent().onSecondary);
    // The click starts a coroutine that can wait for questions and for the service; whileAlive
    // ties it to this composer. The same pattern serves the other buttons.
    connect(m_clear, &QPushButton::clicked, this, [this] { whileAlive(this, m_actions->clearEditor(), [] {}); });
    connect(m_generate, &QPushButton::clicked, this, [this] { whileAlive(this, m_actions->generate(), [] {}); });
    buttons->addWidget(m_clear, 1);
    buttons->addWidget(m_generate, 1);
    m_column->addWidget(m_buttonsRow);
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll);
    // State is applied only now that every row exists. Restoring a mode can emit modeChanged,
    // which leads to refreshModeRows(), and that uses the title, tools, buttons and allergy rows
    // without testing them for null. The last call covers a restore that changes no mode.
    refreshOpenHeader();
    refreshBusy();
    if (m_modes)
        m_modes->restore();
    if (m_reportModes)
        m_reportModes->restore();
    refreshModeRows();
}

// The bar is built once for the composer's lifetime and shown only while a document is open;
// refreshOpenHeader() decides that and fills in the title.
QWidget* DocumentComposer::buildOpenHeader()
{
    m_openHeader = new QWidget(this);
    m_openHeader->setObjectName(QStringLiteral("openDocumentHeader"));
    auto* row = new QHBoxLayout(m_openHeader);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_openTitle = new ElidedLabel(QString(), m_openHeader);
    row->addWidget(m_openTitle, 1);
    // An empty icon name keeps the icon that comes with the kind; a given one replaces it, as for
    // "download" and "print". Each button also joins m_openButtons, so that refreshBusy() locks it
    // during a save.
    const auto add = [this, row](AppIconKind kind, const QString& icon, const QString& tooltip, auto run) {
        auto* button = new AppIconButton(kind, tooltip, m_openHeader, 18, 32);
        if (!icon.isEmpty())
            button->setIconName(icon);
        connect(button, &AppIconButton::clicked, this, run);
        row->addWidget(button);
        m_openButtons.append(button);
    };
    add(AppIconKind::send, QString(), QStringLiteral("Enviar"),
        [this] { whileAlive(this, m_actions->onOpenDocument(ComposerActions::OpenDocumentAction::send), [] {}); });
    add(AppIconKind::description, QStringLiteral("download"), QStringLiteral("Exportar PDF"),
        [this] { whileAlive(this, m_actions->onOpenDocument(ComposerActions::OpenDocumentAction::exportPdf), [] {}); });
    add(AppIconKind::check, QString(), QStringLiteral("Salvar"),
        [this] { whileAlive(this, m_actions->saveOpenDocument(), [] {}); });
    add(AppIconKind::description, QStringLiteral("print"), QStringLiteral("Imprimir"),
        [this] { whileAlive(this, m_actions->onOpenDocument(ComposerActions::OpenDocumentAction::print), [] {}); });
    add(AppIconKind::close, QString(), QStringLiteral("Novo documento"),
        [this] { whileAlive(this, m_actions->closeOpenDocument(), [] {}); });
    return m_openHeader;
}

QWidget* DocumentComposer::buildToolsRow()
{
    auto* block = new QWidget(this);
    // arrange() casts this layout back to QBoxLayout and turns it: tags beside the tools when
    // wide, above them when narrow. A layout of another class here would break that cast.
    auto* layout = new QBoxLayout(QBoxLayout::LeftToRight, block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_tagPicker = new DocumentTagPicker(m_state, block);
    connect(m_tagPicker, &DocumentTagPicker::edited, m_drafts, &ComposerDrafts::schedule);
    layout->addWidget(m_tagPicker, 1);
    m_tools = new QWidget(block);
    auto* tools = new QHBoxLayout(m_tools);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(6);
    m_variables = new DocumentVariableMenu(m_body.get(), m_state->tokens(), true, m_tools);
    tools->addWidget(m_variables);
    m_busyControls.append(m_variables);
    if (!document_kind::isPrescription(m_state->kind())) {
        auto* cid = new Cid10InsertButton(m_body.get(), m_tools);
        tools->addWidget(cid);
        m_busyControls.append(cid);
    } else {
        // Left out of m_busyControls on purpose of its state: refreshModeRows() enables it from
        // both the saving flag and the medication lines, and a plain unlock would enable it with
        // no line written.
        m_saveTopicModel = makeOutlinedButton(QStringLiteral("Salvar modelo"), m_tools);
        m_saveTopicModel->setObjectName(QStringLiteral("saveTopicModel"));
        connect(m_saveTopicModel, &QPushButton::clicked, this, &DocumentComposer::saveTopicModelRequested);
        tools->addWidget(m_saveTopicModel);
        m_recent = makeOutlinedButton(QStringLiteral("Últimas receitas"), m_tools);
        m_recent->setObjectName(QStringLiteral("recentPrescriptions"));
        connect(m_recent, &QPushButton::clicked, this,
            [this] { whileAlive(this, m_actions->insertRecentPrescription(), [] {}); });
        tools->addWidget(m_recent);
        m_busyControls.append(m_recent);
    }
    layout->addWidget(m_tools, 0, Qt::AlignTop);
    return block;
}

void DocumentComposer::buildEditor()
{
    m_editorHost = new QWidget(this);
    auto* layout = new QVBoxLayout(m_editorHost);
    layout->setContentsMargins(0, 0, 0, 0);
    m_editor = new RichTextEditor(
        m_body.get(), composerEditorOptions(document_kind::isPrescription(m_state->kind())), m_editorHost);
    m_editor->setObjectName(QStringLiteral("documentBodyEditor"));
    layout->addWidget(m_editor);
}

// The preferred professional counts only while none is chosen. With 7 already chosen, a list that
// arrives later with 3 as preferred leaves 7 in place; with none chosen, 3 is taken.
void DocumentComposer::setProfessionals(JsonList professionals, std::optional<qint64> preferred)
{
    m_professionals = std::move(professionals);
    if (!m_professionalId)
        m_professionalId = preferred;
    refreshProfessionals();
}

void DocumentComposer::chooseProfessional(qint64 id)
{
    m_professionalId = id;
    refreshProfessionals();
}

// Members whose id cannot be read as a number are skipped, as they could not be stored as a
// choice. The options are set before the value so that the value can find its entry. The field
// stays hidden for prescriptions and while there is nobody to offer.
void DocumentComposer::refreshProfessionals()
{
    if (!m_professional)
        return;
    QList<AppSelectOption> options;
    for (const QJsonObject& member : m_professionals) {
        if (const std::optional<qint64> id = jsonIdAsInt(member.value(u"id")))
            options.append({ *id, professionalLabel(member) });
    }
    m_professional->setOptions(options);
    m_professional->setValue(m_professionalId ? QVariant(*m_professionalId) : QVariant());
    m_professionalBlock->setVisible(!document_kind::isPrescription(m_state->kind()) && !options.isEmpty());
}

// Gathers what the drafts, the unsaved check and the actions work with. It needs the tag picker,
// so it may be called only on a composer built with permission to create. Medications stay empty
// for kinds without modes.
ComposerContent DocumentComposer::content() const
{
    ComposerContent content;
    content.title = m_title->text();
    content.bodyOps = m_body->document().toJson();
    content.bodyText = RichTextContent::plainTextFromController(*m_body);
    content.tagIds = m_tagPicker->selectedIds();
    if (m_modes)
        content.medications = m_modes->namedMedications();
    return content;
}

// Replaces the text with a single change: the new document is inserted at the start, then as many
// characters as the old one had are removed after it. With 4 old characters and 3 new ones, it
// inserts 3 and deletes the next 4, leaving 3. Operations that give no document become one line
// break, the smallest body. The cursor ends at the start.
void DocumentComposer::replaceBody(const QJsonArray& ops)
{
    const std::optional<Delta> document = Delta::documentFromJson(sanitizeDeltaOps(ops));
    Delta change;
    if (document) {
        for (const DeltaOp& op : document->ops())
            change.push(op);
    } else {
        change.insert(QStringLiteral("\n"));
    }
    change.remove(m_body->length());
    m_body->compose(change, TextSelection::collapsed(0));
}

void DocumentComposer::appendToBody(const QJsonArray& ops) { RichTextContent::appendTemplateOps(*m_body, ops); }

void DocumentComposer::setTitle(const QString& title) { m_title->setText(title); }

// Empties the text, the tags and the link to an open document, so that the next save is not taken
// for an update of it. The chosen professional stays. With keepMedications the prescription's
// lines stay too.
void DocumentComposer::clearAll(bool keepMedications)
{
    if (m_modes && !keepMedications)
        m_modes->medications()->clear();
    m_openDoc.reset();
    m_openDocFingerprint.reset();
    m_modelHomeType.reset();
    m_title->clear();
    replaceBody({});
    m_tagPicker->setSelectedIds({});
    refreshOpenHeader();
}

// The fingerprint is taken from the title and body as they stand now, so both must already hold
// the document's text; set afterwards, they would count as unsaved changes. Passing nothing drops
// the document and its fingerprint but leaves the text alone.
void DocumentComposer::setOpenDocument(std::optional<QJsonObject> document)
{
    m_openDoc = std::move(document);
    m_openDocFingerprint = m_openDoc
        ? std::optional<QString>(composer_snapshot::fingerprint(m_title->text(), m_body->document().toJson()))
        : std::nullopt;
    refreshOpenHeader();
}

// The given title goes into the record and the header, while the fingerprint uses the title field,
// because that is what hasUnsavedText() compares later. The two may differ, for instance when the
// field is blank.
void DocumentComposer::markOpenDocumentSaved(const QString& title)
{
    if (!m_openDoc)
        return;
    m_openDoc->insert("title", title);
    m_openDocFingerprint = composer_snapshot::fingerprint(m_title->text(), m_body->document().toJson());
    refreshOpenHeader();
}

void DocumentComposer::refreshOpenHeader()
{
    if (!m_openHeader)
        return;
    m_openHeader->setVisible(m_openDoc.has_value());
    if (m_openDoc) {
        const QString title = readText(*m_openDoc, u"title");
        m_openTitle->setText(title.isEmpty() ? QStringLiteral("Documento") : title);
    }
}

bool DocumentComposer::hasUnsavedText() const
{
    return composer_snapshot::hasUnsavedText(content(), m_openDocFingerprint);
}

void DocumentComposer::setSaving(bool saving)
{
    m_saving = saving;
    refreshBusy();
}

// Applies m_saving to every control, so it can be called again at any time with the same result.
// The body is made read-only through its controller, which the editor shares. The mode rows are
// refreshed as well because "Salvar modelo" depends on the saving flag.
void DocumentComposer::refreshBusy()
{
    for (QWidget* control : std::as_const(m_busyControls))
        control->setEnabled(!m_saving);
    for (AppIconButton* button : std::as_const(m_openButtons))
        button->setEnabled(!m_saving);
    if (m_editor)
        m_body->setReadOnly(m_saving);
    if (m_clear)
        m_clear->setEnabled(!m_saving);
    if (m_generate) {
        m_generate->setEnabled(!m_saving);
        m_generateBusy->setBusy(m_saving);
    }
    if (m_modes) {
        m_modes->setLocked(m_saving);
        refreshModeRows();
    }
    if (m_reportModes)
        m_reportModes->setLocked(m_saving);
    m_tagPicker->setLocked(m_saving);
}

// Puts a stored state back, but not evenly: the title and tags are always overwritten, with blanks
// when the state lacks them, while a missing or empty body or list of medications leaves the
// present one as it is. Tag ids that are not strings are skipped.
void DocumentComposer::applyEditorSnapshot(const QJsonObject& state)
{
    const std::optional<QJsonArray> ops = RichTextContent::opsFromDeltaJson(state.value(u"body_delta"));
    if (ops && !ops->isEmpty())
        replaceBody(*ops);
    m_title->setText(state.value(u"title").toString());
    QStringList tags;
    for (const QJsonValue& id : state.value(u"tag_ids").toArray()) {
        if (id.isString())
            tags.append(id.toString());
    }
    m_tagPicker->setSelectedIds(tags);
    if (!m_modes)
        return;
    QList<QJsonObject> lines;
    for (const QJsonValue& line : state.value(u"medications").toArray()) {
        if (line.isObject())
            lines.append(line.toObject());
    }
    if (!lines.isEmpty()) {
        m_modes->medications()->clear();
        m_modes->medications()->addAll(lines);
    }
    // Medication lines need a mode that shows them ("Tópico", or the assistant's).
    const PrescriptionModes::Mode mode = m_modes->mode();
    // Only lines that namedMedications() returns cause the switch. Two such lines in free mode
    // move the composer to the assisted one; in a mode that already shows them nothing changes.
    // The modes are told of the snapshot before setMode(), which sets off the mode's own signals.
    if (!m_modes->namedMedications().isEmpty()
        && (mode == PrescriptionModes::Mode::free || mode == PrescriptionModes::Mode::memed)) {
        m_modes->noteSnapshotApplied();
        m_modes->setMode(PrescriptionModes::Mode::assisted);
    }
}

void DocumentComposer::noteOutsidePrescriptionIssued()
{
    AppNotice::info(this, QStringLiteral("Receita emitida pela Memed."));
    Q_EMIT outsidePrescriptionIssued();
}

// Derives the visibility of every row from the mode: in "Memed" the title, tools, buttons and
// allergy rows all go. It also moves the switch, because the title row that may hold it has just
// been shown or hidden.
void DocumentComposer::refreshModeRows()
{
    if (!m_modes)
        return;
    const bool memed = m_modes->mode() == PrescriptionModes::Mode::memed;
    for (QWidget* row : { m_titleFrame->parentWidget(), m_tagsAndTools, m_buttonsRow })
        row->setVisible(!memed);
    // Without a warning the alert's row goes too, so no empty gap stays under the editor.
    m_allergyRow->setVisible(!memed && m_allergyAlert && m_allergyAlert->hasWarning());
    m_saveTopicModel->setVisible(m_modes->mode() == PrescriptionModes::Mode::assisted);
    // With two lines named and no save running the button is enabled; during a save, or with no
    // named line, it is not.
    m_saveTopicModel->setEnabled(!m_saving && !m_modes->namedMedications().isEmpty());
    placeModeSwitch();
}

// Wide and with a title shown, the mode switch stands at the title's left; otherwise in a row of its own.
void DocumentComposer::placeModeSwitch()
{
    if (!m_modes)
        return;
    // In "Memed" the title row is hidden and would take the switch with it, leaving no way back to
    // another mode, so the switch moves to its own row there even when the composer is wide.
    const bool beside = m_wide && m_modes->mode() != PrescriptionModes::Mode::memed;
    QWidget* bar = m_modes->switchBar();
    QBoxLayout* target = beside ? m_titleRow : static_cast<QBoxLayout*>(m_switchRow->layout());
    // Moves the bar only when it is not already in the target, so repeated refreshes do not
    // reparent it. Inserting it into one layout takes it out of the other.
    if (target->indexOf(bar) < 0) {
        target->insertWidget(0, bar, 0, Qt::AlignBottom);
        // Moved to another parent, a widget is hidden until shown again.
        bar->show();
    }
    m_switchRow->setVisible(!beside);
}

void DocumentComposer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

QWidget* DocumentComposer::bodyArea() const
{
    if (m_modes)
        return m_modes->body();
    if (m_reportModes)
        return m_reportModes->body();
    return m_editorHost;
}

// Runs on each resize but works only when a threshold is crossed. At 720 by 480 the composer is
// wide but not tall: tags and tools share a line and the body is fixed at 380. The "arranged"
// property lets the first call through even if the size matches the flags' starting values.
void DocumentComposer::arrange()
{
    if (!m_editor)
        return;
    const bool wide = width() >= 700;
    const bool tall = height() >= 520;
    if (wide == m_wide && tall == m_tall && m_editor->property("arranged").toBool())
        return;
    m_wide = wide;
    m_tall = tall;
    m_editor->setProperty("arranged", true);
    auto* row = static_cast<QBoxLayout*>(m_tagsAndTools->layout());
    row->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    placeModeSwitch();
    // Tall: the body takes the height between the fields and the buttons; short: the whole composer scrolls,
    // its body 380 high in every mode.
    QWidget* body = bodyArea();
    // setFixedHeight() sets both the minimum and the maximum, so going back to tall has to reset
    // both, or the body would stay at 380.
    if (tall) {
        body->setMinimumHeight(200);
        body->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        body->setFixedHeight(380);
    }
}

RichTextEditorOptions composerEditorOptions(bool prescription)
{
    RichTextEditorOptions options;
    options.placeholder = prescription ? QStringLiteral("Escreva a receita ou insira um modelo…")
                                       : QStringLiteral("Escreva o documento ou insira um modelo…");
    // The same 200 that arrange() gives the body as its minimum in a tall composer; change the two
    // together.
    options.minHeight = 200;
    options.expands = true;
    options.compactPreview = true;
    options.fullScreenTitle = prescription ? QStringLiteral("Receita") : QStringLiteral("Documento");
    options.allowTables = true;
    return options;
}

} // namespace oravela

#include "moc_document_composer.cpp"
