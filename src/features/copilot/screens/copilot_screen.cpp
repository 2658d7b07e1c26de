/*
 * Runs the copilot chat page: a message goes to the service with the conversation so far and the
 * chosen files, and the reply comes back as another turn. A text, whether typed, suggested,
 * answered inside a turn or retried, ends in sendMessage, the one place that sets and clears
 * m_sending. Turns and their views sit in two parallel lists, so both must change together,
 * through appendTurn and removeTurnAt. State changes become visible through refresh, which must
 * run after them, while the file chips have their own redrawAttachments. The coroutines hold a
 * QPointer to the page and test it after waiting, because the page may be closed before the answer
 * arrives. Once m_unavailableMessage is set, nothing here clears it, and the page stays on its
 * empty state.
 */
#include "features/copilot/screens/copilot_screen.h"

#include "core/api/concierge/concierge_api.h"
#include "core/audio/voice_dictation_button.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/glide_to_end.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/copilot/widgets/copilot_operations_dialog.h"
#include "features/copilot/widgets/copilot_turn_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Compared with the width of the whole window, not of this page; see resizeEvent.
constexpr int wideWindowFrom = 960;
constexpr int wideRightGap = 63;
const QColor workingTone(0xA0, 0x75, 0x39);

// Each text is both the label of a welcome button and the message sent when it is clicked. The
// list is built on the first call and then shared, so the returned reference stays valid.
const QStringList& suggestions()
{
    static const QStringList texts { QStringLiteral("Quantos pacientes eu tenho?"),
        QString::fromUtf8("Quais são os agendamentos de hoje?"), QString::fromUtf8("Como está o financeiro deste mês?"),
        QStringLiteral("Tem algum insumo acabando no estoque?"),
        QString::fromUtf8("Relatório dos orçamentos em aberto, com paciente, valor e profissional") };
    return texts;
}

// Keeps a typed message within its limit; a paste past it is cut.
void keepWithinLimit(QPlainTextEdit* input)
{
    // Counted in UTF-16 units, as QString does. With a limit of N, a text of exactly N passes
    // untouched and one of N + 3 loses its last three units.
    const QString text = input->toPlainText();
    if (text.size() <= copilotMessageChars)
        return;
    // This function runs from textChanged, and setPlainText would emit that signal again; blocking
    // it keeps the cut from calling back into itself.
    const QSignalBlocker blocker(input);
    input->setPlainText(text.left(copilotMessageChars));
    // setPlainText puts the cursor at the start, so without this the next key typed would land
    // before the text.
    input->moveCursor(QTextCursor::End);
}

} // namespace

CopilotScreen::CopilotScreen(QWidget* parent)
    : QWidget(parent)
    , m_scaffold(new PageScaffold(this))
    , m_startOver(new AppIconButton(AppIconKind::refresh, QStringLiteral("Começar outra conversa")))
{
    setObjectName(QStringLiteral("copilotScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Copiloto"));
    header->setSubtitle(QString::fromUtf8("Peça em português e ele resolve dentro do sistema"));
    auto* help = new AppIconButton(AppIconKind::search, QStringLiteral("O que ele faz"));
    help->setIconName(QStringLiteral("help_outline"));
    help->setObjectName(QStringLiteral("copilotHelp"));
    connect(help, &QAbstractButton::clicked, this, [this] { CopilotOperationsDialog::show(this); });
    m_startOver->setObjectName(QStringLiteral("copilotStartOver"));
    connect(m_startOver, &QAbstractButton::clicked, this, &CopilotScreen::startOver);
    header->setActions({ help, m_startOver });
    m_scaffold->setHeader(header);
    m_scaffold->setLoading(LoadingState::list(3));
    // buildChat has to come before the three calls below: redrawAttachments and refresh
    // dereference widgets that it creates, and probe ends in another refresh.
    m_scaffold->setContent(buildChat());
    redrawAttachments();
    refresh();
    // Asks the service without holding up the constructor. Until it ends m_probing stays true and
    // refresh shows the loading state.
    probe();
}

CopilotScreen::~CopilotScreen() = default;

QWidget* CopilotScreen::buildChat()
{
    auto* chat = new QWidget;
    auto* column = new QVBoxLayout(chat);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_conversation = new QScrollArea(chat);
    m_conversation->setObjectName(QStringLiteral("copilotConversation"));
    // The inner widget follows the width of the scroll area, so the turns wrap to the page instead
    // of scrolling sideways.
    m_conversation->setWidgetResizable(true);
    m_conversation->setFrameShape(QFrame::NoFrame);
    auto* turns = new QWidget;
    m_turnColumn = new QVBoxLayout(turns);
    m_turnColumn->setContentsMargins(0, 0, 8, 0);
    // Keeps a short conversation at the top rather than spread over the free height.
    m_turnColumn->setAlignment(Qt::AlignTop);
    m_welcome = buildWelcome();
    // The welcome block stays the first item of the turn column for the life of the page. refresh
    // hides it once there is a turn and shows it again after startOver, so it is never rebuilt.
    m_turnColumn->addWidget(m_welcome);
    m_conversation->setWidget(turns);
    column->addWidget(m_conversation, 1);

    m_working = new QWidget(chat);
    auto* working = new QHBoxLayout(m_working);
    working->setContentsMargins(0, 0, 0, 0);
    working->addWidget(new BusySpinner(16, workingTone, m_working));
    auto* workingText = new QLabel(QString::fromUtf8("Trabalhando…"), m_working);
    workingText->setProperty("textRole", QStringLiteral("caption"));
    working->addWidget(workingText, 1);
    column->addWidget(m_working);
    column->addWidget(buildInputBar());
    return chat;
}

QWidget* CopilotScreen::buildWelcome()
{
    auto* welcome = new QWidget;
    welcome->setObjectName(QStringLiteral("copilotWelcome"));
    auto* column = new QVBoxLayout(welcome);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(10);
    column->addWidget(makeWrappedLabel(
        QString::fromUtf8("Ele consulta, cadastra e altera dados como se fosse você: só alcança o que o seu acesso "
                          "alcança, e pede autorização antes de qualquer alteração."),
        welcome, "muted"));
    column->addWidget(makeWrappedLabel(QStringLiteral("Comece por aqui"), welcome, "subtitle"));
    for (const QString& text : suggestions()) {
        QPushButton* chip = makeOutlinedButton(text, welcome);
        chip->setObjectName(QStringLiteral("copilotSuggestion"));
        // The text is captured by value because the button outlives this loop. It goes through
        // send, so a draft in the input field is left alone, but files already chosen do go along
        // with it.
        connect(chip, &QPushButton::clicked, this, [this, text] { send(text); });
        // Kept so that refresh can disable the buttons while a message is on its way.
        m_suggestions.append(chip);
        column->addWidget(chip, 0, Qt::AlignLeft);
    }
    return welcome;
}

QWidget* CopilotScreen::buildInputBar()
{
    m_inputBar = new QWidget;
    auto* column = new QVBoxLayout(m_inputBar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Starts empty; redrawAttachments fills it and hides it when no file is chosen.
    m_attachmentRow = new QWidget(m_inputBar);
    m_attachmentRow->setObjectName(QStringLiteral("copilotAttachmentChips"));
    auto* chips = new QHBoxLayout(m_attachmentRow);
    chips->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_attachmentRow);
    auto* row = new QHBoxLayout;
    m_attach = new AppIconButton(AppIconKind::attachFile, QStringLiteral("Anexar foto ou PDF (ex.: prescrição)"));
    m_attach->setToolTip(QString::fromUtf8("Anexar foto ou PDF (ex.: prescrição)"));
    m_attach->setObjectName(QStringLiteral("copilot-attach"));
    connect(m_attach, &QAbstractButton::clicked, this, [this] { pickAttachments(); });
    row->addWidget(m_attach, 0, Qt::AlignBottom);
    m_input = new QPlainTextEdit(m_inputBar);
    m_input->setObjectName(QStringLiteral("copilot-input"));
    m_input->setPlaceholderText(QStringLiteral("Peça ou fale alguma coisa ao copiloto"));
    // Tab moves the focus on to the next control instead of typing a tab character into the
    // message.
    m_input->setTabChangesFocus(true);
    keepTextAreaLines(m_input, 1, 4);
    // Key presses reach the editor, not this page, so Return can be turned into a send only by
    // filtering the editor's events.
    m_input->installEventFilter(this);
    connect(m_input, &QPlainTextEdit::textChanged, this, [this] { keepWithinLimit(m_input); });
    row->addWidget(m_input, 1);
    m_dictation = new VoiceDictationButton(m_input, QStringLiteral("Falar o pedido"), m_inputBar);
    row->addWidget(m_dictation, 0, Qt::AlignBottom);
    m_send = makeFilledIconButton(AppIconKind::send, QStringLiteral("Enviar"));
    m_send->setObjectName(QStringLiteral("copilotSend"));
    connect(m_send, &QAbstractButton::clicked, this, &CopilotScreen::sendInput);
    row->addWidget(m_send, 0, Qt::AlignBottom);
    column->addLayout(row);
    return m_inputBar;
}

// Fetches the operations catalogue just to learn whether this user may use the copilot; the reply
// itself is dropped. A denial fills the unavailable title and message, which the closing refresh
// turns into the empty state. In the other cases that refresh opens the chat.
QCoro::Task<> CopilotScreen::probe()
{
    QPointer<CopilotScreen> self(this);
    try {
        QCoro::Task<QJsonObject> asking = readProvider(conciergeApiProvider).getConciergeCopilotOperations();
        co_await std::move(asking);
    } catch (...) {
        // Only a refusal of this user closes the page; any other failure leaves the chat to try.
        if (self && isCopilotPermissionDenied(std::current_exception())) {
            m_unavailableTitle = QStringLiteral("Sem permissão para o Copiloto");
            m_unavailableMessage = QString::fromUtf8("Seu perfil não inclui \"Usar o Copiloto\". Peça ao responsável "
                                                     "da clínica para marcar em Equipe › Perfis.");
        }
    }
    if (!self)
        co_return;
    m_probing = false;
    refresh();
}

void CopilotScreen::send(const QString& text) { sendMessage(text, false); }

void CopilotScreen::sendInput() { sendMessage(m_input->toPlainText(), true); }

// Carries one message from the check to the reply or the failure turn. The text is taken by value
// because a coroutine keeps its own copy of such a parameter across the wait, whereas a reference
// could outlive the caller's string.
QCoro::Task<> CopilotScreen::sendMessage(QString text, bool fromInput)
{
    const QString message = text.trimmed();
    // A blank message, a send still running or an unavailable page ends here before anything
    // changes, so the typed text and the chosen files are kept.
    if (message.isEmpty() || m_sending || m_unavailableMessage)
        co_return;
    QPointer<CopilotScreen> self(this);
    // Taken before the new turn is appended, because the message is passed to the service
    // separately and would otherwise be in the history as well.
    const QJsonArray history = copilotHistory(m_turns);
    // This copy is what gets sent and, on failure, what is kept for a retry, since the member is
    // emptied a few lines below.
    const ConciergeAttachments attachments = m_attachments;
    if (fromInput)
        m_input->clear();
    m_attachments.clear();
    // Notices of earlier failures leave the conversation as soon as something new is sent, whether
    // or not it was a retry.
    removeFailureTurns();
    CopilotTurn asked;
    asked.text = message;
    for (const auto& attachment : attachments)
        asked.attachmentNames.append(attachment.first);
    appendTurn(asked);
    m_lastFailedText.reset();
    m_lastFailedAttachments.clear();
    // Set before the first wait, so a second click or Return during the request is stopped by the
    // check at the top.
    m_sending = true;
    redrawAttachments();
    refresh();
    glideToEnd(m_conversation);
    // Identifies the request for m_sends by its text, then the name and digest of each file in
    // order. The message "oi" with one file a.pdf gives three parts: "oi", "a.pdf" and the digest
    // of its bytes. The history is not among them, so the same text with the same files in the
    // same order yields the same content again.
    QStringList parts { message };
    for (const auto& [name, bytes] : attachments)
        parts << name << unansweredSendDigest(bytes);
    const QByteArray content = unansweredSendContent(parts);
    try {
        QCoro::Task<QJsonObject> asking = m_sends.send<QJsonObject>(content,
            [&] { return readProvider(conciergeApiProvider).chatConciergeCopilot(attachments, history, message); });
        const QJsonObject reply = co_await std::move(asking);
        if (self)
            appendTurn(copilotAssistantTurn(reply));
    } catch (...) {
        if (self)
            sendFailed(std::current_exception(), message, attachments);
    }
    if (!self)
        co_return;
    // Reached after success and failure alike, since the catch above swallows the error. Without
    // it the controls would stay disabled and later messages would be refused.
    m_sending = false;
    refresh();
    glideToEnd(m_conversation);
}

// Sorts a failed send into two outcomes. When the copilot is not configured the whole page becomes
// unavailable and no retry is offered. Otherwise the message and its files are remembered and a
// failure turn is added. It does not redraw the controls; sendMessage calls refresh right after
// it.
void CopilotScreen::sendFailed(std::exception_ptr error, const QString& text, const ConciergeAttachments& attachments)
{
    const CopilotSendFailure failure = copilotSendFailure(error);
    if (failure == CopilotSendFailure::notConfigured) {
        m_unavailableTitle = QStringLiteral("Copiloto ainda não ativado");
        m_unavailableMessage = QString::fromUtf8("A chave de inteligência artificial do copiloto não está configurada. "
                                                 "Fale com o suporte da Oravela para ligar o recurso na sua clínica.");
        return;
    }
    m_lastFailedText = text;
    m_lastFailedAttachments = attachments;
    CopilotTurn failed;
    failed.role = CopilotTurn::Role::failure;
    // The wording for the kind of failure is passed through refusedOrUnconfirmed together with the
    // error itself, because a lost answer does not tell whether the request was carried out.
    failed.failureMessage = refusedOrUnconfirmed(error, copilotFailureMessage(failure));
    appendTurn(failed);
}

void CopilotScreen::retryLast()
{
    if (!m_lastFailedText || m_sending)
        return;
    const QString text = *m_lastFailedText;
    removeFailureTurns();
    // The question is taken out because send appends it again; left in, it would show twice and
    // also enter the history. For example, question A, reply, question B, failure shrinks to
    // question A, reply, and then B is added anew.
    if (!m_turns.isEmpty() && m_turns.constLast().role == CopilotTurn::Role::user)
        removeTurnAt(m_turns.size() - 1);
    // The failed message goes again with its files, ahead of any chosen since.
    m_attachments = addCopilotAttachments(m_lastFailedAttachments, m_attachments).attachments;
    send(text);
}

// Empties the conversation and forgets the failed message, which brings the welcome block back.
// Typed text and files already chosen are kept. It does nothing during a send, whose reply would
// otherwise land in an emptied conversation.
void CopilotScreen::startOver()
{
    if (m_sending)
        return;
    while (!m_turns.isEmpty())
        removeTurnAt(m_turns.size() - 1);
    m_lastFailedText.reset();
    m_lastFailedAttachments.clear();
    refresh();
}

QCoro::Task<> CopilotScreen::pickAttachments()
{
    if (m_sending)
        co_return;
    QPointer<CopilotScreen> self(this);
    FilePickOptions options;
    options.multiple = true;
    options.extensions = { QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("webp") };
    QCoro::Task<std::optional<QList<ChosenFile>>> picking = readProvider(filePickerProvider).pickFiles(this, options);
    const std::optional<QList<ChosenFile>> files = co_await std::move(picking);
    // No value from the picker means there is nothing to add, so the files chosen earlier stay as
    // they are.
    if (!self || !files)
        co_return;
    ConciergeAttachments picked;
    for (const ChosenFile& file : *files)
        picked.append({ file.name, file.bytes });
    // m_attachments is read here, after the picker has closed, so the new files join the list as
    // it is now and not as it was when the picker opened.
    const CopilotAttachmentChoice choice = addCopilotAttachments(m_attachments, picked);
    m_attachments = choice.attachments;
    // One notice for each refused file; the accepted ones are kept all the same.
    for (const QString& name : choice.tooLarge)
        AppNotice::error(this, name + QStringLiteral(" passa de 5 MB. Mande uma foto menor."));
    redrawAttachments();
}

// Adds a turn at the end of both lists, so index i in m_turns and in m_views is the same turn. The
// view is built first because the turn is moved into the list afterwards and must not be read
// after that.
void CopilotScreen::appendTurn(CopilotTurn turn)
{
    auto* view = new CopilotTurnView(turn, m_conversation->widget());
    connect(view, &CopilotTurnView::answered, this, &CopilotScreen::send);
    connect(view, &CopilotTurnView::retryRequested, this, &CopilotScreen::retryLast);
    m_turns.append(std::move(turn));
    m_views.append(view);
    m_turnColumn->addWidget(view);
    view->show();
}

void CopilotScreen::removeFailureTurns()
{
    // Goes from last to first, because a removal shifts the later indexes down. With failures at 1
    // and 3 it removes 3 and then 1; going upwards, the second failure would have moved to 2.
    for (qsizetype index = m_turns.size() - 1; index >= 0; --index) {
        if (m_turns.at(index).role == CopilotTurn::Role::failure)
            removeTurnAt(index);
    }
}

void CopilotScreen::removeTurnAt(qsizetype index)
{
    m_turns.removeAt(index);
    // Deleting the view also takes it out of m_turnColumn. The index must be valid in both lists.
    delete m_views.takeAt(index);
}

// Rebuilds the row of file chips from m_attachments. Call it after every change to that list,
// since refresh does not touch the chips.
void CopilotScreen::redrawAttachments()
{
    auto* chips = static_cast<QHBoxLayout*>(m_attachmentRow->layout());
    while (QLayoutItem* item = chips->takeAt(0)) {
        // The stretch added at the end of the last run is an item without a widget; widget() is
        // then null and deleting null does nothing.
        delete item->widget();
        delete item;
    }
    for (const auto& attachment : std::as_const(m_attachments)) {
        const QString name = attachment.first;
        auto* chip = new QFrame(m_attachmentRow);
        chip->setObjectName(QStringLiteral("copilotAttachmentChip"));
        chip->setStyleSheet(QStringLiteral("#copilotAttachmentChip { border: 1px solid %1; border-radius: 14px; }")
                                .arg(appColors().border.name()));
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(8, 2, 2, 2);
        auto* clip = new QLabel(chip);
        clip->setPixmap(iconPixmap(u"attach_file", appColors().inkSoft, 14));
        row->addWidget(clip);
        auto* label = new QLabel(name, chip);
        label->setObjectName(QStringLiteral("copilotAttachmentName"));
        // A file name is shown literally, even if it contains something that looks like markup.
        label->setTextFormat(Qt::PlainText);
        row->addWidget(label);
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover ") + name, chip, 14, 24);
        connect(remove, &QAbstractButton::clicked, this, [this, name] {
            // Matches by name, so all files kept under that name go together.
            m_attachments.removeIf([&name](const QPair<QString, QByteArray>& kept) { return kept.first == name; });
            redrawAttachments();
        });
        row->addWidget(remove);
        chips->addWidget(chip);
        chip->show();
    }
    chips->addStretch(1);
    m_attachmentRow->setVisible(!m_attachments.isEmpty());
}

// Brings the controls in line with the state members and can be called repeatedly. It needs the
// widgets from buildChat, and it handles an unavailable page first, leaving before the chat
// controls are touched.
void CopilotScreen::refresh()
{
    if (m_unavailableMessage) {
        const QString title
            = m_unavailableTitle.isEmpty() ? QStringLiteral("Copiloto indisponível") : m_unavailableTitle;
        auto* empty = new EmptyState(title, *m_unavailableMessage);
        empty->setObjectName(QStringLiteral("copilotUnavailable"));
        empty->setIconName(QStringLiteral("auto_awesome"));
        m_scaffold->setEmptyState(empty);
        m_scaffold->setStatus(PageStatus::empty);
        m_startOver->hide();
        return;
    }
    m_scaffold->setStatus(m_probing ? PageStatus::loading : PageStatus::data);
    m_welcome->setVisible(m_turns.isEmpty());
    m_startOver->setVisible(!m_turns.isEmpty());
    m_startOver->setEnabled(!m_sending);
    m_working->setVisible(m_sending);
    for (QPushButton* chip : std::as_const(m_suggestions))
        chip->setEnabled(!m_sending);
    m_attach->setEnabled(!m_sending);
    m_send->setEnabled(!m_sending);
    m_dictation->setDictationEnabled(!m_sending);
    // Finds the last turn that is not a failure, so that a failure notice does not take the place
    // of the turn before it. With question, reply, question, failure the search starts at 3 and
    // stops at 2. With no such turn it ends at -1, which matches no view.
    qsizetype latest = m_turns.size() - 1;
    while (latest >= 0 && m_turns.at(latest).role == CopilotTurn::Role::failure)
        --latest;
    for (qsizetype index = 0; index < m_views.size(); ++index)
        m_views.at(index)->setControls(m_sending, index == latest, m_lastFailedText.has_value());
}

bool CopilotScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_input || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter and Shift+Enter stay line breaks.
    if (key->key() != Qt::Key_Return || key->modifiers().testFlag(Qt::ShiftModifier))
        return QWidget::eventFilter(watched, event);
    if (!m_sending)
        sendInput();
    // Return is swallowed even while a message is on its way, when nothing is sent; otherwise it
    // would put a line break into the draft.
    return true;
}

void CopilotScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A window 960 wide gets the 63 pixel gap to the right of the input bar, one of 959 gets none.
    const bool wide = window() && window()->width() >= wideWindowFrom;
    m_inputBar->setContentsMargins(0, 0, wide ? wideRightGap : 0, 0);
}

} // namespace oravela

#include "moc_copilot_screen.cpp"
