/*
 * Shows the selected conversation from top to bottom: header, chips, messages, assistant strip and
 * a bottom bar that changes with the conversation. It keeps little of its own: signals of the
 * shared chat state call the redraw methods, which read the state afresh. Clicks go the other way,
 * to the conversation actions, the sender or the reply helper, whose effect returns through those
 * signals. Work that waits for a file runs in coroutines that check whether the panel still exists
 * after each wait. The state and the actions are held by reference and have to outlive the panel.
 */
#include "features/whatsapp/widgets/whatsapp_chat_panel.h"

#include "core/api/file/file_api.h"
#include "core/api/request_failure.h"
#include "core/audio/voice_note_recording_bar.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/contact_avatar.h"
#include "core/widgets/conversation/conversation_composer.h"
#include "core/widgets/conversation/conversation_links.h"
#include "core/widgets/conversation/message_thread_model.h"
#include "core/widgets/conversation/message_thread_view.h"
#include "core/widgets/data/patient_link.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/pressable_widget.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/download_or_notice.h"
#include "features/whatsapp/models/whatsapp_assistant_rules.h"
#include "features/whatsapp/models/whatsapp_chat_rules.h"
#include "features/whatsapp/screens/whatsapp_chat_state.h"
#include "features/whatsapp/screens/whatsapp_conversation_actions.h"
#include "features/whatsapp/screens/whatsapp_message_sender.h"
#include "features/whatsapp/screens/whatsapp_reply_helper.h"
#include "features/whatsapp/widgets/whatsapp_conversation_adapters.h"
#include "features/whatsapp/widgets/whatsapp_header_band.h"
#include "features/whatsapp/widgets/whatsapp_ready_messages_panel.h"
#include "features/whatsapp/widgets/whatsapp_show_when.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The values are also the page indexes of m_bottom: buildBottom() inserts the pages in this order
// and redrawBottom() selects by value. A new entry needs its page inserted at the same place.
enum WhatsAppBottom { bottomComposer, bottomArchived, bottomClosed, bottomReconnect, bottomNothing };

// The open case leaves the switch for the last return, so that every path returns a colour while
// the switch still names each state.
QString whatsAppStateChipColor(WhatsAppConversationState state)
{
    switch (state) {
    case WhatsAppConversationState::archived:
        return QStringLiteral("#546E7A");
    case WhatsAppConversationState::closed:
        return QStringLiteral("#757575");
    case WhatsAppConversationState::open:
        break;
    }
    return QStringLiteral("#388E3C");
}

// The message's own stored_file_id wins; without it the id inside the nested stored_file object is
// used. A message with neither gives an empty string, since a missing object reads as an empty
// one.
QString whatsAppMessageFileId(const QJsonObject& message)
{
    if (const std::optional<QString> id = jsonIdAsString(message.value(u"stored_file_id")))
        return *id;
    return jsonIdAsString(message.value(u"stored_file").toObject().value(u"id")).value_or(QString());
}

// For example, "pasta/exame.pdf" gives "exame.pdf", while "pasta/", a blank name or a missing one
// gives "anexo".
QString whatsAppMessageFileName(const QJsonObject& message)
{
    // A name from outside is only ever a name: any folder in it goes.
    const QString name
        = QFileInfo(message.value(u"stored_file").toObject().value(u"original_name").toString()).fileName();
    return name.trimmed().isEmpty() ? QStringLiteral("anexo") : name;
}

// A task that finishes at once. startRecording() hands over a function that has to return a task
// even when the sender is already gone.
QCoro::Task<void> whatsAppNothingToDeliver() { co_return; }

// The id is taken by value because a coroutine keeps its own copy of such a parameter across the
// wait, when a caller's reference may have ended. A reply without download_url gives an empty
// string.
QCoro::Task<QString> whatsAppFetchAddress(QString storedFileId)
{
    QCoro::Task<QJsonObject> asking = readProvider(fileApiProvider).getStoredFileDownloadUrl(storedFileId);
    const QJsonObject reply = co_await std::move(asking);
    co_return reply.value(u"download_url").toString();
}

} // namespace

// The order matters. The thread view exists before buildReplyTools() connects to it, and the
// sender and the helper exist before the composer's tools use them. The signals of the state are
// connected once the parts they redraw are built, and the first selectionChanged() fills
// everything in.
WhatsAppChatPanel::WhatsAppChatPanel(WhatsAppChatState& state, WhatsAppConversationActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_actions(actions)
{
    setObjectName(QStringLiteral("whatsAppChatPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    m_chipStrip = new QWidget(this);
    m_chipStrip->setAttribute(Qt::WA_StyledBackground);
    m_chipStrip->setStyleSheet(QStringLiteral("background: %1;").arg(whatsAppBand.name()));
    auto* strip = new QHBoxLayout(m_chipStrip);
    strip->setContentsMargins(12, 0, 12, 8);
    strip->addStretch();
    m_stripPatientButton = makePatientButton(m_chipStrip);
    strip->addWidget(m_stripPatientButton);
    m_stripAgentChip = makeAgentChip(m_chipStrip);
    strip->addWidget(m_stripAgentChip);
    m_stripChip = makeStateChip(m_chipStrip);
    strip->addWidget(m_stripChip);
    layout->addWidget(m_chipStrip);
    layout->addWidget(buildThread(), 1);
    // These functions read m_composer when they are called, not now: the composer is made further
    // down, by buildBottom(). Neither the sender nor the helper may therefore use them before the
    // constructor gets there.
    const WhatsAppComposerAccess access { .text = [this] { return m_composer->text(); },
        .setText = [this](QString text) { m_composer->setText(text); },
        .focus = [this] { m_composer->focusEditor(); } };
    m_sender = new WhatsAppMessageSender(m_state, access, this);
    m_replies = new WhatsAppReplyHelper(
        m_state, access, [this] { return m_sender->isSending(); }, this);
    // Header, chips and thread take places 0, 1 and 2, so this is 3. The assistant strip is added
    // at 3 next; the ready messages panel, inserted later at 3, pushes it down and stands between
    // the thread and the strip.
    m_readyMessagesAt = layout->count();
    // Calling readyMessages() builds the panel the first time the templates are to be shown; until
    // then it costs nothing.
    connect(m_replies, &WhatsAppReplyHelper::templatesChanged, this, [this] {
        if (m_replies->templatesShown())
            readyMessages();
    });
    m_agentStripBox = new QWidget(this);
    m_agentStripBox->setObjectName(QStringLiteral("whatsAppAgentStripBox"));
    m_agentStripBox->setAttribute(Qt::WA_StyledBackground);
    auto* agentRow = new QHBoxLayout(m_agentStripBox);
    agentRow->setContentsMargins(6, 6, 6, 6);
    agentRow->setSpacing(6);
    agentRow->addStretch();
    m_agentStripIcon = new QLabel(m_agentStripBox);
    agentRow->addWidget(m_agentStripIcon, 0, Qt::AlignVCenter);
    m_agentStrip = new QLabel(m_agentStripBox);
    m_agentStrip->setObjectName(QStringLiteral("whatsAppAgentStrip"));
    m_agentStrip->setTextFormat(Qt::PlainText);
    m_agentStrip->setAlignment(Qt::AlignCenter);
    m_agentStrip->setWordWrap(true);
    agentRow->addWidget(m_agentStrip);
    agentRow->addStretch();
    layout->addWidget(m_agentStripBox);
    layout->addWidget(buildBottom());
    buildReplyTools();
    connect(m_sender, &WhatsAppMessageSender::sendingChanged, m_composer, &ConversationComposer::setSending);
    connect(&m_state, &WhatsAppChatState::selectionChanged, this, &WhatsAppChatPanel::selectionChanged);
    // A general change redraws the bottom and the offer of older messages. The header and its
    // chips are redrawn by selectionChanged, and the messages by messagesChanged, so a change
    // meant for them has to come with its own signal.
    connect(&m_state, &WhatsAppChatState::changed, this, [this] {
        redrawBottom();
        m_thread->setOlder(
            m_state.thread().hasOlder() && !m_state.isLoadingMessages(), m_state.thread().isLoadingOlder());
    });
    connect(&m_state, &WhatsAppChatState::messagesChanged, this, &WhatsAppChatPanel::redrawThread);
    // Whether the user may write is the session's: a change of rights shows or hides the composer at once.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &WhatsAppChatPanel::redrawBottom);
    connect(&m_state, &WhatsAppChatState::composerFocusRequested, m_composer, &ConversationComposer::focusEditor);
    connect(&m_state, &WhatsAppChatState::draftRequested, this, [this](const QString& draft) {
        m_composer->setText(draft);
        m_composer->focusEditor();
    });
    setCompact(false, false);
    selectionChanged();
}

WhatsAppChatPanel::~WhatsAppChatPanel() = default;

// Called twice, for the header band and for the strip below it. redrawChips() keeps the two copies
// alike, and stateChip() returns the one of the present layout.
QPushButton* WhatsAppChatPanel::makeStateChip(QWidget* parent)
{
    auto* chip = new QPushButton(parent);
    chip->setObjectName(QStringLiteral("whatsAppStateChip"));
    chip->setCursor(Qt::PointingHandCursor);
    chip->setFixedHeight(26);
    // The selection is read at the click, not when the chip is made, as the chip outlives many
    // conversations. An archived conversation is left alone here: its way back is the unarchive
    // action.
    connect(chip, &QPushButton::clicked, this, [this] {
        if (m_state.selected() && !whatsAppIsArchived(*m_state.selected()))
            m_actions.toggleStatus();
    });
    return chip;
}

// Made once for the band and once for the strip, both emitting the same signal; the owner need not
// know which copy was pressed.
QPushButton* WhatsAppChatPanel::makePatientButton(QWidget* parent)
{
    QPushButton* button = makeTextButton(QStringLiteral("Paciente"), parent);
    button->setObjectName(QStringLiteral("whatsAppPatientButton"));
    button->setIcon(QIcon(iconPixmap(u"badge", Qt::white, 16)));
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: transparent; border: none; "
                       "font-weight: 600; padding: 0 8px; min-height: 26px; }"
                       "QPushButton:hover { background: rgba(255,255,255,30); border-radius: 8px; }"));
    connect(button, &QPushButton::clicked, this, &WhatsAppChatPanel::patientPanelRequested);
    return button;
}

// Gives the copy that belongs to the present layout. The other one exists too, inside a hidden
// parent, so a caller that wants the button on screen has to ask again after setCompact().
QPushButton* WhatsAppChatPanel::patientButton() const { return m_compact ? m_stripPatientButton : m_patientButton; }

// Text, icon and colour are left out here because redrawAgent() sets them for both copies, or
// hides both when the conversation has no chip.
QPushButton* WhatsAppChatPanel::makeAgentChip(QWidget* parent)
{
    auto* chip = new QPushButton(parent);
    chip->setObjectName(QStringLiteral("whatsAppAgentChip"));
    chip->setCursor(Qt::PointingHandCursor);
    chip->setFixedHeight(26);
    chip->setIconSize(QSize(13, 13));
    connect(chip, &QPushButton::clicked, this, [this] { m_actions.toggleAgentPause(); });
    return chip;
}

QPushButton* WhatsAppChatPanel::agentChip() const { return m_compact ? m_stripAgentChip : m_agentChip; }

// Needs m_composer, m_sender, m_replies and m_thread, and so runs after all of them are made.
void WhatsAppChatPanel::buildReplyTools()
{
    m_templatesButton
        = new AppIconButton(AppIconKind::chevronRight, QStringLiteral("Mensagens prontas (ou digite /)"), m_composer);
    m_templatesButton->setIconName(QStringLiteral("bolt"));
    m_templatesButton->setObjectName(QStringLiteral("whatsAppTemplatesButton"));
    connect(m_templatesButton, &AppIconButton::clicked, m_replies, &WhatsAppReplyHelper::toggleTemplates);
    connect(m_replies, &WhatsAppReplyHelper::templatesChanged, this,
        [this] { m_templatesButton->setIconColor(m_replies->templatesOpen() ? whatsAppAccent : QColor()); });
    m_composer->addLeadingWidget(m_templatesButton);
    // The button and its spinner in one place: the row does not move while a suggestion runs.
    m_suggestBox = new QWidget(m_composer);
    // Page 0 is the button and page 1 the spinner, the indexes that enableSuggest sets below.
    auto* suggestPlaces = new QStackedLayout(m_suggestBox);
    m_suggest = new AppIconButton(AppIconKind::chevronRight, QStringLiteral("Sugerir resposta com IA"), m_suggestBox);
    m_suggest->setIconName(QStringLiteral("auto_awesome"));
    m_suggest->setIconColor(whatsAppAccent);
    m_suggest->setObjectName(QStringLiteral("whatsAppSuggestButton"));
    suggestPlaces->addWidget(m_suggest);
    auto* suggesting = new BusySpinner(20, whatsAppAccent);
    auto* spinnerPlace = new QWidget(m_suggestBox);
    auto* spinnerRow = new QHBoxLayout(spinnerPlace);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    spinnerRow->addWidget(suggesting, 0, Qt::AlignCenter);
    suggestPlaces->addWidget(spinnerPlace);
    // Fixed to the button's size, so that the box is equally large with either page and the field
    // beside it stays where it is.
    m_suggestBox->setFixedSize(m_suggest->sizeHint());
    connect(m_suggest, &AppIconButton::clicked, m_replies, [this] { m_replies->suggestReply(); });
    m_composer->addBeforeFieldWidget(m_suggestBox);
    // Connected to both signals below because the button depends on both conditions: it works
    // while neither a send nor a suggestion runs. During a send the button stays visible but
    // disabled; during a suggestion the spinner takes its place.
    const auto enableSuggest = [this, suggestPlaces] {
        const bool suggesting = m_replies->isSuggesting();
        suggestPlaces->setCurrentIndex(suggesting ? 1 : 0);
        m_suggest->setEnabled(!m_sender->isSending() && !suggesting);
    };
    // A send empties the composer, which ends a "/" query; a panel opened by its button stays open.
    connect(m_sender, &WhatsAppMessageSender::sendingChanged, this, enableSuggest);
    connect(m_replies, &WhatsAppReplyHelper::suggestingChanged, this, enableSuggest);
    connect(m_composer, &ConversationComposer::textEdited, m_replies, &WhatsAppReplyHelper::composerEdited);
    connect(m_thread, &MessageThreadView::actionsRequested, this, &WhatsAppChatPanel::openMessageActions);
}

// popup() returns at once and the choice comes later, so the menu deletes itself on closing, and
// the action keeps its own copy of the message instead of the reference, which may have ended by
// then.
void WhatsAppChatPanel::openMessageActions(const QJsonObject& message, QPoint at)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("whatsAppMessageActions"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* revoke
        = menu->addAction(QIcon(iconPixmap(u"delete", appColors().danger, 18)), QStringLiteral("Apagar para todos"));
    connect(revoke, &QAction::triggered, this, [this, message] { m_actions.revokeMessage(this, message); });
    menu->popup(at);
}

// Sets the assistant's chip and its strip from the conversation's agent value. Both are withheld
// from groups and archived conversations. The strip also needs an open conversation, so a closed
// one can have the chip without the strip. The suggestion button depends on the group test alone.
void WhatsAppChatPanel::redrawAgent()
{
    const QJsonObject conversation = m_state.selected().value_or(QJsonObject());
    const bool archived = whatsAppIsArchived(conversation);
    const bool group = whatsAppIsGroup(conversation);
    const QJsonValue agent = conversation.value(u"agent");
    const std::optional<WhatsAppAgentChip> chip = archived || group ? std::nullopt : whatsAppAgentChip(agent);
    for (QPushButton* button : { m_agentChip, m_stripAgentChip }) {
        whatsAppShowWhen(button, chip.has_value());
        // Without a chip the buttons are hidden and keep their old text and colour, which are
        // written again before they are next shown.
        if (!chip)
            continue;
        button->setText(chip->text);
        button->setIcon(QIcon(iconPixmap(chip->icon, Qt::white, 13)));
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: white; font-size: 12px; border: none; "
                           "border-radius: 8px; padding: 0 8px; min-height: 26px; max-height: 26px; }")
                .arg(chip->color.name()));
    }
    const bool stripShown = !archived && !group && whatsAppIsOpen(conversation);
    const std::optional<WhatsAppAgentStrip> strip = stripShown ? whatsAppAgentStrip(agent) : std::nullopt;
    whatsAppShowWhen(m_agentStripBox, strip.has_value());
    if (strip) {
        m_agentStrip->setText(strip->text);
        m_agentStripIcon->setPixmap(iconPixmap(strip->icon, strip->color, 14));
        QColor tint = strip->color;
        // The strip's background is its text colour at a tenth of full opacity. HexArgb is needed
        // below because the plain name of a colour leaves out the alpha.
        tint.setAlphaF(0.1);
        m_agentStripBox->setStyleSheet(
            QStringLiteral("#whatsAppAgentStripBox { background: %1; }").arg(tint.name(QColor::HexArgb)));
        m_agentStrip->setStyleSheet(
            QStringLiteral("QLabel { color: %1; font-size: 12px; background: transparent; }").arg(strip->color.name()));
    }
    // The text or its font may just have changed, and no resize need follow, so the width is
    // fitted here as well as in resizeEvent().
    fitAgentStrip();
    whatsAppShowWhen(m_suggestBox, !group);
}

// The words on one line beside their mark while the panel has the room, wrapped under it when it has not.
void WhatsAppChatPanel::fitAgentStrip()
{
    // The font size comes from the label's style sheet. Without polishing first, the metrics could
    // be those of the font before the style was applied.
    m_agentStrip->ensurePolished();
    const int line = m_agentStrip->fontMetrics().horizontalAdvance(m_agentStrip->text()) + 2;
    // Takes off 12 for the side margins, 14 for the icon, 6 for the gap and 12 more. A panel 400
    // wide leaves 356: a text needing 252 gets a minimum of 252 and stays on one line, one needing
    // 500 gets 356 and wraps. A panel narrower than 44 would give a negative room, which becomes
    // 0.
    const int room = width() - 12 - 14 - 6 - 12;
    m_agentStrip->setMinimumWidth(std::max(0, std::min(line, room)));
}

void WhatsAppChatPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The room for the text follows the panel's width, so the minimum is worked out anew at each
    // resize. A stale one from a wider panel would keep the strip from shrinking.
    fitAgentStrip();
}

QPushButton* WhatsAppChatPanel::stateChip() const { return m_compact ? m_stripChip : m_stateChip; }

// Makes the panel at the first call and returns the same one afterwards. A caller that merely
// wants to know whether it is open should ask m_replies, since calling this creates it.
WhatsAppReadyMessagesPanel* WhatsAppChatPanel::readyMessages()
{
    if (!m_readyMessages) {
        m_readyMessages = new WhatsAppReadyMessagesPanel(m_state, *m_replies, this);
        connect(m_readyMessages, &WhatsAppReadyMessagesPanel::registerRequested, this, [this] {
            Q_EMIT navigationRequested(QStringLiteral("/configuracoes?tab=whatsapp&whatsapp_tab=templates"));
        });
        // The cast holds because the constructor gives the panel a QVBoxLayout. The index stays
        // right as long as nothing is inserted above the thread after the constructor has noted
        // it.
        static_cast<QVBoxLayout*>(layout())->insertWidget(m_readyMessagesAt, m_readyMessages);
    }
    return m_readyMessages;
}

// Builds the band without the contact's name: redrawHeader() inserts that at the top of m_names,
// above the phone and the sending number. The texts start empty and are filled there as well.
QWidget* WhatsAppChatPanel::buildHeader()
{
    auto* band = new WhatsAppHeaderBand(this);
    m_back = band->addIconButton(AppIconKind::chevronLeft, QStringLiteral("Voltar"));
    m_back->setIconName(QStringLiteral("arrow_back"));
    m_back->setObjectName(QStringLiteral("whatsAppBack"));
    // Going back closes the thread in the state; the panel does not hide itself.
    connect(m_back, &AppIconButton::clicked, this, [this] { m_state.thread().close(); });
    m_avatar = new ContactAvatar(band);
    band->row()->addWidget(m_avatar);
    auto* names = new QWidget(band);
    m_names = new QVBoxLayout(names);
    m_names->setContentsMargins(0, 0, 0, 0);
    m_names->setSpacing(1);
    auto* phoneLine = new PressableWidget(names);
    phoneLine->setFocusRing(Qt::white, 4);
    m_phoneLine = phoneLine;
    m_phoneLine->setObjectName(QStringLiteral("whatsAppHeaderPhone"));
    m_phoneLine->setCursor(Qt::PointingHandCursor);
    m_phoneLine->setToolTip(QStringLiteral("Copiar número"));
    auto* phoneRow = new QHBoxLayout(m_phoneLine);
    // Room for the focus ring beside the number.
    phoneRow->setContentsMargins(3, 0, 3, 0);
    phoneRow->setSpacing(4);
    m_phone = whatsAppBandLabel(QString(), 12, 0.7, m_phoneLine);
    phoneRow->addWidget(m_phone);
    auto* copy = new QLabel(m_phoneLine);
    copy->setPixmap(iconPixmap(u"content_copy", QColor(255, 255, 255, 180), 13));
    phoneRow->addWidget(copy);
    // Copies the number as it is displayed, with the formatting redrawHeader() gave it. The notice
    // appears only when the copy reports success.
    connect(phoneLine, &PressableWidget::clicked, this, [this] {
        if (copyToClipboard(m_phone->text(), this))
            AppNotice::info(this, QStringLiteral("Número copiado"));
    });
    m_names->addWidget(m_phoneLine, 0, Qt::AlignLeft);
    m_viaLine = new QWidget(names);
    auto* viaRow = new QHBoxLayout(m_viaLine);
    viaRow->setContentsMargins(0, 0, 0, 0);
    viaRow->setSpacing(4);
    auto* sim = new QLabel(m_viaLine);
    sim->setPixmap(iconPixmap(u"sim_card_outlined", QColor(255, 255, 255, 180), 12));
    viaRow->addWidget(sim);
    // Cut with "…" when the number's name and phone do not fit beside the chips.
    m_via = new ElidedLabel(QString(), m_viaLine);
    m_via->setObjectName(QStringLiteral("whatsAppSendingVia"));
    m_via->setColor(QColor(255, 255, 255, 178));
    QFont viaFont = m_via->font();
    viaFont.setPixelSize(11);
    m_via->setFont(viaFont);
    viaRow->addWidget(m_via, 1);
    m_names->addWidget(m_viaLine);
    // The names take all the width that is left, while the chips and the menu button keep theirs;
    // a narrow band therefore shortens the names first.
    band->row()->addWidget(names, 1);
    m_bandChips = new QWidget(band);
    auto* chips = new QHBoxLayout(m_bandChips);
    chips->setContentsMargins(0, 0, 0, 0);
    m_patientButton = makePatientButton(m_bandChips);
    chips->addWidget(m_patientButton);
    m_agentChip = makeAgentChip(m_bandChips);
    chips->addWidget(m_agentChip);
    m_stateChip = makeStateChip(m_bandChips);
    chips->addWidget(m_stateChip);
    band->row()->addWidget(m_bandChips);
    m_menu = band->addIconButton(AppIconKind::chevronRight, QStringLiteral("Mais opções"));
    m_menu->setIconName(QStringLiteral("more_vert"));
    m_menu->setObjectName(QStringLiteral("whatsAppChatMenu"));
    connect(m_menu, &AppIconButton::clicked, this, &WhatsAppChatPanel::openMenu);
    return band;
}

// The pages are loading at 0, empty at 1 and the messages at 2. redrawThread() selects them by
// these numbers, so the order of the addWidget calls must not change.
QWidget* WhatsAppChatPanel::buildThread()
{
    m_threadStack = new QStackedWidget(this);
    auto* loading = new QWidget(m_threadStack);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch();
    loadingColumn->addWidget(new BusySpinner(28, whatsAppAccent, loading), 0, Qt::AlignCenter);
    loadingColumn->addStretch();
    m_threadStack->addWidget(loading);
    auto* empty = new QWidget(m_threadStack);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch();
    auto* icon = new QLabel(empty);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(iconPixmap(u"chat_bubble_outline", appColors().inkMuted, 48));
    emptyColumn->addWidget(icon);
    auto* text = new QLabel(QStringLiteral("Nenhuma mensagem ainda"), empty);
    text->setAlignment(Qt::AlignCenter);
    text->setProperty("textRole", QStringLiteral("muted"));
    emptyColumn->addWidget(text);
    emptyColumn->addStretch();
    m_threadStack->addWidget(empty);
    // The adapter gets a function instead of a conversation, because this one view serves every
    // conversation selected later. With nothing selected it receives an empty object.
    m_thread = new MessageThreadView(
        whatsAppMessageBubbleAdapter([this] { return m_state.selected().value_or(QJsonObject()); }),
        whatsAppFetchAddress,
        MessageThreadLook { .accent = whatsAppAccent,
            .pictureBox = { 260, 260 },
            .pictureLoadingBox = { 160, 120 },
            .pictureOwnShape = true,
            .outlinedMediaIcons = true },
        m_threadStack);
    connect(m_thread, &MessageThreadView::olderRequested, this, [this] { m_state.thread().loadOlder(); });
    // The task returned is not awaited here. The coroutine takes the message by value, so it does
    // not depend on the signal's argument, and it reports its own failures in notices.
    connect(m_thread, &MessageThreadView::openRequested, this, [this](const QJsonObject& m) { openAttachment(m); });
    connect(
        m_thread, &MessageThreadView::downloadRequested, this, [this](const QJsonObject& m) { downloadAttachment(m); });
    connect(m_thread, &MessageThreadView::linkActivated, this, &WhatsAppChatPanel::openLink);
    m_threadStack->addWidget(m_thread);
    return m_threadStack;
}

// Builds an icon, a text and one action in a centred row. Its parent is m_bottom, which has to
// exist already. The style is tied to the object name so that the border and background do not
// reach the labels and the button inside.
QWidget* WhatsAppChatPanel::stripWith(
    const QString& icon, const QString& text, const QString& action, std::function<void()> run)
{
    auto* strip = new QWidget(m_bottom);
    strip->setObjectName(QStringLiteral("whatsAppStateStrip"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(
        QStringLiteral("#whatsAppStateStrip { background: %1; border-top: 1px solid %2; }")
            .arg(blendColor(appColors().surface, appColors().ink, 0.06).name(), appColors().border.name()));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(12, 10, 12, 10);
    row->addStretch();
    auto* mark = new QLabel(strip);
    mark->setPixmap(iconPixmap(icon, appColors().inkMuted, 18));
    row->addWidget(mark);
    auto* label = new QLabel(text, strip);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textRole", QStringLiteral("muted"));
    row->addWidget(label);
    QPushButton* button = makeTextButton(action, strip);
    connect(button, &QPushButton::clicked, this, std::move(run));
    row->addWidget(button);
    row->addStretch();
    return strip;
}

// Makes the stack first, since every page is its child, then inserts the pages at their enum
// values in rising order. Which one shows is left to redrawBottom().
QWidget* WhatsAppChatPanel::buildBottom()
{
    m_bottom = new QStackedWidget(this);
    m_bottom->setObjectName(QStringLiteral("whatsAppChatBottom"));
    ConversationComposerOptions options;
    options.placeholder = QStringLiteral("Digite uma mensagem ou / para as prontas");
    options.accent = whatsAppAccent;
    options.endRoom = 63;
    m_composer = new ConversationComposer(options, m_bottom);
    connect(m_composer, &ConversationComposer::sendRequested, this, [this] { m_sender->sendMessage(); });
    connect(
        m_composer, &ConversationComposer::attachRequested, this, [this] { m_sender->pickAndSendAttachment(this); });
    // The composer merely asks: recording, attaching and sending are carried out by the panel and
    // its sender.
    connect(m_composer, &ConversationComposer::recordRequested, this, &WhatsAppChatPanel::startRecording);
    m_bottom->insertWidget(bottomComposer, m_composer);
    m_archivedStrip = stripWith(QStringLiteral("archive"), QStringLiteral("Conversa arquivada"),
        QStringLiteral("Desarquivar"), [this] { m_actions.toggleArchive(); });
    m_bottom->insertWidget(bottomArchived, m_archivedStrip);
    m_closedStrip = stripWith(QStringLiteral("lock"), QStringLiteral("Conversa fechada"), QStringLiteral("Reabrir"),
        [this] { m_actions.toggleStatus(); });
    m_bottom->insertWidget(bottomClosed, m_closedStrip);
    m_reconnectBar = new QWidget(m_bottom);
    auto* reconnectRow = new QHBoxLayout(m_reconnectBar);
    reconnectRow->setContentsMargins(12, 10, 71, 10);
    QPushButton* reconnect = makeFilledButton(QString(), m_reconnectBar);
    reconnect->setObjectName(QStringLiteral("whatsAppReconnectBar"));
    reconnect->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; }").arg(whatsAppAccent.name()));
    connect(reconnect, &QPushButton::clicked, this, &WhatsAppChatPanel::reconnectRequested);
    reconnectRow->addWidget(reconnect, 1);
    m_bottom->insertWidget(bottomReconnect, m_reconnectBar);
    // The page for a user who may not write. It has no height, and redrawBottom() hides the whole
    // stack as well while it is selected.
    m_nothing = new QWidget(m_bottom);
    m_nothing->setFixedHeight(0);
    m_bottom->insertWidget(bottomNothing, m_nothing);
    return m_bottom;
}

// Shows either the chips in the band or the strip below it, never both. Both sets are kept up to
// date by the redraw methods, so a change of layout needs no redraw. The back button is decided
// separately, by showBack.
void WhatsAppChatPanel::setCompact(bool compact, bool showBack)
{
    m_compact = compact;
    m_showBack = showBack;
    whatsAppShowWhen(m_back, showBack);
    whatsAppShowWhen(m_bandChips, !compact);
    whatsAppShowWhen(m_chipStrip, compact);
}

VoiceNoteRecordingBar* WhatsAppChatPanel::recordingBar() const { return m_recording; }

// Also copes with a signal for the conversation already shown: the id is then unchanged, and the
// header, the bottom and the thread are refreshed without starting the thread view over or ending
// a recording.
void WhatsAppChatPanel::selectionChanged()
{
    const std::optional<QString> id = m_state.selectedId();
    // A bar that is already sending is left to finish, because its delivery holds the id of the
    // conversation it was started in. Any other take is cancelled before the new thread is shown.
    if (id != m_shownConversation) {
        // A take belongs to the conversation it was recorded in.
        if (m_recording && m_recording->phase() != VoiceNoteRecordingBar::Phase::sending)
            m_recording->cancel();
        m_shownConversation = id;
        m_thread->showThread(id, m_state.messages());
    }
    redrawHeader();
    redrawBottom();
    redrawThread(false);
}

// Redraws everything above the messages, along with the assistant's strip. With nothing selected
// it works on an empty object instead of stopping.
void WhatsAppChatPanel::redrawHeader()
{
    const QJsonObject conversation = m_state.selected().value_or(QJsonObject());
    m_avatar->setFace(whatsAppHeaderAvatar(conversation));
    // The name is made anew each time, because the link receives its text and patient in its
    // constructor. On the first call m_name is null and the delete does nothing.
    delete m_name;
    const std::optional<QString> patientId = whatsAppLinkedPatientId(conversation);
    auto* name = new PatientLink(whatsAppDisplayName(conversation), patientId,
        PatientLink::Options { .color = Qt::white }, m_names->parentWidget());
    name->setObjectName(QStringLiteral("whatsAppChatName"));
    // With its width hint ignored, a long name cannot force the band, and with it the panel, to
    // grow.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setTextFormat(Qt::PlainText);
    name->setStyleSheet(QStringLiteral("color: white; font-weight: 600; font-size: 15px; background: transparent;"));
    m_names->insertWidget(0, name);
    // A child added to a parent that is already visible has to be shown explicitly; this matters
    // at every redraw after the first display.
    name->show();
    m_name = name;
    const std::optional<QString> phone = whatsAppHeaderPhone(conversation);
    whatsAppShowWhen(m_phoneLine, phone.has_value());
    m_phone->setText(phone ? AppMasks::formatPhone(*phone) : QString());
    // The line depends on both the conversation and the list of numbers; when no sending number is
    // found it is hidden and its text emptied.
    const std::optional<QJsonObject> sending = whatsAppSendingInstanceFor(conversation, m_state.instances());
    whatsAppShowWhen(m_viaLine, sending.has_value());
    m_via->setText(sending ? QStringLiteral("Enviando via ") + whatsAppInstanceSendLabel(*sending) : QString());
    redrawChips();
    redrawAgent();
}

// Writes the state's label, width and colour to both copies, so that either is right when
// setCompact() brings it up.
void WhatsAppChatPanel::redrawChips()
{
    const WhatsAppConversationState state = whatsAppConversationState(m_state.selected().value_or(QJsonObject()));
    for (QPushButton* chip : { m_stateChip, m_stripChip }) {
        chip->setText(whatsAppConversationStateLabel(state));
        QFont font = chip->font();
        // Measured with a font of 12 pixels because the style sheet below uses that size. The 24
        // added covers the padding of 10 on each side and leaves 4 to spare: a label 60 wide gives
        // a chip of 84.
        font.setPixelSize(12);
        chip->setFixedWidth(QFontMetrics(font).horizontalAdvance(chip->text()) + 24);
        // Agrees with the click handler, which ignores an archived conversation too.
        chip->setEnabled(state != WhatsAppConversationState::archived);
        // Set again only when the state's colour changed: each setting styles the chip anew.
        const QString look
            = QStringLiteral("QPushButton { background: %1; color: white; font-size: 12px; border: none; "
                             "border-radius: 8px; padding: 0 10px; min-height: 26px; max-height: 26px; }")
                  .arg(whatsAppStateChipColor(state));
        if (chip->styleSheet() != look)
            chip->setStyleSheet(look);
    }
}

// Passes the messages to the view and then picks the page. followNewest is handed straight to the
// view; selectionChanged() passes false.
void WhatsAppChatPanel::redrawThread(bool followNewest)
{
    const std::optional<QString> id = m_state.selectedId();
    // Without a selection the view is not refreshed, as it needs an id to know whose messages it
    // gets. The offer of older messages and the page are still brought up to date.
    if (id)
        m_thread->refresh(*id, m_state.messages(), followNewest);
    m_thread->setOlder(m_state.thread().hasOlder() && !m_state.isLoadingMessages(), m_state.thread().isLoadingOlder());
    // Loading comes first, even if messages are already there. Once it is over, an empty list
    // shows page 1 and anything else page 2.
    if (m_state.isLoadingMessages())
        m_threadStack->setCurrentIndex(0);
    else
        m_threadStack->setCurrentIndex(m_state.messages().isEmpty() ? 1 : 2);
}

// The order of the tests is their precedence. An archived conversation shows its strip even if it
// is closed as well, and a closed one shows its strip even to a user without the right to write.
// The reconnect bar is considered last, so it appears only to someone who could write if the
// number were connected.
void WhatsAppChatPanel::redrawBottom()
{
    const QJsonObject conversation = m_state.selected().value_or(QJsonObject());
    const UserMap& user = readProvider(authProvider).user();
    int shown = bottomComposer;
    if (whatsAppIsArchived(conversation))
        shown = bottomArchived;
    else if (!whatsAppIsOpen(conversation))
        shown = bottomClosed;
    else if (!hasTenantPermission(user, QStringLiteral("whatsapp.write")))
        shown = bottomNothing;
    else if (whatsAppIsDisconnected(conversation, m_state.instances()))
        shown = bottomReconnect;
    // Redrawn at every change of the page's state, most of which leave the bottom as it is.
    BottomFace face { shown, whatsAppReconnectBarText(m_state.instances(), m_state.instancesChecked()),
        m_state.instances().isEmpty() };
    // The face holds everything drawn below: the page, the button's text and whether there are no
    // numbers. Anything new that this method draws has to join it, or a change in that alone would
    // be skipped here.
    if (face == m_bottomFace)
        return;
    // Found by the object name given in buildBottom(); the two names have to stay the same, as the
    // result is used without a check.
    auto* reconnect = m_reconnectBar->findChild<QPushButton*>(QStringLiteral("whatsAppReconnectBar"));
    reconnect->setText(face.reconnectText);
    reconnect->setIcon(appIcon(face.noNumbers ? AppIconKind::settings : AppIconKind::qrCode, Qt::white, 18));
    // Moved from, so the lines below use shown and no longer read face.
    m_bottomFace = std::move(face);
    // Only the bar shown counts for the height.
    for (int page = 0; page < m_bottom->count(); ++page)
        m_bottom->widget(page)->setSizePolicy(
            QSizePolicy::Preferred, page == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    m_bottom->setCurrentIndex(shown);
    whatsAppShowWhen(m_bottom, shown != bottomNothing);
    m_bottom->adjustSize();
}

// The words are chosen from the conversation as it is at the opening, but the actions carry no id:
// they work on the conversation selected when the entry is triggered.
void WhatsAppChatPanel::openMenu()
{
    if (!m_state.selected())
        return;
    const QJsonObject conversation = *m_state.selected();
    const bool archived = whatsAppIsArchived(conversation);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // An archived conversation gets no entry for closing or reopening; it has to be unarchived
    // first. This matches the state chip, which is disabled for it.
    if (!archived) {
        const QString toggle
            = whatsAppIsOpen(conversation) ? QStringLiteral("Fechar conversa") : QStringLiteral("Reabrir conversa");
        connect(menu->addAction(toggle), &QAction::triggered, this, [this] { m_actions.toggleStatus(); });
    }
    connect(menu->addAction(QStringLiteral("Marcar como não lida")), &QAction::triggered, this,
        [this] { m_actions.markUnread(); });
    const QString archive = archived ? QStringLiteral("Desarquivar conversa") : QStringLiteral("Arquivar conversa");
    connect(menu->addAction(archive), &QAction::triggered, this, [this] { m_actions.toggleArchive(); });
    if (!whatsAppIsGroup(conversation)) {
        // Only a JSON true counts as paused. A missing agent_paused gives the pause icon, just as
        // false does.
        const bool paused = conversation.value(u"agent_paused") == QJsonValue(true);
        const QIcon icon(iconPixmap(paused ? u"smart_toy" : u"pause", appColors().inkMuted, 18));
        connect(menu->addAction(icon, whatsAppAgentMenuText(conversation)), &QAction::triggered, this,
            [this] { m_actions.toggleAgentPause(); });
    }
    // Opens directly under the button, with the left edges aligned; popup() needs global
    // coordinates, hence the mapping.
    menu->popup(m_menu->mapToGlobal(QPoint(0, m_menu->height())));
}

// Puts a recording bar in the composer's place. Nothing happens without a selected conversation,
// or while an earlier bar still exists, so one take runs at a time.
void WhatsAppChatPanel::startRecording()
{
    const std::optional<QString> id = m_state.selectedId();
    if (!id || m_recording)
        return;
    // The id is copied into the function, so the note goes to the conversation it was started in
    // even if another is selected by then. The sender is held by a QPointer because delivery may
    // be asked for after it is gone; an already finished task is returned in that case.
    auto* bar = new VoiceNoteRecordingBar(
        [sender = QPointer<WhatsAppMessageSender>(m_sender), conversation = *id](RecordedConsultationAudio audio) {
            return sender ? sender->deliverVoiceNote(conversation, std::move(audio)) : whatsAppNothingToDeliver();
        });
    m_recording = bar;
    // The comparison keeps a bar that closes late from removing a newer one from the composer.
    connect(bar, &VoiceNoteRecordingBar::closed, this, [this, bar] {
        if (m_recording == bar)
            m_composer->setReplacement(nullptr);
    });
    m_composer->setReplacement(bar);
}

// Opens the file of a message through an address already known or, failing that, a fetched one.
// Each of the three ways to fail has its own notice: no address, an address that may not be
// opened, and an opening that did not work.
QCoro::Task<> WhatsAppChatPanel::openAttachment(QJsonObject message)
{
    QPointer<WhatsAppChatPanel> self(this);
    const QString fileId = whatsAppMessageFileId(message);
    // A known address spares the request and the wait; the panel can then not vanish in between,
    // which is why self is checked only in the branch that waits.
    std::optional<QString> address = m_thread->media().address(fileId);
    if (!address) {
        QCoro::Task<std::optional<QString>> fetching = m_thread->media().fetchNow(fileId);
        auto awaitedAddress = co_await std::move(fetching);
        address = std::move(awaitedAddress);
        if (!self)
            co_return;
    }
    if (!address) {
        AppNotice::info(this, QStringLiteral("Arquivo indisponível para visualização."));
        co_return;
    }
    // The check stands before the opening, so an address it refuses is not handed on to be opened.
    if (!conversationOpenableAddress(*address)) {
        AppNotice::info(this, QStringLiteral("URL do anexo inválida."));
        co_return;
    }
    if (!openConversationAddress(*address))
        AppNotice::info(this, QStringLiteral("Não foi possível abrir o anexo."));
}

// Fetches the file and saves it, marking it as downloading meanwhile. The mark is kept by the
// thread's media object, per file id, so different files can be downloaded side by side.
QCoro::Task<> WhatsAppChatPanel::downloadAttachment(QJsonObject message)
{
    const QString fileId = whatsAppMessageFileId(message);
    MessageMediaAddresses& media = m_thread->media();
    // A second request for a file still on its way is dropped, which avoids saving it twice.
    if (media.isDownloading(fileId))
        co_return;
    QPointer<WhatsAppChatPanel> self(this);
    // Followed apart from the panel, because the mark is taken off at the end through this
    // pointer, not through m_thread.
    QPointer<MessageMediaAddresses> addresses(&media);
    media.setDownloading(fileId, true);
    try {
        std::optional<QString> address = media.address(fileId);
        if (!address) {
            QCoro::Task<std::optional<QString>> fetching = media.fetchNow(fileId);
            auto awaitedAddress = co_await std::move(fetching);
            address = std::move(awaitedAddress);
        }
        // Stands outside the branch that waits, so it also covers the case without a wait, where
        // it is simply true. After it the panel's members and notices may be used again.
        if (!self)
            co_return;
        if (!address) {
            AppNotice::info(this, QStringLiteral("Arquivo indisponível para download."));
        } else {
            // Thrown rather than shown here, so that this failure takes the same way as a failed
            // request: the catch below turns it into a notice with the common title.
            if (!conversationOpenableAddress(*address))
                throw PlainFailure(QStringLiteral("URL de download inválida."));
            QCoro::Task<QByteArray> downloading = readProvider(fileApiProvider).downloadFromAddress(*address);
            const QByteArray bytes = co_await std::move(downloading);
            if (!self)
                co_return;
            // Splits at the last dot: "exame.final.pdf" gives the name "exame.final" and the
            // extension ".pdf".
            const QFileInfo name(whatsAppMessageFileName(message));
            saveDownloadOrNotice(this, bytes,
                { .name = name.completeBaseName(),
                    .extension = u'.' + name.suffix(),
                    .success = QStringLiteral("Anexo salvo em Downloads."),
                    .failureContext = QStringLiteral("Erro ao baixar anexo"),
                    .successType = AppNoticeType::info,
                    .open = false });
        }
    } catch (...) {
        if (self)
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao baixar anexo"), std::current_exception()));
    }
    // Reached after a success, a missing address or an exception, so a file that failed can be
    // asked for again.
    if (addresses)
        addresses->setDownloading(fileId, false);
}

// Links in messages go through the same opening function as attachments; a notice appears when it
// reports failure.
void WhatsAppChatPanel::openLink(const QString& address)
{
    if (!openConversationAddress(address))
        AppNotice::info(this, QStringLiteral("Não foi possível abrir o link."));
}

} // namespace oravela

#include "moc_whatsapp_chat_panel.cpp"
