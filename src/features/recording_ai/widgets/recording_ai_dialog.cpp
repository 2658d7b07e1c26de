/*
 * Shows one recorded consultation in a dialog with tabs for summary, transcript, AI conversation,
 * analyses and post-visit, and returns the text picked for the note, if there is one. Everything
 * shown comes from m_state: an action changes it, calls render(), awaits the service and renders
 * again. Typed summary and transcript live in the tabs' editors and count as unsaved while they
 * differ from m_state.session, so service replies go through applySession(), which spares unsaved
 * typing. AI jobs run in the background; loadOutputs() reads their state, announces those that
 * ended and polls while one is pending. Coroutines can outlive the dialog, so they hold a QPointer
 * and test it after an await before touching members.
 */
#include "features/recording_ai/widgets/recording_ai_dialog.h"

#include "core/api/document/document_api.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/api/request_failure.h"
#include "core/api/transcription/transcription_api.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/routing/app_router.h"
#include "core/routing/route_state.h"
#include "core/state/provider_scope.h"
#include "core/state/session_end_notifier.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "features/post_visit/post_visit_panel.h"
#include "features/recording/recording_controller.h"
#include "features/recording_ai/models/recording_ai_rules.h"
#include "features/recording_ai/widgets/prompt_form_dialog.h"
#include "features/recording_ai/widgets/recording_analysis_tab.h"
#include "features/recording_ai/widgets/recording_chat_tab.h"
#include "features/recording_ai/widgets/recording_summary_tab.h"
#include "features/recording_ai/widgets/recording_transcript_tab.h"
#include "features/recording_ai/widgets/summary_versions_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

using recording_ai::failureText;

TranscriptionApi& transcriptions() { return readProvider(transcriptionApiProvider); }

// Stores a prompt typed in the form: an edit of `id`, or a new one whose id goes to `created`.
QCoro::Task<> savePrompt(
    std::optional<QString> id, PromptFormAnswer answer, std::shared_ptr<std::optional<QString>> created)
{
    // The request uses only the parameters and the provider, nothing of the dialog, so it can
    // finish after the dialog is gone.
    PrintSettingsApi& api = readProvider(printSettingsApiProvider);
    const QJsonObject body { { "name", answer.name }, { "prompt", answer.prompt } };
    // An edit leaves `created` untouched, which is how openPromptForm() tells an edited prompt
    // from a new one.
    if (id) {
        auto saved = api.updateMedicalRecordAiPrompt(*id, body);
        co_await std::move(saved);
        co_return;
    }
    auto made = api.createMedicalRecordAiPrompt(body);
    const QJsonObject fresh = co_await std::move(made);
    *created = jsonIdAsString(fresh.value(u"id"));
}

// With nobody signed in there is no user, and the answer is false.
bool signedInOwner()
{
    const std::optional<QJsonObject> user = readProvider(authProvider).user();
    return user && user->value(u"role").toString() == u"owner";
}

QString tabKey(RecordingTab tab)
{
    switch (tab) {
    case RecordingTab::summary:
        return QStringLiteral("Resumo");
    case RecordingTab::transcript:
        return QStringLiteral("Transcrição");
    case RecordingTab::conversation:
        return QStringLiteral("Conversação");
    case RecordingTab::analysis:
        return QStringLiteral("Autoanálise");
    case RecordingTab::postVisit:
        return QStringLiteral("Pós-consulta");
    }
    return {};
}

// The tab pages in the order of the stack.
int pageOf(RecordingTab tab) { return int(tab); }

} // namespace

// The order matters: the session is put in m_state before build(), which copies its title into the
// header, and build() creates the tabs and editors that render() and the loads use.
RecordingAiDialog::RecordingAiDialog(QWidget* context, bool canWrite, QString patientId, QJsonObject session)
    : AppDialog(dialogParentFor(context))
    , m_patientId(std::move(patientId))
    , m_canWrite(canWrite)
{
    setObjectName(QStringLiteral("recordingAiDialog"));
    setWindowTitle(QStringLiteral("Gravação da consulta"));
    m_state.session = session;
    m_state.turns = recording_ai::chatTurns(session.value(u"ai_chat"));
    build();
    // Nothing of a session that ended stays open, and nothing of it reaches the next one.
    connect(&readProvider(sessionEndProvider), &SessionEndNotifier::ended, this, [this] {
        // Set before the reject so that done() does not ask the controller to follow a recording
        // of a session that is over.
        m_sessionOver = true;
        forceReject();
    });
    // The dialog may go at once when leave() has already decided, or when nothing is being
    // transcribed and nothing typed is unsaved. Otherwise the second callback answers: during a
    // transcription it does nothing, and with unsaved edits it goes through leave(), which asks
    // first.
    setLeaveGuard([this] { return m_leaving || (!m_state.busy.transcribing && !hasUnsavedEdits()); },
        [this] {
            if (!m_state.busy.transcribing)
                leave(std::nullopt);
        });
    // Opening the post-visit tab builds its panel, so it is left until the constructor has
    // finished and the first render is done.
    afterNextFrame(this, [this] {
        if (cameForPostVisit())
            setTab(RecordingTab::postVisit);
    });
    // Draws what the given session already holds. The two loads after it are started without being
    // awaited: each runs up to its first await, and renders again when its answer arrives.
    render();
    loadPrompts();
    loadOutputs();
}

RecordingAiDialog::~RecordingAiDialog() = default;

// A pending AI job is handed to the controller at most once, and only when the session has an id
// to follow. Example: closing with a summary still pending starts watchConversion(); closing with
// all outputs finished starts nothing.
void RecordingAiDialog::done(int result)
{
    // The dialog's own poll stops here, so it does not keep asking beside the controller.
    m_outputsPoll.reset();
    // The AI goes on after the dialog: the controller follows it and opens the dialog again when it is done.
    if (!m_handedOver && !m_sessionOver && recording_ai::anyPending(m_state.outputs) && !m_state.sessionId().isEmpty())
        readProvider(recordingProvider).watchConversion(m_patientId, m_state.sessionId());
    // Set even when nothing was handed over, so a second call of done() cannot start a watch.
    m_handedOver = true;
    AppDialog::done(result);
}

// The editors belong to the tabs and exist only after build(). They hold the typed text;
// m_state.session holds the stored one.
QPlainTextEdit* RecordingAiDialog::summaryEditor() const { return m_summaryTab->editor(); }

QPlainTextEdit* RecordingAiDialog::transcriptEditor() const { return m_transcriptTab->editor(); }

void RecordingAiDialog::build()
{
    // Without a parent widget the size is worked out as for a window of 1366 by 768.
    const QWidget* host = parentWidget();
    const int windowHeight = host ? host->window()->height() : 768;
    const int windowWidth = host ? host->window()->width() : 1366;
    setFixedWidth(int(DialogMetrics::dialogWidth(this, 900)));
    setFixedHeight(int(DialogMetrics::dialogHeight(windowHeight, windowWidth, 0.85)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    column->addWidget(buildHeader());
    m_subtitle = makeWrappedLabel(QString(), this, "caption");
    m_subtitle->setObjectName(QStringLiteral("recordingAiSubtitle"));
    column->addWidget(m_subtitle);
    column->addWidget(buildBanner());
    m_tabs = new AppSegmentedBar({}, this);
    column->addWidget(m_tabs);
    m_body = new QStackedWidget(this);
    m_summaryTab = new RecordingSummaryTab(*this, m_body);
    m_transcriptTab = new RecordingTranscriptTab(*this, m_body);
    m_chatTab = new RecordingChatTab(*this, m_body);
    m_analysisTab = new RecordingAnalysisTab(*this, m_body);
    m_postVisitPage = new QWidget(m_body);
    auto* postVisitColumn = new QVBoxLayout(m_postVisitPage);
    postVisitColumn->setContentsMargins(0, 0, 0, 0);
    // The order of this list is the page index: pageOf() casts the RecordingTab value to int, so a
    // page added or moved here must follow the enum.
    for (QWidget* page : { static_cast<QWidget*>(m_summaryTab), static_cast<QWidget*>(m_transcriptTab),
             static_cast<QWidget*>(m_chatTab), static_cast<QWidget*>(m_analysisTab), m_postVisitPage })
        m_body->addWidget(page);
    column->addWidget(m_body, 1);
    column->addWidget(new DividerLine(this));
    column->addWidget(buildFooter());
}

QWidget* RecordingAiDialog::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(header);
    icon->setPixmap(iconPixmap(u"auto_awesome", appColors().sage600, 22));
    row->addWidget(icon);
    // Exactly one of m_titleEdit and m_titleLabel is created, and the other is tested for null
    // wherever the title is used. Both carry the same object name.
    if (m_canWrite) {
        m_titleEdit = new QLineEdit(header);
        m_titleEdit->setObjectName(QStringLiteral("recordingAiTitle"));
        m_titleEdit->setFrame(false);
        m_titleEdit->setText(m_state.session.value(u"title").toString());
        // Only Enter saves the title; leaving the field does not.
        connect(m_titleEdit, &QLineEdit::returnPressed, this, [this] { saveTitle(); });
        row->addWidget(m_titleEdit, 1);
    } else {
        m_titleLabel = new QLabel(header);
        m_titleLabel->setObjectName(QStringLiteral("recordingAiTitle"));
        m_titleLabel->setTextFormat(Qt::PlainText);
        m_titleLabel->setProperty("textRole", QStringLiteral("subtitle"));
        row->addWidget(m_titleLabel, 1);
    }
    m_close = new AppIconButton(AppIconKind::close, QString(), header);
    m_close->setObjectName(QStringLiteral("recordingAiClose"));
    // Closing goes through leave() rather than a plain reject, so unsaved edits are asked about.
    connect(m_close, &QAbstractButton::clicked, this, [this] { leave(std::nullopt); });
    row->addWidget(m_close);
    return header;
}

QWidget* RecordingAiDialog::buildBanner()
{
    m_banner = new QFrame(this);
    m_banner->setObjectName(QStringLiteral("recordingAiDeletionBanner"));
    const QColor orange = appColors().gold600;
    // The id selector keeps the background on the banner itself, away from the labels and buttons
    // inside it. HexArgb is needed because the default colour name drops the alpha, which would
    // paint the banner solid.
    m_banner->setStyleSheet(QStringLiteral("#recordingAiDeletionBanner { background: %1; border-radius: 8px; }")
                                .arg(withOpacity(orange, 0.14).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(m_banner);
    row->setContentsMargins(12, 8, 12, 8);
    auto* icon = new QLabel(m_banner);
    icon->setPixmap(iconPixmap(u"hourglass", orange, 18));
    row->addWidget(icon, 0, Qt::AlignTop);
    m_bannerText = makeWrappedLabel(QString(), m_banner);
    row->addWidget(m_bannerText, 1);
    m_deny = makeTextButton(QStringLiteral("Negar"), m_banner);
    m_approve = makeTextButton(QStringLiteral("Aprovar exclusão"), m_banner);
    m_approve->setProperty("variant", QStringLiteral("danger"));
    // Both buttons end in the same coroutine; renderHeader() shows them to the owner only.
    connect(m_deny, &QPushButton::clicked, this, [this] { decidePendingDeletion(false); });
    connect(m_approve, &QPushButton::clicked, this, [this] { decidePendingDeletion(true); });
    row->addWidget(m_deny);
    row->addWidget(m_approve);
    return m_banner;
}

QWidget* RecordingAiDialog::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    m_footerHint = makeWrappedLabel(QString(), footer, "caption");
    m_footerHint->setObjectName(QStringLiteral("recordingAiFooterHint"));
    row->addWidget(m_footerHint, 1);
    m_later = makeTextButton(QStringLiteral("Salvar para depois"), footer);
    connect(m_later, &QPushButton::clicked, this, [this] { leave(std::nullopt); });
    row->addWidget(m_later);
    m_add = makeFilledButton(QString(), footer);
    m_add->setObjectName(QStringLiteral("recordingAiAdd"));
    // The text is picked again at the click, since the button's enabled state dates from the last
    // render. If nothing is left to add, the dialog stays open.
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (const std::optional<RecordingAiChoice> choice = pick())
            leave(choice);
    });
    row->addWidget(m_add);
    return footer;
}

// Brings the whole dialog in line with m_state and can be called at any time after build(). It
// does not write into the title field or the two editors directly; applySession() and the actions
// do that.
void RecordingAiDialog::render()
{
    renderHeader();
    QList<AppSegmentedItem> items;
    for (const RecordingTab tab : { RecordingTab::summary, RecordingTab::transcript, RecordingTab::conversation,
             RecordingTab::analysis, RecordingTab::postVisit }) {
        // The analysis tab is offered only once the service has said it is allowed. Its page stays
        // in the stack either way, so the indexes of the others do not shift.
        if (tab == RecordingTab::analysis && !m_state.canAnalyze)
            continue;
        items.append({ .label = tabKey(tab), .selected = m_state.tab == tab, .onTap = [this, tab] { setTab(tab); } });
    }
    m_tabs->setItems(items);
    m_body->setCurrentIndex(pageOf(m_state.tab));
    m_summaryTab->render();
    m_transcriptTab->render();
    m_chatTab->render();
    m_analysisTab->render();
    renderFooter();
}

void RecordingAiDialog::renderHeader()
{
    const QJsonObject& session = m_state.session;
    if (m_titleEdit)
        m_titleEdit->setPlaceholderText(recording_ai::titleHint(session));
    if (m_titleLabel)
        m_titleLabel->setText(recording_ai::readOnlyTitle(session));
    // Covers work that goes on after closing: a summary being requested or pending, or an
    // analysis. A transcription is different, since it blocks closing, and so its tooltip is
    // chosen first.
    const bool aiWorking
        = m_state.busy.generatingSummary || recording_ai::pendingIn(m_state.outputs, true) || m_state.analyzing();
    m_close->setEnabled(!m_state.busy.transcribing);
    m_close->setToolTip(m_state.busy.transcribing ? QStringLiteral("Aguarde a transcrição terminar")
            : aiWorking ? QStringLiteral("Fechar (a IA continua e o sino avisa quando terminar)")
                        : QStringLiteral("Fechar (a conversa fica na aba Gravações)"));
    m_subtitle->setText(recording_ai::dialogSubtitle(session));
    const QJsonValue pending = session.value(u"pending_deletion");
    // Only an object counts as a request. A missing field or the null set after a denial hides the
    // banner.
    m_banner->setVisible(pending.isObject());
    if (pending.isObject()) {
        const bool owner = signedInOwner();
        m_bannerText->setText(recording_ai::deletionBannerText(pending.toObject(), owner));
        // Other users read that a deletion is pending but get no buttons to decide it.
        m_deny->setVisible(owner);
        m_approve->setVisible(owner);
        m_deny->setEnabled(!m_state.busy.decidingDeletion);
        m_approve->setEnabled(!m_state.busy.decidingDeletion);
    }
}

void RecordingAiDialog::renderFooter()
{
    QString hint;
    if (m_state.tab == RecordingTab::analysis)
        hint = QStringLiteral("A autoanálise fica guardada nesta gravação, só para você.");
    else if (m_state.tab == RecordingTab::postVisit)
        hint = QStringLiteral("Nada aqui é assinado sozinho: você confere e assina.");
    else if (m_state.summarizing())
        hint = QStringLiteral("Pode fechar e seguir usando o sistema: o sino avisa quando o resumo ficar pronto.");
    else
        hint = QStringLiteral("A conversa fica salva na aba Gravações — dá pra retomar e lançar a evolução depois.");
    m_footerHint->setText(hint);
    m_later->setEnabled(!m_state.busy.transcribing);
    // Analyses and post-visit have no text for the note, so the button disappears there instead of
    // staying disabled.
    const bool offersAdd = m_state.tab == RecordingTab::summary || m_state.tab == RecordingTab::transcript
        || m_state.tab == RecordingTab::conversation;
    m_add->setVisible(offersAdd);
    m_add->setText(m_state.tab == RecordingTab::summary ? QStringLiteral("Adicionar o resumo")
            : m_state.tab == RecordingTab::transcript   ? QStringLiteral("Adicionar a transcrição")
                                                        : QStringLiteral("Adicionar a resposta"));
    // The same pick() that the click uses decides this, so the button is offered only when there
    // is text: a summary of blanks leaves it disabled.
    m_add->setEnabled(pick().has_value());
}

// Takes the text as it stands in the open tab, unsaved edits included; for the conversation it is
// the assistant's last answer. On the analysis and post-visit tabs the text stays empty, so the
// result is nullopt.
std::optional<RecordingAiChoice> RecordingAiDialog::pick() const
{
    QString text;
    if (m_state.tab == RecordingTab::summary)
        text = summaryEditor()->toPlainText();
    else if (m_state.tab == RecordingTab::transcript)
        text = transcriptEditor()->toPlainText();
    else if (m_state.tab == RecordingTab::conversation)
        text = recording_ai::lastAssistantText(m_state.turns).value_or(QString());
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The start is read twice: as a clinic instant for the label a person reads, and as a service
    // instant for the value carried in the choice.
    const std::optional<QDateTime> start = recording_ai::clinicInstant(m_state.session.value(u"started_at"));
    return RecordingAiChoice { recording_ai::recordingAiLabel(start, m_state.tab == RecordingTab::transcript),
        parseServiceInstant(m_state.session.value(u"started_at")), text };
}

void RecordingAiDialog::setTab(RecordingTab tab)
{
    m_state.tab = tab;
    // The panel is put in its page before render() switches the stack to it, so the page does not
    // appear empty.
    if (tab == RecordingTab::postVisit)
        showPostVisit();
    render();
}

void RecordingAiDialog::showPostVisit()
{
    // The panel is built at the first visit to the tab and kept, so returning to it does not start
    // it over. Without a session id nothing is built, and a later visit tries again.
    if (!m_postVisitPage->layout()->isEmpty() || m_state.sessionId().isEmpty())
        return;
    // The panel keeps this callback, so it holds a guarded pointer instead of relying on the
    // dialog still being there.
    const QPointer<RecordingAiDialog> self(this);
    m_postVisitPage->layout()->addWidget(createPostVisitPanel(
        m_patientId, m_state.sessionId(),
        [self] {
            if (self)
                self->leave(std::nullopt);
        },
        m_postVisitPage));
}

void RecordingAiDialog::toggleEditingSummary()
{
    m_state.editingSummary = !m_state.editingSummary;
    render();
}

void RecordingAiDialog::toggleEditingTranscript()
{
    m_state.editingLongTranscript = !m_state.editingLongTranscript;
    render();
}

// Nullopt means the default style. Nothing is sent here; the next generateSummary() reads the
// selection.
void RecordingAiDialog::selectStyle(std::optional<QString> promptId)
{
    m_state.selectedStyleId = std::move(promptId);
    render();
}

bool RecordingAiDialog::cameForPostVisit() const
{
    // The route must ask for the post-visit tab and name this very recording. A route naming
    // another recording leaves the dialog on its usual tab.
    const RouteState& route = readProvider(appRouterProvider).current().state;
    return route.query(QStringLiteral("aba")) == u"pos-consulta"
        && route.query(QStringLiteral("gravacao")) == m_state.sessionId() && !m_state.sessionId().isEmpty();
}

// Compares what is typed with the stored session. Summary and transcript are compared exactly, so
// a space added at the end counts as an edit; the title is compared trimmed, so "Retorno " equals
// "Retorno". A field the session lacks reads as empty and matches an empty editor. The read-only
// dialog has no title field to check.
bool RecordingAiDialog::hasUnsavedEdits() const
{
    const QJsonObject& session = m_state.session;
    const bool summary = summaryEditor()->toPlainText() != session.value(u"summary").toString();
    const bool transcript = transcriptEditor()->toPlainText() != session.value(u"transcript").toString();
    const bool title = m_titleEdit && m_titleEdit->text().trimmed() != session.value(u"title").toString().trimmed();
    return summary || transcript || title;
}

QCoro::Task<> RecordingAiDialog::leave(std::optional<RecordingAiChoice> choice)
{
    const QPointer<RecordingAiDialog> self(this);
    // A chosen text goes into the note; anything else typed here and not saved would be lost.
    if (!choice && hasUnsavedEdits()) {
        auto asked = confirmAction(this,
            { .title = QStringLiteral("Descartar o que não foi salvo?"),
                .message = QStringLiteral("Há alterações no título, no resumo ou na transcrição que ainda não foram "
                                          "salvas. Se fechar agora, elas se perdem."),
                .confirmLabel = QStringLiteral("Descartar e fechar"),
                .cancelLabel = QStringLiteral("Continuar editando"),
                .destructive = true });
        const bool discard = co_await std::move(asked);
        // The dialog may have been closed while the question was open, for example by the end of
        // the session.
        if (!self || !discard)
            co_return;
    }
    // From here the leave guard lets the dialog go, even though the edits still differ from the
    // session.
    m_leaving = true;
    if (choice)
        closeWith(QVariant::fromValue(*choice));
    else
        forceReject();
}

// Makes `session` the stored state without losing typed text. An editor takes the new text if it
// is the field just saved or if it still showed the old stored text. Example: stored "A", typed
// "AB", and a poll brings "C": the editor keeps "AB", which still counts as unsaved. Had it shown
// "A", it would now show "C". An empty `savedKey` means nothing was saved, as in a poll.
void RecordingAiDialog::applySession(const QJsonObject& session, const QString& savedKey)
{
    // Kept because "untouched" is judged against the text stored before this reply, not against
    // the new one.
    const QJsonObject previous = m_state.session;
    m_state.session = session;
    for (const auto& [key, editor] : { std::pair { QStringLiteral("summary"), summaryEditor() },
             std::pair { QStringLiteral("transcript"), transcriptEditor() } }) {
        const QString fresh = session.value(key).toString();
        const bool untouched = editor->toPlainText() == previous.value(key).toString();
        // An equal text is not set again: setPlainText() would reset the cursor and the undo
        // history at each poll.
        if ((key == savedKey || untouched) && editor->toPlainText() != fresh)
            editor->setPlainText(fresh);
    }
    // The title follows the reply only after it was itself saved, so a poll or a summary save does
    // not disturb a title being typed.
    if (m_titleEdit && savedKey == u"title")
        m_titleEdit->setText(session.value(u"title").toString());
}

QCoro::Task<> RecordingAiDialog::loadOutputs()
{
    const QPointer<RecordingAiDialog> self(this);
    // Numbers the loads in the order they were asked. Example: loads 4 and 5 are in flight; if 5
    // answers first, m_appliedTicket becomes 5 and the late 4 is dropped. If 4 answers first, both
    // are applied in turn.
    const int ticket = ++m_outputsTicket;
    QJsonObject reply;
    bool failed = false;
    try {
        auto asked = transcriptions().getRecordingOutputs(m_patientId, m_state.sessionId());
        auto awaitedReply = co_await std::move(asked);
        reply = std::move(awaitedReply);
    } catch (...) {
        // Only noted here, because C++ does not allow co_await inside a catch block and the
        // fallback has to await.
        failed = true;
    }
    if (failed) {
        if (!self)
            co_return;
        auto fresh = fetchFresh();
        const std::optional<QJsonObject> session = co_await std::move(fresh);
        if (!self || !session)
            co_return;
        // The fallback takes the shape of a normal reply with only the session in it, so outputs
        // and the right to analyze keep their last known values below.
        reply = QJsonObject { { "session", *session } };
    }
    // A late answer of an older load never replaces a newer one.
    if (!self || ticket < m_appliedTicket)
        co_return;
    m_appliedTicket = ticket;
    // What was pending as last shown, not when this load was asked: two loads in flight announce a job once.
    const bool summaryWasPending = recording_ai::pendingIn(m_state.outputs, true);
    const bool analysisWasPending = recording_ai::pendingIn(m_state.outputs, false);
    if (reply.value(u"outputs").isArray())
        m_state.outputs = readList(reply, u"outputs");
    // Only the JSON value true grants it; a number or a text does not. A reply without the key
    // changes nothing.
    if (reply.contains(u"can_analyze"))
        m_state.canAnalyze = reply.value(u"can_analyze") == QJsonValue(true);
    if (reply.value(u"session").isObject()) {
        applySession(reply.value(u"session").toObject(), QString());
        // A dialog opened from a bare id learns the conversation with the session.
        if (m_state.turns.isEmpty() && !m_state.busy.sending)
            m_state.turns = recording_ai::chatTurns(m_state.session.value(u"ai_chat"));
    }
    // Fills the title of a dialog that opened without one. A title already in the field is left
    // alone.
    if (m_titleEdit && m_titleEdit->text().isEmpty())
        m_titleEdit->setText(m_state.session.value(u"title").toString());
    render();
    // Summary first, then analyses: a notice appears only for a kind that was pending before this
    // reply and no longer is. Jobs that had already ended when the dialog opened are therefore not
    // announced.
    for (const bool summary : { true, false }) {
        const bool was = summary ? summaryWasPending : analysisWasPending;
        if (!was || recording_ai::pendingIn(m_state.outputs, summary))
            continue;
        if (const std::optional<recording_ai::OutputAnnouncement> said
            = recording_ai::announcementFor(m_state.outputs, summary)) {
            if (said->failed)
                AppNotice::error(this, said->text);
            else
                AppNotice::success(this, said->text);
        }
    }
    // Decided last, from the outputs just applied: a job still pending keeps the poll, and the
    // last one to end stops it.
    scheduleOutputsPoll();
}

void RecordingAiDialog::scheduleOutputsPoll()
{
    if (!recording_ai::anyPending(m_state.outputs)) {
        m_outputsPoll.reset();
        return;
    }
    // A running timer is kept, so a load started by an action in between does not restart the five
    // seconds.
    if (!m_outputsPoll)
        m_outputsPoll = readProvider(appClockProvider).start(std::chrono::seconds(5), TimerRepeat::periodic, [this] {
            loadOutputs();
        });
}

// Looks the session up by id in the patient's list. Nullopt covers both a failed request and a
// session no longer listed, so callers treat the two alike.
QCoro::Task<std::optional<QJsonObject>> RecordingAiDialog::fetchFresh()
{
    // Copied before the await; afterwards only locals are used, so this coroutine needs no check
    // that the dialog still exists.
    const QString id = m_state.sessionId();
    try {
        auto asked = transcriptions().getPatientTranscriptionSessions(m_patientId);
        const JsonList sessions = co_await std::move(asked);
        for (const QJsonObject& session : sessions)
            if (jsonIdAsString(session.value(u"id")) == id)
                co_return session;
    } catch (...) {
        // The list is only a fallback: without it the dialog keeps what it shows.
    }
    co_return std::nullopt;
}

QCoro::Task<> RecordingAiDialog::loadPrompts()
{
    const QPointer<RecordingAiDialog> self(this);
    try {
        auto asked = readProvider(printSettingsApiProvider).getMedicalRecordAiPrompts();
        JsonList prompts = co_await std::move(asked);
        if (self)
            m_state.prompts = std::move(prompts);
    } catch (...) {
        // Without saved prompts the chips simply do not appear.
    }
    if (!self)
        co_return;
    // Cleared on failure too, so the dialog does not stay in its loading state. After a failed
    // reload the earlier prompts remain.
    m_state.loadingPrompts = false;
    render();
}

// Reached only from the title field's Enter, so m_titleEdit exists here.
QCoro::Task<> RecordingAiDialog::saveTitle()
{
    const QPointer<RecordingAiDialog> self(this);
    const QString title = m_titleEdit->text().trimmed();
    try {
        auto saved = transcriptions().updatePatientTranscriptionSession(
            m_patientId, m_state.sessionId(), QJsonObject { { "title", title } });
        const QJsonObject reply = co_await std::move(saved);
        if (self && reply.value(u"session").isObject()) {
            // Naming the key lets the reply overwrite the field, which then shows the title as the
            // service stored it.
            applySession(reply.value(u"session").toObject(), QStringLiteral("title"));
            render();
        }
    } catch (...) {
        if (self)
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao salvar título"), std::current_exception()));
    }
}

// `key` is both the JSON field sent and the choice of busy flag, so it has to be "summary" or
// "transcript"; other keys would share the transcript's flag. Both parameters are taken by value
// because they are needed after the await, when the caller's strings may be gone.
QCoro::Task<> RecordingAiDialog::saveField(QString key, QString value)
{
    const QPointer<RecordingAiDialog> self(this);
    // This reference points into the dialog and is used only before the await. Afterwards the flag
    // is looked up again, once the dialog is known to exist.
    bool& busy = key == u"summary" ? m_state.busy.savingSummary : m_state.busy.savingTranscript;
    // One save per field at a time: a second one returns without sending. Summary and transcript
    // have separate flags and can be saved together.
    if (busy)
        co_return;
    busy = true;
    render();
    try {
        auto saved = transcriptions().updatePatientTranscriptionSession(
            m_patientId, m_state.sessionId(), QJsonObject { { key, value } });
        const QJsonObject reply = co_await std::move(saved);
        if (!self)
            co_return;
        if (reply.value(u"session").isObject())
            applySession(reply.value(u"session").toObject(), key);
        AppNotice::info(this, QStringLiteral("Salvo"));
    } catch (...) {
        if (!self)
            co_return;
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao salvar"), std::current_exception()));
    }
    (key == u"summary" ? m_state.busy.savingSummary : m_state.busy.savingTranscript) = false;
    render();
}

// `name` opens the notice: with "Resumo" it reads "Resumo indisponível" for a blank text and
// "Resumo copiado" after a copy.
void RecordingAiDialog::copyText(const QString& text, const QString& name)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        AppNotice::info(this, name + QStringLiteral(" indisponível"));
        return;
    }
    // The notice depends on the result, so a copy that did not happen is not reported as done.
    if (copyToClipboard(trimmed, this))
        AppNotice::info(this, name + QStringLiteral(" copiado"));
}

// Only starts the job. The reply to the request is not read: loadOutputs() then finds the job,
// keeps polling while it is pending, and announces its end.
QCoro::Task<> RecordingAiDialog::generateSummary()
{
    const QPointer<RecordingAiDialog> self(this);
    if (m_state.summarizing())
        co_return;
    m_state.busy.generatingSummary = true;
    render();
    try {
        const std::optional<QString> style = m_state.selectedStyleId;
        // The send is described by its kind, session and style, so the same summary in another
        // style is a different send. The request itself still gets the optional style.
        auto asked = m_aiSends.send<QJsonObject>(
            unansweredSendContent({ QStringLiteral("summary"), m_state.sessionId(), style.value_or(QString()) }), [&] {
                return transcriptions().summarizePatientTranscriptionSessionInBackground(
                    m_patientId, m_state.sessionId(), style);
            });
        co_await std::move(asked);
        if (!self)
            co_return;
        // Awaited before the flag is cleared, so there is no moment between request and pending
        // output in which the dialog looks idle.
        auto reload = loadOutputs();
        co_await std::move(reload);
    } catch (...) {
        if (self)
            AppNotice::error(this,
                failureText(std::current_exception(), QStringLiteral("Não foi possível gerar o resumo."),
                    QStringLiteral("Erro ao gerar resumo")));
    }
    if (!self)
        co_return;
    m_state.busy.generatingSummary = false;
    render();
}

// Sends the request through the recording's chat, puts the answer in the summary editor and saves
// it. The exchange therefore shows up in the conversation tab as well.
QCoro::Task<> RecordingAiDialog::refineSummary(QString request)
{
    const QPointer<RecordingAiDialog> self(this);
    request = request.trimmed();
    if (request.isEmpty() || m_state.busy.refining)
        co_return;
    m_state.busy.refining = true;
    // Handed back before the save: a refine started meanwhile owns the flag, and only it may clear it.
    bool holding = true;
    render();
    try {
        // Built from the editor, so the AI refines the summary as it reads now, unsaved changes
        // included.
        const QString message = recording_ai::refineMessage(request, summaryEditor()->toPlainText());
        auto asked = m_aiSends.send<QJsonObject>(unansweredSendContent({ m_state.sessionId(), message }),
            [&] { return transcriptions().chatTranscriptionSessionAi(m_patientId, m_state.sessionId(), message); });
        const QJsonObject reply = co_await std::move(asked);
        if (!self)
            co_return;
        m_state.turns = recording_ai::chatTurns(reply.value(u"ai_chat"));
        const QString refined = reply.value(u"reply").toString().trimmed();
        // Cleared only once an answer has come; after a failure the request is still there to be
        // sent again.
        m_summaryTab->clearRefineRequest();
        // Released as soon as the answer is in. Example: the save of refine A is running when the
        // user starts refine B, which sets the flag; when A's save ends, `holding` is false, so A
        // leaves B's flag set.
        m_state.busy.refining = false;
        holding = false;
        if (!refined.isEmpty()) {
            // Shown before the save, so if storing fails the refined text is still in the editor
            // and counts as unsaved.
            summaryEditor()->setPlainText(refined);
            auto save = saveField(QStringLiteral("summary"), refined);
            co_await std::move(save);
        }
    } catch (...) {
        if (self)
            AppNotice::error(this,
                failureText(std::current_exception(), QStringLiteral("Não foi possível refinar o resumo."),
                    QStringLiteral("Erro ao refinar o resumo")));
    }
    if (!self)
        co_return;
    if (holding)
        m_state.busy.refining = false;
    render();
}

QCoro::Task<> RecordingAiDialog::showSummaryVersions()
{
    const QPointer<RecordingAiDialog> self(this);
    auto shown = showSummaryVersionsDialog(this, recording_ai::summaryVersions(m_state.outputs), m_canWrite);
    const std::optional<QString> chosen = co_await std::move(shown);
    // No choice means the versions were only looked at: the editor and the stored summary stay as
    // they are.
    if (!self || !chosen)
        co_return;
    // A chosen version replaces the editor's text and is stored right away as the current summary.
    summaryEditor()->setPlainText(*chosen);
    auto save = saveField(QStringLiteral("summary"), *chosen);
    co_await std::move(save);
}

QCoro::Task<> RecordingAiDialog::transcribe()
{
    const QPointer<RecordingAiDialog> self(this);
    if (m_state.busy.transcribing)
        co_return;
    // Transcript and status are noted before the request, as the yardstick for telling a new
    // transcript from an old one if the answer gets lost.
    const QString before = m_state.session.value(u"transcript").toString();
    const QString statusBefore = m_state.session.value(u"status").toString();
    // While this is set the dialog's close and "later" buttons are disabled and the leave guard
    // refuses, until the outcome is known.
    m_state.busy.transcribing = true;
    render();
    std::exception_ptr failure;
    try {
        auto asked = transcriptions().transcribePatientTranscriptionSession(m_patientId, m_state.sessionId());
        const QJsonObject reply = co_await std::move(asked);
        if (!self)
            co_return;
        if (reply.value(u"session").isObject())
            applySession(reply.value(u"session").toObject(), QStringLiteral("transcript"));
    } catch (...) {
        // Carried out of the catch block because the recovery below has to await, which is not
        // allowed inside one.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // An error that is not a failed request says nothing about the service, so it is told at once
    // without looking for a transcript.
    if (failure && !isRequestFailure(failure)) {
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao transcrever"), failure));
    } else if (failure) {
        // The client may give up waiting while the service finishes: look before telling a failure, and call
        // it done only when the service holds a new transcript.
        auto fresh = fetchFresh();
        const std::optional<QJsonObject> found = co_await std::move(fresh);
        if (!self)
            co_return;
        const QString transcript = found ? found->value(u"transcript").toString() : QString();
        // Examples: an empty transcript that now has text is recovered. The same text with a
        // status that moved to "completed" is recovered too. The same text that was already
        // "completed" is the old transcript, so the failure is told, as it is when the session
        // cannot be read.
        const bool recovered = found && !transcript.trimmed().isEmpty()
            && (transcript != before
                || (found->value(u"status").toString() == u"completed" && statusBefore != u"completed"));
        if (recovered) {
            applySession(*found, QStringLiteral("transcript"));
            AppNotice::info(this, QStringLiteral("Transcrição concluída."));
        } else {
            AppNotice::error(this,
                failureText(failure, QStringLiteral("Não foi possível transcrever o áudio."),
                    QStringLiteral("Erro ao transcrever")));
        }
    }
    m_state.busy.transcribing = false;
    render();
}

// Shows the message at once as a user turn, before the service has it. The reply then replaces the
// whole conversation, so that provisional turn gives way to the stored one.
QCoro::Task<> RecordingAiDialog::send(QString text)
{
    const QPointer<RecordingAiDialog> self(this);
    text = text.trimmed();
    if (text.isEmpty() || m_state.busy.sending)
        co_return;
    m_chatTab->clearInput();
    m_state.turns.append(QJsonObject { { "role", "user" }, { "content", text } });
    // Besides blocking a second message, this keeps loadOutputs() from refilling the conversation
    // while the provisional turn is in it.
    m_state.busy.sending = true;
    render();
    m_chatTab->scrollToBottom();
    try {
        auto asked = m_aiSends.send<QJsonObject>(unansweredSendContent({ m_state.sessionId(), text }),
            [&] { return transcriptions().chatTranscriptionSessionAi(m_patientId, m_state.sessionId(), text); });
        const QJsonObject reply = co_await std::move(asked);
        if (!self)
            co_return;
        m_state.turns = recording_ai::chatTurns(reply.value(u"ai_chat"));
    } catch (...) {
        if (!self)
            co_return;
        AppNotice::error(this,
            failureText(std::current_exception(), QStringLiteral("Erro ao contatar a IA. Tente de novo."),
                QStringLiteral("Erro ao contatar a IA")));
        // Takes back the provisional turn. The list is tested first because removeLast() must not
        // be called on an empty one.
        if (!m_state.turns.isEmpty())
            m_state.turns.removeLast();
        // The message goes back where it was typed, so nothing written is lost.
        m_chatTab->restoreInput(text);
    }
    m_state.busy.sending = false;
    render();
    m_chatTab->scrollToBottom();
}

QCoro::Task<> RecordingAiDialog::openPromptForm(std::optional<QJsonObject> prompt)
{
    const QPointer<RecordingAiDialog> self(this);
    std::optional<QString> editedId;
    // An edit carries an id value even if the prompt's own cannot be read, so savePrompt() does
    // not take it for a new prompt and create a copy.
    if (prompt)
        editedId = jsonIdAsString(prompt->value(u"id")).value_or(QString());
    // Shared between this coroutine and the save callback, because the form returns only how it
    // ended, not the new prompt's id.
    auto created = std::make_shared<std::optional<QString>>();
    auto asked = askPromptForm(
        this, prompt, [editedId, created](PromptFormAnswer answer) { return savePrompt(editedId, answer, created); });
    const FormDialogEnd end = co_await std::move(asked);
    // A form simply left has stored nothing, so the list is not read again.
    if (!self || end == FormDialogEnd::left)
        co_return;
    // A new prompt becomes the summary's style; after a lost answer the list tells whether it was stored.
    if (end == FormDialogEnd::saved && *created)
        m_state.selectedStyleId = *created;
    auto reload = loadPrompts();
    co_await std::move(reload);
}

// The prompt is taken by value, since its name and id are needed while the question and the
// requests run.
QCoro::Task<> RecordingAiDialog::deletePrompt(QJsonObject prompt)
{
    const QPointer<RecordingAiDialog> self(this);
    auto asked = confirmAction(this,
        { .title = QStringLiteral("Excluir prompt"),
            .message = QStringLiteral("Deseja excluir \"") + prompt.value(u"name").toString() + QStringLiteral("\"?"),
            .confirmLabel = QStringLiteral("Excluir"),
            .destructive = true });
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    // The API comes from the provider, not from the dialog, so a confirmed deletion goes on to its
    // end if the dialog closes meanwhile; the check comes before the state is changed.
    PrintSettingsApi& api = readProvider(printSettingsApiProvider);
    try {
        const QString id = jsonIdAsString(prompt.value(u"id")).value_or(QString());
        auto removed = api.deleteMedicalRecordAiPrompt(id);
        co_await std::move(removed);
        auto reload = api.getMedicalRecordAiPrompts();
        JsonList prompts = co_await std::move(reload);
        if (!self)
            co_return;
        m_state.prompts = std::move(prompts);
        // A style that no longer exists is not sent: the summary goes back to the default style.
        if (m_state.selectedStyleId == id)
            m_state.selectedStyleId.reset();
        render();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return;
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao excluir o prompt"), failure));
        // After a lost answer the prompt may be gone: the list read again shows which.
        if (isOutcomeUnknown(failure))
            loadPrompts();
    }
}

// `kinds` lists the analyses to run; nullopt passes on no list. mayRunAnalyses() decides from the
// state and the right to write, and the busy flag is set before the first await.
QCoro::Task<> RecordingAiDialog::runAnalyses(std::optional<QStringList> kinds)
{
    const QPointer<RecordingAiDialog> self(this);
    if (!m_state.mayRunAnalyses(m_canWrite))
        co_return;
    m_state.busy.runningAnalyses = true;
    render();
    std::exception_ptr unexpected;
    try {
        // Two kinds "a" and "b" are described as "a,b" and a run without a list as "*", so a
        // partial run and an unrestricted one are different sends.
        const QStringList content { QStringLiteral("analyses"), m_state.sessionId(),
            kinds ? kinds->join(u',') : QStringLiteral("*") };
        auto asked = m_aiSends.send<QJsonObject>(unansweredSendContent(content),
            [&] { return transcriptions().runRecordingAnalyses(m_patientId, m_state.sessionId(), kinds); });
        co_await std::move(asked);
        if (self) {
            // Shows the new jobs as pending and starts the poll before the busy flag is cleared.
            auto reload = loadOutputs();
            co_await std::move(reload);
        }
    } catch (...) {
        // A failed request is something to tell the user, as long as the dialog is there. Other
        // errors are kept and reported at the end, even when the dialog is gone.
        if (isRequestFailure(std::current_exception())) {
            if (self)
                AppNotice::error(this,
                    failureText(
                        std::current_exception(), QStringLiteral("Não foi possível rodar a autoanálise."), QString()));
        } else {
            unexpected = std::current_exception();
        }
    }
    // The buttons are released before an unexpected error is reported, so the dialog is usable
    // again whatever went wrong.
    if (self) {
        m_state.busy.runningAnalyses = false;
        render();
    }
    if (unexpected)
        reportUnexpectedError(unexpected);
}

QCoro::Task<> RecordingAiDialog::decidePendingDeletion(bool approve)
{
    const QPointer<RecordingAiDialog> self(this);
    // The id is that of the deletion request, not of the recording. Without a readable one there
    // is nothing to decide.
    const std::optional<QString> requestId = jsonIdAsString(readMap(m_state.session, u"pending_deletion").value(u"id"));
    if (!requestId || m_state.busy.decidingDeletion)
        co_return;
    m_state.busy.decidingDeletion = true;
    render();
    try {
        DocumentApi& documents = readProvider(documentApiProvider);
        if (approve) {
            auto decided = documents.approveRecordingDeletionRequest(*requestId);
            co_await std::move(decided);
        } else {
            auto decided = documents.denyRecordingDeletionRequest(*requestId);
            co_await std::move(decided);
        }
        if (!self)
            co_return;
        AppNotice::success(
            this, approve ? QStringLiteral("Exclusão aprovada e executada.") : QStringLiteral("Solicitação negada."));
        // An approved deletion has been carried out, so the dialog closes without asking about
        // unsaved edits. The busy flag stays set, which leaves the buttons disabled on the way
        // out.
        if (approve) {
            m_leaving = true;
            forceReject();
            co_return;
        }
        // A denial is noted locally, so the banner goes away with the next render without reading
        // the session again.
        m_state.session.insert(QStringLiteral("pending_deletion"), QJsonValue::Null);
    } catch (...) {
        if (!self)
            co_return;
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao decidir a exclusão"), std::current_exception()));
    }
    m_state.busy.decidingDeletion = false;
    render();
}

// Runs the dialog to its end and unpacks the answer that leave() gave to closeWith(). Closing
// without a choice, or by force, yields nullopt.
QCoro::Task<std::optional<RecordingAiChoice>> showRecordingAiDialog(
    QWidget* context, bool canWrite, QString patientId, QJsonObject session)
{
    auto* dialog = new RecordingAiDialog(context, canWrite, std::move(patientId), std::move(session));
    auto shown = runAppDialog(dialog, RecordingAiDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(shown);
    // The type is checked before unpacking: value() on another type would give a default choice,
    // which would look like a real one with empty text.
    if (!answer || !answer->canConvert<RecordingAiChoice>())
        co_return std::nullopt;
    co_return answer->value<RecordingAiChoice>();
}

} // namespace oravela

#include "moc_recording_ai_dialog.cpp"
