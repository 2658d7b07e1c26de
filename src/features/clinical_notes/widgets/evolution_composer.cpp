/*
 * Edits one patient's clinical note, from typing and draft keeping to saving, uploading
 * attachments and offering a return appointment. The fields live in m_fields and the text in
 * m_body; edits schedule a draft snapshot, and saveNote() builds the request from the same state.
 * While m_saving is set, text and templates handed in wait in m_heldTexts for the next body that
 * may take them. The widget can be destroyed at any wait, so coroutines hold a QPointer, and a
 * save that outlives the composer settles its draft through the shared SaveAfterClose and the
 * registry.
 */
#include "features/clinical_notes/widgets/evolution_composer.h"

#include "core/api/document/document_api.h"
#include "core/api/file/file_api.h"
#include "core/api/medical_record/medical_record_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/navigation/session_identity.h"
#include "core/rich_text/rich_text_content.h"
#include "core/routing/app_router.h"
#include "core/service_files/draft_autosaver.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/floating_dock/floating_editor_dock_controller.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "domain/appointments/upcoming_appointment.h"
#include "features/clinical_notes/models/note_templates.h"
#include "features/clinical_notes/services/text_alignment_preference.h"
#include "features/clinical_notes/widgets/composer_attachments.h"
#include "features/clinical_notes/widgets/composer_header_wrap.h"
#include "features/clinical_notes/widgets/evolution_composer_registry.h"
#include "features/clinical_notes/widgets/evolution_date_line.h"
#include "features/clinical_notes/widgets/evolution_tag_select.h"
#include "features/clinical_notes/widgets/record_templates_tab.h"
#include "features/documents/document_variables.h"
#include "features/medical_records/medical_record_signals.h"
#include "features/print_templates/record_tags_manager.h"
#include "features/recording/recording_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimeZone>
#include <QVBoxLayout>

#include <chrono>
#include <utility>

namespace oravela {

namespace {

// A note no tag was chosen for takes the clinic's first one.
void takeFirstTag(EvolutionNoteFields& fields, const JsonList& tags)
{
    // Without tags the fields stay as they are, so the note has no tag id.
    if (tags.isEmpty())
        return;
    // Id and record type change together, here and in the tagChosen handler; setting one alone
    // would send a tag with another tag's type.
    fields.tagId = jsonIdAsString(tags.first().value(u"id"));
    fields.recordType = evolution_note::recordTypeOfTag(tags.first());
}

const QString draftContext = QStringLiteral("medical_record");

EvolutionComposerRegistry& registry() { return readProvider(evolutionComposerRegistryProvider); }

std::optional<QJsonObject> signedInUser() { return readProvider(authProvider).user(); }

// An empty note, in the alignment this computer chose for new notes.
Delta freshBody()
{
    // In a Delta the alignment belongs to the newline that ends a paragraph, so an empty note
    // carries it on its single newline.
    return Delta().insert(QStringLiteral("\n"), readProvider(textAlignmentPreferenceProvider).attribute());
}

} // namespace

EvolutionComposer::EvolutionComposer(EvolutionComposerParams params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_body(std::make_unique<RichTextController>())
{
    setObjectName(QStringLiteral("evolutionComposer"));
    // Set before buildHeader(), which creates the title field with this text.
    m_fields.title = evolution_note::titleFor(now().date());
    // Keyed by user and clinic: nobody else signing in at this computer is offered the text.
    const QString storageKey
        = EditorDraft::storageKey(userAndClinicKey(signedInUser()), u"medical_record_" + m_params.patientId);
    m_autosaver = new DraftAutosaver(
        storageKey, ApiDraftRemote(readProvider(fileApiProvider), draftContext, m_params.patientId), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(m_params.floatingSessionId ? 0 : 16, 12, 16, 12);
    column->setSpacing(8);
    // Placed by the layout below, after the editor: the chips it makes later keep that place in the Tab order.
    m_attachments = new ComposerAttachments(m_params.patientId);
    // Needs m_attachments already made: the header asks it for the attach icon.
    column->addWidget(buildHeader());
    m_dateLine = new EvolutionDateLine(this);
    connect(m_dateLine, &EvolutionDateLine::todayChosen, this, &EvolutionComposer::useTodayDate);
    connect(m_dateLine, &EvolutionDateLine::datePicked, this, [this](const QDateTime& at) {
        adoptRecordedAt(at);
        scheduleDraftSave();
    });
    column->addWidget(m_dateLine);
    buildEditor();
    // Comes after buildEditor(), because it shows or hides the toolbar buttons created there. The
    // header starts wide; resizeEvent() makes it compact once the width is known.
    arrangeHeader(false);
    column->addWidget(m_editor, m_params.expandEditor ? 1 : 0);
    column->addWidget(m_attachments);
    if (!m_params.expandEditor)
        column->addStretch(1);
    // A new note starts with the alignment this computer chose.
    replaceBody(freshBody());
    // Connected after the fresh body went in, so opening an empty note does not by itself schedule
    // a draft.
    connect(m_body.get(), &RichTextController::documentChanged, this, &EvolutionComposer::scheduleDraftSave);
    // A handed-over draft with an empty body is refused by applyDraft(), and the stored draft is
    // then tried as if none had been given.
    if (!m_params.initialDraft.isEmpty() && applyDraft(m_params.initialDraft)) {
        // The handed-over text is the newest: it replaces the stored draft at once.
        m_autosaver->write(draftSnapshot());
    } else {
        // Not awaited: the constructor goes on, and the stored text may arrive later.
        restoreDraft();
    }
    // The tags may arrive before or after the stored draft. The tagsLoaded handler picks the first
    // tag only when none is set, and applyDraft() shows the draft's tag again, so the draft's
    // choice holds in both orders.
    m_tag->load();
    m_dateLine->showDate(m_fields.recordedAt);
    refreshControls();
    // From here on appendTextTo() can find this composer, so the widgets that appendText() uses
    // must exist by now.
    registry().enter(m_params.patientId, this);
}

EvolutionComposer::~EvolutionComposer()
{
    // Unregistered first, so no text is handed to a composer that is being destroyed.
    registry().leave(m_params.patientId, this);
    // handDraftToSave() may reset the title and the body. Still connected, those edits would
    // schedule further draft saves beside the ones written on purpose.
    disconnect(m_body.get(), nullptr, this, nullptr);
    disconnect(m_title, nullptr, this, nullptr);
    if (m_saving) {
        handDraftToSave();
    } else {
        m_autosaver->write(draftSnapshot(), true);
        m_autosaver->dispose();
    }
    RichTextContent::disposeController(*m_body);
}

// Closed while the note is saving: the save's answer decides which draft stays. A failed save keeps the
// note's text; a saved note leaves only what was handed in meanwhile, so it is not offered again.
void EvolutionComposer::handDraftToSave()
{
    // Copied because appendHeldTexts() empties the list, and the texts may be needed twice: after
    // the note being saved and, should that save succeed, on a fresh body.
    const QList<HeldText> held = m_heldTexts;
    // Cleared before the held texts are appended; otherwise appendText() would put them back in
    // the waiting list.
    m_saving = false;
    appendHeldTexts();
    const QJsonObject shown = draftSnapshot();
    const std::shared_ptr<SaveAfterClose> save = m_saveAfterClose;
    QJsonObject ifSaved = shown;
    // Once the fresh note has started, the body already belongs to the next note, and what is
    // shown is right for both outcomes.
    if (save && !save->freshStarted) {
        resetToFreshBody();
        m_heldTexts = held;
        appendHeldTexts();
        ifSaved = draftSnapshot();
    }
    // Closed while the request is in flight, the full text is written and ifSaved is left for
    // saveNote() to write on success. Closed during the upload, the note already exists, so
    // ifSaved is written at once.
    const bool settled = !save || save->created;
    m_autosaver->write(settled ? ifSaved : shown, true);
    m_autosaver->dispose();
    // Kept until the service has the last write, which may queue behind one in flight.
    registry().keepDraftSaver(m_autosaver);
    if (settled) {
        m_autosaver->releaseWhenIdle();
        return;
    }
    // The coroutine in saveNote() shares this object and releases the autosaver when the answer
    // comes.
    save->drafts = m_autosaver;
    save->draftIfSaved = ifSaved;
}

QString EvolutionComposer::dockOwnerKey(const QString& patientId)
{
    return floatingEditorOwnerKey(userAndClinicKey(signedInUser()), u"evolution:" + patientId);
}

bool EvolutionComposer::appendTextTo(
    const QString& patientId, const QString& text, const QString& label, const std::optional<QDateTime>& recordedAt)
{
    // False tells the caller that no composer is open for this patient and the text was not taken.
    EvolutionComposer* composer = registry().live(patientId);
    if (!composer)
        return false;
    composer->appendText(text, label, recordedAt);
    return true;
}

void EvolutionComposer::parkDraft(const QString& patientId) { registry().park(patientId); }

QJsonObject EvolutionComposer::takeParkedDraft(const QString& patientId) { return registry().takeParked(patientId); }

void EvolutionComposer::clearParked() { registry().clearParked(); }

// Puts the label in italics on a line of its own, followed by the text converted from Markdown.
// When the conversion gives nothing, the text goes in as it is, with the newline that a Delta
// paragraph needs.
QJsonArray EvolutionComposer::aiBlockOps(const QString& label, const QString& text)
{
    QJsonArray ops { QJsonObject { { "insert", label }, { "attributes", QJsonObject { { "italic", true } } } },
        QJsonObject { { "insert", "\n" } } };
    const std::optional<QJsonArray> converted = RichTextContent::opsFromAiMarkdown(text);
    if (converted && !converted->isEmpty()) {
        for (const QJsonValue& op : *converted)
            ops.append(op);
    } else {
        ops.append(QJsonObject { { "insert", QString(text + u'\n') } });
    }
    return ops;
}

QJsonObject EvolutionComposer::draftSnapshot() const
{
    // Works on a copy, with the title as the field shows it now, so taking a snapshot changes
    // nothing in the composer.
    EvolutionNoteFields fields = m_fields;
    fields.title = m_title->text();
    return evolution_note::draftSnapshot(fields, m_body->document().toJson(),
        RichTextContent::plainTextFromController(*m_body), readProvider(clinicClockProvider));
}

void EvolutionComposer::appendText(
    const QString& text, const QString& label, const std::optional<QDateTime>& recordedAt)
{
    if (text.trimmed().isEmpty())
        return;
    // The saved note's body makes way for a fresh one: text arriving meanwhile waits for that note.
    if (m_saving) {
        m_heldTexts.append({ .text = text, .label = label, .recordedAt = recordedAt, .templateOps = {} });
        return;
    }
    // The moment is first converted by the clinic's clock, since adoptRecordedAt() compares
    // calendar days and another time zone could give another day.
    if (recordedAt)
        adoptRecordedAt(readProvider(clinicClockProvider).at(*recordedAt));
    // Labelled text goes in as a block under its label. Text without a label goes in converted, or
    // as plain text when the conversion gives nothing.
    if (!label.trimmed().isEmpty()) {
        RichTextContent::appendTemplateOps(*m_body, aiBlockOps(label.trimmed(), text.trimmed()));
        return;
    }
    const std::optional<QJsonArray> converted = RichTextContent::opsFromAiMarkdown(text);
    if (converted && !converted->isEmpty()) {
        RichTextContent::appendTemplateOps(*m_body, *converted);
        return;
    }
    // Inserts before the newline that closes the document. With "abc" and its newline the length
    // is 4 and end is 3; adding "xyz" inserts a newline, "xyz" and a newline, five characters, and
    // puts the cursor at 8. In a blank body the leading newline is left out.
    const int end = m_body->length() - 1;
    const QString inserted
        = (m_body->plainText().trimmed().isEmpty() ? QString() : QStringLiteral("\n")) + text + u'\n';
    Delta change;
    change.retain(end).insert(inserted);
    m_body->compose(change, TextSelection::collapsed(end + int(inserted.size())));
}

// Creates the header's widgets without placing them. arrangeHeader() does that, and does it again
// whenever the width crosses the compact limit.
QWidget* EvolutionComposer::buildHeader()
{
    m_header = new QWidget(this);
    QWidget* header = m_header;
    m_title = new QLineEdit(m_fields.title, header);
    m_title->setObjectName(QStringLiteral("evolutionTitle"));
    m_titleFrame = new AppFieldFrame(QStringLiteral("Título"), m_title, header);
    m_titleFrame->setMinimumWidth(ComposerHeaderWrap::titleMinimum);
    // A blank title makes validate() fail, which stops saveNote() before anything is sent.
    m_titleFrame->setValidator([this]() -> std::optional<QString> {
        if (m_title->text().trimmed().isEmpty())
            return QStringLiteral("Informe o título");
        return std::nullopt;
    });
    connect(m_title, &QLineEdit::textChanged, this, [this](const QString& text) {
        // applyDraft() has already put the draft's title into m_fields, so the flag skips writing
        // it back.
        if (!m_settingTitle)
            m_fields.title = text;
        scheduleDraftSave();
    });
    m_tag = new EvolutionTagSelect(header);
    connect(m_tag, &EvolutionTagSelect::tagChosen, this, [this](const QJsonObject& tag) {
        m_fields.tagId = jsonIdAsString(tag.value(u"id"));
        m_fields.recordType = evolution_note::recordTypeOfTag(tag);
        scheduleDraftSave();
    });
    connect(m_tag, &EvolutionTagSelect::tagsLoaded, this, [this] {
        // A tag that came from a draft or was already chosen is kept; the first tag is a fallback.
        if (!m_fields.tagId)
            takeFirstTag(m_fields, m_tag->tags());
        m_tag->showChosen(m_fields.tagId);
    });
    m_origin = new AppChipSelect(QStringLiteral("Origem"), header);
    m_origin->setObjectName(QStringLiteral("evolutionOrigin"));
    m_origin->setIcon(AppIconKind::sell);
    m_origin->setOptions(labeledValueOptions({ { QStringLiteral("medico"), QStringLiteral("Médico") },
        { QStringLiteral("triagem"), QStringLiteral("Triagem") },
        { QStringLiteral("outros"), QStringLiteral("Outros") } }));
    m_origin->setValue(m_fields.origin);
    connect(m_origin, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_fields.origin = value.toString();
        // Marks the origin as the user's own choice, which guessOrigin() then leaves alone. Code
        // that changes the selector for a guess or a fresh note blocks its signals, so that is not
        // mistaken for a choice.
        m_originByHand = true;
        scheduleDraftSave();
    });
    m_recording = new RecordingButton(m_params.patientId, m_params.patient.value(u"full_name").toString(), header);
    m_save = makeFilledButton(QStringLiteral("Salvar"), header);
    m_save->setObjectName(QStringLiteral("evolutionSave"));
    m_save->setIcon(themedIcon(QStringLiteral("save"), Qt::white));
    m_saveBusy = new BusyButtonIcon(m_save, Qt::white);
    connect(m_save, &QPushButton::clicked, this, [this] { saveNote(); });
    m_templatesIcon = new AppIconButton(AppIconKind::description, QStringLiteral("Inserir modelo"), header);
    m_templatesIcon->setObjectName(QStringLiteral("evolutionInsertTemplateIcon"));
    connect(m_templatesIcon, &QAbstractButton::clicked, this, [this] { insertTemplate(m_templatesIcon); });
    m_attachIcon = m_attachments->createAttachIconButton(header);
    m_windowButtonCompact = buildWindowButton(true);
    return header;
}

// The widgets stay where they were made; only the layout that places them is made again.
void EvolutionComposer::arrangeHeader(bool compact)
{
    m_compact = compact;
    // The wrap keeps plain pointers to the two lines of the layout and moves widgets between them,
    // so it goes before the layout does.
    delete m_headerWrap;
    // Deleting a layout leaves its widgets alive, and a widget accepts a new layout only once the
    // old one is gone.
    delete m_header->layout();
    if (compact) {
        auto* column = new QVBoxLayout(m_header);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto* fields = new QHBoxLayout;
        fields->addWidget(m_titleFrame, 1);
        fields->addWidget(m_tag);
        column->addLayout(fields);
        auto* tools = new QHBoxLayout;
        tools->addWidget(m_origin);
        tools->addStretch(1);
        tools->addWidget(m_templatesIcon);
        tools->addWidget(m_attachIcon);
        tools->addWidget(m_windowButtonCompact);
        column->addLayout(tools);
        auto* actions = new QHBoxLayout;
        actions->addWidget(m_recording, 3);
        actions->addWidget(m_save, 2);
        column->addLayout(actions);
    } else {
        // Where the row cannot keep the title readable beside the actions, they go on a line under it.
        auto* lines = new QVBoxLayout(m_header);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(8);
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        lines->addLayout(row);
        auto* actionsRow = new QHBoxLayout;
        actionsRow->setSpacing(8);
        // Keeps the actions at the right edge when the wrap appends them to this line.
        actionsRow->addStretch(1);
        lines->addLayout(actionsRow);
        row->addWidget(m_titleFrame, 1);
        row->addWidget(m_tag);
        row->addWidget(m_origin);
        row->addWidget(m_recording);
        row->addWidget(m_save);
        // The wrap adds up the title's 200 pixels and each visible action with its spacing.
        // Actions 100, 90, 120 and 80 wide need 200 + 390 + 4 × 8 = 622, so in a header 600 wide
        // they move to the second line.
        m_headerWrap = new ComposerHeaderWrap(m_header, row, actionsRow, { m_tag, m_origin, m_recording, m_save });
    }
    // Templates, attach and window buttons exist twice: in the editor's toolbar for the wide
    // header and as a second set in the header for the compact one. One set is hidden whenever the
    // other is shown.
    for (QWidget* inToolbar : { static_cast<QWidget*>(m_templates), m_attachText, m_windowButton })
        inToolbar->setVisible(!compact);
    for (QWidget* inHeader :
        { static_cast<QWidget*>(m_templatesIcon), static_cast<QWidget*>(m_attachIcon), m_windowButtonCompact })
        inHeader->setVisible(compact);
}

void EvolutionComposer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = width() < compactWidth;
    // Rebuilt only when the limit is crossed; within one mode, resizing leaves the layout and its
    // wrap in place.
    if (compact != m_compact)
        arrangeHeader(compact);
}

// Inline, the composer is a card of the history; in the dock, the window frames it.
void EvolutionComposer::paintEvent(QPaintEvent*)
{
    if (m_params.floatingSessionId)
        return;
    QPainter painter(this);
    paintRestingSurfaceCard(painter, rect(), devicePixelRatioF());
}

// The trailing buttons are created first because the editor receives them in its options.
void EvolutionComposer::buildEditor()
{
    m_templates = makeTextButton(QStringLiteral("Inserir modelo"), this);
    m_templates->setObjectName(QStringLiteral("evolutionInsertTemplate"));
    connect(m_templates, &QPushButton::clicked, this, [this] { insertTemplate(m_templates); });
    m_windowButton = buildWindowButton(false);
    RichTextEditorOptions options;
    options.placeholder = QStringLiteral("Conteúdo do registro…");
    // Inline, minimum and maximum are both 320, which fixes the height. Expanded, the editor
    // starts at 200 and has no maximum set.
    options.minHeight = m_params.expandEditor ? 200 : 320;
    if (!m_params.expandEditor)
        options.maxHeight = 320;
    options.expands = m_params.expandEditor;
    options.autoFocus = m_params.autofocus;
    options.compactPreview = true;
    options.fullScreenTitle = QStringLiteral("Registro");
    m_attachText = m_attachments->createAttachButton(this);
    options.toolbarTrailing = { m_templates, m_attachText, m_windowButton };
    m_editor = new RichTextEditor(m_body.get(), options, this);
    m_editor->setObjectName(QStringLiteral("evolutionBody"));
}

// In the dock the button leads back to the record; inline it moves the note to the dock. The
// suffix keeps the object names of the two copies apart.
QWidget* EvolutionComposer::buildWindowButton(bool compact)
{
    QWidget* parent = compact ? m_header : static_cast<QWidget*>(this);
    const QString suffix = compact ? QStringLiteral("Compact") : QString();
    if (m_params.floatingSessionId) {
        auto* back = makeTextButton(QStringLiteral("Voltar ao prontuário"), parent);
        back->setObjectName(u"evolutionReturn" + suffix);
        back->setIcon(themedIcon(u"south_west", currentAccent().primary));
        connect(back, &QPushButton::clicked, this, &EvolutionComposer::returnToRecord);
        return back;
    }
    auto* detach = new AppIconButton(AppIconKind::openInNew, QStringLiteral("Destacar para a barra lateral"), parent);
    detach->setObjectName(u"evolutionDetach" + suffix);
    connect(detach, &QAbstractButton::clicked, this, &EvolutionComposer::detach);
    return detach;
}

void EvolutionComposer::scheduleDraftSave()
{
    // The autosaver can outlive the composer, kept by the registry, so the callback checks that
    // there is still something to take a snapshot of.
    QPointer<EvolutionComposer> self(this);
    m_autosaver->schedule([self] { return self ? self->draftSnapshot() : QJsonObject(); });
}

QCoro::Task<> EvolutionComposer::restoreDraft()
{
    QPointer<EvolutionComposer> self(this);
    const std::optional<QJsonObject> stored = co_await m_autosaver->restore();
    if (!self || !stored)
        co_return;
    // Text typed while the draft was read wins over it.
    if (!RichTextContent::isEmptyController(*m_body))
        co_return;
    // A stored draft that cannot be applied, because its body is empty, is dropped so it is not
    // tried again at the next opening.
    if (applyDraft(*stored))
        AppNotice::info(this, QStringLiteral("Recuperei o que você tinha escrito aqui"));
    else
        m_autosaver->discard();
}

bool EvolutionComposer::applyDraft(const QJsonObject& draft)
{
    // The body is tested before any field is touched: a refused draft leaves the composer as it
    // was.
    const std::unique_ptr<RichTextController> restored
        = RichTextContent::controllerFromContent({ readText(draft, u"body_delta"), {} });
    if (RichTextContent::isEmptyController(*restored))
        return false;
    // The current fields are passed along with the draft, and the widgets below are then set from
    // the result.
    m_fields = evolution_note::fieldsFromDraft(draft, m_fields, readProvider(clinicClockProvider));
    m_settingTitle = true;
    m_title->setText(m_fields.title);
    m_settingTitle = false;
    m_origin->setValue(m_fields.origin);
    replaceBody(restored->document());
    m_tag->showChosen(m_fields.tagId);
    m_dateLine->showDate(m_fields.recordedAt);
    return true;
}

// Changes the document inside the existing controller, because the editor holds a pointer to it.
// The new content is inserted in front and the old length removed behind it: replacing "abc" by
// "xy", each with its newline, inserts 3 characters, removes 4 and leaves the cursor at 2, before
// the last newline. As an edit it also counts as a change for the draft.
void EvolutionComposer::replaceBody(const Delta& document)
{
    Delta change;
    for (const DeltaOp& op : document.ops())
        change.push(op);
    change.remove(m_body->length());
    m_body->compose(change, TextSelection::collapsed(std::max(0, document.length() - 1)));
}

const JsonList& EvolutionComposer::tags() const { return m_tag->tags(); }

void EvolutionComposer::guessOrigin(const QString& title)
{
    // A guess goes one way, from "medico" to "triagem", and never over a choice made by hand.
    if (m_originByHand || m_fields.origin != u"medico" || !evolution_note::namesTriage(title))
        return;
    m_fields.origin = QStringLiteral("triagem");
    // Blocked so that the selector's handler does not record the guess as the user's choice.
    const QSignalBlocker quiet(m_origin);
    m_origin->setValue(m_fields.origin);
    AppNotice::info(this, QStringLiteral("Etiqueta do registro ajustada para Triagem. Dá para trocar ali no seletor."));
}

void EvolutionComposer::adoptRecordedAt(const QDateTime& at)
{
    const QDate today = now().date();
    // Today's date is not adopted: an unset recordedAt already stands for the moment of saving.
    if (at.date() == today)
        return;
    const QString title = m_title->text().trimmed();
    // The title follows the date while it is blank or still a default title, for today or for the
    // date adopted before. A title the user wrote stays. This is worked out before recordedAt is
    // replaced, since the old date is needed for the comparison.
    const bool followTitle = title.isEmpty() || evolution_note::isDefaultTitleOf(title, today)
        || (m_fields.recordedAt && evolution_note::isDefaultTitleOf(title, m_fields.recordedAt->date()));
    m_fields.recordedAt = at;
    if (followTitle)
        m_title->setText(evolution_note::titleFor(at.date()));
    m_dateLine->showDate(m_fields.recordedAt);
}

void EvolutionComposer::useTodayDate()
{
    // Compared before the reset, for the same reason: a default title for the old date becomes
    // today's, another text is kept.
    if (m_fields.recordedAt && evolution_note::isDefaultTitleOf(m_title->text(), m_fields.recordedAt->date()))
        m_title->setText(evolution_note::titleFor(now().date()));
    m_fields.recordedAt.reset();
    m_dateLine->showDate(m_fields.recordedAt);
    scheduleDraftSave();
}

void EvolutionComposer::refreshControls()
{
    // The attach buttons are missing here because m_attachments disables its own in setSaving().
    for (QWidget* control : { static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_tag),
             static_cast<QWidget*>(m_origin), static_cast<QWidget*>(m_save), static_cast<QWidget*>(m_templates),
             static_cast<QWidget*>(m_templatesIcon), m_windowButton, m_windowButtonCompact })
        control->setEnabled(!m_saving);
    m_attachments->setSaving(m_saving);
    m_recording->setStartBlocked(m_saving);
    lockBody(m_saving);
    m_saveBusy->setBusy(m_saving);
}

void EvolutionComposer::appendHeldTexts()
{
    // The list is taken out before the loop, as appending can add to it while a save is running.
    // Callers clear m_saving first, or the texts would go back to waiting.
    const QList<HeldText> held = std::exchange(m_heldTexts, {});
    for (const HeldText& text : held) {
        // An entry holds either a text or template operations; empty operations mark a text.
        if (text.templateOps.isEmpty())
            appendText(text.text, text.label, text.recordedAt);
        else
            appendTemplate(text.templateOps);
    }
}

// A template fetched while the note was saving goes into the note that follows, as text handed in does.
void EvolutionComposer::appendTemplate(const QJsonArray& ops)
{
    if (m_saving) {
        m_heldTexts.append({ .text = {}, .label = {}, .recordedAt = std::nullopt, .templateOps = ops });
        return;
    }
    RichTextContent::appendTemplateOps(*m_body, ops);
}

// The controller's flag only stops the toolbar; the text surface takes keys until it is locked too.
void EvolutionComposer::lockBody(bool locked)
{
    m_body->setReadOnly(locked);
    m_editor->textEdit()->setReadOnly(locked);
}

QCoro::Task<> EvolutionComposer::saveNote()
{
    if (m_saving)
        co_return;
    const QString text = RichTextContent::plainTextFromController(*m_body).trimmed();
    if (!m_titleFrame->validate())
        co_return;
    if (text.isEmpty()) {
        AppNotice::info(this, QStringLiteral("Preencha título e conteúdo"));
        co_return;
    }
    // Runs before the fields are copied, so the request carries the adjusted origin.
    guessOrigin(m_title->text().trimmed());
    // One reference moment serves the whole save: the return date is counted from it, and the
    // appointment check later uses it too, even if the day changes in between.
    const QDateTime reference = m_fields.recordedAt.value_or(now());
    const std::optional<ReturnDue> due = returnDueFrom(text, reference.date());
    EvolutionNoteFields fields = m_fields;
    fields.title = m_title->text();
    const QJsonObject payload
        = evolution_note::createPayload(fields, text, m_body->document().toJson(), readProvider(clinicClockProvider));
    QPointer<EvolutionComposer> self(this);
    // Shared between this coroutine and the composer, so the destructor can leave its autosaver
    // and the draft for a successful save where the code after the wait finds them.
    const auto afterClose = std::make_shared<SaveAfterClose>();
    m_saveAfterClose = afterClose;
    m_saving = true;
    refreshControls();
    // The retry of a note whose answer was lost is the same write, so the service keeps one note; a note
    // changed since is another. Kept by the registry, it is the same write from the floating window too.
    const std::optional<EvolutionComposerRegistry::UnconfirmedNote> lost = registry().unconfirmed(m_params.patientId);
    if (lost && lost->payload == payload)
        m_writes = lost->writes;
    else
        m_writes.renew();
    const EvolutionComposerRegistry::UnconfirmedNote sent { payload, m_writes };
    // Copied because the members are gone if the composer is closed during the request.
    const QString patientId = m_params.patientId;
    QJsonObject created;
    try {
        // The guard ends before the wait: writes sent meanwhile by other screens keep keys of their own.
        QCoro::Task<QJsonObject> create = [&] {
            const WriteActionGuard keys(m_writes);
            return readProvider(medicalRecordApiProvider).createMedicalRecord(m_params.patientId, payload);
        }();
        QJsonObject answer = co_await std::move(create);
        created = std::move(answer);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // When the outcome is unknown, the payload and its write keys are kept, so the same note
        // sent again repeats the same write. A definite failure settles the payload instead.
        if (isOutcomeUnknown(failure))
            registry().keepUnconfirmed(patientId, sent);
        else
            registry().settle(patientId, payload);
        if (self) {
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao salvar registro"), failure));
            // Cleared before appendHeldTexts(), so the waiting texts join the note that failed to
            // save and is still in the editor.
            m_saving = false;
            m_saveAfterClose.reset();
            refreshControls();
            appendHeldTexts();
        } else if (afterClose->drafts) {
            // The closed composer's text stays as its draft.
            afterClose->drafts->releaseWhenIdle();
        }
        co_return;
    }
    registry().settle(patientId, payload);
    if (!self) {
        // The note is in: its text leaves the draft the closed composer wrote, or it would come back as
        // "Recuperei…" and invite the same note twice.
        if (afterClose->drafts) {
            afterClose->drafts->write(afterClose->draftIfSaved, true);
            afterClose->drafts->releaseWhenIdle();
        }
        readProvider(medicalRecordSavedProvider).increment();
        co_return;
    }
    // From here the note exists: closing the composer during the upload must no longer leave its
    // text as a draft.
    afterClose->created = true;
    // The picked files go up before the history reloads, so the new note shows them.
    const QString recordId = jsonIdAsString(readMap(created, u"record").value(u"id")).value_or(QString());
    QCoro::Task<QString> upload = m_attachments->uploadTo(recordId);
    const QString attachmentsTold = co_await std::move(upload);
    // Signalled before the check on self, so the history reloads even if the composer was closed
    // during the upload.
    readProvider(medicalRecordSavedProvider).increment();
    if (!self)
        co_return;
    if (!attachmentsTold.isEmpty())
        AppNotice::info(this, attachmentsTold);
    startFreshNote();
    // The body now belongs to the next note, so closing during the lookup below keeps what is
    // shown as its draft.
    afterClose->freshStarted = true;
    co_await offerReturnOrConfirm(due, reference);
    if (!self)
        co_return;
    // Cleared only after the follow-up. Texts handed in until then have waited, and they now go
    // into the fresh note in the order they came.
    m_saving = false;
    m_saveAfterClose.reset();
    refreshControls();
    appendHeldTexts();
}

void EvolutionComposer::startFreshNote()
{
    m_originByHand = false;
    m_fields.tagId.reset();
    m_fields.recordType = QStringLiteral("note");
    // The select shows the tag that the next save really sends.
    takeFirstTag(m_fields, m_tag->tags());
    m_tag->showChosen(m_fields.tagId);
    // Unlocked here rather than at the end of the save, so the next note can be typed while the
    // appointments are looked up.
    lockBody(false);
    resetToFreshBody();
    // Comes last: the resets above change title and body, which schedules draft saves, and the
    // stored draft still holds the saved note.
    m_autosaver->discard();
}

void EvolutionComposer::resetToFreshBody()
{
    // Resets what belongs to the note's text: date, title, origin and body. The tag and the mark
    // of a hand-made origin are left to startFreshNote(), as handDraftToSave() uses this function
    // just to build a draft.
    m_fields.recordedAt.reset();
    m_fields.origin = QStringLiteral("medico");
    m_title->setText(evolution_note::titleFor(now().date()));
    {
        const QSignalBlocker quiet(m_origin);
        m_origin->setValue(m_fields.origin);
    }
    replaceBody(freshBody());
    m_dateLine->showDate(m_fields.recordedAt);
}

QCoro::Task<> EvolutionComposer::offerReturnOrConfirm(std::optional<ReturnDue> due, QDateTime reference)
{
    QPointer<EvolutionComposer> self(this);
    // Without a return date this stays false, and the plain confirmation is shown.
    bool unbooked = false;
    if (due) {
        try {
            auto load = readProvider(patientRecordApiProvider).getPatientAppointments(m_params.patientId);
            const JsonList appointments = co_await std::move(load);
            // The note's own moment decides: its consultation time, or the moment it was saved.
            unbooked = !hasUpcomingAppointment(appointments, readProvider(clinicClockProvider).toUtc(reference));
        } catch (...) {
            unbooked = false; // Unknown: no offer rather than a wrong one.
        }
    }
    if (!self)
        co_return;
    if (!unbooked) {
        AppNotice::info(this, QStringLiteral("Registro adicionado ao prontuário"));
        co_return;
    }
    // The link takes the date as yyyy-MM-dd, while the notice shows day and month. The action
    // captures the finished path, so it works after the composer is closed.
    const QString path = u"/agenda?patient=" + m_params.patientId + u"&date=" + due->date.toString(Qt::ISODate);
    AppNotice::success(this,
        u"Registro salvo. Retorno em " + due->label + u" (" + due->date.toString(QStringLiteral("dd/MM"))
            + u") ainda sem horário marcado",
        { .actionLabel = QStringLiteral("Agendar retorno"),
            .onAction = [path] { readProvider(appRouterProvider).go(path); },
            .duration = std::chrono::seconds(10) });
}

QCoro::Task<> EvolutionComposer::insertTemplate(QWidget* anchor)
{
    // One menu at a time: a second press while the templates load or one is inserted would open another.
    if (m_pickingTemplate)
        co_return;
    m_pickingTemplate = true;
    QPointer<EvolutionComposer> self(this);
    // Frees the menu on each way out, including the early returns and an exception.
    const auto picked = qScopeGuard([self] {
        if (self)
            self->m_pickingTemplate = false;
    });
    // The button is watched separately, since the menu is anchored to it and it may be destroyed
    // during a wait.
    QPointer<QWidget> button(anchor);
    JsonList templates;
    try {
        const DocumentFilters query {
            .documentType = QStringLiteral("other"), .status = QStringLiteral("published"), .patientId = QString()
        };
        auto awaitedTemplates = co_await readProvider(documentApiProvider).getDocuments(query);
        templates = std::move(awaitedTemplates);
    } catch (...) {
        if (self)
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar modelos"), std::current_exception()));
    }
    // After a failed load the list is empty but the menu still opens, with its entry for managing
    // templates.
    if (!self || !button)
        co_return;
    const QList<AppSelectOption> options = note_templates::menuOptions(m_fields.recordType, templates);
    const AppSelectManage manage { {}, true, QStringLiteral("Criar e gerenciar modelos…") };
    const SelectMenuSettings search { .searchHint = QStringLiteral("Buscar modelo…"), .selected = {} };
    const std::optional<AppSelectMenuResult> chosen = co_await showAppSelectSearchMenu(button, options, manage, search);
    if (!self || !chosen)
        co_return;
    if (chosen->manage) {
        co_await showAppManageDialog(this, new RecordTemplatesTab);
        // The menu comes back with what was created there.
        if (self && button) {
            // Cleared by hand because the guard acts only when this coroutine ends, after the
            // nested call; that call would otherwise return at its first check.
            m_pickingTemplate = false;
            co_await insertTemplate(button);
        }
        co_return;
    }
    const QString value = chosen->value.toString();
    if (value == note_templates::builtInValue) {
        appendTemplate(note_templates::anamnesisOps());
        co_return;
    }
    // The menu answers with a value only, so the label is looked up again to serve as the title
    // for guessOrigin().
    for (const AppSelectOption& option : options) {
        if (option.value.toString() == value)
            co_await insertLoadedTemplate(value, option.label);
    }
}

QCoro::Task<> EvolutionComposer::insertLoadedTemplate(QString templateId, QString title)
{
    QPointer<EvolutionComposer> self(this);
    guessOrigin(title);
    QJsonObject document;
    try {
        auto awaitedDocument = co_await readProvider(documentApiProvider).getDocument(templateId);
        document = std::move(awaitedDocument);
    } catch (...) {
        if (self)
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao inserir modelo"), std::current_exception()));
        co_return;
    }
    if (!self)
        co_return;
    std::optional<QJsonObject> clinic;
    const std::optional<QJsonObject> user = signedInUser();
    // The clinic's data comes from the signed-in user's tenant. Without one, clinic stays unset
    // and the variables are built without it.
    if (user && user->value(u"tenant").isObject())
        clinic = user->value(u"tenant").toObject();
    const VariableValues values = document_variables::buildTokens(clinic, user, m_params.patient, now());
    const std::optional<QJsonArray> ops = RichTextContent::opsFromDeltaJson(document.value(u"body_delta"));
    // Formatted content is preferred, with the variables replaced inside its operations. When
    // there is none, the stored plain text is used, and a blank one inserts nothing.
    if (ops && !ops->isEmpty()) {
        appendTemplate(note_templates::applyValuesToOps(*ops, values));
        co_return;
    }
    const QString text = note_templates::applyValues(
        RichTextContent::plainTextFromStored(document.value(u"body_delta"), readText(document, u"body")), values);
    if (text.trimmed().isEmpty())
        co_return;
    appendTemplate(QJsonArray { QJsonObject { { "insert", QString(text + u'\n') } } });
}

void EvolutionComposer::detach()
{
    FloatingEditorDockController& dock = readProvider(floatingEditorDockProvider);
    const QString ownerKey = dockOwnerKey(m_params.patientId);
    // One dock window per user, clinic and patient: a second press brings the open one back
    // instead of starting another copy of the note.
    if (const FloatingEditorSession* open = dock.sessionOf(ownerKey)) {
        dock.restore(open->id);
        return;
    }
    // Taken now and captured by value, because the function below builds the floating composer
    // without relying on this one. Passed as initialDraft, the snapshot also replaces the stored
    // draft there.
    const QJsonObject snapshot = draftSnapshot();
    const QString title = m_title->text().trimmed();
    const EvolutionComposerParams params = m_params;
    dock.open(
        [params, snapshot](const QString& id) {
            EvolutionComposerParams floating = params;
            floating.autofocus = false;
            floating.expandEditor = true;
            floating.floatingSessionId = id;
            floating.initialDraft = snapshot;
            return new EvolutionComposer(floating);
        },
        title.isEmpty() ? QStringLiteral("Registro sem título") : title, { .ownerKey = ownerKey });
}

void EvolutionComposer::returnToRecord()
{
    // Parked first, while this composer is still registered; takeParkedDraft() then hands the text
    // on. Closing the window comes last, because it ends this composer's own session.
    parkDraft(m_params.patientId);
    readProvider(appRouterProvider).go(u"/pacientes/" + m_params.patientId + u"/prontuario?tab=historico");
    if (m_params.floatingSessionId)
        readProvider(floatingEditorDockProvider).close(*m_params.floatingSessionId);
}

QDateTime EvolutionComposer::now() const { return readProvider(clinicClockProvider).now(); }

} // namespace oravela

#include "moc_evolution_composer.cpp"
