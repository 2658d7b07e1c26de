/*
 * Shows a period's time-clock report and lets a manager correct it through dialogs. A full load
 * asks for the report and the clinic's members together; a quiet one asks for the report alone and
 * reuses the members held. Both go through loadWith into m_state, and render rebuilds the page
 * from that, the search text and the open cards. A card's signal starts a coroutine that awaits a
 * dialog and, once a change is saved, shows a notice and reloads quietly. The screen can be
 * destroyed during such a wait, so a QPointer is tested before members are touched again.
 */
#include "features/time_clock/screens/time_clock_report_screen.h"

#include "core/api/time_clock/time_clock_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_row.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/navigation/period_filter.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/download_or_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/time_clock/models/time_clock_error_text.h"
#include "features/time_clock/models/time_clock_report.h"
#include "features/time_clock/widgets/punch_detail_dialog.h"
#include "features/time_clock/widgets/time_clock_entry_dialog.h"
#include "features/time_clock/widgets/time_clock_reason_dialog.h"
#include "features/time_clock/widgets/time_clock_report_card_list.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <any>
#include <optional>

namespace oravela {

namespace {

QDate clinicToday() { return readProvider(clinicClockProvider).today(); }

// Builds the function that turns one run of raw records into summaries. The day is captured by
// value because the function is called after this one has returned. The std::any must hold exactly
// a QList<TimeClockReportMember>, the type joinedSummaries casts back to, so the two change
// together.
RecordRunReading summaryReading(QString today)
{
    return [today](const JsonList& run) -> std::any { return readTimeClockReportMembers(run, today); };
}

// The summaries the decoding threads read, joined; read here when the answer was not read in runs.
QList<TimeClockReportMember> joinedSummaries(const ListWithRuns& read, const QString& today)
{
    QList<TimeClockReportMember> joined;
    joined.reserve(read.records.size());
    for (const std::any& run : read.runs) {
        const auto* part = std::any_cast<QList<TimeClockReportMember>>(&run);
        // The pointer form of any_cast gives null instead of throwing when a run holds another
        // type. One such run is enough to drop the joined part and read the whole list here, so
        // the result is never a mix.
        if (!part)
            return readTimeClockReportMembers(read.records, today);
        joined.append(*part);
    }
    // Summaries and records are paired by position later, so a differing count means the runs
    // can't be used. With 120 records and runs of 50, 50 and 20 the join is kept; with 120 records
    // and no runs, 0 differs from 120 and the records are read here.
    if (joined.size() != read.records.size())
        return readTimeClockReportMembers(read.records, today);
    return joined;
}

// A plain function, not a coroutine: the reference to today is finished with before the task is
// returned, since summaryReading took its own copy. Callers pass the day in so that the runs and
// the fallback in joinedSummaries are read against the same one.
QCoro::Task<ListWithRuns> askReport(std::pair<QString, QString> range, const QString& today)
{
    RecordRunReading reading = summaryReading(today);
    return readProvider(timeClockApiProvider).getTimeClockReport(range.first, range.second, std::move(reading));
}

// The full load. The range is taken by value, as the coroutine can outlive the expression that
// called it. An exception from either request leaves through co_await, so a caller gets both parts
// or none.
QCoro::Task<TimeClockReportData> readReport(std::pair<QString, QString> range)
{
    const QString today = clinicToday().toString(Qt::ISODate);
    // Both asked at once.
    QCoro::Task<ListWithRuns> report = askReport(range, today);
    QCoro::Task<JsonList> members = readProvider(timeClockApiProvider).getTimeClockSettings();
    ListWithRuns answer = co_await std::move(report);
    TimeClockReportData read;
    // Must come before the records are moved out in the next step: joinedSummaries compares
    // against their count and may have to read them.
    read.summaries = joinedSummaries(answer, today);
    read.users = std::move(answer.records);
    auto awaitedMembers = co_await std::move(members);
    read.members = std::move(awaitedMembers);
    co_return read;
}

QCoro::Task<TimeClockReportData> readUsers(std::pair<QString, QString> range, JsonList members)
{
    const QString today = clinicToday().toString(Qt::ISODate);
    QCoro::Task<ListWithRuns> report = askReport(range, today);
    ListWithRuns answer = co_await std::move(report);
    QList<TimeClockReportMember> summaries = joinedSummaries(answer, today);
    co_return TimeClockReportData { std::move(answer.records), std::move(summaries), std::move(members) };
}

QString reportCountText(int count)
{
    return CountBadge::countLabel(count, QStringLiteral("colaborador"), QStringLiteral("colaboradores"));
}

// 2024-03-05 becomes 05/03/2024; text that does not parse as an ISO date is shown as it came.
QString dayText(const QString& date)
{
    const QDate day = QDate::fromString(date, Qt::ISODate);
    return day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : date;
}

// Mixes two sources: the hours and the number inside come from the summaries, the late and
// incomplete days from fields of the raw records. render passes both lists already narrowed by the
// search, so the figures follow the search as well.
QList<KpiCard*> keyFigures(const JsonList& users, const QList<TimeClockReportMember>& members)
{
    const TimeClockReportTotals totals = sumTimeClockReportTotals(members);
    const bool expected = totals.expected > 0;
    auto* scheduled = new KpiCard(QStringLiteral("Em dias úteis"),
        timeClockReportHours(totals.scheduledWorked)
            + (expected ? QStringLiteral(" / ") + timeClockReportHours(totals.expected) : QString()),
        AppIconKind::clock);
    scheduled->setIconName(QStringLiteral("timer"));
    scheduled->setSubtitle(
        expected ? QStringLiteral("trabalhadas / esperadas na jornada") : QStringLiteral("trabalhadas na jornada"));
    auto* extra = new KpiCard(
        QStringLiteral("Fora da jornada"), timeClockReportHours(totals.extraWorked), AppIconKind::calendar);
    extra->setIconName(QStringLiteral("weekend"));
    extra->setSubtitle(QStringLiteral("fins de semana e dias sem escala"));
    auto* late = new KpiCard(QStringLiteral("Dias com atraso"),
        QString::number(timeClockReportSum(users, u"late_days")), AppIconKind::clock);
    auto* incomplete = new KpiCard(QStringLiteral("Dias incompletos"),
        QString::number(timeClockReportSum(users, u"incomplete_days")), AppIconKind::errorOutline);
    auto* inside
        = new KpiCard(QStringLiteral("Dentro agora"), QString::number(timeClockInsideNow(members)), AppIconKind::clock);
    inside->setIconName(QStringLiteral("login"));
    return { scheduled, extra, late, incomplete, inside };
}

} // namespace

// The steps run in a needed order: buildFilters hands m_period to the period filter and sets
// m_filterBar, m_slot must exist before render places a report, and load comes last because it
// renders at once.
TimeClockReportScreen::TimeClockReportScreen(QWidget* parent)
    : QWidget(parent)
    , m_page(new PageScaffold(this))
    , m_count(new CountBadge(0, QStringLiteral("colaborador"), QStringLiteral("colaboradores"), BadgeTone::sage,
          themedIcon(u"punch_clock", appColors().sage600)))
    , m_export(makeTextButton(QStringLiteral("Exportar planilha")))
    , m_add(new AppCreateButton(
          QStringLiteral("Adicionar batida"), AppIconKind::add, AppCreateButtonStyle::primary, true))
    , m_period(resolvePeriod(QStringLiteral("current_month"), clinicToday()))
{
    setObjectName(QStringLiteral("timeClockReportScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_page);
    auto* header = new PageHeader(QStringLiteral("Relatório de ponto"));
    header->setSubtitle(QStringLiteral("Horas em dias úteis comparadas à jornada configurada. Trabalho em fins de "
                                       "semana ou dias sem escala aparece separado e não entra no esperado."));
    header->setTrailing(m_count);
    m_export->setObjectName(QStringLiteral("timeClockReportExport"));
    m_export->setIcon(themedIcon(u"download", appColors().inkSoft));
    // The task that exportCsv returns is dropped here. A QCoro coroutine starts when called and
    // runs on without its task, so the handler has nothing to keep; the other button and the card
    // signals rely on the same.
    connect(m_export, &QPushButton::clicked, this, [this] { exportCsv(); });
    m_add->setObjectName(QStringLiteral("timeClockReportAddEntry"));
    connect(m_add, &QAbstractButton::clicked, this, [this] { addEntry(std::nullopt, std::nullopt); });
    header->setActions({ m_export, m_add });
    m_page->setHeader(header);
    m_page->setToolbar(buildFilters());
    auto* content = new QWidget;
    m_slot = new QVBoxLayout(content);
    m_slot->setContentsMargins(0, 0, 0, 0);
    m_page->setScrollable(true);
    m_page->setContent(content);
    m_page->setOnRefresh([this]() -> QCoro::Task<> {
        refreshReport();
        co_return;
    });
    m_page->setErrorMessage(QStringLiteral("Não foi possível carregar o relatório de ponto."));
    connect(m_page, &PageScaffold::retryRequested, this, &TimeClockReportScreen::load);
    load();
}

QWidget* TimeClockReportScreen::buildFilters()
{
    m_filterBar = new FilterBar(QStringLiteral("Buscar colaborador"), QStringLiteral("Buscar colaborador"));
    m_filterBar->setObjectName(QStringLiteral("timeClockReportFilters"));
    m_filterBar->setClearFiltersEnabled(true);
    auto* period = new PeriodFilter(m_period);
    connect(period, &PeriodFilter::selectionChanged, this, &TimeClockReportScreen::setPeriod);
    m_filterBar->setFilters({ period });
    connect(m_filterBar, &FilterBar::searchTextChanged, this, [this](const QString& text) {
        m_search = text;
        render();
    });
    connect(m_filterBar, &FilterBar::clearRequested, this, [this] {
        m_filterBar->clearSearch();
        m_search.clear();
        render();
    });
    connect(m_filterBar, &FilterBar::clearFiltersRequested, this,
        [this] { setPeriod(resolvePeriod(QStringLiteral("current_month"), clinicToday())); });
    return m_filterBar;
}

// The day is read at each call and not kept, so a page left open past midnight resolves its period
// against the new day at the next load or export.
std::pair<QString, QString> TimeClockReportScreen::range() const
{
    return timeClockReportRange(m_period, clinicToday());
}

void TimeClockReportScreen::setPeriod(const PeriodSelection& period)
{
    m_period = period;
    // The current month is the starting period, so it counts as no filter; any other preset marks
    // the bar as filtered.
    m_filterBar->setHasActiveFilters(m_period.preset != u"current_month");
    load();
}

void TimeClockReportScreen::load()
{
    m_status = PageStatus::loading;
    m_open.clear();
    loadWith(readReport(range()), false);
}

// In a quiet reload m_status stays at data, so the page does not switch to loading, and a failure
// becomes a notice instead of the error page.
void TimeClockReportScreen::refreshReport()
{
    // A quiet reload would drop the answer of a full load still on its way (or keep the error shown): only a
    // full load brings such a page to its report.
    if (m_status != PageStatus::data || !m_state.hasValue()) {
        load();
        return;
    }
    loadWith(readUsers(range(), m_state.hasValue() ? m_state.value()->members : JsonList()), true);
}

// Renders once straight away, so a full load shows its wait, and again when the load ends. A full
// load settles m_status to error or data; a quiet one leaves it at data, which refreshReport
// checked, and gives a notice just on failure.
void TimeClockReportScreen::loadWith(QCoro::Task<TimeClockReportData> task, bool quiet)
{
    loadInto(this, m_state, std::move(task), [this, quiet](std::exception_ptr error) {
        if (quiet && error)
            AppNotice::info(this, QStringLiteral("Não foi possível atualizar o relatório."));
        else if (!quiet)
            m_status = error ? PageStatus::error : PageStatus::data;
        render();
    });
    render();
}

void TimeClockReportScreen::render()
{
    JsonList users;
    QList<TimeClockReportMember> summaries;
    if (m_state.hasValue()) {
        const TimeClockReportData& data = *m_state.value();
        // The filter gives positions, not records, so one position picks from both lists and keeps
        // them paired: a search that matches 0 and 3 of five members gives two users and their two
        // summaries. This needs lists of equal length, which is what the count check in
        // joinedSummaries guards.
        for (const qsizetype at : filterTimeClockReport(data.users, m_search)) {
            users.append(data.users.at(at));
            summaries.append(data.summaries.at(at));
        }
    }
    m_count->setLabel(reportCountText(int(users.size())));
    // Has to happen while the old report still stands, because the list itself knows which cards
    // are open; buildCards hands m_open to the new one.
    if (const TimeClockReportCardList* list = cardList())
        list->noteOpenIn(m_open);
    // deleteLater acts once control is back in the event loop, so the old report is hidden first
    // or it would be seen next to the new one. The QPointer turns null when the widget is gone.
    if (m_report) {
        m_report->hide();
        m_report->deleteLater();
    }
    m_page->setStatus(m_status);
    if (m_status != PageStatus::data)
        return;
    m_report = buildReport(users, summaries);
    m_slot->addWidget(m_report);
    m_report->show();
}

TimeClockReportCardList* TimeClockReportScreen::cardList() const
{
    return m_report ? m_report->findChild<TimeClockReportCardList*>() : nullptr;
}

QWidget* TimeClockReportScreen::buildReport(const JsonList& users, const QList<TimeClockReportMember>& summaries)
{
    auto* report = new QWidget;
    report->setObjectName(QStringLiteral("timeClockReport"));
    auto* column = new QVBoxLayout(report);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // True when the period has no members and also when the search matches none; both show the
    // same text, with no figures or cards.
    if (users.isEmpty()) {
        auto* empty = new EmptyState(QStringLiteral("Sem registros no período"),
            QStringLiteral("Nenhuma batida ou jornada esperada para o período selecionado."));
        empty->setIconName(QStringLiteral("punch_clock"));
        column->addWidget(empty);
        column->addStretch(1);
        return report;
    }
    column->addWidget(new KpiRow(keyFigures(users, summaries), report));
    column->addSpacing(4);
    column->addWidget(buildCards(users, summaries));
    column->addStretch(1);
    return report;
}

TimeClockReportCardList* TimeClockReportScreen::buildCards(
    const JsonList& users, const QList<TimeClockReportMember>& summaries)
{
    auto* list = new TimeClockReportCardList;
    list->setMembers(users, summaries, m_open);
    connect(list, &TimeClockReportCardList::excuseRequested, this,
        [this](qint64 userId, const QString& date) { excuseDay(date, userId); });
    connect(list, &TimeClockReportCardList::restoreRequested, this,
        [this](qint64 userId, const QString& date) { restoreDay(date, userId); });
    connect(list, &TimeClockReportCardList::addEntryRequested, this,
        [this](qint64 userId, const QString& date) { addEntry(userId, QDate::fromString(date, Qt::ISODate)); });
    connect(list, &TimeClockReportCardList::entryOpened, this,
        [this](qint64 userId, const QString& name, const QJsonObject& entry) { openPunch(name, userId, entry); });
    return list;
}

// Tells the corrections whether to go on to their notice and reload. It can itself start a reload,
// and it uses members, so callers test self first and call it once per dialog.
bool TimeClockReportScreen::dialogSaved(FormDialogEnd outcome)
{
    // Left after a lost answer: the report shows what the service kept, without a notice of success.
    if (outcome == FormDialogEnd::unconfirmed)
        refreshReport();
    return outcome == FormDialogEnd::saved;
}

QCoro::Task<> TimeClockReportScreen::excuseDay(QString date, qint64 userId)
{
    QPointer<TimeClockReportScreen> self(this);
    // The action captures the member and the day but not the screen, so the request itself does
    // not need the screen to be alive. The reason arrives as its argument.
    TimeClockReasonAsk ask { QStringLiteral("Descartar dia?"),
        QStringLiteral("O dia ") + dayText(date)
            + QStringLiteral(" não contará como falta, atraso ou incompleto no relatório."),
        QStringLiteral("Ex.: Sistema ainda não estava em uso"), QStringLiteral("Descartar"),
        QStringLiteral("Informe o motivo do descarte."), QStringLiteral("Não foi possível descartar o dia."),
        [userId, date](
            QString reason) { return readProvider(timeClockApiProvider).excuseTimeClockDay(userId, date, reason); } };
    QCoro::Task<FormDialogEnd> asking = showTimeClockReasonDialog(this, std::move(ask));
    const FormDialogEnd done = co_await std::move(asking);
    if (!self || !dialogSaved(done))
        co_return;
    AppNotice::info(this, QStringLiteral("Dia descartado do relatório."));
    refreshReport();
}

QCoro::Task<> TimeClockReportScreen::restoreDay(QString date, qint64 userId)
{
    QPointer<TimeClockReportScreen> self(this);
    TimeClockReasonAsk ask { QStringLiteral("Restaurar dia?"),
        QStringLiteral("O dia ") + dayText(date) + QStringLiteral(" voltará a contar normalmente no relatório."),
        QString(), QStringLiteral("Restaurar"), QStringLiteral("Informe o motivo da restauração."),
        QStringLiteral("Não foi possível restaurar o dia."), [userId, date](QString reason) {
            return readProvider(timeClockApiProvider).restoreTimeClockDay(userId, date, reason);
        } };
    QCoro::Task<FormDialogEnd> asking = showTimeClockReasonDialog(this, std::move(ask));
    const FormDialogEnd done = co_await std::move(asking);
    if (!self || !dialogSaved(done))
        co_return;
    AppNotice::info(this, QStringLiteral("Dia restaurado no relatório."));
    refreshReport();
}

QCoro::Task<> TimeClockReportScreen::addEntry(std::optional<qint64> userId, std::optional<QDate> day)
{
    QPointer<TimeClockReportScreen> self(this);
    // A copy, so the dialog's list does not depend on m_state, which a reload can replace while
    // the dialog is open. Without a loaded report the list is empty.
    const JsonList members = m_state.hasValue() ? m_state.value()->members : JsonList();
    TimeClockEntryTarget target { std::nullopt, userId, day && day->isValid() ? day : std::nullopt };
    QCoro::Task<FormDialogEnd> adding = showTimeClockEntryDialog(this, members, std::move(target));
    const FormDialogEnd added = co_await std::move(adding);
    if (!self || !dialogSaved(added))
        co_return;
    AppNotice::info(this, QStringLiteral("Batida adicionada."));
    refreshReport();
}

// Runs up to two dialogs in turn. The first may give no value, which ends the flow; "delete" goes
// on to deletePunch, "edit" to the entry dialog, and any other word ends it too.
QCoro::Task<> TimeClockReportScreen::openPunch(QString memberName, qint64 userId, QJsonObject entry)
{
    QPointer<TimeClockReportScreen> self(this);
    QCoro::Task<std::optional<QString>> opening = showPunchDetailDialog(this, memberName, entry);
    const std::optional<QString> choice = co_await std::move(opening);
    if (!self || !choice)
        co_return;
    if (*choice == u"delete") {
        QCoro::Task<> deleting = deletePunch(entry);
        co_await std::move(deleting);
        co_return;
    }
    if (*choice != u"edit")
        co_return;
    const JsonList members = m_state.hasValue() ? m_state.value()->members : JsonList();
    TimeClockEntryTarget target { entry, userId, std::nullopt };
    QCoro::Task<FormDialogEnd> adjusting = showTimeClockEntryDialog(this, members, std::move(target));
    const FormDialogEnd adjusted = co_await std::move(adjusting);
    if (!self || !dialogSaved(adjusted))
        co_return;
    AppNotice::info(this, QStringLiteral("Batida ajustada."));
    refreshReport();
}

QCoro::Task<> TimeClockReportScreen::deletePunch(QJsonObject entry)
{
    QPointer<TimeClockReportScreen> self(this);
    const QString id = readText(entry, u"id");
    TimeClockReasonAsk ask { QStringLiteral("Excluir batida?"), QString(), QString(), QStringLiteral("Excluir"),
        QStringLiteral("Informe o motivo da exclusão."), QStringLiteral("Não foi possível excluir a batida."),
        [id](QString reason) { return readProvider(timeClockApiProvider).deleteTimeClockEntry(id, reason); } };
    QCoro::Task<FormDialogEnd> asking = showTimeClockReasonDialog(this, std::move(ask));
    const FormDialogEnd done = co_await std::move(asking);
    if (!self || !dialogSaved(done))
        co_return;
    AppNotice::info(this, QStringLiteral("Batida excluída."));
    refreshReport();
}

QCoro::Task<> TimeClockReportScreen::exportCsv()
{
    // One export at a time: a second press while one runs does nothing.
    if (m_exporting)
        co_return;
    // Set before the first co_await, so a second call finds it even when it does not come from the
    // button, which is disabled as well.
    m_exporting = true;
    m_export->setEnabled(false);
    QPointer<TimeClockReportScreen> self(this);
    // Taken once: the user can pick another period while the export runs, and the file name must
    // still match the period that was asked for.
    const std::pair<QString, QString> period = range();
    const QString fallback = QStringLiteral("Não foi possível exportar o relatório.");
    QString failure;
    std::optional<QByteArray> bytes;
    try {
        QCoro::Task<QByteArray> exporting
            = readProvider(timeClockApiProvider).exportTimeClockReport(period.first, period.second);
        auto exported = co_await std::move(exporting);
        bytes = std::move(exported);
    } catch (...) {
        failure = timeClockErrorText(std::current_exception(), fallback);
    }
    // Saved also when the screen has closed meanwhile; only the notice needs it.
    if (bytes)
        saveDownloadOrNotice(
            self, *bytes, { .name = timeClockReportFileName(period), .extension = QStringLiteral(".csv") });
    // The flag and the button belong to the screen, so they are restored only while it lives. This
    // comes after both outcomes, or a failed export would leave the button disabled.
    if (!self)
        co_return;
    m_exporting = false;
    m_export->setEnabled(true);
    if (!bytes)
        AppNotice::info(this, failure);
}

} // namespace oravela
