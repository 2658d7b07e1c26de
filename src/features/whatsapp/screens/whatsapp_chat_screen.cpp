/*
 * Lays out the chat page: a conversation list, the chat or an empty face beside it, and a patient
 * panel that is docked on wide windows and a popup sheet on others. One shared state object holds
 * the conversations, the filters and the selection; its signals drive `relayout`, which alone
 * decides which parts are visible and how wide they are. The parts are built late: list and empty
 * face after the first frame or when loading ends, chat and docked panel when first needed.
 * Creating a conversation and pairing a number run as coroutines that wait for a dialog and then
 * update the state.
 */
#include "features/whatsapp/screens/whatsapp_chat_screen.h"

#include "core/auth/auth_notifier.h"
#include "core/auth/unit_scope_listener.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/notices/app_notice.h"
#include "features/whatsapp/models/whatsapp_chat_rules.h"
#include "features/whatsapp/screens/whatsapp_conversation_actions.h"
#include "features/whatsapp/screens/whatsapp_patient_panel_host.h"
#include "features/whatsapp/whatsapp_instances.h"
#include "features/whatsapp/whatsapp_patient_panel.h"
#include "features/whatsapp/whatsapp_qr_dialog.h"
#include "features/whatsapp/widgets/whatsapp_chat_empty_state.h"
#include "features/whatsapp/widgets/whatsapp_chat_panel.h"
#include "features/whatsapp/widgets/whatsapp_conversation_adapters.h"
#include "features/whatsapp/widgets/whatsapp_conversation_pane.h"
#include "features/whatsapp/widgets/whatsapp_new_conversation_dialog.h"
#include "features/whatsapp/widgets/whatsapp_show_when.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// An empty value, as in "?phone=", counts as absent, so a route field holds either real text or
// nothing.
std::optional<QString> whatsAppRouteText(const RouteState& state, const QString& key)
{
    const std::optional<QString> value = state.query(key);
    if (!value || value->isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

WhatsAppChatRoute WhatsAppChatScreen::routeOf(const RouteState& state)
{
    return WhatsAppChatRoute { whatsAppRouteText(state, QStringLiteral("conversation")),
        whatsAppRouteText(state, QStringLiteral("patient")), whatsAppRouteText(state, QStringLiteral("phone")),
        whatsAppRouteText(state, QStringLiteral("draft")) };
}

// The actions and the patient panel host take references to the state, so it has to exist before
// them.
WhatsAppChatScreen::WhatsAppChatScreen(WhatsAppChatRoute route, QWidget* parent)
    : QWidget(parent)
    , m_state(new WhatsAppChatState(std::move(route), this))
    , m_pages(new QStackedWidget(this))
    , m_content(new QWidget(m_pages))
    , m_actions(new WhatsAppConversationActions(*m_state, this))
    , m_panelHost(new WhatsAppPatientPanelHost(*m_state, *m_actions, this))
{
    setObjectName(QStringLiteral("whatsAppChatScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    auto* loading = new QWidget(m_pages);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new BusySpinner(32, whatsAppAccent, loading), 0, Qt::AlignCenter);
    // The order matters: `relayout` picks the loading face as page 0 and the content as page 1.
    m_pages->addWidget(loading);
    m_pages->addWidget(m_content);
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // Until the content is made, only the end of the first load needs it (made sooner in the usual case).
    connect(m_state, &WhatsAppChatState::changed, this, [this] {
        // Once the content exists it has its own connection to `relayout`, so this one then does
        // nothing.
        if (!m_pane && !m_state->isLoading())
            relayout();
    });
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &WhatsAppChatScreen::refreshPatientPanels);
    connect(m_state, &WhatsAppChatState::noticeRequested, this,
        [this](const QString& text) { AppNotice::info(this, text); });
    new UnitScopeListener(this, [this] { m_state->load(); });
    // Asked before the first frame: the answers travel while it is painted.
    m_state->start();
    relayout();
    // The first frame shows the loading face alone: what the loaded page shows is made after it, while the
    // first load is on its way.
    afterNextFrame(this, [this] {
        // If the load has already ended, the content exists and this call returns at once.
        makeContent();
        relayout();
        // Styled and laid out while hidden, so that the frame that shows the answer does not pay for it.
        m_content->ensurePolished();
        m_content->layout()->activate();
    });
}

WhatsAppChatScreen::~WhatsAppChatScreen() = default;

WhatsAppConversationPane* WhatsAppChatScreen::conversationPane()
{
    makeContent();
    return m_pane;
}

WhatsAppChatEmptyState* WhatsAppChatScreen::emptyState()
{
    makeContent();
    return m_empty;
}

WhatsAppChatPanel* WhatsAppChatScreen::chatPanel()
{
    // The content comes first, because the chat is added to `m_right`, which is made there. With a
    // target in the route that call makes the chat too, so `m_chat` is tested only afterwards.
    makeContent();
    return m_chat ? m_chat : makeChatPanel();
}

// The list, the divider and the area on the right, in this order (the order of their focus and their
// stacking); with the chat when the address names a conversation.
void WhatsAppChatScreen::makeContent()
{
    // `m_pane` doubles as the mark that the content was made; a second run would add every widget
    // and connection again.
    if (m_pane)
        return;
    auto* row = static_cast<QBoxLayout*>(m_content->layout());
    m_pane = new WhatsAppConversationPane(*m_state, m_content);
    row->addWidget(m_pane);
    m_divider = new QWidget(m_content);
    m_divider->setFixedWidth(1);
    m_divider->setAttribute(Qt::WA_StyledBackground);
    m_divider->setStyleSheet(QStringLiteral("background: %1;").arg(appColors().border.name()));
    row->addWidget(m_divider);
    m_right = new QStackedWidget(m_content);
    m_empty = new WhatsAppChatEmptyState(*m_state, m_right);
    // The empty face has to be page 0 and the chat page 1, as `relayout` switches between them by
    // index.
    m_right->addWidget(m_empty);
    if (m_state->route().hasTarget())
        makeChatPanel();
    row->addWidget(m_right, 1);
    connect(m_pane, &WhatsAppConversationPane::createRequested, this, [this] { createConversation(); });
    connect(m_empty, &WhatsAppChatEmptyState::createRequested, this, [this] { createConversation(); });
    connect(m_pane, &WhatsAppConversationPane::reconnectRequested, this, [this] { reconnect(); });
    connect(m_pane, &WhatsAppConversationPane::settingsRequested, this, &WhatsAppChatScreen::openSettings);
    connect(m_empty, &WhatsAppChatEmptyState::settingsRequested, this, &WhatsAppChatScreen::openSettings);
    // After the parts' own: a change reaches them before the page lays them out.
    connect(m_state, &WhatsAppChatState::changed, this, &WhatsAppChatScreen::relayout);
    // Slots run in the order of their connection: the layout first shows or hides the docked
    // panel, then the refresh fills the one that is visible.
    connect(m_state, &WhatsAppChatState::selectionChanged, this, &WhatsAppChatScreen::relayout);
    connect(m_state, &WhatsAppChatState::selectionChanged, this, &WhatsAppChatScreen::refreshPatientPanels);
}

// A page opened without a conversation need not build the chat's widgets before its first frame.
WhatsAppChatPanel* WhatsAppChatScreen::makeChatPanel()
{
    m_chat = new WhatsAppChatPanel(*m_state, *m_actions, m_right);
    // The layout may have been computed before the chat existed, so the chat starts with the last
    // values that `setChatCompact` stored.
    m_chat->setCompact(m_compactChat, m_chatBack);
    m_right->addWidget(m_chat);
    connect(m_chat, &WhatsAppChatPanel::patientPanelRequested, this, &WhatsAppChatScreen::togglePatientPanel);
    connect(m_chat, &WhatsAppChatPanel::reconnectRequested, this, [this] { reconnect(); });
    connect(m_chat, &WhatsAppChatPanel::navigationRequested, this, &WhatsAppChatScreen::navigationRequested);
    return m_chat;
}

void WhatsAppChatScreen::setChatCompact(bool compact, bool showBack)
{
    // Stored even without a chat, for `makeChatPanel` to apply later.
    m_compactChat = compact;
    m_chatBack = showBack;
    if (m_chat)
        m_chat->setCompact(compact, showBack);
}

void WhatsAppChatScreen::takeRouteState(const RouteState& state) { m_state->takeRoute(routeOf(state)); }

void WhatsAppChatScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void WhatsAppChatScreen::relayout()
{
    // Made before the page is switched, so that the content page does not come up empty. A later
    // load shows the loading face again but keeps the content built.
    if (!m_state->isLoading())
        makeContent();
    m_pages->setCurrentIndex(m_state->isLoading() ? 0 : 1);
    // Nothing but the loading face is shown until the content is made.
    if (!m_pane)
        return;
    const int width = this->width();
    const bool selected = m_state->selected().has_value();
    // Without the chat, `m_right` has no page 1 and the switch below would have no effect.
    if (selected && !m_chat)
        makeChatPanel();
    m_right->setCurrentIndex(selected ? 1 : 0);
    // Too narrow for two panes: the list and the chat take turns, depending on the selection.
    // `m_panelOpen` is left as it is, so a panel that was docked comes back when the window is
    // widened.
    if (width < twoPaneWidth) {
        m_wide = false;
        if (m_docked)
            m_docked->setVisible(false);
        whatsAppShowWhen(m_pane, !selected);
        whatsAppShowWhen(m_divider, false);
        whatsAppShowWhen(m_right, selected);
        // Lifts the fixed width that the two-pane layout below sets; otherwise the list would not
        // fill the window.
        m_pane->setMinimumWidth(0);
        m_pane->setMaximumWidth(QWIDGETSIZE_MAX);
        m_pane->setUnderFab(!selected);
        setChatCompact(true, true);
        return;
    }
    m_wide = width >= wideWidth;
    const bool docked = m_wide && m_panelOpen && selected;
    // Read before the panel is shown, as it tells a panel that just appears from one already in
    // view.
    const bool wasDocked = m_docked && m_docked->isVisible();
    if (docked)
        dockPatientPanel(*m_state->selected());
    else if (m_docked)
        m_docked->setVisible(false);
    // `refreshPatientPanels` skips a hidden panel, so one that reappears may still hold an earlier
    // contact and is filled again here.
    if (docked && !wasDocked)
        refreshPatientPanels();
    // The docked panel comes with its 1 px divider.
    const int room = docked ? width - dockedPanelWidth - 1 : width;
    // The list takes 40 % of the room, within 280 and 640 px: a room of 600 gives 280 instead of
    // 240, one of 2000 gives 640 instead of 800.
    const int list = std::clamp(int(room * 0.4), 280, 640);
    whatsAppShowWhen(m_pane, true);
    m_pane->setFixedWidth(list);
    m_pane->setUnderFab(false);
    whatsAppShowWhen(m_divider, true);
    whatsAppShowWhen(m_right, true);
    // What the list and the 1 px divider leave is the chat's width. A room of 1000 gives a list of
    // 400 and a chat of 599, which is compact; one of 1100 gives 440 and 659, which is not.
    setChatCompact(room - list - 1 < 600, false);
}

QCoro::Task<> WhatsAppChatScreen::createConversation()
{
    // The screen may be destroyed while the coroutine waits, so `self` is tested after a wait
    // before any member is touched.
    QPointer<WhatsAppChatScreen> self(this);
    QCoro::Task<std::optional<QJsonObject>> showing
        = WhatsAppNewConversationDialog::show(this, m_state->filters().instance);
    const std::optional<QJsonObject> created = co_await std::move(showing);
    if (!self || !created)
        co_return;
    // Read after the dialog closes, so changes made to the filters in the meantime are kept. What
    // follows drops each filter that could keep the new conversation out of the list.
    WhatsAppChatFilters filters = m_state->filters();
    // The instance filter survives only when the new conversation belongs to it; a conversation
    // without a readable instance id clears it too.
    if (filters.instance && jsonIdAsString(created->value(u"whatsapp_instance_id")) != filters.instance)
        filters.instance.reset();
    filters.status.reset();
    filters.archivedOnly = false;
    filters.unreadOnly = false;
    filters.contact.reset();
    filters.search.clear();
    // The search field is emptied along with the search filter, so that it does not show a text no
    // longer applied.
    conversationPane()->clearSearch();
    m_state->setFilters(filters, false);
    // Awaited, so that the selection below is made once the load with the new filters has
    // finished.
    co_await m_state->loadConversations();
    if (!self)
        co_return;
    co_await m_state->selectConversation(*created);
}

QCoro::Task<> WhatsAppChatScreen::reconnect()
{
    QPointer<WhatsAppChatScreen> self(this);
    const QJsonObject target = instanceToConnect(m_state->instances(), m_state->filters().instance);
    // An empty object means that there is no instance to pair, so the user is taken to the
    // settings instead.
    if (target.isEmpty()) {
        openSettings();
        co_return;
    }
    const QString id = whatsAppInstanceId(target);
    const QString name = whatsAppInstanceLabel(target);
    QCoro::Task<bool> pairing = showWhatsAppQrDialog(this, id, name);
    const bool connected = co_await std::move(pairing);
    // A dialog that ends without a connection leaves the status as it was.
    if (!self || !connected)
        co_return;
    co_await m_state->refreshConnectionStatus(false);
}

WhatsAppPatientPanel* WhatsAppChatScreen::dockedPatientPanel() const
{
    // `isVisible` is also false while a parent is hidden, so a docked panel behind the loading
    // face is not reported.
    return m_docked && m_docked->isVisible() ? m_docked : nullptr;
}

// Made the first time it docks: most visits never open it, and the page's first frame need not wait for it.
// Made for the selected conversation at once: a panel made empty builds its parts twice on its first frame.
void WhatsAppChatScreen::dockPatientPanel(const QJsonObject& selected)
{
    if (!m_docked) {
        m_docked = new WhatsAppPatientPanel(dockedPanelArgs(selected), m_content);
        m_docked->setFixedWidth(dockedPanelWidth);
        // Appended after the right area, which puts the panel at the end of the row.
        m_content->layout()->addWidget(m_docked);
    }
    m_docked->setVisible(true);
}

WhatsAppPatientPanelArgs WhatsAppChatScreen::dockedPanelArgs(const QJsonObject& selected)
{
    // Closing the panel from inside clears the flag before the layout runs, which then hides the
    // panel and gives its room back.
    return m_panelHost->argsFor(selected, [this] {
        m_panelOpen = false;
        relayout();
    });
}

WhatsAppPatientPanel* WhatsAppChatScreen::sheetPatientPanel() const { return m_sheetPanel.data(); }

void WhatsAppChatScreen::togglePatientPanel()
{
    // On a wide window the flag flips even with nothing selected, and the panel then docks as soon
    // as a conversation is chosen. On any narrower one, two panes or not, a sheet opens, and only
    // for a selected conversation.
    if (m_wide) {
        m_panelOpen = !m_panelOpen;
        relayout();
    } else if (m_state->selected()) {
        openPatientSheet();
    }
}

void WhatsAppChatScreen::refreshPatientPanels()
{
    const std::optional<QJsonObject> selected = m_state->selected();
    // Without a selection there is no contact to show: the sheet closes here, while the docked
    // panel is hidden by `relayout`.
    if (!selected) {
        if (m_sheet)
            m_sheet->close();
        return;
    }
    if (m_docked && m_docked->isVisible())
        m_docked->setArgs(dockedPanelArgs(*selected));
    // The sheet follows the selection too, so it never shows one contact beside another's chat.
    if (m_sheetPanel)
        m_sheetPanel->setArgs(m_panelHost->argsFor(*selected, [sheet = m_sheet] {
            if (sheet)
                sheet->close();
        }));
}

void WhatsAppChatScreen::openPatientSheet()
{
    // At most one sheet is open at a time.
    if (m_sheet)
        return;
    auto* sheet = new QDialog(this, Qt::Popup | Qt::FramelessWindowHint);
    sheet->setObjectName(QStringLiteral("whatsAppPatientSheet"));
    // Closing deletes the sheet together with the panel inside it, so each opening builds both
    // anew.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    m_sheet = sheet;
    // Starts without a contact; `refreshPatientPanels` below fills it through `m_sheet` and
    // `m_sheetPanel`, so both have to be set before that call.
    m_sheetPanel = new WhatsAppPatientPanel({}, sheet);
    column->addWidget(m_sheetPanel);
    const QRect area(mapToGlobal(QPoint(0, 0)), size());
    // `QRect::right()` is the last pixel inside, hence the + 1. For a screen 400 px wide at x =
    // 100, right is 499 and the sheet covers 200 to 499, flush with the edge.
    sheet->setGeometry(area.right() - 300 + 1, area.top(), 300, area.height());
    refreshPatientPanels();
    sheet->show();
}

// The screen does not navigate by itself: it only emits the address, as it does for requests
// passed on from the chat.
void WhatsAppChatScreen::openSettings() { Q_EMIT navigationRequested(QStringLiteral("/configuracoes?tab=whatsapp")); }

} // namespace oravela

#include "moc_whatsapp_chat_screen.cpp"
