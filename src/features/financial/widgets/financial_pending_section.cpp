/*
 * Keeps one list of receivables with its summary and turns them into a badge, a notice, a table
 * and one status view. The state changes through setInputs(), the range filter and load() with its
 * answer, and each of these ends in refresh(), which redraws from the members alone. The range is
 * applied to the list already received, so choosing another one sends no request. The flags
 * m_loading, m_loaded and m_failed decide whether showEvent() may ask for the list, and two of
 * them also steer what refresh() shows.
 */
#include "features/financial/widgets/financial_pending_section.h"

#include "core/api/financial_report/financial_report_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "features/financial/widgets/schedule_range_filter.h"
#include "features/financial/widgets/unpriced_activities_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Keeps the receivables whose attendance day lies within the range, both ends included, in the
// order received. With bounds of 1 and 31 March, 31 March stays and 1 April goes. A missing bound
// leaves that side open; with neither, the whole list comes back unchanged.
JsonList pendingInRange(const JsonList& receivables, const ScheduleRange& range)
{
    const ScheduleBounds bounds = scheduleRangeBounds(range);
    if (!bounds.first && !bounds.last)
        return receivables;
    JsonList kept;
    for (const QJsonObject& receivable : receivables) {
        const std::optional<QDate> day
            = serviceClinicDay(receivable.value(u"appointment").toObject().value(u"starts_at"));
        // Without a usable attendance day a pendency is always shown.
        if (day && ((bounds.first && *day < *bounds.first) || (bounds.last && *day > *bounds.last)))
            continue;
        kept.append(receivable);
    }
    return kept;
}

} // namespace

// Builds the lasting widgets once; refresh() later shows, hides or refills them. Those added to
// the section's layout without a parent become its children there. Only the table has a stretch
// factor, so it takes the spare height.
FinancialPendingSection::FinancialPendingSection(QWidget* parent)
    : QWidget(parent)
    , m_rangeFilter(new ScheduleRangeFilter(QStringLiteral("Período das pendências")))
    , m_refresh(new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar")))
    , m_badgeHolder(new QWidget)
    , m_status(new QLabel)
    , m_spinner(new BusySpinner(28, appColors().sage600))
    , m_noneAtAll(new EmptyState(QStringLiteral("Nenhuma pendência"),
          QStringLiteral("Todo atendimento marcado já tem o pagamento configurado.")))
    , m_noneInRange(new EmptyState(
          QStringLiteral("Nenhuma pendência"), QStringLiteral("Nenhuma pendência no período escolhido.")))
    , m_table(new FinancialScheduleTable({}))
{
    setObjectName(QStringLiteral("pendingSection"));
    m_refresh->setObjectName(QStringLiteral("pendingRefresh"));
    connect(m_refresh, &QAbstractButton::clicked, this, &FinancialPendingSection::load);
    // m_range is the section's own record of the choice, and refresh() hands it back to the
    // filter, so it must be stored first.
    connect(m_rangeFilter, &ScheduleRangeFilter::rangeChanged, this, [this](const ScheduleRange& range) {
        m_range = range;
        refresh();
    });
    auto* badgeRow = new QHBoxLayout(m_badgeHolder);
    badgeRow->setContentsMargins(0, 0, 0, 0);
    auto* header = new PageHeader(QStringLiteral("Pendências da agenda"));
    header->setActions({ m_badgeHolder, m_refresh });
    header->setMiddle(m_rangeFilter);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    m_status->setStyleSheet(QStringLiteral("color: %1; padding: 24px").arg(appColors().inkMuted.name()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(header);
    m_notices = new QWidget(this);
    m_notices->setObjectName(QStringLiteral("pendingNotices"));
    m_noticeHolder = new QVBoxLayout(m_notices);
    m_noticeHolder->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_notices);
    layout->addWidget(m_status);
    m_spinner->setObjectName(QStringLiteral("pendingLoading"));
    m_spinner->setAccessibleName(QStringLiteral("Carregando…"));
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    for (EmptyState* empty : { m_noneAtAll, m_noneInRange }) {
        empty->setIcon(AppIconKind::check);
        layout->addWidget(empty);
    }
    m_noneAtAll->setObjectName(QStringLiteral("pendingNoneAtAll"));
    m_noneInRange->setObjectName(QStringLiteral("pendingNoneInRange"));
    layout->addWidget(m_table, 1);
    m_table->setMinimumHeight(320);
}

void FinancialPendingSection::setInputs(FinancialScheduleInputs table, QDate today, std::optional<QDate> floor)
{
    m_inputs = std::move(table);
    // Whatever selection and kind the page passed are replaced: no selection comes in from
    // outside, and the rows here are receivables.
    m_inputs.selectedIds.reset();
    m_inputs.isIncome = true;
    // An invalid anchor means no range has been set up yet. The first call then starts at the
    // current month, so 17 May gives 1 May, and a floor also switches the kind from all to month.
    // Later calls leave a valid range alone, so new page inputs do not undo the user's choice.
    if (!m_range.anchor.isValid()) {
        m_range.anchor = QDate(today.year(), today.month(), 1);
        if (floor)
            m_range.kind = ScheduleRangeKind::month;
    }
    m_today = today;
    m_floor = floor;
    refresh();
}

// The load is queued, so it starts after the show event has been handled. If two shows queue it
// twice, load() ignores the second call while the first is still running.
void FinancialPendingSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Loaded once on the first visit; afterwards only "Atualizar" asks again, so a lasting failure never
    // turns into a run of requests.
    if (!m_loaded && !m_loading && !m_failed)
        QMetaObject::invokeMethod(this, &FinancialPendingSection::load, Qt::QueuedConnection);
}

// Asks for the undated receivables, one request at a time. A failure leaves m_receivables and
// m_summary untouched, so a list loaded earlier stays on screen under the error notice.
void FinancialPendingSection::load()
{
    if (m_loading)
        return;
    // Set before refresh(), which reads it to disable the button and, with no list yet, to show
    // the spinner.
    m_loading = true;
    refresh();
    FinancialReceivablesFilter filter;
    filter.scope = QStringLiteral("undated");
    whileAlive(
        this, readProvider(financialReportApiProvider).getFinancialReceivables(filter),
        [this](const QJsonObject& reply) {
            m_receivables = readList(reply, u"receivables");
            m_summary = reply.value(u"summary").toObject();
            m_loaded = true;
            m_failed = false;
            m_loading = false;
            refresh();
        },
        [this](std::exception_ptr error) {
            m_loading = false;
            // The next visit does not ask again by itself: "Atualizar" does.
            m_failed = true;
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar as pendências"), error));
            refresh();
        });
}

// Drawn anew, the notice's chips would come after the whole page in the Tab order: they go after the header's
// controls, right before the list, wherever the page has put those.
void FinancialPendingSection::placeNoticeStops()
{
    const auto isStop = [](const QWidget* widget) { return widget->focusPolicy() != Qt::NoFocus; };
    QWidget* anchor = m_refresh;
    bool pastList = false;
    QList<QWidget*> chips;
    // The focus chain is a ring, so the walk ends back at the button. The anchor becomes the last
    // stop of this section met before the list. For a chain of refresh, filter, table, chip, the
    // anchor is the filter and the result is refresh, filter, chip, table.
    for (QWidget* widget = m_refresh->nextInFocusChain(); widget != m_refresh; widget = widget->nextInFocusChain()) {
        if (!isStop(widget))
            continue;
        if (m_notices->isAncestorOf(widget))
            chips.append(widget);
        else if (m_table->isAncestorOf(widget))
            pastList = true;
        else if (!pastList && isAncestorOf(widget))
            anchor = widget;
    }
    chainTabOrder(QList<QWidget*> { anchor } + chips);
}

// Redraws everything from the members and sends nothing, so it can run after any change of state.
void FinancialPendingSection::refresh()
{
    m_rangeFilter->setState(m_range, QDate(m_today.year(), m_today.month(), 1), m_floor);
    m_refresh->setEnabled(!m_loading);
    m_shown = pendingInRange(m_receivables, m_range);
    // Only the direct child widgets go; the holder's layout must survive, as the next badge is
    // added to it.
    qDeleteAll(m_badgeHolder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    if (!m_shown.isEmpty()) {
        auto* badge = new CountBadge(static_cast<int>(m_shown.size()), QStringLiteral("pendência"),
            QStringLiteral("pendências"), BadgeTone::sage, {}, m_badgeHolder);
        m_badgeHolder->layout()->addWidget(badge);
        // At once, not at a later turn of the loop.
        badge->show();
    }
    // takeAt() hands over the layout item but not its widget, so both are deleted here.
    while (QLayoutItem* item = m_noticeHolder->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    UnpricedActivities unpriced;
    // These counts come from the reply's summary, so the chosen range does not change them.
    unpriced.unpricedCount = readInt(m_summary, u"unpriced_count");
    unpriced.unmatchedCount = readInt(m_summary, u"unmatched_count");
    if (unpriced.unpricedCount > 0 || unpriced.unmatchedCount > 0) {
        unpriced.unpricedProcedures = readList(m_summary, u"unpriced_procedures");
        unpriced.unmatchedServices = readList(m_summary, u"unmatched_services");
        // The id is percent-encoded so that its characters cannot split the query: "a&b" becomes
        // "a%26b" and stays one value.
        unpriced.onPriceProcedure = [](const QString& id) {
            readProvider(appRouterProvider)
                .go(QStringLiteral("/configuracoes?tab=procedimentos&procedure=%1&editar=1")
                        .arg(QString::fromLatin1(QUrl::toPercentEncoding(id))));
        };
        unpriced.onCreateActivity = [](const QString& label) {
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("tab"), QStringLiteral("procedimentos"));
            query.addQueryItem(QStringLiteral("nova"), label);
            readProvider(appRouterProvider).go(QStringLiteral("/configuracoes?") + query.toString(QUrl::FullyEncoded));
        };
        auto* notice = new UnpricedActivitiesNotice(unpriced, m_notices);
        m_noticeHolder->addWidget(notice);
        notice->show();
        // Needed after each rebuild, because new widgets join the end of the focus chain.
        placeNoticeStops();
    }
    m_notices->setVisible(m_noticeHolder->count() > 0);
    // Exactly one of table, spinner, status text and the two empty views is shown. Waiting and
    // failed count only while there is no list, so a reload keeps the old rows visible. With 5
    // receivables and none in the range, m_noneInRange shows; with no receivables after a good
    // answer, m_noneAtAll does.
    const bool waiting = m_loading && m_receivables.isEmpty();
    const bool failed = !waiting && m_failed && m_receivables.isEmpty();
    const bool empty = !waiting && !failed && m_shown.isEmpty();
    m_table->setVisible(!waiting && !m_shown.isEmpty());
    m_spinner->setVisible(waiting);
    m_status->setVisible(failed);
    m_status->setObjectName(QStringLiteral("pendingStatus"));
    m_status->setText(QStringLiteral("Não foi possível carregar as pendências. Toque em Atualizar."));
    m_noneAtAll->setVisible(empty && m_receivables.isEmpty());
    m_noneInRange->setVisible(empty && !m_receivables.isEmpty());
    // A copy gets the filtered rows, so m_inputs keeps what the page passed.
    FinancialScheduleInputs inputs = m_inputs;
    inputs.entries = m_shown;
    m_table->setInputs(std::move(inputs));
}

// Returns the text of the status view in force, or an empty string when the table is showing.
// isHidden() reads each widget's own flag, so the answer also holds while the section itself is
// not on screen.
QString FinancialPendingSection::statusText() const
{
    if (!m_spinner->isHidden())
        return m_spinner->accessibleName();
    for (const EmptyState* empty : { m_noneAtAll, m_noneInRange }) {
        if (!empty->isHidden())
            return empty->title() + u'\n' + empty->message();
    }
    return !m_status->isHidden() ? m_status->text() : QString();
}

} // namespace oravela

#include "moc_financial_pending_section.cpp"
