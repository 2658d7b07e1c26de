/*
 * Draws the conversation list's side of the page from a shared WhatsAppChatState and turns the
 * user's taps and typing into calls on it. The constructor builds the widgets from top to bottom,
 * connects the state's signals and then draws once. From there the flow is a loop: a tap changes
 * the filters or the selection in the state, the state signals, and redraw, redrawList or the
 * selection handler refreshes the matching widgets. The search text is the exception, living in
 * the field until a load copies it into the filters. Creating, reconnecting and opening settings
 * leave as signals.
 */
#include "features/whatsapp/widgets/whatsapp_conversation_pane.h"

#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/conversation/conversation_list_view.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/measured_wrap_label.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/foundation/pressable_widget.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"
#include "features/whatsapp/models/whatsapp_chat_rules.h"
#include "features/whatsapp/screens/whatsapp_chat_state.h"
#include "features/whatsapp/whatsapp_instances.h"
#include "features/whatsapp/widgets/whatsapp_color_dot.h"
#include "features/whatsapp/widgets/whatsapp_conversation_adapters.h"
#include "features/whatsapp/widgets/whatsapp_header_band.h"
#include "features/whatsapp/widgets/whatsapp_show_when.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// There is no default case, so a compiler can warn when a new dot value is left out. The muted
// value breaks out to the last return, a translucent white that also serves a value outside the
// enum.
QColor whatsAppDotColor(WhatsAppStatusDot dot)
{
    switch (dot) {
    case WhatsAppStatusDot::failing:
        return QColor::fromRgba(0xFFE5484D);
    case WhatsAppStatusDot::connected:
        return whatsAppAccent;
    case WhatsAppStatusDot::pending:
        return QColor::fromRgba(0xFFFFB347);
    case WhatsAppStatusDot::muted:
        break;
    }
    return QColor(255, 255, 255, 150);
}

struct WhatsAppChipEntry
{
    WhatsAppListChip chip;
    QString label;
    QColor accent;
};

// Built on each call because the muted ink is read from the theme colours. The order here is the
// order of the chips in the strip, and the empty accent of the first entry is an invalid QColor.
QList<WhatsAppChipEntry> whatsAppListChips()
{
    const QColor muted = appColors().inkMuted;
    return { { WhatsAppListChip::all, QStringLiteral("Todas"), {} },
        { WhatsAppListChip::mine, QStringLiteral("Minhas"), whatsAppAccent },
        { WhatsAppListChip::unread, QStringLiteral("Não lidas"), whatsAppAccent },
        { WhatsAppListChip::open, QStringLiteral("Abertas"), QColor::fromRgba(0xFF2E7D32) },
        { WhatsAppListChip::closed, QStringLiteral("Fechadas"), muted },
        { WhatsAppListChip::archived, QStringLiteral("Arquivadas"), muted } };
}

} // namespace

WhatsAppConversationPane::WhatsAppConversationPane(WhatsAppChatState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("whatsAppConversationPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(buildStrip());
    auto* search = new QWidget(this);
    auto* searchRow = new QHBoxLayout(search);
    searchRow->setContentsMargins(12, 10, 12, 4);
    m_search = new QLineEdit(search);
    m_search->setObjectName(QStringLiteral("whatsAppSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar conversa..."));
    m_search->addAction(QIcon(iconPixmap(u"search", appColors().inkMuted, 18)), QLineEdit::LeadingPosition);
    QAction* clear
        = m_search->addAction(QIcon(iconPixmap(u"close", appColors().inkMuted, 18)), QLineEdit::TrailingPosition);
    clear->setToolTip(QStringLiteral("Limpar busca"));
    clear->setVisible(false);
    connect(
        m_search, &QLineEdit::textChanged, clear, [clear](const QString& text) { clear->setVisible(!text.isEmpty()); });
    // Clearing the field in code does not emit returnPressed, so the empty search is submitted
    // here by hand.
    connect(clear, &QAction::triggered, this, [this] {
        m_search->clear();
        submitSearch();
    });
    connect(m_search, &QLineEdit::returnPressed, this, &WhatsAppConversationPane::submitSearch);
    searchRow->addWidget(m_search);
    layout->addWidget(search);
    layout->addWidget(buildFilters());
    m_numbers = new HorizontalDragScrollView(this);
    m_numbers->setObjectName(QStringLiteral("whatsAppNumberStrip"));
    m_numbers->setInsets(QMargins(12, 2, 12, 6));
    layout->addWidget(m_numbers);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("whatsAppListProgress"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(2);
    layout->addWidget(m_progress);
    layout->addWidget(buildBody(), 1);
    auto* bottom = new QWidget(this);
    m_createRow = new QHBoxLayout(bottom);
    m_createRow->setContentsMargins(12, 8, 12, 12);
    m_create = makeFilledButton(QStringLiteral("Nova conversa"), bottom);
    m_create->setObjectName(QStringLiteral("whatsAppCreateButton"));
    m_create->setIcon(appIcon(AppIconKind::add, Qt::white, 18));
    m_create->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }").arg(whatsAppAccent.name()));
    connect(m_create, &QPushButton::clicked, this, &WhatsAppConversationPane::createRequested);
    m_createRow->addWidget(m_create);
    layout->addWidget(bottom);

    // Connected only now because redraw and redrawList use the widgets made above without testing
    // them for null. The two direct calls at the end give the first drawing, since the state may
    // have been filled before this pane existed.
    connect(&m_state, &WhatsAppChatState::changed, this, &WhatsAppConversationPane::redraw);
    connect(&m_state, &WhatsAppChatState::conversationsChanged, this, &WhatsAppConversationPane::redrawList);
    // A new selection only moves the highlight, so the rows are not handed over again.
    connect(
        &m_state, &WhatsAppChatState::selectionChanged, this, [this] { m_list->setSelectedId(m_state.selectedId()); });
    redraw();
    redrawList();
}

QWidget* WhatsAppConversationPane::buildHeader()
{
    auto* band = new WhatsAppHeaderBand(this);
    auto* logo = new QLabel(band);
    logo->setFixedSize(36, 36);
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(iconPixmap(u"chat", Qt::white, 20));
    logo->setStyleSheet(QStringLiteral("background: %1; border-radius: 18px;").arg(whatsAppAccent.name()));
    band->row()->addWidget(logo);
    auto* titles = new QWidget(band);
    auto* column = new QVBoxLayout(titles);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* title = whatsAppBandLabel(QStringLiteral("WhatsApp"), 16, 1.0, titles, QStringLiteral("font-weight: 600;"));
    column->addWidget(title);
    m_statusLine = new PressableWidget(titles);
    m_statusLine->setObjectName(QStringLiteral("whatsAppStatusLine"));
    m_statusLine->setFocusRing(Qt::white, 4);
    auto* line = new QHBoxLayout(m_statusLine);
    // Room for the focus ring around the dot and the words.
    line->setContentsMargins(3, 0, 3, 0);
    line->setSpacing(6);
    m_statusSpinner = new BusySpinner(12, Qt::white, m_statusLine);
    m_statusDot = new QLabel(m_statusLine);
    m_statusDot->setTextFormat(Qt::PlainText);
    m_statusText = whatsAppBandLabel(QString(), 12, 0.85, m_statusLine);
    m_statusText->setObjectName(QStringLiteral("whatsAppStatusText"));
    line->addWidget(m_statusSpinner);
    line->addWidget(m_statusDot);
    line->addWidget(m_statusText, 1);
    // The state is read again at the click, not remembered from the last redraw. The condition
    // matches `tappable` in redraw, which sets the cursor and the Tab stop, so the two must change
    // together. With all numbers connected, a click still opens the settings when a delivery is
    // failing.
    connect(m_statusLine, &PressableWidget::clicked, this, [this] {
        const JsonList& instances = m_state.instances();
        if (!m_state.isCheckingConnection()
            && (!whatsAppAllInstancesConnected(instances) || whatsAppAnyDeliveryFailing(instances)))
            Q_EMIT settingsRequested();
    });
    column->addWidget(m_statusLine, 0, Qt::AlignLeft);
    band->row()->addWidget(titles, 1);
    m_count = whatsAppBandLabel(QString(), 12, 1.0, band,
        QStringLiteral("background: rgba(255,255,255,40); border-radius: 11px; padding: 0 8px;"));
    m_count->setObjectName(QStringLiteral("whatsAppCount"));
    m_count->setFixedHeight(22);
    band->row()->addWidget(m_count);
    m_refresh = band->addIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    m_refresh->setObjectName(QStringLiteral("whatsAppRefresh"));
    // The returned task is dropped here: a QCoro coroutine runs on without it, and refreshAll
    // checks by itself that the pane still exists.
    connect(m_refresh, &AppIconButton::clicked, this, [this] { refreshAll(); });
    AppIconButton* add = band->addIconButton(AppIconKind::add, QStringLiteral("Nova conversa"));
    add->setObjectName(QStringLiteral("whatsAppCreate"));
    connect(add, &AppIconButton::clicked, this, &WhatsAppConversationPane::createRequested);
    return band;
}

QWidget* WhatsAppConversationPane::buildStrip()
{
    m_strip = new PressableWidget(this);
    m_strip->setObjectName(QStringLiteral("whatsAppDisconnectedStrip"));
    m_strip->setCursor(Qt::PointingHandCursor);
    m_strip->setFocusRing(QColor::fromRgba(0xFF7A4A00), 0);
    // A QWidget subclass does not paint a style sheet background by itself unless this attribute
    // is set. The rule below names the strip's object so that the colour is not applied to its
    // labels too.
    m_strip->setAttribute(Qt::WA_StyledBackground);
    m_strip->setStyleSheet(QStringLiteral("#whatsAppDisconnectedStrip { background: #FFF4E5; }"));
    auto* row = new QHBoxLayout(m_strip);
    row->setContentsMargins(12, 8, 12, 8);
    auto* icon = new QLabel(m_strip);
    icon->setPixmap(iconPixmap(u"link_off", QColor::fromRgba(0xFFB26A00), 18));
    row->addWidget(icon);
    m_stripText = new MeasuredWrapLabel(QString(), m_strip);
    m_stripText->setStyleSheet(QStringLiteral("color: #7A4A00; font-size: 13px;"));
    row->addWidget(m_stripText, 1);
    auto* chevron = new QLabel(m_strip);
    chevron->setPixmap(iconPixmap(u"chevron_right", QColor::fromRgba(0xFF7A4A00), 18));
    row->addWidget(chevron);
    connect(m_strip, &PressableWidget::clicked, this, &WhatsAppConversationPane::reconnectRequested);
    return m_strip;
}

QWidget* WhatsAppConversationPane::buildFilters()
{
    auto* strip = new HorizontalDragScrollView(this);
    strip->setObjectName(QStringLiteral("whatsAppFilterStrip"));
    strip->setInsets(QMargins(12, 4, 12, 6));
    // Made without a parent, since it is handed to the strip by setContent once it holds its
    // chips.
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (const WhatsAppChipEntry& entry : whatsAppListChips()) {
        auto* chip = new ConversationFilterChip(entry.label, content);
        chip->setAccent(entry.accent);
        // The next filters are worked out at the tap from what the state and the search field hold
        // then. `entry` refers to a list that dies with the loop, so the chip's value is captured
        // by copy.
        connect(chip, &ConversationFilterChip::clicked, this,
            [this, which = entry.chip] { m_state.setFilters(whatsAppChipTapped(filtersAsTyped(), which)); });
        row->addWidget(chip);
        m_chips.append({ int(entry.chip), chip });
    }
    m_contactChip = new ConversationFilterChip(QString(), content);
    m_contactChip->setObjectName(QStringLiteral("whatsAppContactChip"));
    m_contactChip->setIconName(QStringLiteral("filter_alt"));
    connect(m_contactChip, &ConversationFilterChip::clicked, this, &WhatsAppConversationPane::openContactMenu);
    row->addWidget(m_contactChip);
    m_clearChip = new ConversationFilterChip(QStringLiteral("Limpar"), content);
    m_clearChip->setIconName(QStringLiteral("filter_alt_off"));
    // The field is emptied as well as the filters: text left in it would come back into the search
    // at the next load that reads filtersAsTyped.
    connect(m_clearChip, &ConversationFilterChip::clicked, this, [this] {
        m_search->clear();
        m_state.setFilters(whatsAppClearedFilters(m_state.filters()));
    });
    row->addWidget(m_clearChip);
    row->addStretch();
    strip->setContent(content);
    return strip;
}

QWidget* WhatsAppConversationPane::buildBody()
{
    // The order of the two pages matters: the list becomes index 0 and the empty face index 1, the
    // numbers redrawList switches between.
    m_body = new QStackedWidget(this);
    m_list
        = new ConversationListView(whatsAppConversationListAdapter(), ConversationListLook { whatsAppAccent }, m_body);
    connect(m_list, &ConversationListView::conversationChosen, this,
        [this](const QJsonObject& conversation) { m_state.selectConversation(conversation); });
    connect(m_list, &ConversationListView::endReached, this, [this] { m_state.loadMoreConversations(); });
    m_body->addWidget(m_list);
    auto* empty = new QWidget(m_body);
    auto* column = new QVBoxLayout(empty);
    column->addStretch();
    auto* icon = new QLabel(empty);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(iconPixmap(u"chat", appColors().inkMuted, 40));
    column->addWidget(icon);
    m_emptyText = new QLabel(empty);
    m_emptyText->setObjectName(QStringLiteral("whatsAppListEmpty"));
    m_emptyText->setTextFormat(Qt::PlainText);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_emptyText);
    column->addStretch();
    m_body->addWidget(empty);
    return m_body;
}

// Only the right margin changes: 75 px when `underFab` is true, else 12 px as on the left, so the
// create button ends 63 px earlier and leaves that space free.
void WhatsAppConversationPane::setUnderFab(bool underFab)
{
    m_createRow->setContentsMargins(12, 8, underFab ? 75 : 12, 12);
}

// Empties the field alone. The state keeps its filters, so the list stays as it is until a later
// load takes the field's text.
void WhatsAppConversationPane::clearSearch() { m_search->clear(); }

// A load the user asks for searches what the field holds, submitted or not; a poll asks again for the same.
WhatsAppChatFilters WhatsAppConversationPane::filtersAsTyped() const
{
    WhatsAppChatFilters filters = m_state.filters();
    filters.search = m_search->text();
    return filters;
}

void WhatsAppConversationPane::submitSearch()
{
    const WhatsAppChatFilters filters = filtersAsTyped();
    // Compared before setFilters, because afterwards the state's filters would no longer tell
    // whether the text was new.
    const bool same = filters == m_state.filters();
    m_state.setFilters(filters);
    // Enter asks again even when the text did not change.
    if (same)
        m_state.loadConversations();
}

QCoro::Task<> WhatsAppConversationPane::refreshAll()
{
    // The pane can be destroyed while the load is awaited, so it is tested before m_state is
    // reached through it again. After the second await no member is used, so no further test is
    // needed.
    QPointer<WhatsAppConversationPane> self(this);
    // The typed text goes into the filters first, so that the load below searches for it. That
    // load is started explicitly because it has to be awaited: the connection check begins only
    // when it has ended.
    m_state.setFilters(filtersAsTyped(), false);
    co_await m_state.loadConversations();
    if (!self)
        co_return;
    co_await m_state.refreshConnectionStatus(false);
}

void WhatsAppConversationPane::openContactMenu()
{
    auto* menu = new QMenu(this);
    // popup returns at once, so the menu cannot be deleted at the end of this method. Without this
    // attribute each opening would leave one more menu alive as a child of the pane.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // This copy serves for the check marks only. Each choice reads the filters anew when
    // triggered, so a change made while the menu is open is not overwritten by the old copy.
    const WhatsAppChatFilters filters = m_state.filters();
    const auto add = [menu](const QString& label, bool checked, std::function<void()> choose) {
        // Team names come from the service: an "&" in one is no shortcut mark.
        QAction* action = menu->addAction(plainButtonText(label));
        action->setCheckable(true);
        action->setChecked(checked);
        // The menu is the connection's context, so the choice is disconnected with it; and as a
        // child of the pane, the menu cannot outlive the `this` that the choices capture.
        QObject::connect(action, &QAction::triggered, menu, std::move(choose));
    };
    for (const WhatsAppFilterChoice& choice : whatsAppContactChoices())
        add(choice.label, choice.key == filters.contact, [this, key = choice.key] {
            WhatsAppChatFilters changed = filtersAsTyped();
            changed.contact = key;
            m_state.setFilters(changed);
        });
    menu->addSeparator();
    for (const WhatsAppFilterChoice& choice : whatsAppOwnerChoices())
        add(choice.label, choice.key == filters.owner, [this, key = choice.key] {
            WhatsAppChatFilters changed = filtersAsTyped();
            changed.owner = key;
            m_state.setFilters(changed);
        });
    if (!m_state.teams().isEmpty()) {
        menu->addSeparator();
        const auto chooseTeam = [this](std::optional<QString> team) {
            WhatsAppChatFilters changed = m_state.filters();
            changed.team = std::move(team);
            m_state.setFilters(changed);
        };
        add(QStringLiteral("Todas as equipes"), !filters.team, [chooseTeam] { chooseTeam(std::nullopt); });
        for (const QJsonObject& team : m_state.teams()) {
            const std::optional<QString> id = jsonIdAsString(team.value(u"id"));
            add(team.value(u"name").toString(), id == filters.team, [chooseTeam, id] { chooseTeam(id); });
        }
    }
    // The point (0, height) is the chip's lower left corner, so the menu opens right under it.
    menu->popup(m_contactChip->mapToGlobal(QPoint(0, m_contactChip->height())));
}

// Brings the header, the disconnected strip, the progress bar and the filter rows in line with the
// state. It runs at every `changed` signal, while the conversation rows are left to redrawList,
// which has its own signal.
void WhatsAppConversationPane::redraw()
{
    const JsonList& instances = m_state.instances();
    const bool checking = m_state.isCheckingConnection();
    whatsAppShowWhen(m_statusSpinner, checking);
    whatsAppShowWhen(m_statusDot, !checking);
    m_statusDot->setPixmap(whatsAppColorDot(whatsAppDotColor(whatsAppStatusDot(instances)), 8));
    m_statusText->setText(checking ? QStringLiteral("Verificando conexão...")
                                   : whatsAppConnectionLabel(instances, m_state.instancesChecked()));
    const bool tappable
        = !checking && (!whatsAppAllInstancesConnected(instances) || whatsAppAnyDeliveryFailing(instances));
    m_statusLine->setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A Tab stop only while it leads somewhere.
    m_statusLine->setFocusPolicy(tappable ? Qt::TabFocus : Qt::NoFocus);
    // Disabled while the list refreshes or a check runs, the two steps of refreshAll, so a second
    // click cannot start them again meanwhile.
    m_refresh->setEnabled(!m_state.isRefreshingList() && !checking);
    // Not before the first load ends: the page shows its loading face until then, and the wrapped strip,
    // mostly hidden once the numbers are read, would otherwise be measured at every layout pass meanwhile.
    whatsAppShowWhen(m_strip, !m_state.isLoading() && !whatsAppAllInstancesConnected(instances));
    m_stripText->setText(whatsAppDisconnectedStripText(instances, m_state.instancesChecked()));
    whatsAppShowWhen(m_progress, m_state.isRefreshingList());
    m_contactChip->setToolTip(m_state.teams().isEmpty() ? QStringLiteral("Filtrar por tipo de contato")
                                                        : QStringLiteral("Filtrar por equipe ou tipo de contato"));
    redrawChips();
    redrawNumbers();
}

void WhatsAppConversationPane::redrawChips()
{
    const WhatsAppChatFilters& filters = m_state.filters();
    for (const auto& [chip, widget] : m_chips)
        widget->setSelected(whatsAppChipSelected(filters, WhatsAppListChip(chip)));
    m_contactChip->setText(whatsAppContactChipLabel(filters, m_state.teams()));
    m_contactChip->setSelected(whatsAppContactChipSelected(filters, m_state.teams()));
    // The label's length depends on the filters, so the layout is told to ask for the chip's size
    // again.
    m_contactChip->updateGeometry();
    whatsAppShowWhen(m_clearChip, whatsAppHasActiveFilters(filters));
}

void WhatsAppConversationPane::redrawNumbers()
{
    const JsonList& instances = m_state.instances();
    whatsAppShowWhen(m_numbers, instances.size() > 1);
    const std::optional<QString> chosen = m_state.filters().instance;
    // Chips are rebuilt only when the numbers or the chosen one changed, as redraw comes here at
    // each signal. If two numbers drop to one, the row is hidden but the remembered pair stays;
    // when the same pair returns with the same choice, the old chips still fit and are shown
    // again.
    if (instances.size() <= 1 || (instances == m_shownNumbers && chosen == m_shownInstance))
        return;
    m_shownNumbers = instances;
    m_shownInstance = chosen;
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const auto chooseInstance = [this](std::optional<QString> id) {
        WhatsAppChatFilters changed = filtersAsTyped();
        changed.instance = std::move(id);
        m_state.setFilters(changed);
    };
    auto* all = new ConversationFilterChip(QStringLiteral("Todos os números"), content);
    all->setSelected(!chosen);
    connect(all, &ConversationFilterChip::clicked, this, [chooseInstance] { chooseInstance(std::nullopt); });
    row->addWidget(all);
    for (const QJsonObject& instance : instances) {
        const QString id = whatsAppInstanceId(instance);
        auto* chip = new ConversationFilterChip(whatsAppInstanceLabel(instance), content);
        chip->setAccent(isWhatsAppInstanceConnected(instance) ? whatsAppAccent : appColors().inkMuted);
        chip->setIconName(QStringLiteral("smartphone"));
        // `chosen` is an optional: when unset it equals no id, so only the chip for all numbers is
        // selected.
        chip->setSelected(chosen == id);
        connect(chip, &ConversationFilterChip::clicked, this, [chooseInstance, id] { chooseInstance(id); });
        row->addWidget(chip);
    }
    row->addStretch();
    m_numbers->setContent(content);
}

// Refills the list, the count and the empty text together from one reading of the visible rows, so
// the three agree.
void WhatsAppConversationPane::redrawList()
{
    WhatsAppVisibleRows visible = m_state.visibleRows();
    const qsizetype shown = visible.conversations.size();
    m_list->setConversations(visible.conversations, m_state.listHasMore(), std::move(visible.chips));
    m_list->setSelectedId(m_state.selectedId());
    whatsAppShowWhen(m_count, shown > 0);
    // The plus sign tells that more can be loaded: 50 visible rows give "50+" while the state has
    // more, and "50" at the end.
    m_count->setText(QString::number(shown) + (m_state.listHasMore() ? QStringLiteral("+") : QString()));
    // Set even when rows are shown, but seen only on the empty page: a failed load with rows still
    // present leaves the list in view.
    m_emptyText->setText(m_state.conversationsFailed() ? QStringLiteral("Não deu para carregar as conversas")
                                                       : QStringLiteral("Nenhuma conversa"));
    m_body->setCurrentIndex(shown == 0 ? 1 : 0);
}

} // namespace oravela

#include "moc_whatsapp_conversation_pane.cpp"
