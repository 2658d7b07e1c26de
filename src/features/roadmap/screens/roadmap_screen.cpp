/*
 * Shows the roadmap's items as cards under a row of status filters and lets the user vote on them.
 * The whole list is fetched at once and filtered here, so changing the filter sends no request.
 * Handlers change the state first (items, filter, error, ids being voted on) and then redraw from
 * it. Reads may overlap, and a ticket lets only the latest one count; votes are limited to one
 * request per item at a time. A vote whose answer was lost joins the two, as its button waits for
 * a read to end.
 */
#include "features/roadmap/screens/roadmap_screen.h"

#include "core/api/dashboard/dashboard_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/filter_strip.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/roadmap/models/roadmap_items.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace oravela {

namespace {

// One chip: the status as the service spells it and the text shown. A null `status` stands for no
// filter.
struct RoadmapFilter
{
    const char* status;
    const char* label;
};

// redraw() pairs chips with these rows by index, so buildFilters() has to add exactly one chip per
// row, in this order.
constexpr RoadmapFilter roadmapFilters[] = {
    { nullptr, "Todas" },
    { "research", "Em estudo" },
    { "in_development", "Em desenvolvimento" },
    { "launched", "Lançada" },
};

// Null becomes an absent filter and not an empty text, which filterRoadmapItems() would take as a
// status to match.
std::optional<QString> roadmapFilterKey(const RoadmapFilter& filter)
{
    return filter.status ? std::optional<QString>(QString::fromLatin1(filter.status)) : std::nullopt;
}

} // namespace

RoadmapScreen::RoadmapScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("roadmapScreen"));
    // Has to come before load(), which redraws at once and needs the scaffold, the chips and the
    // list's column.
    build();
    load();
}

void RoadmapScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Roadmap"));
    header->setSubtitle(QStringLiteral("Priorize o que importa para sua clínica"));
    // Built once: a refresh button made again on each redraw would go away under the click that pressed it.
    m_count = new CountBadge(0, QStringLiteral("funcionalidade"), QStringLiteral("funcionalidades"), BadgeTone::sage);
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    connect(m_refresh, &AppIconButton::clicked, this, &RoadmapScreen::load);
    header->setActions({ m_count, m_refresh });
    m_scaffold->setHeader(header);
    m_scaffold->setToolbar(buildFilters());
    m_list = new QWidget;
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(0, 0, 0, 24);
    m_listColumn->setSpacing(16);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(m_list);
    connect(m_scaffold, &PageScaffold::retryRequested, this, &RoadmapScreen::load);
}

QWidget* RoadmapScreen::buildFilters()
{
    for (const RoadmapFilter& filter : roadmapFilters) {
        const std::optional<QString> key = roadmapFilterKey(filter);
        auto* chip = new AppTabChip(QString::fromUtf8(filter.label), key == m_filter, std::nullopt);
        chip->setObjectName(QStringLiteral("roadmapFilter"));
        connect(chip, &AppTabChip::clicked, this, [this, key] { setFilter(key); });
        m_chips.append(chip);
    }
    return new FilterStrip(QList<QWidget*>(m_chips.begin(), m_chips.end()));
}

void RoadmapScreen::load()
{
    m_error.clear();
    // Only a read with no list held yet shows the loading state. A later one leaves the old cards
    // in view and the refresh button on, so several reads can be under way together.
    m_loading = !m_held;
    redraw();
    // Tells a late answer from the current one. With reads 1 and 2 both under way `m_ticket` is 2,
    // so whatever comes back for 1, list or failure, is dropped.
    const int ticket = ++m_ticket;
    whileAlive(
        this, readProvider(dashboardApiProvider).getExperienceRoadmap(),
        [this, ticket](JsonList items) {
            if (ticket != m_ticket)
                return;
            m_items = std::move(items);
            m_held = true;
            m_loading = false;
            releaseReadVotes();
            redraw();
        },
        [this, ticket](std::exception_ptr) {
            if (ticket != m_ticket)
                return;
            m_error = QStringLiteral("Não foi possível carregar o roadmap.");
            m_loading = false;
            // Done after a failure too, or the buttons waiting for this read would stay off until
            // another one ended.
            releaseReadVotes();
            redraw();
        });
}

// Unlocks the votes that were waiting for a read. It runs before redraw(), because cards look at
// `m_voting` as they are built. Votes whose own request is still running are not in
// `m_votesToRead` and stay locked.
void RoadmapScreen::releaseReadVotes()
{
    for (const QString& id : std::as_const(m_votesToRead))
        m_voting.remove(id);
    m_votesToRead.clear();
}

void RoadmapScreen::setFilter(const std::optional<QString>& status)
{
    m_filter = status;
    redraw();
}

PageStatus RoadmapScreen::pageStatus() const { return m_scaffold->status(); }

void RoadmapScreen::redraw()
{
    const JsonList shown = filterRoadmapItems(m_items, m_filter);
    // Counts the items the filter lets through, not the whole roadmap.
    m_count->setLabel(
        CountBadge::countLabel(int(shown.size()), QStringLiteral("funcionalidade"), QStringLiteral("funcionalidades")));
    m_refresh->setEnabled(!m_loading);
    for (int index = 0; index < m_chips.size(); ++index)
        m_chips[index]->setSelected(roadmapFilterKey(roadmapFilters[index]) == m_filter);
    rebuildEmptyState();
    redrawList();
    // Loading goes before an error, and an error before the items, even when a list is held.
    // load() clears the error as it starts, so on a retry the held cards come back while the read
    // runs.
    if (m_loading)
        m_scaffold->setStatus(PageStatus::loading);
    else if (!m_error.isEmpty()) {
        m_scaffold->setErrorMessage(m_error);
        m_scaffold->setStatus(PageStatus::error);
    } else
        m_scaffold->setStatus(shown.isEmpty() ? PageStatus::empty : PageStatus::data);
}

// Made again on each redraw, since the wording and the button follow the filter. "Ver todas" is
// offered only under a filter, as without one it would change nothing.
void RoadmapScreen::rebuildEmptyState()
{
    auto* empty = new EmptyState(m_filter ? QStringLiteral("Nenhuma funcionalidade neste status")
                                          : QStringLiteral("Nenhuma funcionalidade no roadmap"),
        QStringLiteral("Quando novas ideias forem publicadas, elas aparecerão aqui."));
    empty->setIconName(QStringLiteral("map"));
    if (m_filter) {
        QPushButton* all = makeOutlinedButton(QStringLiteral("Ver todas"));
        connect(all, &QPushButton::clicked, this, [this] { setFilter(std::nullopt); });
        empty->setAction(all);
    }
    m_scaffold->setEmptyState(empty);
}

void RoadmapScreen::redrawList()
{
    // Later: a card's own button may be what redraws.
    while (QLayoutItem* item = m_listColumn->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater() keeps the old card alive until the event loop runs again. Hidden and
            // without its name, it neither shows beside its replacement nor turns up when
            // "roadmapCard" is searched for.
            widget->hide();
            widget->setObjectName(QString());
            widget->deleteLater();
        }
        // takeAt() hands the layout item over to the caller, apart from its widget. The closing
        // stretch is an item with no widget.
        delete item;
    }
    for (const QJsonObject& item : filterRoadmapItems(m_items, m_filter))
        m_listColumn->addWidget(card(item));
    m_listColumn->addStretch(1);
}

QWidget* RoadmapScreen::card(const QJsonObject& item)
{
    auto* card = new AppSurfaceCard(m_list);
    card->setObjectName(QStringLiteral("roadmapCard"));
    card->setPadding(QMargins(16, 16, 16, 16));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->addWidget(makeWrappedLabel(readText(item, u"feature"), content, "title"));
    if (const QString description = readText(item, u"description"); !description.trimmed().isEmpty())
        texts->addWidget(makeWrappedLabel(description, content, "muted"));
    top->addLayout(texts, 1);
    top->addWidget(new StatusBadge(readText(item, u"status_label"), roadmapStatusTone(readText(item, u"status"))), 0,
        Qt::AlignTop);
    column->addLayout(top);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(new AppBadge(
        roadmapVotesText(item), BadgeTone::neutral, themedIcon(u"thumb_up_outline", appColors().inkSoft), content));
    if (const QString audience = readText(item, u"audience_profile"); !audience.trimmed().isEmpty())
        bottom->addWidget(new AppBadge(audience, BadgeTone::sage, {}, content));
    bottom->addStretch(1);
    // Only a JSON true gives a button; a missing field, a null or the number 1 does not.
    if (item.value(u"can_vote") == QJsonValue(true)) {
        const bool voted = item.value(u"has_voted") == QJsonValue(true);
        const QString id = jsonIdAsString(item.value(u"id")).value_or(QString());
        QPushButton* button = makeTonalButton(voted ? QStringLiteral("Votado") : QStringLiteral("Votar"), content);
        button->setObjectName(QStringLiteral("roadmapVote"));
        const QColor ink = voted ? appColors().sage700 : appColors().inkSoft;
        button->setIcon(themedIcon(voted ? u"thumb_up" : u"thumb_up_outline", ink));
        if (voted) {
            button->setProperty("roadmapVoted", true);
            button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border-color: %2; color: %3; }")
                                      .arg(appColors().sage100.name(), appColors().sage300.name(), ink.name()));
        }
        // The button is made anew with each redraw, so its busy state is read from `m_voting` and
        // not kept in the widget.
        const bool sending = m_voting.contains(id);
        button->setEnabled(!sending);
        if (sending)
            (new BusyButtonIcon(button, ink))->setBusy(true);
        // The item is captured by value: vote() rebuilds the list while it still uses its
        // argument, and this copy lives as long as the button, which deleteLater() keeps until the
        // click has been handled.
        connect(button, &QPushButton::clicked, this, [this, item] { vote(item); });
        bottom->addWidget(button);
    }
    column->addLayout(bottom);
    card->setContent(content);
    return card;
}

void RoadmapScreen::vote(const QJsonObject& item)
{
    const QString id = jsonIdAsString(item.value(u"id")).value_or(QString());
    // The request is a toggle, so a second one for the same item would take the first one back; it
    // is dropped while the first is running.
    if (item.value(u"can_vote") != QJsonValue(true) || m_voting.contains(id))
        return;
    // Locked before the list is rebuilt, so the new card comes up with its button off and its
    // spinner on.
    m_voting.insert(id);
    redrawList();
    whileAlive(
        this, readProvider(dashboardApiProvider).toggleExperienceRoadmapVote(id),
        [this, id](QJsonObject answered) {
            // The count and the voted state are taken from the service's answer; nothing is added
            // up here. An item no longer in the list changes nothing.
            m_items = replaceRoadmapItem(m_items, answered);
            m_voting.remove(id);
            redraw();
        },
        [this, id](std::exception_ptr error) {
            AppNotice::info(this, refusedOrUnconfirmed(error, QStringLiteral("Não foi possível registrar o voto.")));
            // A toggle whose answer was lost may have counted: pressed again on the old state it would undo
            // itself, so its button stays off until the list read again tells.
            if (isOutcomeUnknown(error)) {
                // The id also stays in `m_voting`, which keeps the button off. It is noted before
                // load() so that the end of that read can release it.
                m_votesToRead.insert(id);
                load();
                return;
            }
            // Here the failure is known, so the button can come back at once with the item as it
            // was.
            m_voting.remove(id);
            redraw();
        });
}

} // namespace oravela

#include "moc_roadmap_screen.cpp"
