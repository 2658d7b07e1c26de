#include "features/agenda/screens/agenda_screen.h"

#include "core/api/agenda/agenda_api.h"
#include "core/api/error_texts.h"
#include "core/api/request_owner.h"
#include "core/api/unit/unit_api.h"
#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/pdf/pdf_file_actions.h"
#include "core/realtime/realtime_change_listener.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/utils/after_next_frame.h"
#include "core/utils/app_select_option.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/page_status.h"
#include "core/widgets/select/app_chip_select.h"
#include "domain/appointments/agenda_schedule_json.h"
#include "features/agenda/actions/agenda_appointment_actions.h"
#include "features/agenda/batch/batch_runner.h"
#include "features/agenda/models/agenda_filter_options.h"
#include "features/agenda/models/agenda_grouping.h"
#include "features/agenda/models/agenda_status.h"
#include "features/agenda/models/day_grid_rows.h"
#include "features/agenda/screens/agenda_block_actions.h"
#include "features/agenda/screens/agenda_creation_flow.h"
#include "features/agenda/services/agenda_memory.h"
#include "features/agenda/waiting_list/waiting_list_flow.h"
#include "features/agenda/widgets/agenda_day_grid_view.h"
#include "features/agenda/widgets/agenda_filter_chip_row.h"
#include "features/agenda/widgets/agenda_header_tools.h"
#include "features/agenda/widgets/agenda_month_view.h"
#include "features/agenda/widgets/agenda_search_results_view.h"
#include "features/agenda/widgets/agenda_toolbar_frame.h"
#include "features/agenda/widgets/agenda_twin_day_view.h"
#include "features/agenda/widgets/agenda_week_view.h"
#include "features/documents/document_print_preview_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace oravela {

namespace {

// A reload under an open dialog or menu would change the records it is working on.
bool agendaScreenCovered()
{
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return true;
    const QWidgetList tops = QApplication::topLevelWidgets();
    return std::any_of(tops.begin(), tops.end(), [](const QWidget* top) {
        return top->isVisible() && (qobject_cast<const QDialog*>(top) || qobject_cast<const QMenu*>(top));
    });
}

constexpr auto agendaRefreshInterval = std::chrono::seconds(30);
// A stepped-to day fetched this recently is shown at once while it loads again.
constexpr auto agendaCachedDayShownFor = std::chrono::seconds(120);
// The date picker reaches two years either way.
constexpr int agendaPickerReachDays = 730;
const QString agendaExpandedViewKey = QStringLiteral("agenda_expanded_view");

std::optional<QString> agendaNonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

// A lenient read of a route date: a plain day or the day of a date-time.
std::optional<QDate> agendaRouteDate(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    const QDate day = QDate::fromString(text->left(10), Qt::ISODate);
    return day.isValid() ? std::optional(day) : std::nullopt;
}

QString agendaPeriodLabel(AgendaView view)
{
    switch (view) {
    case AgendaView::month:
        return QString::fromUtf8("neste mês");
    case AgendaView::week:
        return QStringLiteral("nesta semana");
    case AgendaView::day:
        break;
    }
    return QStringLiteral("neste dia");
}

// Whether two loaded appointments share a package, so collapsing would change what is shown.
bool agendaScreenHasGroups(const JsonList& appointments, const ClinicClock& clock)
{
    QSet<QString> seen;
    for (const QString& key : agendaGroupKeys(appointments, clock)) {
        if (seen.contains(key))
            return true;
        seen.insert(key);
    }
    return false;
}

QList<AppSelectOption> agendaStatusSelectOptions()
{
    QList<AppSelectOption> options;
    for (const AgendaStatusOption& option : agendaStatusOptions())
        options.append({ option.code ? QVariant(*option.code) : QVariant(), option.label, {}, {}, false,
            QColor::fromRgb(option.color) });
    return options;
}

} // namespace

AgendaScreen::AgendaScreen(const AgendaRouteValues& route, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("agendaScreen"));
    m_position.date = readProvider(clinicClockProvider).today();
    m_scopeKey = scopeKeyText();
    if (const auto last = readProvider(agendaMemoryProvider).lastFilters(m_scopeKey)) {
        m_filtersTouched = true;
        m_filters.professional = last->first;
        m_filters.room = last->second;
    }
    applyRoute(route);
    m_offerSlotId = route.offerSlotId.value_or(QString());
    restoreSnapshot();
    const QJsonValue expanded = readProvider(preferencesProvider).value(agendaExpandedViewKey);
    m_expanded = expanded.isBool() ? expanded.toBool() : true;
    // Nothing remembered to show: the first frame already says the agenda is on its way.
    m_loading = m_appointments.isEmpty();
    build();
    new RealtimeChangeListener(this, [this] { loadAppointments(); });
    m_refreshTimer = readProvider(appClockProvider).start(agendaRefreshInterval, TimerRepeat::periodic, [this] {
        autoRefreshTick();
    });
    m_creation = new AgendaCreationFlow(this, agendaCreationContextOf(this), route);
    connect(this, &AgendaScreen::createRequested, m_creation,
        [this](const QDate& day, const QString& time, const QString& professional, const QString& room) {
            const auto given = [](const QString& text) { return agendaNonEmpty(std::optional(text)); };
            m_creation->open(
                { .date = day, .time = given(time), .professionalName = given(professional), .room = given(room) });
        });
    afterNextFrame(this, [this] { bootstrap(); });
    redraw();
}

AgendaScreen::~AgendaScreen()
{
    readProvider(agendaMemoryProvider).storeFilters(m_scopeKey, { m_filters.professional, m_filters.room });
}

QString AgendaScreen::userId() const
{
    const auto& user = readProvider(authProvider).user();
    return user ? jsonIdAsString(user->value(u"id")).value_or(QString()) : QString();
}

QString AgendaScreen::scopeKeyText() const
{
    const auto& user = readProvider(authProvider).user();
    const QJsonObject map = user.value_or(QJsonObject());
    return QStringList { jsonIdAsString(map.value(u"id")).value_or(QString()),
        jsonIdAsString(map.value(u"current_tenant_id")).value_or(QString()),
        jsonIdAsString(map.value(u"current_unit_id")).value_or(QString()) }
        .join(u':');
}

void AgendaScreen::applyRoute(const AgendaRouteValues& route)
{
    if (const auto day = agendaRouteDate(route.date))
        m_position.date = *day;
    m_filters.status = agendaNonEmpty(route.status);
    if (const auto view = agendaViewFromName(route.view.value_or(QString())))
        m_position.view = *view;
    const auto from = agendaRouteDate(route.from);
    const auto to = agendaRouteDate(route.to);
    if (from && to) {
        m_from = from;
        m_to = to;
        m_position.date = *to;
        m_position.view = AgendaView::week;
    }
    if (!agendaNonEmpty(route.view) && !m_from)
        restoreSavedView();
}

void AgendaScreen::restoreSavedView()
{
    const auto saved = readProvider(preferencesProvider).text(QStringLiteral("agenda_view_") + userId());
    if (const auto view = agendaViewFromName(saved.value_or(QString())); view && *view != m_position.view)
        m_position = switchAgendaView(m_position, *view, readProvider(clinicClockProvider).today());
}

void AgendaScreen::restoreSnapshot()
{
    const AgendaSnapshot* snapshot = readProvider(agendaMemoryProvider).snapshot(m_scopeKey);
    if (!snapshot || m_from || snapshot->key != agendaSnapshotKey(m_position.date, m_position.view, m_filters))
        return;
    m_reference = snapshot->reference;
    m_schedule = snapshot->schedule;
    m_appointments = snapshot->appointments;
    m_unfiltered = snapshot->unfilteredAppointments;
    m_blocks = snapshot->timeBlocks;
}

void AgendaScreen::saveSnapshot() const
{
    if (m_from)
        return;
    readProvider(agendaMemoryProvider)
        .storeSnapshot(m_scopeKey,
            AgendaSnapshot { agendaSnapshotKey(m_position.date, m_position.view, m_filters), m_reference, m_schedule,
                m_appointments, m_unfiltered, m_blocks });
}

QCoro::Task<> AgendaScreen::bootstrap()
{
    QPointer<AgendaScreen> self(this);
    if (m_appointments.isEmpty()) {
        m_loading = true;
        redraw();
    }
    // The day is asked for before the catalogues, so the first screen does not wait for them.
    std::optional<AgendaPrefetch> early;
    if (!m_filters.status && !m_from && !m_filters.professional && !m_filters.room)
        early = AgendaPrefetch { agendaPrefetchKey(m_position.date, m_position.view),
            fetchAgendaPair(m_position.date, m_position.view, {}) };
    std::optional<AgendaPrefetch> mine;
    const QString selfKey = QStringLiteral("agenda_self_") + userId();
    if (const auto own = readProvider(preferencesProvider).text(selfKey); own && !m_filtersTouched)
        mine = AgendaPrefetch { agendaPrefetchKey(m_position.date, m_position.view, *own),
            fetchAgendaPair(m_position.date, m_position.view, AgendaFilterValues { .professional = *own }) };
    auto reference = loadAgendaReferenceData();
    auto schedule = loadScheduleSettings();
    AgendaReferenceData loaded = co_await std::move(reference);
    co_await std::move(schedule);
    if (!self)
        co_return;
    m_reference = std::move(loaded);
    applyOwnAgendaDefault();
    auto load = runLoad(std::move(early), std::move(mine));
    co_await std::move(load);
    if (self && m_waitlist)
        m_waitlist->offerSlotOf(m_offerSlotId);
    if (self)
        m_creation->openFromRoute();
}

void AgendaScreen::applyOwnAgendaDefault()
{
    if (m_filtersTouched)
        return;
    const QString id = userId();
    for (const QJsonObject& member : m_reference.members) {
        if (id.isEmpty() || jsonIdAsString(member.value(u"id")).value_or(QString()) != id)
            continue;
        const QString name = readText(member, u"name").trimmed();
        if (member.value(u"has_agenda") == QJsonValue(false))
            break;
        const bool unavailable
            = std::any_of(m_reference.unavailableProfessionals.begin(), m_reference.unavailableProfessionals.end(),
                [&name](const QJsonObject& other) { return readText(other, u"name").trimmed() == name; });
        if (member.value(u"has_appointments") == QJsonValue(true) && !name.isEmpty() && !unavailable)
            m_filters.professional = name;
        break;
    }
    Preferences& preferences = readProvider(preferencesProvider);
    const QString key = QStringLiteral("agenda_self_") + id;
    if (!m_filters.professional)
        (void)preferences.remove(key);
    else if (preferences.text(key) != m_filters.professional)
        (void)preferences.setValue(key, *m_filters.professional);
}

QCoro::Task<> AgendaScreen::loadScheduleSettings()
{
    QPointer<AgendaScreen> self(this);
    try {
        auto task = readProvider(unitApiProvider).getOrganization();
        const QJsonObject reply = co_await std::move(task);
        if (!self)
            co_return;
        if (const auto agenda = agendaScheduleEntry(reply))
            m_schedule = agendaScheduleFromJson(*agenda);
    } catch (...) {
        // The default opening hours serve until the clinic's own can be read.
    }
}

AgendaLoadRequest AgendaScreen::loadRequest() const
{
    return AgendaLoadRequest { m_position.date, m_position.view, m_filters, m_from, m_to, m_search };
}

void AgendaScreen::loadAppointments() { runLoad({}, {}); }

QCoro::Task<> AgendaScreen::reloadAppointments() { return runLoad({}, {}); }

void AgendaScreen::replaceAppointment(const QJsonObject& appointment)
{
    const QJsonValue id = appointment.value(u"id");
    for (JsonList* list : { &m_appointments, &m_unfiltered }) {
        for (QJsonObject& shown : *list) {
            if (shown.value(u"id") == id)
                shown = appointment;
        }
    }
    redraw();
}

QCoro::Task<> AgendaScreen::runLoad(std::optional<AgendaPrefetch> early, std::optional<AgendaPrefetch> mine)
{
    QPointer<AgendaScreen> self(this);
    const auto ticket = m_loads.begin();
    const AgendaLoadRequest request = loadRequest();
    loadCoverageHint();
    if (m_appointments.isEmpty()) {
        m_loading = true;
        redraw();
    }
    std::optional<QCoro::Task<AgendaRangeResult>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(loadAgendaRange(request, std::move(early), std::move(mine)));
    }
    try {
        const AgendaRangeResult result = co_await std::move(*task);
        if (!self || !m_loads.succeed(ticket, true))
            co_return;
        applyLoad(result);
    } catch (...) {
        if (!self || !m_loads.fail(ticket, {}))
            co_return;
        AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar agenda"), std::current_exception()));
    }
    m_loading = false;
    redraw();
}

void AgendaScreen::applyLoad(const AgendaRangeResult& result)
{
    m_appointments = result.appointments;
    ++m_loadGeneration;
    // The filter choices keep reading the day behind a search.
    if (result.unfilteredAppointments && !m_search)
        m_unfiltered = *result.unfilteredAppointments;
    m_blocks = result.blocks;
    // Search results belong to no day: neither remembered nor cached.
    if (m_search)
        return;
    saveSnapshot();
    if (m_position.view != AgendaView::day || m_from)
        return;
    readProvider(agendaMemoryProvider)
        .storeDay(agendaDayCacheKey(m_scopeKey, m_position.date, m_filters),
            AgendaDay { m_appointments, m_unfiltered, m_blocks, readProvider(appClockProvider).now() });
    QPointer<AgendaScreen> self(this);
    prefetchAgendaNeighbours(m_scopeKey, m_position.date, m_filters, [self] { return !self.isNull(); });
}

bool AgendaScreen::showCachedDay()
{
    if (m_position.view != AgendaView::day || m_from || m_search)
        return false;
    const AgendaDay* day
        = readProvider(agendaMemoryProvider).day(agendaDayCacheKey(m_scopeKey, m_position.date, m_filters));
    if (!day || readProvider(appClockProvider).now() - day->fetchedAt >= agendaCachedDayShownFor)
        return false;
    m_appointments = day->appointments;
    m_unfiltered = day->unfilteredAppointments;
    m_blocks = day->timeBlocks;
    return true;
}

void AgendaScreen::showCachedDayOrNothing()
{
    if (showCachedDay())
        return;
    // Another day's cards must not stand under the new date while it loads (or if its load fails).
    m_appointments.clear();
    m_unfiltered.clear();
    m_blocks.clear();
}

void AgendaScreen::autoRefreshTick()
{
    const bool batchShown = m_batch && m_batch->items().has_value();
    if (m_loading || m_search || batchShown || !isVisible() || agendaScreenCovered())
        return;
    const QDate today = readProvider(clinicClockProvider).today();
    if (agendaViewIncludes(m_position.date, m_position.view, today))
        loadAppointments();
}

void AgendaScreen::setView(AgendaView view, bool load)
{
    m_position = switchAgendaView(m_position, view, readProvider(clinicClockProvider).today());
    redraw();
    if (load)
        loadAppointments();
}

void AgendaScreen::chooseView(AgendaView view)
{
    setView(view);
    (void)readProvider(preferencesProvider).setValue(QStringLiteral("agenda_view_") + userId(), agendaViewName(view));
}

void AgendaScreen::changeDate(int step)
{
    m_position.date = stepAgendaDate(m_position.date, m_position.view, step);
    showCachedDayOrNothing();
    redraw();
    loadAppointments();
}

void AgendaScreen::goToToday()
{
    m_position.date = readProvider(clinicClockProvider).today();
    showCachedDayOrNothing();
    redraw();
    loadAppointments();
}

void AgendaScreen::selectProfessional(const std::optional<QString>& name)
{
    m_filtersTouched = true;
    m_filters.professional = agendaNonEmpty(name);
    redraw();
    loadAppointments();
}

void AgendaScreen::selectRoom(const std::optional<QString>& name)
{
    m_filters.room = agendaNonEmpty(name);
    redraw();
    loadAppointments();
}

void AgendaScreen::selectStatus(const std::optional<QString>& status)
{
    m_filters.status = agendaNonEmpty(status);
    redraw();
    loadAppointments();
}

void AgendaScreen::clearFilters()
{
    m_filtersTouched = true;
    m_filters = {};
    m_search.reset();
    m_from.reset();
    m_to.reset();
    if (m_searchField)
        m_searchField->clear();
    redraw();
    loadAppointments();
}

void AgendaScreen::toggleSplitView()
{
    const bool narrowed = m_filters.professional || m_filters.room;
    m_split = !m_split;
    if (m_split) {
        m_filtersTouched = true;
        m_filters.professional.reset();
        m_filters.room.reset();
    }
    redraw();
    if (narrowed)
        loadAppointments();
}

void AgendaScreen::emptySlot(const QDate& day, const QString& time, const QString& professional, const QString& room)
{
    m_creation->handleEmptySlot(day, time, professional, room);
}

void AgendaScreen::runSearch()
{
    const QString text = m_searchField->text().trimmed();
    if (text.size() < 2) {
        AppNotice::show(this, QStringLiteral("Digite ao menos 2 caracteres para buscar"));
        return;
    }
    m_search = text;
    redraw();
    loadAppointments();
}

QCoro::Task<> AgendaScreen::pickDate()
{
    QPointer<AgendaScreen> self(this);
    const QDate today = readProvider(clinicClockProvider).today();
    auto picker = showAppDatePicker(
        this, today.addDays(-agendaPickerReachDays), m_position.date, today.addDays(agendaPickerReachDays));
    const std::optional<QDate> picked = co_await std::move(picker);
    if (!self || !picked)
        co_return;
    m_position.date = *picked;
    showCachedDayOrNothing();
    redraw();
    loadAppointments();
}

QCoro::Task<> AgendaScreen::exportAgenda()
{
    // What is behind a search is exported, never the search text itself.
    AgendaExportFilters filters { .date = m_from ? std::nullopt : std::optional(m_position.date),
        .from = m_from,
        .to = m_to,
        .status = m_filters.status,
        .professionalName = m_filters.professional,
        .room = m_filters.room };
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    options.downloadTitle = QStringLiteral("Agenda ") + m_position.date.toString(QStringLiteral("dd-MM-yyyy"));
    PdfLoader loader = [view = agendaViewName(m_position.view), filters](std::optional<QString>) {
        return readProvider(agendaApiProvider).getAgendaExportPdf(view, filters);
    };
    const QString title = QStringLiteral("Agenda — ") + agendaDateTitle(m_position.date, m_position.view);
    QCoro::Task<> preview = DocumentPrintPreviewDialog::show(this, std::move(loader), title, std::move(options));
    co_await std::move(preview);
}

void AgendaScreen::setExpandedView(bool expanded)
{
    m_expanded = expanded;
    redraw();
    (void)readProvider(preferencesProvider).setValue(agendaExpandedViewKey, expanded);
}

QCoro::Task<> AgendaScreen::loadCoverageHint()
{
    QPointer<AgendaScreen> self(this);
    const int generation = ++m_coverageSeq;
    const bool eligible = m_position.view == AgendaView::day && !m_search && !m_from;
    const QDate day = m_position.date;
    if (!eligible || m_coverageDate != day) {
        m_coverage = {};
        m_coverageDate = eligible ? std::optional(day) : std::nullopt;
        redrawCoverage();
    }
    if (!eligible)
        co_return;
    try {
        auto task = readProvider(agendaApiProvider).getReminderCoverage(day);
        const QJsonObject answer = co_await std::move(task);
        if (!self || generation != m_coverageSeq)
            co_return;
        m_coverage = readAgendaCoverage(answer);
        m_coverageDate = day;
        redrawCoverage();
    } catch (...) {
        // The hint is a courtesy: without an answer the chip simply stays away.
    }
}

void AgendaScreen::redrawCoverage()
{
    const auto label = agendaCoverageGapLabel(m_coverage.missing.value_or(0), m_coverage.whatsappDown);
    m_coverageChip->setVisible(label.has_value() && !m_search);
    m_coverageChip->setText(label.value_or(QString()));
    m_coverageChip->setToolTip(agendaCoverageTooltip(m_coverage));
}

void AgendaScreen::openCoverageGap()
{
    if (m_coverage.whatsappDown)
        emit navigationRequested(QStringLiteral("/configuracoes?tab=whatsapp"));
    else
        emit reportRequested(m_position.date, 1);
}

void AgendaScreen::connectHeaderTools()
{
    connect(m_tools, &AgendaHeaderTools::reportRequested, this, [this] { emit reportRequested(m_position.date, 0); });
    connect(m_tools, &AgendaHeaderTools::exportRequested, this, [this] { exportAgenda(); });
    connect(m_tools, &AgendaHeaderTools::callPanelRequested, this,
        [this] { emit navigationRequested(QStringLiteral("/painel-chamada")); });
    connect(m_tools, &AgendaHeaderTools::kioskRequested, this,
        [this] { emit navigationRequested(QStringLiteral("/totem-chegada")); });
    connect(m_tools, &AgendaHeaderTools::settingsRequested, this, &AgendaScreen::settingsRequested);
}

QWidget* AgendaScreen::buildSearchRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_searchField = new FilterBarSearchField(row);
    m_searchField->setPlaceholderText(QStringLiteral("Buscar paciente..."));
    m_searchField->setAccessibleName(QStringLiteral("Buscar"));
    connect(m_searchField, &QLineEdit::returnPressed, this, &AgendaScreen::runSearch);
    connect(m_searchField, &FilterBarSearchField::clearRequested, this, [this] {
        if (m_search)
            clearFilters();
        else
            m_searchField->clear();
    });
    layout->addWidget(m_searchField, 1);
    m_backFromSearch = makeOutlinedButton(QString::fromUtf8("Voltar à agenda"), row);
    connect(m_backFromSearch, &QPushButton::clicked, this, &AgendaScreen::clearFilters);
    layout->addWidget(m_backFromSearch);
    return row;
}

void AgendaScreen::showSearchResults()
{
    if (m_searchResults)
        m_searchResults->deleteLater();
    auto* results = new AgendaSearchResultsView(
        m_appointments, readProvider(authProvider).isAllUnitsScope(), m_reference.members, m_stack);
    connect(results, &AgendaSearchResultsView::appointmentOpened, this, &AgendaScreen::appointmentOpened);
    m_searchResults = results;
    m_stack->addWidget(results);
    m_stack->setCurrentWidget(results);
}

void AgendaScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    m_header = new PageHeader(QStringLiteral("Agenda"));
    m_scaffold->setHeader(m_header);
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    connect(m_refresh, &QAbstractButton::clicked, this, [this] { loadAppointments(); });
    const auto openCreate = [this] { emit createRequested(m_position.date, QString(), QString(), QString()); };
    m_createButton = makeFilledButton(QStringLiteral("Novo agendamento"));
    connect(m_createButton, &QPushButton::clicked, this, openCreate);
    m_blockButton = makeOutlinedButton(QStringLiteral("Bloqueio"));
    connect(m_blockButton, &QPushButton::clicked, this, &AgendaScreen::blockCreationRequested);
    m_newMenu = makeFilledButton(QStringLiteral("Novo"));
    m_newMenu->setObjectName(QStringLiteral("agenda-new-menu"));
    m_newMenu->setToolTip(QStringLiteral("Novo agendamento ou bloqueio"));
    auto* menu = new QMenu(m_newMenu);
    menu->addAction(QStringLiteral("Novo agendamento"), this, openCreate);
    menu->addAction(QStringLiteral("Novo bloqueio"), this, &AgendaScreen::blockCreationRequested);
    // Popped rather than attached, so the button keeps its own look and the menu opens under it.
    connect(m_newMenu, &QPushButton::clicked, menu,
        [this, menu] { menu->popup(m_newMenu->mapToGlobal(QPoint(0, m_newMenu->height()))); });
    m_blockActions = new AgendaBlockActions(this);
    connect(
        this, &AgendaScreen::blockCreationRequested, m_blockActions, [this] { m_blockActions->openBulkBlockDialog(); });
    connect(this, &AgendaScreen::blockOpened, m_blockActions,
        [this](const QJsonObject& block) { m_blockActions->handleBlockTap(block); });
    m_tools = new AgendaHeaderTools;
    m_header->setActions({ m_newMenu, m_createButton, m_blockButton, m_tools, m_refresh });
    connectHeaderTools();
    auto* body = new QWidget(m_scaffold);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(buildSearchRow(body));
    column->addWidget(buildToolbar(body));
    column->addWidget(buildFilterRows(body));
    m_banner = new QLabel(body);
    m_banner->setObjectName(QStringLiteral("agendaFilterBanner"));
    m_banner->setWordWrap(true);
    m_banner->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_banner);
    column->addWidget(buildContent(body), 1);
    m_scaffold->setContent(body);
    m_scaffold->setScrollable(false);
    connectViews();
    buildFlows(column);
    connectFlowSeams();
}

QWidget* AgendaScreen::buildToolbar(QWidget* parent)
{
    auto* previous = new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Anterior"));
    connect(previous, &QAbstractButton::clicked, this, [this] { changeDate(-1); });
    auto* today = makeOutlinedButton(QStringLiteral("Hoje"));
    connect(today, &QPushButton::clicked, this, &AgendaScreen::goToToday);
    auto* next = new AppIconButton(AppIconKind::chevronRight, QString::fromUtf8("Próximo"));
    connect(next, &QAbstractButton::clicked, this, [this] { changeDate(1); });
    auto* dateChip = new QWidget;
    auto* chipRow = new QHBoxLayout(dateChip);
    chipRow->setContentsMargins(0, 0, 0, 0);
    auto* pick = new AppIconButton(AppIconKind::calendar, QStringLiteral("Escolher data"), dateChip);
    connect(pick, &QAbstractButton::clicked, this, [this] { pickDate(); });
    m_dateTitle = new QLabel(dateChip);
    m_dateTitle->setProperty("textRole", QStringLiteral("title"));
    m_dateTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    chipRow->addWidget(pick);
    chipRow->addWidget(m_dateTitle, 1);
    m_views = new AppSegmentedBar({});
    m_expandPackages = makeTextButton(QStringLiteral("Expandir pacotes"));
    m_expandPackages->setCheckable(true);
    connect(m_expandPackages, &QPushButton::clicked, this, [this](bool on) { setExpandedView(on); });
    auto* split = makeTextButton(QStringLiteral("Dia duplo"));
    split->setCheckable(true);
    connect(split, &QPushButton::clicked, this, &AgendaScreen::toggleSplitView);
    m_coverageChip = makeOutlinedButton(QString());
    m_coverageChip->setObjectName(QStringLiteral("agenda-coverage-gap"));
    m_coverageChip->hide();
    connect(m_coverageChip, &QPushButton::clicked, this, &AgendaScreen::openCoverageGap);
    auto* report = makeOutlinedButton(QString::fromUtf8("Relatório"));
    report->setObjectName(QStringLiteral("agenda-report-compact"));
    connect(report, &QPushButton::clicked, this, [this] { emit reportRequested(m_position.date, 0); });
    m_toolbar = new AgendaToolbarFrame({ .views = m_views,
                                           .split = split,
                                           .packages = m_expandPackages,
                                           .today = today,
                                           .previous = previous,
                                           .dateChip = dateChip,
                                           .next = next,
                                           .coverage = m_coverageChip,
                                           .report = report },
        parent);
    connect(m_toolbar, &AgendaToolbarFrame::arranged, this, [this] {
        adaptHeaderToWidth();
        redrawToolbar();
    });
    return m_toolbar;
}

void AgendaScreen::adaptHeaderToWidth()
{
    const bool wide = m_toolbar->isWide();
    m_newMenu->setVisible(wide);
    m_createButton->setVisible(!wide);
    m_blockButton->setVisible(!wide);
    // The compact chip in the toolbar stands in for the header's report button.
    m_tools->button(QStringLiteral("agenda-report"))->setVisible(wide);
}

QWidget* AgendaScreen::buildFilterRows(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_status = new AppChipSelect(QStringLiteral("Status"), box);
    m_status->setOptions(agendaStatusSelectOptions());
    connect(m_status, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        selectStatus(value.isNull() ? std::nullopt : std::optional(value.toString()));
    });
    column->addWidget(m_status, 0, Qt::AlignLeft);
    m_professionals = new AgendaFilterChipRow(
        QStringLiteral("people"), QStringLiteral("Profissional"), QStringLiteral("Todos"), box);
    m_professionals->setOnSelected([this](const std::optional<QString>& name) { selectProfessional(name); });
    m_rooms
        = new AgendaFilterChipRow(QStringLiteral("meeting_room"), QStringLiteral("Sala"), QStringLiteral("Todas"), box);
    m_rooms->setOnSelected([this](const std::optional<QString>& name) { selectRoom(name); });
    column->addWidget(m_professionals);
    column->addWidget(m_rooms);
    return box;
}

QWidget* AgendaScreen::buildContent(QWidget* parent)
{
    m_stack = new QStackedWidget(parent);
    // No view may widen or heighten the page: each fits the space it is given and scrolls inside it, so a
    // short window keeps the shell's bottom bar on screen.
    m_stack->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_loadingLabel = new QLabel(QStringLiteral("Carregando agenda…"), m_stack);
    m_loadingLabel->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_loadingLabel);
    m_dayCard = new QFrame(m_stack);
    m_dayCard->setObjectName(QStringLiteral("agendaDayCard"));
    auto* cardLayout = new QVBoxLayout(m_dayCard);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    m_dayGrid = new AgendaDayGridView(m_dayCard);
    cardLayout->addWidget(m_dayGrid);
    m_stack->addWidget(m_dayCard);
    m_twin = new AgendaTwinDayView(m_stack);
    m_stack->addWidget(m_twin);
    m_week = new AgendaWeekView(m_stack);
    m_stack->addWidget(m_week);
    m_month = new AgendaMonthView(m_stack);
    m_stack->addWidget(m_month);
    return m_stack;
}

void AgendaScreen::connectViews()
{
    connect(m_dayGrid, &AgendaDayGridView::appointmentOpened, this, &AgendaScreen::appointmentOpened);
    connect(m_dayGrid, &AgendaDayGridView::blockTapped, this, &AgendaScreen::blockOpened);
    connect(m_dayGrid, &AgendaDayGridView::emptySlotTapped, this,
        [this](const QString& time) { emptySlot(m_position.date, time, QString(), QString()); });
    connect(m_twin, &AgendaTwinDayView::appointmentOpened, this, &AgendaScreen::appointmentOpened);
    connect(m_twin, &AgendaTwinDayView::blockTapped, this, &AgendaScreen::blockOpened);
    connect(m_twin, &AgendaTwinDayView::emptySlotTapped, this,
        [this](const QString& time, const QString& professional, const QString& room) {
            emptySlot(m_position.date, time, professional, room);
        });
    connect(m_week, &AgendaWeekView::appointmentOpened, this, &AgendaScreen::appointmentOpened);
    connect(m_week, &AgendaWeekView::blockTapped, this, &AgendaScreen::blockOpened);
    connect(m_week, &AgendaWeekView::slotTapped, this, [this](const QDate& day, const QTime& time) {
        m_position.date = day;
        redraw();
        emptySlot(day, time.toString(QStringLiteral("HH:mm")), QString(), QString());
    });
    const auto openDay = [this](const QDate& day) {
        m_position.date = day;
        m_position.view = AgendaView::day;
        m_position.dateBeforeMonth.reset();
        showCachedDayOrNothing();
        redraw();
        loadAppointments();
    };
    connect(m_week, &AgendaWeekView::dayTapped, this, openDay);
    connect(m_month, &AgendaMonthView::dayTapped, this, openDay);
    connect(m_month, &AgendaMonthView::appointmentOpened, this, &AgendaScreen::appointmentOpened);
    connectAppointmentActions();
}

void AgendaScreen::connectAppointmentActions()
{
    m_actions = new AgendaAppointmentActions(this);
    connect(this, &AgendaScreen::appointmentOpened, m_actions, &AgendaAppointmentActions::openAppointmentMenu);
    const auto chip = [this](const QJsonObject& appointment, const QString& status) {
        m_actions->changeStatusFromChip(appointment, status);
    };
    connect(m_dayGrid, &AgendaDayGridView::statusChangeRequested, m_actions, chip);
    connect(m_twin, &AgendaTwinDayView::statusChangeRequested, m_actions, chip);
    const auto row = [this](AppointmentRowActionKind kind, const QJsonObject& appointment) {
        m_actions->runRowAction(kind, appointment);
    };
    connect(m_dayGrid, &AgendaDayGridView::rowActionTriggered, m_actions, row);
    connect(m_twin, &AgendaTwinDayView::rowActionTriggered, m_actions, row);
}

QWidget* AgendaScreen::shownContent() const { return m_stack ? m_stack->currentWidget() : nullptr; }

void AgendaScreen::redraw()
{
    if (!m_stack)
        return;
    m_header->setTrailing(new CountBadge(
        int(m_appointments.size()), QStringLiteral("agendamento"), QStringLiteral("agendamentos"), BadgeTone::sage));
    m_refresh->setEnabled(!m_loading);
    const bool includesToday
        = agendaViewIncludes(m_position.date, m_position.view, readProvider(clinicClockProvider).today());
    m_refresh->setToolTip(includesToday ? QString::fromUtf8("Atualizar agora (a agenda de hoje já atualiza sozinha)")
                                        : QStringLiteral("Atualizar"));
    redrawToolbar();
    redrawFilters();
    redrawBanner();
    redrawContent();
}

void AgendaScreen::redrawToolbar()
{
    const AgendaDateTitleForm titleForm = m_toolbar->isWide() ? AgendaDateTitleForm::brief
        : m_toolbar->breakpoint() == Breakpoint::mobile       ? AgendaDateTitleForm::briefest
                                                              : AgendaDateTitleForm::full;
    m_dateTitle->setText(agendaDateTitle(m_position.date, m_position.view, titleForm));
    m_toolbar->setVisible(!m_search);
    m_backFromSearch->setVisible(m_search.has_value());
    m_expandPackages->setChecked(m_expanded);
    redrawCoverage();
    m_expandPackages->setEnabled(agendaScreenHasGroups(m_appointments, readProvider(clinicClockProvider)));
    QList<AppSegmentedItem> items;
    const std::pair<AgendaView, QString> choices[] = { { AgendaView::day, QStringLiteral("Dia") },
        { AgendaView::week, QStringLiteral("Semana") }, { AgendaView::month, QString::fromUtf8("Mês") } };
    for (const auto& [view, label] : choices)
        items.append({ label, m_position.view == view, [this, view] { chooseView(view); } });
    m_views->setItems(items);
    const QSignalBlocker quiet(m_status);
    m_status->setValue(m_filters.status ? QVariant(*m_filters.status) : QVariant());
}

QStringList AgendaScreen::professionalOptions() const
{
    const JsonList& forOptions = m_unfiltered.isEmpty() ? m_appointments : m_unfiltered;
    QStringList excluded;
    for (const QJsonObject& professional : m_reference.unavailableProfessionals)
        excluded.append(readText(professional, u"name"));
    return agendaProfessionalChoices(m_reference.members, m_reference.agendaProfessionalNames, forOptions, excluded);
}

QStringList AgendaScreen::roomOptions() const
{
    const JsonList& forOptions = m_unfiltered.isEmpty() ? m_appointments : m_unfiltered;
    return agendaRoomChoices(m_reference.rooms, forOptions, m_reference.inactiveRoomNames);
}

QCoro::Task<> AgendaScreen::reloadReference()
{
    QPointer<AgendaScreen> self(this);
    auto task = loadAgendaReferenceData();
    AgendaReferenceData loaded = co_await std::move(task);
    if (!self)
        co_return;
    m_reference = std::move(loaded);
    redraw();
}

QList<AgendaChipOption> AgendaScreen::professionalChips() const
{
    return agendaChipOptions(
        professionalOptions(), agendaProfessionalColors(m_reference.members), AgendaChipKind::professional);
}

QList<AgendaChipOption> AgendaScreen::roomChips() const
{
    return agendaChipOptions(roomOptions(), agendaRoomColors(m_reference.rooms), AgendaChipKind::room);
}

AgendaFilterChipRow::LabelFor AgendaScreen::professionalLabel() const
{
    return [members = m_reference.members](
               const QString& name) { return std::optional(professionalDisplayName(members, name)); };
}

void AgendaScreen::redrawFilters()
{
    m_professionals->setOptions(professionalChips(), professionalLabel());
    m_professionals->setSelected(m_filters.professional);
    m_rooms->setOptions(roomChips());
    m_rooms->setSelected(m_filters.room);
    const bool rowsShown = !m_split && !m_search;
    m_status->setVisible(!m_search);
    m_professionals->setVisible(rowsShown);
    m_rooms->setVisible(rowsShown);
}

void AgendaScreen::redrawBanner()
{
    QString message;
    const bool anyFilter = m_filters.status || m_filters.professional || m_filters.room;
    if (!m_loading && !m_search && !m_from && !m_split && anyFilter && m_appointments.isEmpty()) {
        const std::optional<QString> professional = m_filters.professional
            ? std::optional(professionalDisplayName(m_reference.members, *m_filters.professional))
            : std::nullopt;
        message = agendaFilterHidesAllMessage(int(m_unfiltered.size()), agendaPeriodLabel(m_position.view),
            professional, m_filters.room || m_filters.status);
    }
    m_banner->setText(message);
    m_banner->setVisible(!message.isEmpty());
}

void AgendaScreen::redrawContent()
{
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const AgendaColorTable roomColors = agendaRoomColors(m_reference.rooms);
    const AgendaColorTable serviceColors = agendaServiceColors(m_reference.procedures);
    if (m_loading) {
        m_stack->setCurrentWidget(m_loadingLabel);
        return;
    }
    if (m_search) {
        showSearchResults();
        return;
    }
    const auto visible = [this, &clock](bool perColumn = false) {
        return m_expanded ? m_appointments : collapseAgendaGroups(m_appointments, clock, perColumn);
    };
    DayGridInput grid { visible(), m_blocks, m_appointments, m_schedule, !m_filters.professional, m_filters.room, false,
        roomColors, serviceColors };
    AgendaDayGridOptions options;
    options.members = m_reference.members;
    options.showUnitName = readProvider(authProvider).isAllUnitsScope();
    switch (m_position.view) {
    case AgendaView::day:
        if (m_split) {
            AgendaTwinDayInput twin { grid, options, professionalChips(), roomChips(), professionalLabel() };
            twin.grid.appointments = visible(true);
            twin.grid.perColumn = true;
            twin.options.layout = AgendaDayGridLayout::twin;
            m_twin->setInput(std::move(twin));
            m_stack->setCurrentWidget(m_twin);
        } else {
            m_dayGrid->setInput(std::move(grid), options);
            m_stack->setCurrentWidget(m_dayCard);
        }
        break;
    case AgendaView::week:
        m_week->setInput({ visible(), m_blocks, m_position.date, m_schedule, options.showUnitName, m_reference.members,
            roomColors, serviceColors });
        m_stack->setCurrentWidget(m_week);
        break;
    case AgendaView::month:
        m_month->setInput(m_position.date, visible(), m_blocks);
        m_stack->setCurrentWidget(m_month);
        break;
    }
}

} // namespace oravela

#include "moc_agenda_screen.cpp"
