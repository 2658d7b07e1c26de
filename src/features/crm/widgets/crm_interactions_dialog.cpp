/*
 * Shows a lead's interaction history above a form that registers a new interaction, and reads the
 * history again after each successful save. load() fills m_history, redrawHistory() turns it into
 * rows, and save() builds the request and hands it to m_saveAction. A picked file is uploaded at
 * once and the form keeps its id, which save() sends. A suggestion from the AI is likewise
 * remembered by id in m_pendingSuggestion until it is reported as accepted or not, so the steps
 * that place, replace or save text have to keep that id in step.
 */
#include "features/crm/widgets/crm_interactions_dialog.h"

#include "core/api/concierge/concierge_api.h"
#include "core/api/crm/crm_api.h"
#include "core/api/file/file_api.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/api/whatsapp/whatsapp_fallback.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/state/clinic_branding_notifier.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/atendimento/ready_message_picker.h"
#include "features/crm/crm_dialogs.h"
#include "features/crm/crm_format.h"
#include "features/crm/models/crm_interactions.h"
#include "features/crm/widgets/crm_list_body.h"
#include "features/whatsapp/whatsapp_template_formatter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QStringList crmAttachmentExtensions { "jpg", "jpeg", "png", "webp", "gif", "pdf", "doc", "docx", "xls", "xlsx",
    "mp3", "m4a", "ogg", "wav", "mp4" };

// Maps a result to its tone and the tone to a colour. Success, danger and muted come from the
// theme, while the warning amber is fixed; the muted tone leaves the switch and shares the final
// return.
QColor crmResultColor(const QString& result)
{
    switch (crmInteractionResultTone(result)) {
    case CrmResultTone::success:
        return appColors().success;
    case CrmResultTone::warning:
        return QColor(0xFF, 0xA0, 0x00);
    case CrmResultTone::danger:
        return appColors().danger;
    case CrmResultTone::muted:
        break;
    }
    return appColors().inkMuted;
}

// The pairs hold the key first and the label second, while labeledValueOption takes them the other
// way round. The key becomes the option's value, which save() later reads back and puts in the
// draft.
QList<AppSelectOption> crmPairOptions(const QList<QPair<QString, QString>>& pairs)
{
    QList<AppSelectOption> options;
    for (const auto& [key, label] : pairs)
        options.append(labeledValueOption(label, key));
    return options;
}

} // namespace

// Keeps only the id, name and phone of the lead, not the record itself. The phone is trimmed so
// that one made of blanks counts as missing, and buildStrip() then leaves out the WhatsApp button.
CrmInteractionsDialog::CrmInteractionsDialog(QWidget* context, QJsonObject lead, bool suggestOnOpen)
    : AppDialog(dialogParentFor(context))
    , m_leadId(crmLeadId(lead))
    , m_leadName(crmLeadName(lead))
    , m_phone(readText(lead, u"phone").trimmed())
    , m_suggestOnOpen(suggestOnOpen)
    , m_body(new CrmListBody(QStringLiteral("Nenhuma interação registrada")))
{
    setObjectName(QStringLiteral("crmInteractionsDialog"));
    const QString title = QStringLiteral("Interações — ") + m_leadName;
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 520)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(10);
    column->addWidget(new AppDialogTitle(title));
    m_body->setMinimumHeight(120);
    column->addWidget(m_body, 1);
    connect(m_body, &CrmListBody::retryRequested, this, &CrmInteractionsDialog::load);
    column->addWidget(new DividerLine);
    column->addWidget(buildForm());
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(new DialogActions({ close }));
    // Leaves 48 pixels of the window free, but never caps the dialog below 480. A window 900 high
    // gives a limit of 852 and an opening height of 720; one 500 high gives 452, raised to 480,
    // and the dialog opens at 480. Without a window the limit is 700.
    const int room = context && context->window() ? context->window()->height() - 48 : 700;
    setMaximumHeight(std::max(480, room));
    resize(width(), std::min(720, maximumHeight()));
    // Runs last, since the answer is drawn in m_body and may go on to suggestReply(), which uses
    // the form's fields and m_saveAction.
    load();
}

// Builds the fields in reading order, then the save action with the list of widgets it locks. The
// members assigned here and in buildStrip() are used without null checks elsewhere, except
// m_whatsApp.
QWidget* CrmInteractionsDialog::buildForm()
{
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* selects = new QHBoxLayout;
    m_type = new AppSelectField(QStringLiteral("Tipo"));
    m_type->setObjectName(QStringLiteral("crmInteractionType"));
    m_type->setOptions(crmPairOptions(crmInteractionTypes()));
    m_type->setValue(QStringLiteral("note"));
    m_result = new AppSelectField(QStringLiteral("Resultado (opcional)"));
    m_result->setObjectName(QStringLiteral("crmInteractionResult"));
    // "Nenhum" carries a null value, which save() turns into an empty text and so leaves the
    // result out of the draft.
    QList<AppSelectOption> results { labeledValueOption(QStringLiteral("Nenhum"), QVariant()) };
    results.append(crmPairOptions(crmInteractionResults()));
    m_result->setOptions(results);
    selects->addWidget(m_type, 1);
    selects->addWidget(m_result, 1);
    column->addLayout(selects);
    // Has to come before the list of locked widgets below, because buildStrip() is what creates
    // the buttons named in it.
    column->addWidget(buildStrip());
    m_attachmentChip = new QWidget;
    m_attachmentChip->setObjectName(QStringLiteral("crmInteractionAttachment"));
    auto* chip = new QHBoxLayout(m_attachmentChip);
    chip->setContentsMargins(0, 0, 0, 0);
    auto* clip = new QLabel(m_attachmentChip);
    clip->setPixmap(iconPixmap(QStringLiteral("attach_file"), appColors().inkMuted, 16));
    m_attachmentName = makeWrappedLabel(QString(), m_attachmentChip);
    m_attachmentName->setWordWrap(false);
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover anexo"), m_attachmentChip, 16, 28);
    // Only forgets the file: the id and name are cleared and the chip is hidden, with no request
    // sent to the server.
    connect(remove, &AppIconButton::clicked, this, [this] {
        m_storedFileId.reset();
        m_storedFileName.clear();
        showAttachment();
    });
    chip->addWidget(clip);
    chip->addWidget(m_attachmentName, 1);
    chip->addWidget(remove);
    column->addWidget(m_attachmentChip);
    m_attachmentChip->hide();
    m_description = new QPlainTextEdit;
    m_description->setObjectName(QStringLiteral("crmInteractionDescription"));
    keepTextAreaLines(m_description, 2, 4);
    m_descriptionFrame = new AppFieldFrame(QStringLiteral("Descrição"), m_description);
    column->addWidget(m_descriptionFrame);
    auto* next = new QHBoxLayout;
    m_nextAction = new AppDateField(QStringLiteral("Próxima ação (opcional)"));
    m_nextAction->setObjectName(QStringLiteral("crmInteractionNextAction"));
    m_nextAction->setClearTip(QStringLiteral("Remover data"));
    // Today comes from the clinic's clock, so the limits do not depend on this computer's own
    // date. The last day allowed is 730 days ahead.
    const QDate today = readProvider(clinicClockProvider).today();
    m_nextAction->setLimits(today, today.addDays(730));
    // A next step is seldom for the same day: with none chosen the calendar opens on tomorrow.
    m_nextAction->setInitialDate(today.addDays(1));
    m_todo = new QLineEdit;
    m_todo->setObjectName(QStringLiteral("crmInteractionTodo"));
    m_todoFrame = new AppFieldFrame(QStringLiteral("O que fazer"), m_todo);
    m_todoFrame->hide();
    // The "what to do" field shows only while a date is chosen. Removing the date hides it without
    // clearing it, so choosing a date again brings the typed text back.
    connect(
        m_nextAction, &AppDateField::valueChanged, this, [this](QDate day) { m_todoFrame->setVisible(day.isValid()); });
    next->addWidget(m_nextAction, 1);
    next->addWidget(m_todoFrame, 1);
    column->addLayout(next);
    m_saveButton = makeFilledButton(QStringLiteral("Registrar interação"));
    m_saveButton->setObjectName(QStringLiteral("crmInteractionSave"));
    connect(m_saveButton, &QPushButton::clicked, this, &CrmInteractionsDialog::save);
    column->addWidget(m_saveButton, 0, Qt::AlignRight);
    m_saveAction = new SaveAction(this, m_saveButton, QStringLiteral("Erro ao registrar interação"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    QList<QWidget*> locked { m_type, m_result, m_templates, m_suggest, m_attach, remove, m_description, m_nextAction,
        m_todo };
    // The button exists only for a lead with a phone, so it joins the list conditionally.
    if (m_whatsApp)
        locked.append(m_whatsApp);
    m_saveAction->lockWhileSaving(locked);
    return form;
}

QWidget* CrmInteractionsDialog::buildStrip()
{
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The icons take the palette's button text colour so that they match the labels beside them.
    const QColor ink = palette().color(QPalette::ButtonText);
    m_templates = makeTextButton(QStringLiteral("Modelos"), strip);
    m_templates->setObjectName(QStringLiteral("crmInteractionTemplates"));
    m_templates->setIcon(themedIcon(QStringLiteral("quickreply"), ink));
    connect(m_templates, &QPushButton::clicked, this, [this] {
        // Each message the picker hands over goes through the callback; the end of the picker
        // itself needs no further step.
        whileAlive(
            this, showReadyMessagePicker(this, [this](const QJsonObject& item) { appendReadyMessage(item); }), [] {});
    });
    row->addWidget(m_templates);
    m_suggest = makeTextButton(QStringLiteral("Sugerir (IA)"), strip);
    m_suggest->setObjectName(QStringLiteral("crmInteractionSuggest"));
    m_suggest->setIcon(themedIcon(QStringLiteral("auto_awesome"), ink));
    m_suggestBusy = new BusyButtonIcon(m_suggest, ink);
    connect(m_suggest, &QPushButton::clicked, this, &CrmInteractionsDialog::suggestReply);
    m_attach = makeTextButton(QStringLiteral("Anexar"), strip);
    m_attach->setObjectName(QStringLiteral("crmInteractionAttach"));
    m_attach->setIcon(themedIcon(QStringLiteral("attach_file"), ink));
    m_attachBusy = new BusyButtonIcon(m_attach, ink);
    connect(m_attach, &QPushButton::clicked, this, &CrmInteractionsDialog::pickAttachment);
    row->addWidget(m_suggest);
    row->addWidget(m_attach);
    // Reads m_phone, which the constructor's initialiser list has already set and trimmed.
    if (!m_phone.isEmpty()) {
        m_whatsApp = makeTextButton(QStringLiteral("WhatsApp"), strip);
        m_whatsApp->setObjectName(QStringLiteral("crmInteractionWhatsApp"));
        m_whatsApp->setIcon(themedIcon(QStringLiteral("chat"), ink));
        connect(m_whatsApp, &QPushButton::clicked, this, &CrmInteractionsDialog::openWhatsApp);
        row->addWidget(m_whatsApp);
    }
    row->addStretch(1);
    return strip;
}

// Reads the history for the first time, after "retry", after a save and after a save whose outcome
// is unknown. The redraw at the end shows the waiting state at once; the one in the callback shows
// the answer.
void CrmInteractionsDialog::load()
{
    // The optional lets the task be created inside the guard's block and used after it. The guard
    // thus names this dialog as the request's owner only while the request is being started.
    std::optional<QCoro::Task<JsonList>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(crmApiProvider).getCrmLeadInteractions(m_leadId));
    }
    loadInto(this, m_history, std::move(*task), [this](std::exception_ptr error) {
        if (error)
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao carregar interações"), error));
        redrawHistory();
        // The flag is used up by the first answer, good or bad. If the first load fails and a
        // retry succeeds, no suggestion is asked for automatically.
        const bool first = std::exchange(m_firstLoad, false);
        // A history that could not be read gives the AI nothing to answer.
        if (first && !error && m_suggestOnOpen)
            suggestReply();
    });
    redrawHistory();
}

// Chooses between error, spinner and rows from the state of m_history, so it can be called at any
// moment of a load.
void CrmInteractionsDialog::redrawHistory()
{
    // The error replaces the list only when there is nothing to show. If a reload fails while
    // earlier rows are still held, those rows stay and only the notice from load() tells of the
    // failure.
    if (m_history.status() == LoadStatus::failed && !m_history.hasValue()) {
        m_body->showError(QStringLiteral("Não foi possível carregar as interações."));
        return;
    }
    // An empty history read again waits with the spinner; rows already shown stay until the answer.
    if (!m_history.hasValue() || (m_history.isLoading() && m_history.value()->isEmpty())) {
        m_body->showLoading();
        return;
    }
    QList<QWidget*> rows;
    for (const QJsonObject& interaction : *m_history.value())
        rows.append(historyRow(interaction));
    m_body->showRows(rows);
}

// Builds one row: the type's icon, then its label and result tag, the content, the attachment
// link, the next action and the footer. The optional parts are left out entirely when the record
// lacks them.
QWidget* CrmInteractionsDialog::historyRow(const QJsonObject& interaction)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("crmInteractionRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(10);
    const QString type = readText(interaction, u"type");
    auto* icon = new QLabel(row);
    icon->setObjectName(QStringLiteral("crmInteractionTypeIcon"));
    // A WhatsApp contact carries the program's WhatsApp mark: the chat glyph in the messenger's green.
    const QColor iconColor = type == u"whatsapp" ? QColor(0x25, 0xD3, 0x66) : appColors().inkMuted;
    icon->setPixmap(iconPixmap(crmInteractionTypeIcon(type), iconColor, 20));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* first = new QHBoxLayout;
    first->addWidget(makeWrappedLabel(crmInteractionTypeLabel(type), row, "strong"));
    const QString result = readText(interaction, u"result");
    if (!result.isEmpty()) {
        QLabel* tag = makeWrappedLabel(crmInteractionResultLabel(result), row);
        tag->setObjectName(QStringLiteral("crmInteractionResultTag"));
        const QColor color = crmResultColor(result);
        // The tag's background is the text colour at 12% opacity. It is written out as HexArgb
        // because the plain name() drops the alpha, which would make the background solid and hide
        // the text.
        QColor fill = color;
        fill.setAlphaF(0.12);
        tag->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; padding: 1px 6px; "
                                          "font-weight: 600; }")
                               .arg(color.name(), fill.name(QColor::HexArgb)));
        first->addWidget(tag);
    }
    first->addStretch(1);
    texts->addLayout(first);
    texts->addWidget(makeWrappedLabel(readText(interaction, u"content"), row));
    const QJsonObject file = readMap(interaction, u"stored_file");
    if (!file.isEmpty()) {
        const QString name = readText(file, u"original_name");
        // A file without a name still gets a link, labelled "Anexo".
        QPushButton* link = makeTextButton(name.isEmpty() ? QStringLiteral("Anexo") : plainButtonText(name), row);
        link->setObjectName(QStringLiteral("crmInteractionFile"));
        link->setIcon(themedIcon(crmAttachmentIcon(readText(interaction, u"media_type")), appColors().inkMuted));
        link->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-decoration: underline; }")
                                .arg(currentAccent().primary.name()));
        const QString id = jsonIdAsString(file.value(u"id")).value_or(QString());
        // The id is captured by value, because the click comes long after this method has
        // returned.
        connect(link, &QPushButton::clicked, this, [this, id] { openAttachment(id); });
        texts->addWidget(link, 0, Qt::AlignLeft);
    }
    if (const std::optional<QString> next = crmNextActionText(interaction))
        texts->addWidget(makeWrappedLabel(*next, row, "muted"));
    texts->addWidget(
        makeWrappedLabel(crmInteractionFooter(interaction, readProvider(clinicClockProvider)), row, "muted"));
    line->addLayout(texts, 1);
    return row;
}

// Draws the chip from m_storedFileId and m_storedFileName, so callers change those two first. The
// id alone decides whether the chip shows.
void CrmInteractionsDialog::showAttachment()
{
    m_attachmentChip->setVisible(m_storedFileId.has_value());
    // Shortening in the middle keeps both the start of the name and its extension readable within
    // 320 pixels.
    m_attachmentName->setText(m_attachmentName->fontMetrics().elidedText(m_storedFileName, Qt::ElideMiddle, 320));
}

void CrmInteractionsDialog::pickAttachment()
{
    // One upload at a time, and none during a save, whose request body has already been built with
    // the earlier file id.
    if (m_uploading || m_saveAction->isSaving())
        return;
    FilePickOptions options;
    options.extensions = crmAttachmentExtensions;
    whileAlive(this, readProvider(filePickerProvider).pickFiles(this, options),
        [this](std::optional<QList<ChosenFile>> files) {
            // Covers both a dismissed picker and an empty choice; the attachment already there
            // stays.
            if (!files || files->isEmpty())
                return;
            // The form holds a single attachment, so only the first file is taken.
            const ChosenFile file = files->first();
            setUploading(true);
            // Set here rather than around the picker, so that it is in force when the upload
            // request is started.
            const RequestOwnerGuard owner(this);
            whileAlive(
                this,
                readProvider(fileApiProvider)
                    .uploadStoredFile(
                        file.bytes, file.name, storedFileMimeType(file.name), QStringLiteral("crm_lead_interaction")),
                [this, name = file.name](QString id) {
                    // Both outcomes have to end the uploading state, or "Registrar interação"
                    // would stay disabled.
                    setUploading(false);
                    // A second upload replaces the first one's id. A failed upload never reaches
                    // this line, so an earlier attachment survives it.
                    m_storedFileId = id;
                    m_storedFileName = name;
                    showAttachment();
                },
                [this](std::exception_ptr error) {
                    setUploading(false);
                    AppNotice::info(this, errorNotice(QStringLiteral("Erro ao anexar arquivo"), error));
                });
        });
}

// Registering waits for the file: sent meanwhile, the interaction would go without it.
void CrmInteractionsDialog::setUploading(bool uploading)
{
    // The flag backs up the disabled buttons: pickAttachment() and save() test it themselves.
    m_uploading = uploading;
    m_attach->setEnabled(!uploading);
    m_attachBusy->setBusy(uploading);
    m_saveButton->setEnabled(!uploading);
}

// Asks for the download address on each click instead of keeping one from the history.
void CrmInteractionsDialog::openAttachment(const QString& storedFileId)
{
    whileAlive(
        this, readProvider(fileApiProvider).getStoredFileDownloadUrl(storedFileId),
        [this](QJsonObject reply) {
            // The one link check decides; an address it refuses is as good as none.
            if (!openServiceLink(readText(reply, u"download_url")))
                AppNotice::info(this, QStringLiteral("Arquivo indisponível."));
        },
        [this](std::exception_ptr error) {
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao abrir anexo"), error));
        });
}

void CrmInteractionsDialog::openWhatsApp()
{
    // What is in the description goes along as the message. Opening the chat registers nothing;
    // that is still up to save().
    const QString url = whatsappChatUrl(m_phone, m_description->toPlainText().trimmed());
    if (url.isEmpty())
        return;
    if (!openServiceLink(url))
        AppNotice::info(this, QStringLiteral("Não foi possível abrir o WhatsApp."));
}

// Asks the AI for a reply based on the history. It runs from the button and, once, from the first
// load when the dialog was opened for it.
void CrmInteractionsDialog::suggestReply()
{
    // load() calls this directly, so a disabled button is not enough to prevent a second request
    // or one during a save.
    if (m_suggesting || m_saveAction->isSaving())
        return;
    // A history not yet loaded is treated as an empty list.
    const std::optional<QString> source = crmSuggestionSource(m_history.hasValue() ? *m_history.value() : JsonList());
    if (!source) {
        AppNotice::info(this, QStringLiteral("Nenhuma interação registrada para basear a sugestão."));
        return;
    }
    setSuggesting(true);
    // A suggestion still waiting for its verdict is reported as not accepted before a new one is
    // asked for, because m_pendingSuggestion holds a single id and the next would overwrite it.
    reportSuggestion(false);
    whileAlive(
        this, readProvider(conciergeApiProvider).suggestConciergeReply(*source),
        [this](ConciergeSuggestion suggestion) {
            setSuggesting(false);
            // A blank reply is neither placed nor made pending, so the description stays as it is
            // and no feedback follows.
            if (suggestion.reply.trimmed().isEmpty()) {
                AppNotice::info(this, QStringLiteral("A IA não retornou uma sugestão."));
                return;
            }
            placeSuggestion(suggestion.id, suggestion.reply);
        },
        [this](std::exception_ptr error) {
            setSuggesting(false);
            showSuggestionFailure(error);
        });
}

// The ready message's placeholders filled for this lead, after what was typed.
void CrmInteractionsDialog::appendReadyMessage(const QJsonObject& item)
{
    const QString filled = formatWhatsAppTemplate(readText(item, u"body"),
        readProvider(clinicBrandingProvider).branding().name, m_leadName, {}, readProvider(clinicClockProvider));
    const QString typed = m_description->toPlainText();
    // With "Bom dia" typed, the message starts on the line below it; with nothing typed, it
    // becomes the whole text.
    m_description->setPlainText(typed.isEmpty() ? filled : typed + u'\n' + filled);
    // setPlainText() puts the cursor at the start; this lets the user go on typing after the
    // message.
    m_description->moveCursor(QTextCursor::End);
}

// Puts the reply in the description, at once when that is blank and otherwise after a
// confirmation. The id stays pending until a save, a refusal or a new request settles it; editing
// the text afterwards does not clear it.
void CrmInteractionsDialog::placeSuggestion(const QString& id, const QString& reply)
{
    // Captures the id and reply by value, since it may run only after the confirmation, when this
    // method's arguments are gone.
    const auto place = [this, id, reply] {
        m_pendingSuggestion = id;
        m_description->setPlainText(reply);
    };
    if (m_description->toPlainText().trimmed().isEmpty()) {
        place();
        return;
    }
    // What the user typed is theirs: it goes only when they agree.
    ConfirmOptions question;
    question.title = QStringLiteral("Substituir a descrição?");
    question.message = QStringLiteral("A sugestão da IA substitui o texto que você digitou.");
    question.confirmLabel = QStringLiteral("Substituir");
    whileAlive(this, confirmAction(this, question), [this, id, place](bool replace) {
        if (replace) {
            place();
            return;
        }
        // A refused suggestion is made pending just so that reportSuggestion() can send its
        // verdict the same way as for the others.
        m_pendingSuggestion = id;
        reportSuggestion(false);
    });
}

// Gives the two statuses the user can make sense of, 501 and 429, a message of their own; other
// failures share a general one.
void CrmInteractionsDialog::showSuggestionFailure(std::exception_ptr error)
{
    const int status = failureStatus(error);
    if (status == 501)
        AppNotice::info(this, QStringLiteral("IA Zurodivir não configurada nesta instância."));
    else if (status == 429)
        AppNotice::info(this, QStringLiteral("IA ocupada no momento. Tente novamente em instantes."));
    else
        AppNotice::info(this, QStringLiteral("Não foi possível gerar a sugestão."));
}

void CrmInteractionsDialog::setSuggesting(bool suggesting)
{
    m_suggesting = suggesting;
    // A suggestion that ends while a save is running must not switch back on a button the save has
    // locked.
    m_suggest->setEnabled(!suggesting && !m_saveAction->isSaving());
    m_suggestBusy->setBusy(suggesting);
}

// Sends the verdict on the pending suggestion, if there is one. Calling it with none pending does
// nothing, so callers need not check first.
void CrmInteractionsDialog::reportSuggestion(bool accepted)
{
    // The id is taken out before anything is sent, so the same suggestion cannot be reported
    // twice.
    const std::optional<QString> id = std::exchange(m_pendingSuggestion, std::nullopt);
    if (!id || id->isEmpty())
        return;
    // Sent and forgotten: a lost feedback is nothing to tell the user about.
    whileAlive(this, readProvider(conciergeApiProvider).sendConciergeSuggestionFeedback(*id, accepted), [] {});
}

// Checks the form, builds the body and lets m_saveAction run the request. What the success step
// needs is copied beforehand, since the dialog's state can change while the request travels.
void CrmInteractionsDialog::save()
{
    if (m_uploading)
        return;
    if (m_description->toPlainText().trimmed().isEmpty()) {
        m_descriptionFrame->setErrorText(QStringLiteral("Descreva a interação"));
        m_description->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_descriptionFrame->setErrorText(QString());
    CrmInteractionDraft draft;
    draft.type = m_type->value().toString();
    // The content goes as typed, untrimmed, so that resetForm() can compare it exactly with the
    // editor's text.
    draft.content = m_description->toPlainText();
    const QString result = m_result->value().isNull() ? QString() : m_result->value().toString();
    if (!result.isEmpty())
        draft.result = result;
    const QDate next = m_nextAction->value();
    // An invalid QDate means no date was chosen, and the draft's date is then left unset.
    if (next.isValid())
        draft.nextActionDate = next;
    draft.nextActionDescription = m_todo->text();
    draft.storedFileId = m_storedFileId;
    const QJsonObject body = crmInteractionBody(draft);
    // An unchanged body counts as a repeat of the same action and a changed one starts a new
    // action. Saving "Ligou" again after a failure continues the first attempt; editing it to
    // "Ligou hoje" does not.
    if (body != m_lastSent)
        m_saveAction->startNewAction();
    m_lastSent = body;
    const QString id = m_leadId;
    // Noted now so that the success step can tell the suggestion that was saved from one placed
    // later.
    const std::optional<QString> suggestionSent = m_pendingSuggestion;
    const QString textSent = draft.content;
    // The coroutine gets a guarded pointer instead of `this`, because the dialog may be destroyed
    // before the request ends.
    QPointer<CrmInteractionsDialog> self(this);
    m_saveAction->runInPlace([self, id, body] { return sendInteraction(self, id, body); },
        [this, suggestionSent, textSent] {
            // Forgets the saved body, so that registering the same text once more counts as a new
            // interaction and not as a repeat.
            m_lastSent = {};
            // A suggestion placed while the save travelled is not what was saved: it stays, still to be judged.
            if (m_pendingSuggestion == suggestionSent)
                reportSuggestion(true);
            resetForm(textSent);
            // The new interaction is not added to the list by hand; reading the history again
            // brings it in.
            load();
        });
}

// Sends the interaction without depending on the dialog being alive. The arguments are taken by
// value so that they live in the coroutine for as long as it runs.
QCoro::Task<> CrmInteractionsDialog::sendInteraction(
    QPointer<CrmInteractionsDialog> dialog, QString leadId, QJsonObject body)
{
    try {
        QCoro::Task<QJsonObject> creating = readProvider(crmApiProvider).createCrmLeadInteraction(leadId, body);
        co_await std::move(creating);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // When it is unknown whether the server registered the interaction, the history is read
        // again, so the user can see whether it is there before trying once more. The pointer is
        // tested first, as the dialog may have gone during the wait.
        if (dialog && isOutcomeUnknown(error))
            dialog->load();
        // The failure still has to reach m_saveAction, which would otherwise take the save for a
        // success and clear the form.
        std::rethrow_exception(error);
    }
}

// Empties the form after a successful save but leaves the chosen type as it was.
void CrmInteractionsDialog::resetForm(const QString& textSent)
{
    // The description is cleared only if it still holds what was sent. A suggestion placed during
    // the save makes it differ, and that text then stays.
    if (m_description->toPlainText() == textSent)
        m_description->clear();
    m_todo->clear();
    m_result->setValue(QVariant());
    m_nextAction->setValue(QDate());
    // Hidden here directly, so the result does not depend on the date field announcing a value set
    // by code.
    m_todoFrame->hide();
    m_storedFileId.reset();
    m_storedFileName.clear();
    showAttachment();
}

// Finishes when the dialog closes. The value it closes with is dropped, since saves happen inside
// the dialog and leave nothing to hand back.
QCoro::Task<> showCrmLeadInteractionsDialog(QWidget* context, QJsonObject lead, bool suggestReply)
{
    QCoro::Task<std::optional<QVariant>> asking
        = runAppDialog(new CrmInteractionsDialog(context, std::move(lead), suggestReply), QString());
    co_await std::move(asking);
}

} // namespace oravela

#include "moc_crm_interactions_dialog.cpp"
