/*
 * Shows the audit log page by page, with a search, a period and a warnings filter above it. A
 * filter change ends in load(), which gathers the filters, requests a page into m_state and calls
 * showState() both at once and when the answer comes. showState() alone carries m_state to the
 * body, the list and the pager, so they agree on what is shown. The first request and the building
 * of the member strip wait until the tab is shown.
 */
#include "features/access/widgets/audit_logs_tab.h"

#include "core/api/access_profile/access_profile_api.h"
#include "core/api/request_failure.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/debouncer.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/filter_strip.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_body.h"
#include "features/access/widgets/access_pager.h"
#include "features/access/widgets/audit_event.h"
#include "features/access/widgets/audit_member_box.h"
#include "features/access/widgets/member_audit_dialog.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Handed to the debouncer between the search field and load(), so typing a word does not send a
// request per letter.
constexpr std::chrono::milliseconds auditSearchPause { 350 };

// One page of the log; a reply whose "logs" is not a list is a failure, not an empty page.
QCoro::Task<QJsonObject> auditLogPage(AuditLogFilters filters)
{
    QCoro::Task<QJsonObject> reading = readProvider(accessProfileApiProvider).getAuditLogs(filters);
    const QJsonObject reply = co_await std::move(reading);
    // The exception leaves through the returned task, so load() handles a malformed reply in the
    // same callback as a failed request.
    if (!reply.value(u"logs").isArray())
        throw ResponseTypeError(QStringLiteral("audit-logs: logs is not a list"));
    co_return reply;
}

} // namespace

// buildFilters() has to run before the closing showState(), which asks hasFilters() and through it
// reads m_warnings, still null until then.
AuditLogsTab::AuditLogsTab(QWidget* parent)
    : QWidget(parent)
    , m_debouncer(std::make_unique<Debouncer>(auditSearchPause))
    , m_body(new PageBody(this))
    , m_list(new DataCardList(auditEventCardContent()))
    , m_pager(new AccessPager(this))
{
    setObjectName(QStringLiteral("accessAuditTab"));
    // On a compact window the strip, the filters, the rows and the pager scroll as one; wider, only the rows.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("auditScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_strip = new QScrollArea(this);
    m_strip->setObjectName(QStringLiteral("auditMemberStrip"));
    m_strip->hide();
    column->addWidget(m_strip);
    m_stripDivider = new DividerLine(this);
    m_stripDivider->hide();
    column->addWidget(m_stripDivider);
    column->addWidget(buildFilters());
    m_list->setObjectName(QStringLiteral("auditEventList"));
    m_body->setContent(m_list);
    // The stretch of 1 gives the body the height left over; the strip, the filters and the pager
    // take only what they need.
    column->addWidget(m_body, 1);
    column->addWidget(m_pager);
    m_scroll->setWidget(content);
    connect(m_list, &DataCardList::cardActivated, this,
        [this](const QJsonObject& event) { whileAlive(this, showAuditDetailSheet(this, event), [] {}); });
    connect(m_pager, &AccessPager::pageRequested, this, [this](qint64 page) { load(page); });
    // Repeats the page last asked for, not load()'s default: when page 3 failed, retry asks for
    // page 3 again.
    connect(m_body, &PageBody::retryRequested, this, [this] { load(m_requestedPage); });
    showState();
}

// Defined here because the header only declares Debouncer, and the unique_ptr needs the complete
// type to delete it.
AuditLogsTab::~AuditLogsTab() = default;

void AuditLogsTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Checked at each resize, since a window crossing the compact limit changes whether the list
    // takes its full height inside the outer scroll or scrolls its own rows.
    m_list->setFitsContent(AppBreakpoints::isCompact(this));
}

void AuditLogsTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_list->setFitsContent(AppBreakpoints::isCompact(this));
    if (m_stripStale)
        buildMemberStrip();
    // Only the first showing loads. Coming back to the tab keeps its page, filters and rows.
    if (!m_started) {
        m_started = true;
        load();
    }
}

QWidget* AuditLogsTab::buildFilters()
{
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("auditSearch"));
    m_search->setPlaceholderText(QStringLiteral("Ação ou usuário"));
    m_search->setClearButtonEnabled(true);
    auto* searchFrame = new AppFieldFrame(QStringLiteral("Buscar"), m_search);
    searchFrame->setFixedWidth(260);
    // Once in its frame: the icon's button, shown as it is added, would be styled again as the field moved.
    m_search->addAction(themedIcon(u"search", appColors().inkMuted), QLineEdit::LeadingPosition);
    m_rangeButton = makeOutlinedButton(QStringLiteral("Período"));
    m_rangeButton->setObjectName(QStringLiteral("auditRangeButton"));
    m_rangeButton->setIcon(themedIcon(u"calendar_today", appColors().inkSoft));
    m_warnings = new AppTabChip(QStringLiteral("Só advertências"), false, std::nullopt);
    m_warnings->setObjectName(QStringLiteral("auditWarningsOnly"));
    m_warnings->setIconName(QStringLiteral("warning_amber"));
    // The warning mark takes the gold only while the filter is on.
    m_warnings->setSelectedIconColor(appColors().gold600);
    m_clear = makeTextButton(QStringLiteral("Limpar"));
    m_clear->setObjectName(QStringLiteral("auditClearFilters"));
    // m_appliedSearch changes only once the pause is over, so a chip or period change in the
    // meantime still loads with the earlier search. Spaces around the text do not count: " ana "
    // searches for "ana".
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        m_debouncer->call([this] {
            m_appliedSearch = m_search->text().trimmed();
            load();
        });
    });
    connect(m_rangeButton, &QPushButton::clicked, this, &AuditLogsTab::pickRange);
    connect(m_warnings, &AppTabChip::clicked, this, [this] {
        // The chip is flipped before load(), which reads its state for the request.
        m_warnings->setSelected(!m_warnings->isSelected());
        load();
    });
    connect(m_clear, &QPushButton::clicked, this, &AuditLogsTab::clearFilters);
    return new FilterStrip({ searchFrame, m_rangeButton, m_warnings, m_clear }, 8, 8, this);
}

void AuditLogsTab::setMembers(const JsonList& members)
{
    // The same list again leaves the strip as it is, with its boxes and its scroll position.
    if (members == m_members)
        return;
    m_members = members;
    // A tab not open yet builds its boxes when it opens: a clinic's thousands of members cost nothing before.
    m_stripStale = true;
    if (isVisible())
        buildMemberStrip();
}

// Builds the whole row anew from m_members; setMembers() calls it when the tab is visible,
// showEvent() when a list came in while it was hidden.
void AuditLogsTab::buildMemberStrip()
{
    m_stripStale = false;
    const JsonList& members = m_members;
    // The cast holds because the constructor stores a QScrollArea in m_strip, which the header
    // declares as a plain QWidget.
    auto* scroll = static_cast<QScrollArea*>(m_strip);
    auto* row = new QWidget;
    auto* boxes = new QHBoxLayout(row);
    boxes->setContentsMargins(0, 0, 0, 0);
    boxes->setSpacing(8);
    // The boxes keep their width (the strip would squeeze them): the strip scrolls sideways instead.
    boxes->setSizeConstraint(QLayout::SetFixedSize);
    for (const QJsonObject& member : members) {
        // The dashboard is opened by the member's id, so a member without a readable one gets no
        // box.
        const std::optional<qint64> id = jsonIdAsInt(member.value(u"id"));
        if (!id)
            continue;
        const QString name = readText(member, u"name", QStringLiteral("—"));
        const QString avatar = readText(member, u"avatar_url");
        auto* box = new AuditMemberBox(name, avatar, row);
        connect(box, &AuditMemberBox::clicked, this,
            [this, id, name, avatar] { whileAlive(this, MemberAuditDialog::show(this, *id, name, avatar), [] {}); });
        boxes->addWidget(box);
    }
    boxes->addStretch(1);
    // The scroll area owns its widget and deletes the previous row with its boxes here. The row
    // gets its layout before this call, as QScrollArea requires.
    scroll->setWidget(row);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(96);
    m_strip->setVisible(!members.isEmpty());
    m_stripDivider->setVisible(!members.isEmpty());
}

// Looks at the applied search, not at the text in the field, so the clear button and the empty
// message describe the filters a request really used.
bool AuditLogsTab::hasFilters() const { return !m_appliedSearch.isEmpty() || m_range || m_warnings->isSelected(); }

// Sets the period, or removes it with nullopt, and reloads from page 1. The button carries the
// days without the year, such as "03/03 – 09/03", or its plain label when there is no period.
void AuditLogsTab::setRange(std::optional<DateRange> range)
{
    m_range = range;
    m_rangeButton->setText(range ? range->start.toString(QStringLiteral("dd/MM")) + QStringLiteral(" – ")
                + range->end.toString(QStringLiteral("dd/MM"))
                                 : QStringLiteral("Período"));
    load();
}

void AuditLogsTab::pickRange()
{
    const QDate today = readProvider(clinicClockProvider).today();
    DateRangeDialogSettings settings;
    settings.title = QStringLiteral("Filtrar por período");
    // The choice runs from 1 January three years back until today: with a clinic date in 2025,
    // from 1 January 2022.
    settings.firstDate = QDate(today.year() - 3, 1, 1);
    settings.lastDate = today;
    whileAlive(this, showCompactDateRangeDialog(this, m_range, settings), [this](std::optional<DateRange> picked) {
        // A dialog closed without a choice leaves the current period alone and loads nothing.
        if (picked)
            setRange(picked);
    });
}

// Resets all filters with a single request. The pending search is cancelled and the field's
// signals are blocked, or clearing the text would start a second load after the pause. With the
// signal blocked, m_appliedSearch has to be emptied by hand. setRange() comes last because it
// loads, and by then the other filters must be clear.
void AuditLogsTab::clearFilters()
{
    m_debouncer->cancel();
    const QSignalBlocker quietSearch(m_search);
    m_search->clear();
    m_appliedSearch.clear();
    m_warnings->setSelected(false);
    setRange(std::nullopt);
}

void AuditLogsTab::load(qint64 page)
{
    AuditLogFilters filters;
    filters.page = page;
    if (m_range) {
        filters.from = m_range->start;
        filters.to = m_range->end;
    }
    if (!m_appliedSearch.isEmpty())
        filters.search = m_appliedSearch;
    filters.warningOnly = m_warnings->isSelected();
    // Noted before the answer is known, so a retry after a failure has the right page.
    m_requestedPage = page;
    m_clear->setVisible(hasFilters());
    // With a value still held from an earlier load, a failure only raises a notice and the old
    // rows stay. Without one, showState() puts the error in the body.
    loadInto(this, m_state, auditLogPage(filters), [this, page](std::exception_ptr error) {
        if (error && m_state.hasValue())
            AppNotice::info(this, QStringLiteral("Erro ao carregar auditoria: ") + m_state.error());
        // Runs before showState(), which gives this same stored reply to the pager.
        if (!error)
            AccessPager::notePages(*m_state.edit(), page);
        showState();
        // A new page starts at its top on a compact window.
        if (!error && m_list->fitsContent())
            m_scroll->verticalScrollBar()->setValue(0);
    });
    // Shows the state of the request just started without waiting for the answer; the callback
    // shows it again with the outcome.
    showState();
}

void AuditLogsTab::showState()
{
    const JsonList events = m_state.hasValue() ? readList(*m_state.value(), u"logs") : JsonList {};
    // The placeholder says whether the filters or the clinic have nothing to show.
    auto* empty = hasFilters() ? new EmptyState(
                      QStringLiteral("Nenhuma movimentação encontrada"), QStringLiteral("Ajuste os filtros aplicados."))
                               : new EmptyState(QStringLiteral("Nenhuma movimentação registrada"),
                                   QStringLiteral("As ações da equipe ficam registradas aqui."));
    empty->setIconName(QStringLiteral("history"));
    m_body->setEmptyState(empty);
    // Set only when there is no value to show; otherwise the message would compete with the rows
    // that stayed.
    m_body->setErrorMessage(
        m_state.hasValue() ? QString() : QStringLiteral("Erro ao carregar auditoria: ") + m_state.error());
    m_body->setStatus(pageStatusOf(m_state, events.isEmpty()));
    m_list->setRecords(events);
    if (m_state.hasValue())
        m_pager->showPagesOf(*m_state.value());
    else
        m_pager->setPages(1, 1);
}

} // namespace oravela

#include "moc_audit_logs_tab.cpp"
