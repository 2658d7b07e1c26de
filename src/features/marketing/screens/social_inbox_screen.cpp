/*
 * Shows the social inbox by drawing what a SocialInboxState holds and turning each gesture into a
 * call on that state. Searching, filtering, choosing a conversation and reloading change nothing
 * on screen themselves: the state's signals do. listChanged hands the rows to the list and then
 * runs refreshPage, flagsChanged runs refreshPage alone, and selectionChanged needs only relayout.
 * refreshPage brings the count, chips and page status up to date and ends in relayout, which
 * decides between two panes and one. buildHeader has to run before the first refreshPage, because
 * it creates the count host and the refresh button used there.
 */
#include "features/marketing/screens/social_inbox_screen.h"

#include "core/async/while_alive.h"
#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/conversation/conversation_list_view.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/marketing/marketing_tab_chips.h"
#include "features/marketing/social/social_chat_panel.h"
#include "features/marketing/social/social_inbound_email_dialog.h"
#include "features/marketing/social/social_inbox_adapters.h"
#include "features/marketing/social/social_inbox_state.h"
#include "features/marketing/social/social_tag_manager_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QPushButton* socialHeaderAction(const QString& label, QStringView icon, QWidget* parent)
{
    QPushButton* button = makeOutlinedButton(label, parent);
    button->setIcon(themedIcon(icon, appColors().sage700));
    return button;
}

} // namespace

// Members are initialised in the order the header declares them, whatever the order written here.
// m_state must stay ahead of m_chat, m_page ahead of m_filters and m_body, and m_body ahead of the
// list, divider and chat, since each is passed to the ones after it.
SocialInboxScreen::SocialInboxScreen(QWidget* parent)
    : QWidget(parent)
    , m_state(new SocialInboxState(this))
    , m_page(new PageScaffold(this))
    , m_countHost(nullptr)
    , m_inbound(nullptr)
    , m_manageTags(nullptr)
    , m_refresh(nullptr)
    , m_filters(new FilterBar(QStringLiteral("Buscar"), QStringLiteral("Buscar por contato ou assunto"), m_page))
    , m_body(new QWidget(m_page))
    , m_list(new ConversationListView(
          socialConversationListAdapter(), ConversationListLook { appColors().sage700 }, m_body))
    , m_divider(new QWidget(m_body))
    , m_chat(new SocialChatPanel(*m_state, m_body))
{
    // Asked before the page is built: the answers travel while it is, instead of after.
    m_state->start();
    setObjectName(QStringLiteral("socialInboxScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeMarketingTabChipBar(QStringLiteral("comunicacao_social"), this));
    layout->addWidget(m_page, 1);
    // Sets m_countHost and m_refresh, which are null until now and which refreshPage uses without
    // a check.
    m_page->setHeader(buildHeader());
    m_filters->setAlwaysExpanded(true);
    // A second line of chips would take a row of the list and squeeze the open conversation.
    m_filters->setFiltersOnOneLine(true);
    m_filters->setClearFiltersEnabled(true);
    m_page->setToolbar(m_filters);
    auto* row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_list);
    m_divider->setFixedWidth(1);
    m_divider->setAttribute(Qt::WA_StyledBackground);
    m_divider->setStyleSheet(QStringLiteral("background: %1;").arg(appColors().border.name()));
    row->addWidget(m_divider);
    row->addWidget(m_chat, 1);
    m_page->setContent(m_body);
    m_page->setEmptyState(new EmptyState(QStringLiteral("Nenhuma conversa"),
        QStringLiteral("Conversas de WhatsApp, e-mail e outros canais aparecem aqui. Ajuste os filtros ou aguarde "
                       "novas mensagens."),
        PageStateIconKind::inbox));
    m_page->setErrorMessage(QStringLiteral("Não foi possível carregar. Tente novamente."));

    connect(m_page, &PageScaffold::retryRequested, this, [this] { m_state->load(); });
    connect(m_filters, &FilterBar::searchRequested, this, [this](const QString& text) { m_state->setSearch(text); });
    // Enter drops the pause's wait, so it searches at once rather than not at all.
    connect(m_filters, &FilterBar::submitted, this, [this](const QString& text) { m_state->setSearch(text); });
    // Empties both sides: the text in the bar and the search held by the state.
    connect(m_filters, &FilterBar::clearRequested, this, [this] {
        m_filters->clearSearch();
        m_state->setSearch(QString());
    });
    // A default SocialInboxFilters drops channel, status, tag and both flags in one call. The
    // search text goes to the state through setSearch, so it is not part of this reset.
    connect(m_filters, &FilterBar::clearFiltersRequested, this, [this] {
        SocialInboxFilters none;
        m_state->setFilters(none);
    });
    connect(m_list, &ConversationListView::conversationChosen, this,
        [this](const QJsonObject& conversation) { m_state->select(conversation); });
    connect(m_state, &SocialInboxState::listChanged, this, [this] {
        // Only here: comparing thousands of rows again on every flag change would cost the first frame.
        m_list->setConversations(m_state->conversations(), false);
        refreshPage();
    });
    connect(m_state, &SocialInboxState::flagsChanged, this, &SocialInboxScreen::refreshPage);
    // A new selection changes neither the count, the chips nor the page status, so the cheaper
    // relayout is enough.
    connect(m_state, &SocialInboxState::selectionChanged, this, &SocialInboxScreen::relayout);
    connect(m_state, &SocialInboxState::noticeRequested, this,
        [this](const QString& text) { AppNotice::show(this, text); });
    // Draws from the state directly instead of waiting for a signal: start() ran before the
    // connections above, so anything emitted during it was not heard here.
    refreshPage();
}

SocialInboxScreen::~SocialInboxScreen() = default;

QWidget* SocialInboxScreen::buildHeader()
{
    auto* header = new PageHeader(QStringLiteral("Comunicação Social"), this);
    header->setSubtitle(
        QStringLiteral("Caixa de entrada unificada: WhatsApp, e-mail e mais — com tags, responsável e SLA."));
    m_countHost = new QWidget(header);
    auto* countRow = new QHBoxLayout(m_countHost);
    countRow->setContentsMargins(0, 0, 0, 0);
    header->setMiddle(m_countHost);
    m_inbound = socialHeaderAction(QStringLiteral("E-mail de entrada"), u"alternate_email", header);
    m_manageTags = socialHeaderAction(QStringLiteral("Gerenciar tags"), u"sell", header);
    m_refresh = socialHeaderAction(QStringLiteral("Atualizar"), u"refresh", header);
    // The empty continuation is deliberate: nothing on this screen depends on how the dialog
    // ended.
    connect(m_inbound, &QPushButton::clicked, this, [this] { whileAlive(this, showSocialInboundEmail(this), [] {}); });
    connect(m_manageTags, &QPushButton::clicked, this, &SocialInboxScreen::showTagManager);
    connect(m_refresh, &QPushButton::clicked, this, [this] { m_state->load(); });
    header->setActions({ m_inbound, m_manageTags, m_refresh });
    // Beside the title the three labelled actions fit from about 900 px; under it they cost the list a row.
    header->setWideFrom(900);
    return header;
}

void SocialInboxScreen::showTagManager()
{
    // The continuation takes no result, so the tags are read again whether or not the dialog
    // changed one. A renamed tag then gets a new chip, because names are part of the chip key.
    whileAlive(this, showSocialTagManager(this, m_state->tags()), [this] { m_state->reloadTags(); });
}

// Matches the exact label and returns the first hit. Chips are held as channels, then status and
// flags, then tags, so a tag named "Abertas" would be hidden behind the status chip of that label.
ConversationFilterChip* SocialInboxScreen::chip(const QString& label) const
{
    for (ConversationFilterChip* chip : m_chips) {
        if (chip->text() == label)
            return chip;
    }
    return nullptr;
}

// Makes the whole chip row again when a filter or a tag has changed, and otherwise leaves it
// alone. refreshPage calls this on each flag change, so the early return is what keeps chips, and
// the focus on them, in place during ordinary loading.
void SocialInboxScreen::rebuildChips()
{
    // The key lists everything a chip shows that can change. With status "open", unanswered on,
    // and no channel, tag or mine, it starts "", "open", "", "0", "1"; each tag then adds its id
    // and name. Anything new that alters a chip has to be added here, or the row will not follow
    // it.
    const SocialInboxFilters& filters = m_state->filters();
    QStringList key { filters.channel.value_or(QString()), filters.status.value_or(QString()),
        filters.tag.value_or(QString()), QString::number(filters.mine), QString::number(filters.unanswered) };
    for (const QJsonObject& tag : m_state->tags())
        key << jsonIdAsString(tag.value(u"id")).value_or(QString()) << readText(tag, u"name");
    if (key == m_chipKey && !m_chips.isEmpty())
        return;
    m_chipKey = key;
    // A chip toggled from the keyboard is made again: the focus goes to its new self, not out of the bar.
    QString focused;
    for (const ConversationFilterChip* held : std::as_const(m_chips)) {
        if (held->hasFocus())
            focused = held->text();
    }
    // Drops only the pointers; the old chips still belong to the bar until setFilters replaces
    // them.
    m_chips.clear();
    const auto add = [this](const QString& label, bool selected, const QString& icon, auto change) {
        auto* chip = new ConversationFilterChip(label, m_filters);
        chip->setSelected(selected);
        chip->setAccent(appColors().sage700);
        if (!icon.isEmpty())
            chip->setIconName(icon);
        connect(chip, &QAbstractButton::clicked, this, [this, change] {
            // Starts from the filters as they are at the click, so a chip changes its own field
            // and keeps the others. The on/off value captured by some changes is from build time,
            // which holds because a filter change alters the key and makes the chips again.
            SocialInboxFilters next = m_state->filters();
            change(next);
            m_state->setFilters(next);
        });
        m_chips.append(chip);
    };
    // One channel at a time: clicking a chip that is off replaces the current channel, and
    // clicking the one that is on clears it back to no channel filter.
    for (const QString& key : socialChannelKeys()) {
        const SocialChannelMeta meta = socialChannelMeta(key);
        const bool on = filters.channel == key;
        add(meta.label, on, meta.icon,
            [key, on](SocialInboxFilters& next) { next.channel = on ? std::nullopt : std::optional<QString>(key); });
    }
    const bool open = filters.status == u"open";
    add(QStringLiteral("Abertas"), open, QString(), [open](SocialInboxFilters& next) {
        next.status = open ? std::nullopt : std::optional<QString>(QStringLiteral("open"));
    });
    add(QStringLiteral("Não respondidas"), filters.unanswered, QString(),
        [](SocialInboxFilters& next) { next.unanswered = !next.unanswered; });
    add(QStringLiteral("Minhas"), filters.mine, QString(), [](SocialInboxFilters& next) { next.mine = !next.mine; });
    for (const QJsonObject& tag : m_state->tags()) {
        const std::optional<QString> id = jsonIdAsString(tag.value(u"id"));
        // Without the id check, a tag lacking an id would look selected whenever no tag filter is
        // set, since two empty optionals compare equal.
        const bool on = id && filters.tag == id;
        add(readText(tag, u"name"), on, QString(),
            [id, on](SocialInboxFilters& next) { next.tag = on ? std::nullopt : id; });
    }
    // The bar deletes the chips it held later: the one clicked is still sending its signal.
    m_filters->setFilters(QList<QWidget*>(m_chips.cbegin(), m_chips.cend()));
    // The chip to focus is found by its label, the one thing it shares with the chip it replaces.
    for (ConversationFilterChip* chip : std::as_const(m_chips)) {
        chip->show();
        if (!focused.isEmpty() && chip->text() == focused)
            chip->setFocus(Qt::TabFocusReason);
    }
}

// The status is chosen in a fixed order: loading first, then failure, then an empty list, then
// data. An empty list is therefore reported as empty only once nothing is loading and nothing has
// failed.
void SocialInboxScreen::refreshPage()
{
    refreshCount();
    m_refresh->setEnabled(!m_state->isLoading());
    m_filters->setHasActiveFilters(m_state->filters().active());
    rebuildChips();
    if (m_state->isLoading())
        m_page->setStatus(PageStatus::loading);
    else if (m_state->hasFailed())
        m_page->setStatus(PageStatus::error);
    else if (m_state->conversations().isEmpty())
        m_page->setStatus(PageStatus::empty);
    else
        m_page->setStatus(PageStatus::data);
    relayout();
}

void SocialInboxScreen::refreshCount()
{
    const int count = int(m_state->conversations().size());
    // Showing a new badge lays the header out again: only when the count moved.
    if (count == m_shownCount)
        return;
    // The field starts at -1, so the first call gets past the check and draws a badge even for 0
    // conversations.
    m_shownCount = count;
    QLayout* countRow = m_countHost->layout();
    // takeAt hands over the layout item, and deleting that item does not delete its widget, so
    // both are deleted.
    while (QLayoutItem* item = countRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* badge = new CountBadge(
        count, QStringLiteral("conversa"), QStringLiteral("conversas"), BadgeTone::sage, {}, m_countHost);
    countRow->addWidget(badge);
    // Shown now, not a turn later as a new widget in a shown layout would be.
    badge->show();
}

void SocialInboxScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Fits the panes to the width and the selection. It runs on resize, on selection and after each
// refreshPage, so it sets every visibility afresh and does not rely on the previous mode.
void SocialInboxScreen::relayout()
{
    const std::optional<QJsonObject>& selected = m_state->selected();
    m_list->setSelectedId(selected ? jsonIdAsString(selected->value(u"id")) : std::nullopt);
    // The threshold is compared with the body's width, since the panes share that space; the
    // screen's own width stands in while the body has none.
    const int width = m_body->width() > 0 ? m_body->width() : this->width();
    const bool twoPanes = width >= socialTwoPaneWidth;
    m_chat->setCompact(!twoPanes);
    // One pane: the list while nothing is selected, the chat once something is. Clearing the
    // selection is what brings the list back.
    if (!twoPanes) {
        m_list->setVisible(!selected);
        m_divider->setVisible(false);
        m_chat->setVisible(selected.has_value());
        // setFixedWidth in the two-pane branch sets both minimum and maximum. Unless both are
        // released here, a window made narrower would keep the list at its old column width.
        m_list->setMinimumWidth(0);
        m_list->setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    m_list->setVisible(true);
    m_divider->setVisible(true);
    m_chat->setVisible(true);
    m_list->setFixedWidth(socialListWidth(width));
}

} // namespace oravela

#include "moc_social_inbox_screen.cpp"
