/*
 * Runs the form in which a ticket is written and sent, with its captures beside it. The form is
 * built from the shared draft and written back to it when the user minimises, closes or sends, so
 * the draft outlives the dialog. Captures are not held here: editing and removing go to the draft,
 * whose change signal redraws the column. Sending first collects the file id of each capture, then
 * creates the ticket, then discards the draft. While that runs `m_submitting` blocks the other
 * actions, and code after a wait checks that the dialog still exists.
 */
#include "features/support_tickets/widgets/support_ticket_composer_dialog.h"

#include "core/api/academy/academy_api.h"
#include "core/audio/voice_dictation_button.h"
#include "core/auth/auth_notifier.h"
#include "core/conversation/unanswered_sends.h"
#include "core/diagnostics/error_message.h"
#include "core/diagnostics/support_diagnostics.h"
#include "core/routing/link_target.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_select_field.h"
#include "features/support_tickets/models/support_ticket_texts.h"
#include "features/support_tickets/pending_shot_upload.h"
#include "features/support_tickets/support_ticket_draft.h"
#include "features/support_tickets/support_ticket_shots.h"
#include "features/support_tickets/widgets/ticket_form_columns.h"
#include "features/support_tickets/widgets/ticket_shots_column.h"
#include "features/tasks/screenshot_annotator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Values of the owner field's two options; only a comparison with the staff one sets the flag.
const QString ownerClinic = QStringLiteral("clinic");
const QString ownerStaff = QStringLiteral("staff");

FormDialogSizing composerSizing(QWidget* context)
{
    const QWidget* window = AppBreakpoints::applicationWindow(context);
    const double width = window ? window->width() : 1366;
    FormDialogSizing sizing;
    // Takes 88% of the window within fixed limits: 1366 gives about 1202, 1000 gives 880 and is
    // raised to 1000, 1920 gives about 1690 and is cut to 1440.
    sizing.requestedWidth = std::clamp(width * 0.88, 1000.0, 1440.0);
    return sizing;
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QString clinicName()
{
    const std::optional<QJsonObject> user = readProvider(authProvider).user();
    const QString name = user ? user->value(u"tenant").toObject().value(u"name").toString() : QString();
    // A missing user, tenant or name all end as an empty text, so the option still reads as a
    // sentence.
    return name.trimmed().isEmpty() ? QStringLiteral("esta clínica") : name;
}

// The id of the capture's background upload, or of a second upload when that one is missing or failed.
QCoro::Task<QString> shotFileId(SupportTicketDraftController* draft, TicketShot shot, qsizetype index)
{
    // The capture is passed by value because the draft's list may change during the waits. Its key
    // finds the upload, and its own bytes serve for a second one.
    const std::shared_ptr<PendingShotUpload> pending = draft->uploadFor(shot.key);
    if (pending) {
        std::optional<QString> id;
        // A failure of the background upload is dropped on purpose: it leads to the second upload
        // below, and only a failure of that one reaches the caller.
        try {
            QCoro::Task<QString> waiting = pending->fileId();
            auto awaitedId = co_await std::move(waiting);
            id = std::move(awaitedId);
        } catch (...) {
        }
        if (id)
            co_return *id;
    }
    QCoro::Task<QString> upload = uploadTicketShot(shot.result.pngBytes, index);
    const QString id = co_await std::move(upload);
    co_return id;
}

} // namespace

SupportTicketComposerDialog::SupportTicketComposerDialog(QWidget* context)
    : AppFormDialog(context, QStringLiteral("Abrir chamado"), composerSizing(context))
    , m_draft(readProvider(supportTicketDraftProvider))
    , m_categoryKey(m_draft.fields().category)
    , m_openAsStaff(m_draft.fields().openAsStaff)
{
    setObjectName(QStringLiteral("supportTicketComposer"));
    // Closed, the ticket stays as a draft for the draft bar.
    setAsksBeforeDroppingChanges(false);
    const TicketDraftFields& saved = m_draft.fields();
    // Must exist before `buildForm`, which creates the editor on top of it.
    m_body = RichTextEditor::controllerFromContent({ saved.bodyDeltaJson.value_or(QString()), saved.description });
    // The title's close button does the same as "Cancelar" and drops the draft, unlike `reject`,
    // which keeps it.
    dialogTitle()->setCloseAction([this] { cancel(); });

    m_shots = new TicketShotsColumn;
    connect(m_shots, &TicketShotsColumn::markRequested, this, [this](qsizetype index) { editShot(index); });
    // The column is not touched here; the draft's change signal brings the new list through
    // `renderShots`.
    connect(m_shots, &TicketShotsColumn::removeRequested, this, [this](qsizetype index) { m_draft.removeShot(index); });
    // Another capture needs the screen free, so asking for one puts the composer away; the draft
    // bar then takes the picture.
    connect(m_shots, &TicketShotsColumn::captureRequested, this, &SupportTicketComposerDialog::minimizeDraft);
    const QWidget* window = AppBreakpoints::applicationWindow(context);
    const int windowHeight = window ? window->height() : 768;
    // A window 768 high allows pictures of int(422.4) = 422 pixels; a compact one always allows
    // 220.
    m_shots->setMaxPictureHeight(AppBreakpoints::isCompact(context) ? 220 : int(windowHeight * 0.55));
    fields()->addFullWidthField(new TicketFormColumns(buildForm(), m_shots));
    fields()->addFullWidthField(buildNote());

    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_cancel->setObjectName(QStringLiteral("ticketCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &SupportTicketComposerDialog::cancel);
    QList<QPushButton*> actions { m_cancel };
    // On narrower windows the button is not made and the pointer stays null, which `setSubmitting`
    // allows for.
    if (AppBreakpoints::isWide(context)) {
        m_attachAnother = makeTextButton(QStringLiteral("Anexar outra tela"));
        m_attachAnother->setObjectName(QStringLiteral("ticketAttachAnother"));
        m_attachAnother->setIcon(themedIcon(u"photo_camera", currentAccent().primary));
        connect(m_attachAnother, &QPushButton::clicked, this, &SupportTicketComposerDialog::minimizeDraft);
        actions.append(m_attachAnother);
    }
    m_submit = makeFilledButton(QStringLiteral("Abrir chamado"));
    m_submit->setObjectName(QStringLiteral("ticketSubmit"));
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    actions.append(m_submit);
    setActions(actions);
    // The dialog refuses to be left while a ticket is being sent.
    setLeaveGuard([this] { return !m_submitting; }, [] {});

    connect(&m_draft, &Notifier::changed, this, &SupportTicketComposerDialog::renderShots);
    // The signal tells only of later changes, so the captures already in the draft are drawn once
    // here.
    renderShots();
    m_subject->setFocus();
}

// Qt deletes child widgets in the base class destructor, after this class's members are gone, so
// leaving the editor to it would be too late for the controller.
SupportTicketComposerDialog::~SupportTicketComposerDialog()
{
    // The editor goes first: it still watches the controller.
    delete m_editor;
    m_editor = nullptr;
}

QWidget* SupportTicketComposerDialog::buildForm()
{
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("ticketForm"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Outside an impersonated session the owner field and its hint do not exist, and the flag
    // keeps the draft's value.
    if (readProvider(authProvider).isImpersonated())
        column->addWidget(buildOwnerChoice(form));
    const std::optional<QString>& helpUrl = m_draft.helpUrl();
    const std::optional<QString>& helpLabel = m_draft.helpLabel();
    // The link needs both its address and its label; with one of them missing it is left out.
    if (helpUrl && helpLabel) {
        m_help = makeTextButton(*helpLabel, form);
        m_help->setObjectName(QStringLiteral("ticketHelpLink"));
        m_help->setIcon(themedIcon(u"help_outline", currentAccent().primary));
        // The address is copied into the handler, because the draft's own value is reset when the
        // draft is discarded.
        connect(m_help, &QPushButton::clicked, this, [this, url = *helpUrl] {
            const LinkTarget target = classifyLink(url);
            // Only addresses classified as browser links are opened; a press on another kind does
            // nothing.
            if (target.kind == LinkTarget::Kind::browser)
                openUrlOrNotice(this, target.url);
        });
        column->addWidget(m_help, 0, Qt::AlignLeft);
    }
    m_subject = new QLineEdit(m_draft.fields().subject);
    m_subject->setObjectName(QStringLiteral("ticketSubject"));
    m_subject->setPlaceholderText(QStringLiteral("Ex.: a agenda não abre"));
    column->addWidget(new AppFieldFrame(QStringLiteral("O que aconteceu?"), m_subject, form));

    m_category = new AppSelectField(QStringLiteral("Tipo"), form);
    m_category->setObjectName(QStringLiteral("ticketCategory"));
    QList<AppSelectOption> options;
    for (const TicketCategory& category : ticketCategories())
        options.append(AppSelectOption { category.key, category.label });
    m_category->setOptions(options);
    m_category->setValue(m_categoryKey);
    // Connected after the first value is set, so filling the field does not run the handler.
    connect(m_category, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        const QString key = value.toString();
        // A cleared field falls back to "bug", so the ticket is never sent with an empty category.
        m_categoryKey = key.isEmpty() ? QStringLiteral("bug") : key;
    });
    column->addWidget(m_category);

    auto* heading = new QHBoxLayout;
    auto* details = plainLabel(QStringLiteral("Detalhes"), form);
    details->setProperty("textRole", QStringLiteral("label"));
    heading->addWidget(details, 1);
    // A hidden field that only receives the dictated text; `appendDictation` moves it into the
    // editor, which the button is not connected to.
    m_dictation = new QLineEdit(form);
    m_dictation->setObjectName(QStringLiteral("ticketDictation"));
    m_dictation->hide();
    connect(m_dictation, &QLineEdit::textChanged, this, &SupportTicketComposerDialog::appendDictation);
    heading->addWidget(new VoiceDictationButton(m_dictation, QStringLiteral("Ditar os detalhes"), form));
    column->addLayout(heading);

    RichTextEditorOptions editorOptions;
    editorOptions.placeholder = QStringLiteral("O que você fez, o que esperava e o que apareceu.");
    editorOptions.minHeight = 200;
    editorOptions.maxHeight = 320;
    // The editor works on the controller without owning it, so saving reads `m_body` and not the
    // editor.
    m_editor = new RichTextEditor(m_body.get(), editorOptions, form);
    m_editor->setObjectName(QStringLiteral("ticketDetails"));
    column->addWidget(m_editor);
    return form;
}

QWidget* SupportTicketComposerDialog::buildOwnerChoice(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    m_owner = new AppSelectField(QStringLiteral("Este chamado é de quem?"), box);
    m_owner->setObjectName(QStringLiteral("ticketOwner"));
    m_owner->setOptions({ AppSelectOption { ownerClinic, QStringLiteral("Da clínica ") + clinicName() },
        AppSelectOption { ownerStaff, QStringLiteral("Meu, da equipe Oravela") } });
    m_owner->setValue(m_openAsStaff ? ownerStaff : ownerClinic);
    connect(m_owner, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // Kept in the dialog only; the draft gets it with the next `saveToDraft`.
        m_openAsStaff = value.toString() == ownerStaff;
        renderOwner();
    });
    column->addWidget(m_owner);
    m_ownerHint = plainLabel(QString(), box);
    m_ownerHint->setObjectName(QStringLiteral("ticketOwnerHint"));
    m_ownerHint->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(m_ownerHint);
    // Fills the hint for the starting choice, since the handler runs only on a change.
    renderOwner();
    return box;
}

void SupportTicketComposerDialog::renderOwner()
{
    if (!m_ownerHint)
        return;
    m_ownerHint->setText(m_openAsStaff
            ? QStringLiteral("Fica na sua conta do backoffice e não aparece para a clínica. A resposta chega no seu "
                             "e-mail.")
            : QStringLiteral("Fica na lista de chamados da clínica, como se ela mesma tivesse aberto, e a resposta "
                             "chega para ela."));
}

QWidget* SupportTicketComposerDialog::buildNote()
{
    auto* note = new QWidget;
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(note);
    icon->setPixmap(iconPixmap(u"info", currentAccent().primary, 18));
    row->addWidget(icon, 0, Qt::AlignTop);
    // Describes the diagnostics stored when the draft started, which are the ones sent, and not
    // the state at the time the composer is reopened.
    m_note = plainLabel(QStringLiteral("Enviamos junto: ") + describeDiagnostics(m_draft.diagnostics())
            + QStringLiteral(". Assim o suporte não precisa pedir esses dados."),
        note);
    m_note->setObjectName(QStringLiteral("ticketDiagnosticsNote"));
    row->addWidget(m_note, 1);
    return note;
}

void SupportTicketComposerDialog::appendDictation()
{
    const QString text = m_dictation->text();
    // Clearing the field below fires this handler again with an empty text, and this check ends
    // that second call.
    if (text.isEmpty())
        return;
    // The text was copied first. Emptying the field makes the next dictated piece arrive alone
    // instead of after the earlier ones.
    m_dictation->clear();
    // The document always ends with a line break: the words go right before it.
    const int at = std::max(0, m_body->length() - 1);
    // With "Oi" and its line break the length is 3, so " tudo" goes in at 2 and the cursor lands
    // at 2 + 5 = 7, ready for the next piece.
    m_body->replaceText(at, 0, text, TextSelection::collapsed(at + int(text.size())));
}

// Rebuilds the whole list in the draft's order, so the index the column reports back is valid for
// the draft.
void SupportTicketComposerDialog::renderShots()
{
    QList<QByteArray> pngs;
    for (const TicketShot& shot : m_draft.shots())
        pngs.append(shot.result.pngBytes);
    m_shots->setShots(pngs, m_draft.isFull());
}

void SupportTicketComposerDialog::setSubmitting(bool submitting)
{
    // The buttons below only show the state; this flag is what `cancel`, `reject`,
    // `minimizeDraft`, `editShot` and `submit` test.
    m_submitting = submitting;
    m_submit->setText(submitting ? QStringLiteral("Enviando…") : QStringLiteral("Abrir chamado"));
    m_submit->setEnabled(!submitting);
    m_cancel->setEnabled(!submitting);
    if (m_attachAnother)
        m_attachAnother->setEnabled(!submitting);
    m_shots->setSubmitting(submitting);
    dialogTitle()->setShowCloseButton(!submitting);
}

void SupportTicketComposerDialog::saveToDraft()
{
    TicketDraftFields fields;
    fields.category = m_categoryKey;
    // The delta keeps the formatting for reopening the composer, while the HTML and the plain text
    // are what the ticket sends.
    fields.bodyDeltaJson = RichTextEditor::deltaJsonFromController(*m_body);
    // An editor without content may still produce markup, so an empty text is stored instead.
    fields.descriptionHtml
        = RichTextEditor::isEmptyController(*m_body) ? QString() : RichTextEditor::htmlFromController(*m_body);
    fields.description = RichTextEditor::plainTextFromController(*m_body);
    fields.openAsStaff = m_openAsStaff;
    fields.subject = m_subject->text().trimmed();
    // Replaces all the fields at once and sends no change signal, so the captures are not redrawn.
    m_draft.saveFields(fields);
}

void SupportTicketComposerDialog::minimizeDraft()
{
    if (m_submitting)
        return;
    // Saved before minimising, because the dialog is about to close and its widgets hold the only
    // copy of the latest text.
    saveToDraft();
    m_draft.minimize();
    // Shown on the parent, since the dialog itself closes right after.
    AppNotice::info(parentWidget(),
        QStringLiteral("Chamado minimizado. Navegue até a tela e toque na câmera para anexar outro print."));
    // Calls the base class directly: the draft is already saved and minimised, so the override has
    // nothing to add.
    AppFormDialog::reject();
}

void SupportTicketComposerDialog::cancel()
{
    if (m_submitting)
        return;
    // Discarded before closing, so the draft is no longer active and no bar appears for it.
    m_draft.discard();
    AppFormDialog::reject();
}

void SupportTicketComposerDialog::reject()
{
    if (m_submitting)
        return;
    // Closing by any way that ends here keeps the text as a minimised draft. A draft already
    // discarded or minimised is left as it is, so a cancelled ticket does not come back.
    if (m_draft.isActive() && !m_draft.isMinimized()) {
        saveToDraft();
        m_draft.minimize();
    }
    AppFormDialog::reject();
}

QCoro::Task<> SupportTicketComposerDialog::editShot(qsizetype index)
{
    const QList<TicketShot>& shots = m_draft.shots();
    if (m_submitting || index < 0 || index >= shots.size())
        co_return;
    QPointer self(this);
    SupportTicketDraftController* draft = &m_draft;
    // Key, image and strokes are copied before the wait, because `shots` refers to the live list
    // and the index may name another capture afterwards.
    const quint64 key = shots[index].key;
    const QImage image = shots[index].result.image;
    const QList<Stroke> strokes = shots[index].result.strokes;
    QCoro::Task<std::optional<AnnotationResult>> marking = showScreenshotAnnotator(this, image, strokes);
    std::optional<AnnotationResult> result = co_await std::move(marking);
    // The capture may have moved or gone while the annotator was open.
    const qsizetype now = draft->indexOf(key);
    // Leaving the annotator keeps the old marks; a capture removed meanwhile is not added again.
    if (!result || now < 0)
        co_return;
    const std::optional<quint64> replaced = draft->replaceShot(now, std::move(*result));
    // The new picture has a new key and so needs an upload of its own. If the dialog is gone none
    // starts, and sending the ticket later makes up for it.
    if (replaced && self)
        startShotUpload(*draft, *replaced);
}

QCoro::Task<> SupportTicketComposerDialog::submit()
{
    if (m_submitting)
        co_return;
    const QString subject = m_subject->text().trimmed();
    // The subject is the only required field; an empty description is replaced by the subject in
    // the body.
    if (subject.isEmpty()) {
        AppNotice::warning(this, QStringLiteral("Diga em uma frase o que aconteceu."));
        co_return;
    }
    // Set before the first wait, so a second press finds the flag and returns.
    setSubmitting(true);
    // The submission is read back from the draft, so what is sent and what is kept after a failure
    // are the same text.
    saveToDraft();
    QPointer self(this);
    SupportTicketDraftController* draft = &m_draft;
    // A copy, so the loop keeps its length and order even if the draft changes during the uploads.
    const QList<TicketShot> shots = draft->shots();
    TicketSubmission submission;
    const TicketDraftFields& fields = draft->fields();
    submission.subject = fields.subject;
    submission.category = fields.category;
    submission.description = fields.description;
    submission.descriptionHtml = fields.descriptionHtml;
    submission.diagnostics = draft->diagnostics();
    submission.openAsStaff = fields.openAsStaff;
    int failedShots = 0;
    std::optional<QString> reason;
    // The captures are awaited one after another, which keeps their ids in order. A failed one
    // does not stop the ticket: of three with the second failing, two ids are sent, `failedShots`
    // is 1 and its reason goes into the notice.
    for (qsizetype j = 0; j < shots.size(); ++j) {
        try {
            QCoro::Task<QString> uploading = shotFileId(draft, shots[j], j);
            submission.screenshotFileIds.append(co_await std::move(uploading));
        } catch (...) {
            ++failedShots;
            reason = messageFromError(std::current_exception());
        }
    }
    // Gone while the captures uploaded: the ticket waits in the draft bar, nothing of it lost.
    if (!self) {
        draft->minimize();
        co_return;
    }
    std::exception_ptr failure;
    QJsonObject ticket;
    // A ticket whose answer was lost is opened again under its first key: the clinic gets one ticket.
    const QByteArray content
        = unansweredSendContent({ submission.subject, submission.category, submission.descriptionHtml,
            submission.description, submission.openAsStaff ? QStringLiteral("1") : QStringLiteral("0") });
    // The content compared between attempts leaves out the capture ids and the diagnostics. A
    // capture uploaded again gets a new id, and counting it would make a repeated send look like
    // another ticket.
    try {
        // Declared outside the callback, which refers to it, and kept in this coroutine until the
        // wait below ends.
        const QJsonObject body = supportTicketBody(submission);
        QCoro::Task<QJsonObject> creating = draft->sends().send<QJsonObject>(
            content, [&] { return readProvider(academyApiProvider).createSupportTicket(body); });
        QJsonObject created = co_await std::move(creating);
        ticket = std::move(created);
    } catch (...) {
        // Stored and handled after the block, so the failure path is separate from the reading of
        // the answer.
        failure = std::current_exception();
    }
    if (failure) {
        if (self) {
            // The draft and its unanswered sends are kept on failure: the form is usable again and
            // the user can press send once more.
            setSubmitting(false);
            AppNotice::error(this, errorNotice(QStringLiteral("Não foi possível abrir o chamado"), failure));
        }
        co_return;
    }
    const QJsonValue number = ticket.value(u"number");
    // Comes before the check on the dialog: the ticket exists now, so its draft must go even if
    // the dialog was closed meanwhile.
    draft->discard();
    if (!self)
        co_return;
    // A number that is not a text leaves the notice without one and closes the dialog with an
    // invalid answer, which the opener reports as no number.
    const QString numberText = number.isString() ? number.toString() : QString();
    AppNotice::success(parentWidget(), ticketOpenedNotice(numberText, failedShots, reason, submission.openAsStaff));
    // Cleared first, because the leave guard refuses to close the dialog while it is set.
    m_submitting = false;
    closeWith(number.isString() ? QVariant(numberText) : QVariant());
}

} // namespace oravela

#include "moc_support_ticket_composer_dialog.cpp"
