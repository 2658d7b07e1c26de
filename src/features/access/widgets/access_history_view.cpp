/*
 * Shows a paged, filtered list of access events, either for the whole team or, when a member id is
 * given, for that member with average figures above the list. Filters, refresh button and pager
 * all go through load(), which records the page, starts the request into m_state and redraws when
 * the reply arrives. showState() derives what is visible from m_state alone, so it must run after
 * each change of that state. The first load starts when the widget is first shown, not when it is
 * built.
 */
#include "features/access/widgets/access_history_view.h"

#include "core/api/access_profile/access_profile_api.h"
#include "core/async/load_into.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/filter_strip.h"
#include "core/widgets/select/app_select_field.h"
#include "features/access/models/access_history_rules.h"
#include "features/access/widgets/access_pager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Describes how one event is drawn as a card. Only "login" and "blocked" are recognized by name;
// whatever else arrives, an empty type included, takes the colour and icon of an exit.
RecordCardContent accessEventCardContent(bool showUser)
{
    RecordCardContent content;
    content.circleColor = [](const QJsonObject& event, int) {
        const QString type = readText(event, u"type");
        return type == u"login" ? appColors().success : type == u"blocked" ? appColors().gold700 : appColors().danger;
    };
    content.icon = [](const QJsonObject& event) {
        const QString type = readText(event, u"type");
        return type == u"login"  ? QStringLiteral("login")
            : type == u"blocked" ? QStringLiteral("lock_clock")
                                 : QStringLiteral("logout");
    };
    // The mark in its own colour: green in, dark gold refused, red out.
    content.tintedCircle = true;
    // showUser is captured by value because the card list calls these functions long after this
    // one has returned.
    content.title = [showUser](const QJsonObject& event) { return accessEventTitle(event, showUser); };
    // The clock is read each time a subtitle is made, not once when the content is built.
    content.subtitle
        = [](const QJsonObject& event) { return accessEventSubtitle(event, readProvider(clinicClockProvider)); };
    // A platform other than "app" or "web" gets no pill instead of a guessed label.
    content.pill = [](const QJsonObject& event) -> std::optional<RecordCardPill> {
        const QString platform = readText(event, u"platform");
        if (platform == u"app")
            return RecordCardPill { QStringLiteral("App"), badgeColors(BadgeTone::sage).text };
        if (platform == u"web")
            return RecordCardPill { QStringLiteral("Web"), badgeColors(BadgeTone::neutral).text };
        return std::nullopt;
    };
    return content;
}

// The tile must be a QFrame and a direct child of parent: showStats() finds the old tiles by
// exactly these two traits when it replaces them.
QWidget* accessStatTile(const QString& icon, const QString& label, const QString& value, QWidget* parent)
{
    auto* tile = new QFrame(parent);
    tile->setObjectName(QStringLiteral("accessStatTile"));
    tile->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(8, 8, 8, 8);
    auto* mark = new QLabel(tile);
    // The pixmap is made for the tile's pixel ratio so that the 20-pixel icon stays sharp on
    // scaled screens.
    mark->setPixmap(iconPixmap(icon, currentAccent().primary, 20, tile->devicePixelRatioF()));
    row->addWidget(mark);
    auto* text = new QLabel(label + QStringLiteral("\n") + value, tile);
    // Plain text keeps the line break between label and value, which rich text would collapse into
    // a space, and shows the value from the service literally.
    text->setTextFormat(Qt::PlainText);
    row->addWidget(text, 1);
    return tile;
}

// A member's history turns a spinner in the middle; the team's, inside the tab's column, a thin bar.
QWidget* accessHistoryLoading(bool member, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("accessHistoryLoading"));
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 12, 0, 12);
    if (member) {
        box->addWidget(new BusySpinner(24, currentAccent().primary, holder), 0, Qt::AlignCenter);
        return holder;
    }
    auto* bar = new QProgressBar(holder);
    bar->setObjectName(QStringLiteral("accessHistoryProgress"));
    // A range from 0 to 0 puts QProgressBar in its busy mode, as the request reports no progress.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(3);
    box->addWidget(bar);
    return holder;
}

} // namespace

// The presence of memberId settles the layout once and for all: it picks the loading indicator,
// the heading, the stretch factors and whether cards name the user. The list is built without a
// parent and gets one when it is added to the column.
AccessHistoryView::AccessHistoryView(std::optional<qint64> memberId, int days, QWidget* parent)
    : QWidget(parent)
    , m_memberId(memberId)
    , m_days(days)
    , m_stats(new QWidget(this))
    , m_statsDivider(new DividerLine(this))
    , m_loading(accessHistoryLoading(memberId.has_value(), this))
    , m_status(new QLabel(this))
    , m_list(new DataCardList(accessEventCardContent(!memberId)))
    , m_pager(new AccessPager(this))
{
    m_status->setTextFormat(Qt::PlainText);
    setObjectName(QStringLiteral("accessHistoryView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildFilters());
    // The layout attaches itself to m_stats; showStats() fetches it again through
    // m_stats->layout().
    new FlowLayout(m_stats);
    m_stats->hide();
    column->addWidget(m_stats);
    m_statsDivider->hide();
    column->addWidget(m_statsDivider);
    if (memberId) {
        auto* heading = new QLabel(QStringLiteral("Entradas e saídas"), this);
        heading->setObjectName(QStringLiteral("accessHistoryHeading"));
        heading->setProperty("textRole", QStringLiteral("titleSmall"));
        column->addWidget(heading);
    }
    m_status->setObjectName(QStringLiteral("accessHistoryStatus"));
    m_status->setProperty("textRole", QStringLiteral("muted"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setMargin(12);
    column->addWidget(m_status);
    // The member's spinner gets a share of the free height so that it sits in the middle; the
    // team's bar keeps its own height at the top.
    column->addWidget(m_loading, memberId ? 1 : 0);
    m_list->setObjectName(QStringLiteral("accessHistoryList"));
    m_list->setShowPill(true);
    m_list->setActivatable(false);
    if (!memberId)
        m_list->setFitsContent(true);
    column->addWidget(m_list, 1);
    column->addWidget(m_pager);
    // What stands above the list stays under the filters while the list is hidden.
    column->addStretch();
    connect(m_pager, &AccessPager::pageRequested, this, [this](qint64 page) { load(page); });
    // Nothing has been requested yet, and a state with neither value nor failure counts as
    // loading, so the indicator is already in place before the first request.
    showState();
}

void AccessHistoryView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the widget reappears, for instance on a tab change. The flag
    // keeps that from reloading and throwing away the page being viewed.
    if (!m_started) {
        m_started = true;
        load();
    }
}

// Creates the two selects and gives them their options and starting values before connecting their
// signals, so that this setup cannot start a request by itself.
QWidget* AccessHistoryView::buildFilters()
{
    m_period = new AppSelectField(QStringLiteral("Período"));
    QList<AppSelectOption> periods;
    for (const auto& [value, label] : accessHistoryPeriods())
        periods.append(AppSelectOption { value, label });
    m_period->setOptions(periods);
    m_period->setValue(m_days);
    m_period->setFixedWidth(190);
    m_type = new AppSelectField(QStringLiteral("Tipo"));
    QList<AppSelectOption> types;
    for (const auto& [value, label] : accessHistoryTypes())
        types.append(AppSelectOption { value, label });
    m_type->setOptions(types);
    m_type->setValue(m_typeKey);
    m_type->setFixedWidth(190);
    auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar histórico"));
    connect(m_period, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (value.isNull())
            return;
        // A new filter goes back to page 1, the default of load(), because the old page number may
        // not exist in the new result. A cleared select is ignored and the last filter stays in
        // force.
        m_days = value.toInt();
        load();
    });
    connect(m_type, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (value.isNull())
            return;
        m_typeKey = value.toString();
        load();
    });
    // Refresh repeats the page last asked for, even if that request failed, so it also serves as a
    // retry.
    connect(refresh, &AppIconButton::clicked, this, [this] { load(m_requestedPage); });
    return new FilterStrip({ m_period, m_type, refresh }, 8, 8, this);
}

void AccessHistoryView::load(qint64 page)
{
    // Stored before the reply is known, so the refresh button follows the request and not the page
    // on display.
    m_requestedPage = page;
    QCoro::Task<QJsonObject> task = readProvider(accessProfileApiProvider)
                                        .getAccessHistory(m_days, page, accessHistoryTypeParam(m_typeKey), m_memberId);
    // The callback keeps its own copy of page, so the reply is marked with the page it was asked
    // for. The pages are noted only without an error, since edit() is dereferenced and needs a
    // value.
    loadInto(this, m_state, std::move(task), [this, page](std::exception_ptr error) {
        if (!error)
            AccessPager::notePages(*m_state.edit(), page);
        showState();
    });
    // Redraws at once, without waiting for the reply, so that a state that has no value yet shows
    // as loading.
    showState();
}

void AccessHistoryView::showState()
{
    // Failure wins over any value still held: the error text then replaces the rows. Otherwise no
    // value means loading, a value without events shows the empty message, and a value with events
    // shows the list with no status text.
    const bool failed = m_state.status() == LoadStatus::failed;
    const JsonList events = m_state.hasValue() && !failed ? readList(*m_state.value(), u"events") : JsonList {};
    const bool loading = !failed && !m_state.hasValue();
    QString status;
    if (failed)
        status = QStringLiteral("Erro ao carregar o histórico.");
    else if (!loading && events.isEmpty())
        status = m_memberId ? QStringLiteral("Nenhuma entrada ou saída registrada.")
                            : QStringLiteral("Nenhuma entrada ou saída registrada ainda.");
    m_loading->setVisible(loading);
    m_status->setText(status);
    m_status->setVisible(!status.isEmpty());
    m_list->setVisible(status.isEmpty() && !loading);
    m_list->setRecords(events);
    // Pager and figures change only with a good reply. During a first load or after a failure they
    // keep what they last showed, so the page buttons remain usable.
    if (m_state.hasValue() && !failed) {
        m_pager->showPagesOf(*m_state.value());
        const QJsonValue stats = m_state.value()->value(u"stats");
        // Figures in a team reply are ignored, and a member reply whose "stats" is not an object
        // counts as none sent.
        showStats(m_memberId && stats.isObject() ? std::optional(stats.toObject()) : std::nullopt);
    }
}

void AccessHistoryView::showStats(const std::optional<QJsonObject>& sent)
{
    // QLabel is itself a QFrame, so a recursive search would also return the labels inside each
    // tile and they would be deleted twice. Deleting a tile also takes it out of the flow layout.
    qDeleteAll(m_stats->findChildren<QFrame*>(Qt::FindDirectChildrenOnly));
    // Figures the service sent, even all unknown, are shown; none sent hides the block.
    m_stats->setVisible(sent.has_value());
    m_statsDivider->setVisible(sent.has_value());
    if (!sent)
        return;
    const QJsonObject& stats = *sent;
    QLayout* flow = m_stats->layout();
    // A figure missing from the object is shown as a dash, so the four tiles keep their places.
    flow->addWidget(accessStatTile(QStringLiteral("wb_twilight"), QStringLiteral("1º acesso médio"),
        readText(stats, u"avg_first_login", QStringLiteral("—")), m_stats));
    flow->addWidget(accessStatTile(QStringLiteral("nightlight_outlined"), QStringLiteral("Último logout médio"),
        readText(stats, u"avg_last_logout", QStringLiteral("—")), m_stats));
    flow->addWidget(accessStatTile(QStringLiteral("timer"), QStringLiteral("Tempo médio/sessão"),
        accessHistoryMinutes(stats.value(u"avg_session_minutes")), m_stats));
    flow->addWidget(accessStatTile(QStringLiteral("event_available"), QStringLiteral("Dias ativos (90d)"),
        accessHistoryDaysActive(stats.value(u"days_active")), m_stats));
}

} // namespace oravela

#include "moc_access_history_view.cpp"
