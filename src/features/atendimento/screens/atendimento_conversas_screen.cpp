/*
 * Puts together the inbox page, a stack of two pages (list with chat, or board) over one
 * InboxState that the child widgets share. Signals from those widgets open dialogs or change the
 * state, and the state's signals come back to relayout(), which decides what is visible and how
 * wide it is. The dialogs run as coroutines on the screen, so after each wait they check that the
 * screen, and where needed the dialog, still exists before touching a member. Loading starts only
 * after the first layout, once the connections are made.
 */
#include "features/atendimento/screens/atendimento_conversas_screen.h"

#include "core/api/whatsapp/whatsapp_api.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/conversation/conversation_composer.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/dialog_result.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/text_area_length.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/atendimento/models/inbox_rules.h"
#include "features/atendimento/screens/inbox_conversation_list.h"
#include "features/atendimento/screens/inbox_state.h"
#include "features/atendimento/widgets/conversation_reminders_sheet.h"
#include "features/atendimento/widgets/email_signature_dialog.h"
#include "features/atendimento/widgets/inbox_board_page.h"
#include "features/atendimento/widgets/inbox_chat_pane.h"
#include "features/atendimento/widgets/inbox_contact_panel_args.h"
#include "features/atendimento/widgets/inbox_list_column.h"
#include "features/atendimento/widgets/inbox_stages_dialog.h"
#include "features/atendimento/widgets/instagram_connect_dialog.h"
#include "features/atendimento/widgets/quick_replies_picker_sheet.h"
#include "features/atendimento/widgets/quick_reply_items.h"
#include "features/whatsapp/whatsapp_patient_panel.h"
#include "features/whatsapp/whatsapp_quick_chat_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

// A plain coroutine, so that what it writes into outlives the save's callable.
QCoro::Task<> createInto(
    QPointer<InboxState> state, QString channel, QString subject, std::shared_ptr<std::optional<QJsonObject>> created)
{
    // With the state gone nothing is created and `created` stays empty, which createConversation()
    // reads as no conversation to open.
    if (!state)
        co_return;
    QCoro::Task<QJsonObject> creating = state->createConversation(channel, subject);
    auto awaitedCreated = co_await std::move(creating);
    *created = std::move(awaitedCreated);
}

} // namespace

// m_state has to be built first, because the list column, the chat pane and the board each take a
// reference to it.
AtendimentoConversasScreen::AtendimentoConversasScreen(std::optional<QString> initialStatus, QWidget* parent)
    : QWidget(parent)
    , m_state(new InboxState(std::move(initialStatus), this))
    , m_pages(new QStackedWidget(this))
    , m_listPage(new QWidget(m_pages))
    , m_list(new InboxListColumn(*m_state, m_listPage))
    , m_divider(new QWidget(m_listPage))
    , m_chat(new InboxChatPane(*m_state, m_listPage))
    , m_panelDivider(new QWidget(m_listPage))
    , m_board(new InboxBoardPage(*m_state, m_pages))
{
    setObjectName(QStringLiteral("atendimentoConversasScreen"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_pages);
    m_pages->addWidget(m_listPage);
    m_pages->addWidget(m_board);
    connect(m_board, &InboxBoardPage::openRequested, this, [this](const QJsonObject& c) { openFromBoard(c); });
    connect(m_board, &InboxBoardPage::stagesRequested, this, [this] { manageStages(); });
    connect(m_board, &InboxBoardPage::signatureRequested, this, [this] { showEmailSignatureDialog(this); });
    connect(m_list, &InboxListColumn::signatureRequested, this, [this] { showEmailSignatureDialog(this); });
    connect(m_board, &InboxBoardPage::instagramRequested, this, [this] { showInstagramConnectDialog(this); });
    connect(m_list, &InboxListColumn::instagramRequested, this, [this] { showInstagramConnectDialog(this); });
    connect(m_board, &InboxBoardPage::notesRequested, this, [this](const QJsonObject& c) { editNotes(c); });
    auto* row = new QHBoxLayout(m_listPage);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_list);
    m_divider->setFixedWidth(1);
    m_divider->setAttribute(Qt::WA_StyledBackground);
    m_divider->setStyleSheet(QStringLiteral("background: %1;").arg(appColors().border.name()));
    row->addWidget(m_divider);
    // The chat has the only stretch factor in the row, so it takes the width left by the list
    // column, the dividers and the contact panel.
    row->addWidget(m_chat, 1);
    m_panelDivider->setFixedWidth(1);
    m_panelDivider->setAttribute(Qt::WA_StyledBackground);
    m_panelDivider->setStyleSheet(m_divider->styleSheet());
    row->addWidget(m_panelDivider);
    // Selecting a conversation can swap list and chat on a narrow page and bring up another
    // contact panel, so both signals lead to the full relayout.
    connect(m_state, &InboxState::selectionChanged, this, &AtendimentoConversasScreen::relayout);
    connect(m_state, &InboxState::changed, this, &AtendimentoConversasScreen::relayout);
    connect(m_chat, &InboxChatPane::showPanelRequested, m_state, [this] { m_state->setShowPanel(true); });
    // The panel's right to write comes from the signed-in user, so a change there has to reach a
    // panel that is already open.
    connect(
        &readProvider(authProvider), &AuthNotifier::changed, this, &AtendimentoConversasScreen::refreshContactPanel);
    // The same words again take the place of the card still showing them (a failing poll repeats every 5 s).
    connect(m_state, &InboxState::noticeRequested, this, [this](const QString& text, AppNoticeType type) {
        AppNotice::show(this, text, type, AppNoticeOptions { .topic = text });
    });
    connect(m_list, &InboxListColumn::createRequested, this, [this] { createConversation(); });
    connect(m_chat, &InboxChatPane::readyMessagesRequested, this, [this] { showReadyMessages(); });
    connect(m_chat, &InboxChatPane::remindersRequested, this, [this] { showReminders(); });
    // Sets visibility and widths once by hand, since no state signal has arrived yet; start()
    // follows a frame later, when the handlers above are ready for what it emits.
    relayout();
    afterNextFrame(this, [this] { m_state->start(); });
}

AtendimentoConversasScreen::~AtendimentoConversasScreen() = default;

void AtendimentoConversasScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Brings the whole page in line with the state and the current width. It can be called at any time
// and repeatedly: resizing, a changed selection and any other state change end up here.
void AtendimentoConversasScreen::relayout()
{
    const bool board = m_state->isBoardView();
    // True only when the view has really changed. The list column and the board share one filters
    // box, which has to move to the page about to be shown; without this test it would be moved
    // again on each resize and state change.
    if (board != (m_pages->currentWidget() == m_board)) {
        if (board)
            m_board->filtersSlot()->addWidget(m_list->filtersBox());
        else
            m_list->restoreFilters();
        m_pages->setCurrentWidget(board ? static_cast<QWidget*>(m_board) : m_listPage);
    }
    const int width = this->width();
    const bool selected = m_state->selected().has_value();
    // Below 900 px there is room for one pane: the chat when a conversation is selected, else the
    // list. The contact panel and its toggle are left out at this width.
    if (width < inboxTwoPaneWidth) {
        m_list->setVisible(!selected);
        m_divider->setVisible(false);
        m_chat->setVisible(selected);
        // Lifts the fixed width that the wide layout sets below. Without this, a window made
        // narrower would keep the list at its old column width instead of letting it fill the
        // page.
        m_list->setMinimumWidth(0);
        m_list->setMaximumWidth(QWIDGETSIZE_MAX);
        m_chat->setCompact(true);
        m_chat->setPanelToggle(false);
        refreshContactPanel();
        return;
    }
    m_list->setVisible(true);
    m_divider->setVisible(true);
    m_chat->setVisible(true);
    m_list->setFixedWidth(inboxListColumnWidth(width));
    m_chat->setCompact(false);
    // The button that brings the panel back is offered only while the panel is hidden and would
    // fit. At 1100 px the list takes 360 and the panel 300, which leaves the chat about 440,
    // enough for its 420; at 1000 px the list takes 350 and the chat would get only about 350.
    m_chat->setPanelToggle(inboxContactPanelFits(width) && !m_state->showPanel());
    refreshContactPanel();
}

WhatsAppPatientPanel* AtendimentoConversasScreen::contactPanel() const
{
    // A hidden panel is kept for later use, so its existence alone does not mean it is shown.
    // isVisible() is also false while the board page covers the list page.
    return m_panel && m_panel->isVisible() ? m_panel : nullptr;
}

// A fresh panel for each conversation selected; the same one follows that conversation's changes.
void AtendimentoConversasScreen::refreshContactPanel()
{
    const int width = this->width();
    const std::optional<QJsonObject>& selected = m_state->selected();
    // Four conditions have to hold together: the two-pane width, room for the panel, a selected
    // conversation and the user's choice to show it. `selected` is tested here, before the
    // dereferences further down.
    const bool shown = width >= inboxTwoPaneWidth && inboxContactPanelFits(width) && selected && m_state->showPanel();
    m_panelDivider->setVisible(shown);
    if (!shown) {
        // Hidden rather than deleted, so that widening the window again brings back the same panel
        // for the same conversation.
        if (m_panel)
            m_panel->setVisible(false);
        return;
    }
    const bool canWrite = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("whatsapp.write"));
    // Closing the panel from inside only changes the state's flag; the panel is not hidden
    // directly, so the flag and the page cannot disagree.
    WhatsAppPatientPanelArgs args
        = inboxContactPanelArgs(*selected, canWrite, *m_state, [this] { m_state->setShowPanel(false); });
    // The id decides whether the panel can be kept. deleteLater() leaves the old panel alive until
    // control is back in the event loop, in case this call began in one of its own handlers, and
    // the null pointer makes the code below build a new one.
    if (m_panel && m_panel->args().conversationId != args.conversationId) {
        m_panel->deleteLater();
        m_panel = nullptr;
    }
    // Has to be worked out before the two assignments below overwrite what it compares with. A
    // panel just dropped or not yet built counts as different.
    const bool same = m_panel && m_panelFor == *selected && m_panelWrite == canWrite;
    m_panelFor = *selected;
    m_panelWrite = canWrite;
    // Resizes and state changes that leave the record and the permission alone stop here, so the
    // panel is not given new arguments for nothing.
    if (same) {
        m_panel->setVisible(true);
        return;
    }
    if (!m_panel) {
        m_panel = new WhatsAppPatientPanel(std::move(args), m_listPage);
        m_panel->setObjectName(QStringLiteral("atendimento-panel-") + inboxIdOf(*selected));
        m_panel->setFixedWidth(inboxContactPanelWidth);
        // Added at the end of the row, to the right of its divider; the pointer is kept so that
        // later calls update this panel instead of adding another.
        m_listPage->layout()->addWidget(m_panel);
    } else {
        m_panel->setArgs(std::move(args));
    }
    m_panel->setVisible(true);
}

// Asks for a subject and a channel, creates the conversation while the dialog is open, then opens
// it in the inbox. The dialog closes as accepted only through the save action; the record itself
// travels through `created`.
QCoro::Task<> AtendimentoConversasScreen::createConversation()
{
    QPointer<AtendimentoConversasScreen> self(this);
    auto* dialog = new AppFormDialog(this, QStringLiteral("Nova conversa"), FormDialogSizing { .requestedWidth = 480 });
    dialog->setObjectName(QStringLiteral("inboxNewConversationDialog"));
    auto* subject = new QLineEdit(dialog);
    subject->setObjectName(QStringLiteral("inboxNewConversationSubject"));
    dialog->fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Assunto"), subject, dialog));
    auto* channel = new AppSelectField(QStringLiteral("Canal"), dialog);
    channel->setObjectName(QStringLiteral("inboxNewConversationChannel"));
    QList<AppSelectOption> channels;
    for (const char* key : { "whatsapp", "phone", "in_person" })
        channels.append({ QString::fromLatin1(key), channelLabel(QString::fromLatin1(key)) });
    channel->setOptions(channels);
    channel->setValue(QStringLiteral("whatsapp"));
    dialog->fields()->addFullWidthField(channel);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), dialog);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QPushButton* create = makeFilledButton(QStringLiteral("Criar"), dialog);
    auto* action = new SaveAction(dialog, create, QStringLiteral("Erro ao criar conversa"));
    action->lockWhileSaving({ cancel, subject, channel });
    // Shared between this coroutine and the one doing the save, so either may end first without
    // leaving the other a dangling place to write to or read from.
    const auto created = std::make_shared<std::optional<QJsonObject>>();
    QPointer<InboxState> state(m_state);
    connect(create, &QPushButton::clicked, action, [action, subject, channel, state, created] {
        // Both values are read at the moment of the click and passed on as copies; the request
        // does not go back to the fields.
        const QString chosenChannel = channel->value().toString();
        const QString typed = subject->text();
        action->run(
            [state, chosenChannel, typed, created] { return createInto(state, chosenChannel, typed, created); });
    });
    dialog->setActions({ cancel, create });
    const QPointer<AppFormDialog> shown(dialog);
    // Taken before the wait and shared, so it can still be read after the dialog and its action
    // have been given up for deletion.
    const std::shared_ptr<const bool> lost = action->answerLost();
    const std::optional<int> result = co_await openDialog(dialog);
    // The dialog is a child of this screen and can be destroyed with it while open. Neither `this`
    // nor `dialog` may be used before this test.
    if (!self || !shown)
        co_return;
    dialog->deleteLater();
    if (result != QDialog::Accepted || !*created) {
        // Left after a lost answer: the conversation may exist, so the list is read again.
        if (*lost)
            m_state->list().load();
        co_return;
    }
    const QJsonObject conversation = **created;
    QCoro::Task<> opening = m_state->openCreatedConversation(conversation);
    co_await std::move(opening);
}

// Holds the flag over the whole offer, from reading the list to closing the sheet. A second press
// during that time returns at once.
QCoro::Task<> AtendimentoConversasScreen::showReadyMessages()
{
    if (m_offeringReadyMessages)
        co_return;
    QPointer<AtendimentoConversasScreen> self(this);
    m_offeringReadyMessages = true;
    QCoro::Task<> offering = offerReadyMessages();
    co_await std::move(offering);
    // The screen may have gone during the wait, and the flag with it.
    if (self)
        m_offeringReadyMessages = false;
}

// Does the reading and the offering for showReadyMessages(), which guards against a second run. It
// ends when the sheet closes, or early when the list cannot be read.
QCoro::Task<> AtendimentoConversasScreen::offerReadyMessages()
{
    QPointer<AtendimentoConversasScreen> self(this);
    std::optional<JsonList> templates;
    try {
        QCoro::Task<JsonList> loading = readProvider(whatsAppApiProvider).getWhatsAppTemplates();
        auto awaitedTemplates = co_await std::move(loading);
        templates = std::move(awaitedTemplates);
    } catch (...) {
    }
    // Comes before the notice, which needs a living screen as its parent. A failed read is told
    // apart by the empty optional, so an empty list still opens the sheet.
    if (!self)
        co_return;
    if (!templates) {
        AppNotice::error(this, QStringLiteral("Não foi possível carregar as mensagens prontas."));
        co_return;
    }
    auto* sheet = new QuickRepliesPickerSheet(quickReplyItems(*templates), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The composer's text is read when the item is picked, not when the sheet opens, so the state
    // works with what the field holds at that moment.
    connect(sheet, &QuickRepliesPickerSheet::picked, m_state,
        [this](const QJsonObject& item) { m_state->composer().useReadyMessage(item, m_chat->composer()->text()); });
    // The screen does not navigate by itself; it passes the address on through its own signal.
    connect(sheet, &QuickRepliesPickerSheet::createRequested, this,
        [this] { Q_EMIT navigationRequested(QStringLiteral("/crm/mensagens")); });
    co_await openDialog(sheet);
}

// The record is taken by value because the coroutine outlives the signal that started it; a
// reference would dangle after the first wait.
QCoro::Task<> AtendimentoConversasScreen::openFromBoard(QJsonObject conversation)
{
    QPointer<AtendimentoConversasScreen> self(this);
    const std::optional<QString> subject = readOptionalText(conversation, u"subject");
    // A missing subject and an empty one both give the title "Conversa".
    const QString title = subject && !subject->isEmpty() ? *subject : QStringLiteral("Conversa");
    QCoro::Task<> chatting = WhatsAppQuickChatDialog::showForConversation(this, title, inboxIdOf(conversation));
    co_await std::move(chatting);
    // What was done in the chat dialog may have changed the conversation's entry, so the list is
    // read again however the dialog was closed.
    if (self)
        m_state->list().load(true);
}

// Edits a board card's team notes. The write happens while the dialog is open, and the dialog's
// answer then decides between a notice, a fresh read and nothing.
QCoro::Task<> AtendimentoConversasScreen::editNotes(QJsonObject conversation)
{
    QPointer<AtendimentoConversasScreen> self(this);
    auto* dialog = new AppFormDialog(this, QStringLiteral("Notas do card"));
    dialog->setObjectName(QStringLiteral("inboxCardNotesDialog"));
    auto* notes = new QPlainTextEdit(readText(conversation, u"notes"), dialog);
    notes->setObjectName(QStringLiteral("inboxCardNotes"));
    notes->setPlaceholderText(QStringLiteral("Anotação da equipe, visível no quadro"));
    const int line = notes->fontMetrics().lineSpacing();
    // The field grows from three to six text lines plus 16 px: with a line spacing of 18 px, from
    // 70 to 124 px.
    notes->setMinimumHeight(line * 3 + 16);
    notes->setMaximumHeight(line * 6 + 16);
    keepTextAreaLength(notes, 5000);
    dialog->fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Notas"), notes, dialog));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), dialog);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QPushButton* save = makeFilledButton(QStringLiteral("Salvar"), dialog);
    auto* action = new SaveAction(dialog, save, QStringLiteral("Não foi possível salvar o card"));
    action->lockWhileSaving({ cancel, notes });
    const QString id = inboxIdOf(conversation);
    QPointer<InboxState> state(m_state);
    connect(save, &QPushButton::clicked, action, [action, notes, id, state] {
        const QString text = notes->toPlainText().trimmed();
        // Text of blanks only is trimmed to nothing and sent as null, which clears the notes
        // instead of storing an empty string.
        const QJsonObject patch { { "notes", text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text) } };
        // The captures belong to the callable and not to the coroutine, so they are used only
        // before the wait; keep it that way when adding steps.
        action->run([state, id, patch]() -> QCoro::Task<> {
            if (!state)
                co_return;
            QCoro::Task<> writing = state->board().writeCard(id, patch);
            co_await std::move(writing);
        });
    });
    dialog->setActions({ cancel, save });
    notes->setFocus();
    const QPointer<AppFormDialog> shown(dialog);
    const std::shared_ptr<const bool> lost = action->answerLost();
    const std::optional<int> result = co_await openDialog(dialog);
    if (!self || !shown)
        co_return;
    const bool saved = result == QDialog::Accepted;
    // Read from the field while the dialog still exists. It uses the same trimming as the patch,
    // so the notice matches what was sent.
    const bool removed = notes->toPlainText().trimmed().isEmpty();
    dialog->deleteLater();
    if (saved)
        AppNotice::success(this, removed ? QStringLiteral("Notas removidas.") : QStringLiteral("Notas salvas."));
    else if (*lost)
        // The notes may be stored: the board shows what the service holds.
        m_state->list().load(true);
}

QCoro::Task<> AtendimentoConversasScreen::showReminders()
{
    // The sheet is built for the conversation selected at this moment; with none selected there is
    // nothing to show.
    const std::optional<QString> id = m_state->selectedId();
    if (!id)
        co_return;
    auto* sheet = new ConversationRemindersSheet(*id, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    co_await openDialog(sheet);
}

QCoro::Task<> AtendimentoConversasScreen::manageStages()
{
    QPointer<AtendimentoConversasScreen> self(this);
    // Not set to delete itself on closing, because changed() is read from it afterwards.
    auto* dialog = new InboxStagesDialog(m_state->stages(), this);
    const QPointer<InboxStagesDialog> shown(dialog);
    co_await openDialog(dialog);
    if (!self || !shown)
        co_return;
    // The dialog's result is not looked at: stages changed before a cancel still count, so
    // changed() alone decides whether the board reads them again.
    const bool changed = dialog->changed();
    dialog->deleteLater();
    if (changed)
        m_state->board().loadStages();
}

} // namespace oravela
