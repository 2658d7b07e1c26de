/*
 * Gathers period, filters and grouping in members, which load() turns into one report request. The
 * answer lands in m_report, and redraw() rebuilds the "Geral" and "Remarcar" pages from that
 * state, so their controls are replaced rather than updated. A control therefore sets its member
 * first and then calls load(), which draws at once and again from the callback it hands over. The
 * "Envios" page is made once in the constructor with its own data source and stays out of that
 * cycle. The PDF export is a coroutine that m_exporting keeps from running twice.
 */
#include "features/reminders/agenda_report_dialog.h"

#include "core/async/load_into.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_row.h"
#include "core/widgets/dialogs/compact_date_range_dialog.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/responsive_row.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/filter_strip.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/reminders/models/reschedule_rows.h"
#include "features/reminders/widgets/agenda_charts.h"
#include "features/reminders/widgets/reminder_coverage_view.h"
#include "features/reminders/widgets/reschedule_list_view.h"
#include "features/whatsapp/whatsapp_quick_chat_dialog.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// A titled card of the "Geral" tab.
QWidget* reportCard(const QString& title, const QString& subtitle, QWidget* content, QWidget* control = nullptr)
{
    // The card starts without a parent and belongs to whichever layout it is added to. Its own
    // layouts take over `content` and `control` in the same way, so callers may pass widgets built
    // without a parent.
    auto* card = new QFrame;
    card->setProperty("appCard", true);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    // The stretch of 1 gives the title the free width and leaves `control` at the end of the line.
    head->addWidget(makeWrappedLabel(title, card, "subtitle"), 1);
    if (control)
        head->addWidget(control);
    column->addLayout(head);
    if (!subtitle.isEmpty())
        column->addWidget(makeWrappedLabel(subtitle, card, "muted"));
    column->addSpacing(8);
    column->addWidget(content);
    return card;
}

// Two cards share a line from 720 px of width, else one stands under the other.
QWidget* sideBySide(QWidget* first, QWidget* second)
{
    auto* pair = new ResponsiveRow({ first, second });
    pair->setStackBelowWidth(720);
    return pair;
}

// Draws the entries in the order given and does not sort them, so the list has to arrive with the
// largest count first.
QWidget* rankingList(const QList<AgendaChartEntry>& entries)
{
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    // Has to come before the scale is read, because first() needs at least one entry.
    if (entries.isEmpty()) {
        column->addWidget(makeWrappedLabel(QStringLiteral("Nenhuma atividade agendada no período."), list, "muted"));
        return list;
    }
    // Bars are measured against the first (largest) entry; a first count of 0 leaves them all empty.
    const int top = entries.first().count;
    for (const auto& entry : entries) {
        auto* row = new QHBoxLayout;
        auto* text = new QVBoxLayout;
        // One line: a long activity name ends in an ellipsis over its bar.
        auto* label = new ElidedLabel(entry.label, list);
        label->setObjectName(QStringLiteral("agendaRankingLabel"));
        text->addWidget(label);
        auto* bar = new QProgressBar(list);
        bar->setTextVisible(false);
        bar->setFixedHeight(6);
        // A QProgressBar with a range of 0 to 0 shows a moving busy bar, so the upper bound is at
        // least 1.
        bar->setRange(0, std::max(top, 1));
        // With counts of 20 and 5 the range is 0 to 20 and the second bar is a quarter full.
        // QProgressBar ignores a value outside its range, hence the clamp. Testing `top` first
        // keeps std::clamp from getting an upper bound below 0.
        bar->setValue(top > 0 ? std::clamp(entry.count, 0, top) : 0);
        text->addWidget(bar);
        row->addLayout(text, 1);
        row->addWidget(makeWrappedLabel(QString::number(entry.count), list, "subtitle"));
        column->addLayout(row);
    }
    return list;
}

KpiCard* kpi(const QString& label, const QString& value, const QString& icon, const QString& subtitle = {})
{
    auto* card = new KpiCard(label, value, AppIconKind::calendar);
    // The constructor takes an icon kind, so the calendar is only a start value that the named
    // icon follows.
    card->setIconName(icon);
    if (!subtitle.isEmpty())
        card->setSubtitle(subtitle);
    return card;
}

// Counts the service could not give are shown as "—", never as 0.
QString agendaReportCount(const QJsonObject& summary, QStringView key)
{
    return agendaCountText(agendaCount(summary, key));
}

// Turns the summary object into the row of figures at the top of "Geral". Counts go through
// agendaReportCount(), so one that cannot be read shows a dash and leaves the other cards as they
// are.
QWidget* indicators(const QJsonObject& summary)
{
    // A missing key reads as 0 here, while a value that cannot be read gives nothing. Both leave
    // the card without its note, which needs a count of at least 1.
    const std::optional<int> withoutOutcome = agendaCount(summary, u"without_outcome", 0);
    const double rate = summary.value(u"no_show_rate").toDouble();
    const QJsonValue wait = summary.value(u"avg_wait_minutes");
    auto* attended = kpi(QStringLiteral("Atendidos"), agendaReportCount(summary, u"attended"),
        QStringLiteral("task_alt"),
        withoutOutcome.value_or(0) >= 1 ? QStringLiteral("%1 passaram sem fechar").arg(*withoutOutcome) : QString());
    attended->setLook({ {}, {}, {}, appColors().gold700 });
    // The rate is the main value and the two counts behind it form the subtitle. An unreadable
    // count shows as a dash, and its word is then chosen as for 0.
    auto* missed = kpi(QStringLiteral("Faltas e cancelamentos"), agendaRateText(rate), QStringLiteral("person_off"),
        QStringLiteral("%1 %2 · %3 %4")
            .arg(agendaReportCount(summary, u"no_show"),
                pluralWord(
                    agendaCount(summary, u"no_show").value_or(0), QStringLiteral("falta"), QStringLiteral("faltas")),
                agendaReportCount(summary, u"cancelled"),
                pluralWord(agendaCount(summary, u"cancelled").value_or(0), QStringLiteral("cancelamento"),
                    QStringLiteral("cancelamentos"))));
    if (rate > 0)
        missed->setLook({ {}, {}, appColors().danger, {} });
    // An average exists only if the service sent a number. Null or a missing key gives the dash
    // with a note, so it is not mistaken for a wait of 0 minutes. The figure is cut to whole
    // minutes, so 12.7 shows as "12 min".
    auto* waiting = wait.isDouble()
        ? kpi(QStringLiteral("Espera média"), QStringLiteral("%1 min").arg(agendaFigure(summary, u"avg_wait_minutes")),
            QStringLiteral("hourglass"))
        : kpi(QStringLiteral("Espera média"), QStringLiteral("—"), QStringLiteral("hourglass"),
            QStringLiteral("Ninguém passou pela espera"));
    return new KpiRow(
        { kpi(QStringLiteral("Agendamentos"), agendaReportCount(summary, u"total"), QStringLiteral("event_available")),
            attended, missed,
            kpi(QStringLiteral("Pacientes novos"), agendaReportCount(summary, u"new_patients"),
                QStringLiteral("person_add_alt")),
            waiting });
}

// One small text per professional, wrapped as the card's width allows.
QWidget* professionalTotals(const QJsonArray& professionals)
{
    auto* totals = new QWidget;
    auto* flow = new FlowLayout(totals, 12, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QJsonValue& value : professionals) {
        const QJsonObject entry = value.toObject();
        QString part
            = QStringLiteral("%1: %2 agendamentos")
                  .arg(entry.value(u"label").toString(QStringLiteral("—")), agendaReportCount(entry, u"count"));
        // The waiting part is left out for a professional without a numeric average.
        if (entry.value(u"avg_wait_minutes").isDouble())
            part += QStringLiteral(" · %1 min de espera").arg(agendaFigure(entry, u"avg_wait_minutes"));
        auto* label = new QLabel(part, totals);
        // The label comes from the service. Without this, QLabel would guess the format and could
        // render a name holding tags as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setProperty("textRole", QStringLiteral("muted"));
        flow->addWidget(label);
    }
    return totals;
}

} // namespace

// Sets up the frame that lasts as long as the dialog: tabs, page stack, coverage view and action
// buttons. The two report pages are only placeholders until load() at the end draws them, so
// everything redraw() touches has to exist by then.
AgendaReportDialog::AgendaReportDialog(QWidget* context, QDate day, int initialTab)
    : AppFormDialog(
        context, QStringLiteral("Relatório da agenda"), Sizing { .requestedWidth = 1120, .heightFraction = 0.78 })
    , m_tabs(
          new AppTabBar({ { QStringLiteral("Geral") }, { QStringLiteral("Envios") }, { QStringLiteral("Remarcar") } }))
    , m_pages(new QStackedWidget)
    , m_coverage(new ReminderCoverageView(
          [](QDate shown) { return readProvider(agendaApiProvider).getReminderCoverage(shown); }, day, std::nullopt))
    , m_export(makeOutlinedButton(QStringLiteral("Exportar PDF")))
    , m_refresh(makeFilledButton(QStringLiteral("Atualizar")))
{
    setObjectName(QStringLiteral("agendaReportDialog"));
    m_export->setIcon(themedIcon(QStringLiteral("picture_as_pdf"), appColors().ink));
    m_refresh->setIcon(themedIcon(QStringLiteral("refresh"), Qt::white));
    // Sending by hand is an agenda change: only for who may update the agenda.
    m_coverage->setSendingEnabled(
        canTenantAction(readProvider(authProvider).user(), QStringLiteral("agenda"), QStringLiteral("update")));
    const QDate today = readProvider(clinicClockProvider).today();
    // Has to agree with the default of m_period: the marked chip comes from m_period, but the
    // request takes its days from m_range. The empty last argument is read only for a custom
    // period.
    m_range = agendaReportRange(AgendaReportPeriod::days30, today, {});
    fields()->addFullWidthField(m_tabs);
    fields()->addFullWidthField(m_pages);
    m_general = new QWidget;
    m_reschedule = new QWidget;
    // The order of the pages has to follow the order of the tabs, since the tab index is used
    // directly as the page index. redraw() relies on positions 0 and 2 as well.
    m_pages->addWidget(m_general);
    m_pages->addWidget(m_coverage);
    m_pages->addWidget(m_reschedule);
    const int tab = std::clamp(initialTab, 0, 2);
    // Tabs and pages are both set by hand because the signal that ties them together is connected
    // only afterwards.
    m_tabs->setCurrentIndex(tab);
    m_pages->setCurrentIndex(tab);
    connect(m_tabs, &AppTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    auto* close = makeTextButton(QStringLiteral("Fechar"));
    connect(close, &QPushButton::clicked, this, [this] { closeWith(true); });
    connect(m_export, &QPushButton::clicked, this, &AgendaReportDialog::exportPdf);
    connect(m_refresh, &QPushButton::clicked, this, &AgendaReportDialog::load);
    setActions({ close, m_export, m_refresh });
    load();
}

int AgendaReportDialog::currentTab() const { return m_tabs->currentIndex(); }

// Gives the period and the three choices as they stand now; an unset choice means no restriction.
// The grouping is not part of it, so load() passes m_groupBy separately.
AgendaReportFilters AgendaReportDialog::filters() const
{
    return { m_range.from, m_range.to, m_procedure, m_professional, m_room };
}

// Handles a click on a period chip. A preset gets its days from the clinic's clock at that moment
// and loads at once, while a custom period first needs dates from the user.
void AgendaReportDialog::setPeriod(AgendaReportPeriod period)
{
    m_period = period;
    if (period == AgendaReportPeriod::custom) {
        // Marks the custom chip before the picker opens. It then reads as the current range, which
        // stays in force if the picker is cancelled.
        redraw();
        pickRange();
        return;
    }
    m_range = agendaReportRange(period, readProvider(clinicClockProvider).today(), m_range);
    load();
}

void AgendaReportDialog::pickRange()
{
    const QDate today = readProvider(clinicClockProvider).today();
    // The bounds follow the clinic's current year: on any day of 2025 they run from 1 January 2023
    // to 1 January 2026.
    DateRangeDialogSettings settings { QStringLiteral("Período do relatório"), QDate(today.year() - 2, 1, 1),
        QDate(today.year() + 1, 1, 1) };
    QPointer<AgendaReportDialog> self(this);
    // The lambda captures nothing on purpose. Its closure is gone once this statement ends, while
    // the coroutine may still be waiting, and captures would go with it. Parameters are copied
    // into the coroutine's own frame and stay valid.
    [](QPointer<AgendaReportDialog> dialog, DateRange initial, DateRangeDialogSettings settings) -> QCoro::Task<> {
        const auto picked = co_await showCompactDateRangeDialog(dialog, initial, settings);
        // The report may have been destroyed while the picker was open, so the pointer is tested
        // before any member is used. No picked range means the picker was left without a choice.
        if (!dialog || !picked)
            co_return;
        dialog->m_range = { picked->start, picked->end };
        dialog->load();
    }(self, DateRange { m_range.from, m_range.to }, settings);
}

// Asks for the report with the current members, so whoever changes one of them has to do so before
// calling this.
void AgendaReportDialog::load()
{
    // The callback ignores the exception because waitingPage() tells a failure from a running
    // request by the state of m_report.
    loadInto(this, m_report, readProvider(agendaApiProvider).getAgendaReport(filters(), m_groupBy),
        [this](std::exception_ptr) { redraw(); });
    // Draws without waiting for the answer, so a newly chosen chip, the state of the refresh
    // button and the spinner appear at once.
    redraw();
}

void AgendaReportDialog::exportPdf()
{
    // Drops a second call while an export is running. The flag is set before runExport() first
    // waits, so two quick clicks cannot both get through.
    if (m_exporting)
        return;
    runExport();
}

// Shows the PDF preview and keeps the export button disabled meanwhile. exportPdf() does not await
// the task, so errors have to be handled in here.
QCoro::Task<> AgendaReportDialog::runExport()
{
    QPointer<AgendaReportDialog> self(this);
    m_exporting = true;
    redraw();
    const QString format = QStringLiteral("dd/MM/yy");
    const QString title = QStringLiteral("Relatório da agenda — ") + m_range.from.toString(format)
        + QStringLiteral(" a ") + m_range.to.toString(format);
    // A copy taken at the click. If the filters change while the preview is still fetching, the
    // PDF keeps the period that its title names.
    const AgendaReportFilters asked = filters();
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    try {
        co_await DocumentPrintPreviewDialog::show(
            this, [asked](std::optional<QString>) { return readProvider(agendaApiProvider).getAgendaReportPdf(asked); },
            title, options);
    } catch (...) {
        // Uses the guarded pointer, since the dialog may have been destroyed during the wait.
        if (self)
            AppNotice::error(self, QStringLiteral("Não foi possível gerar o PDF agora."));
    }
    // `this` may be gone after the wait, so the members below are touched only if the dialog still
    // exists.
    if (!self)
        co_return;
    // Reached after success and after failure alike; otherwise a failed export would leave the
    // button disabled.
    m_exporting = false;
    redraw();
}

// Makes a select that writes straight into the member behind `filter`. The pointer is kept in the
// signal handler, so it has to point at something that lives as long as the dialog, not at a local
// variable.
QWidget* AgendaReportDialog::filterSelect(
    const QString& label, const QStringList& options, std::optional<QString>* filter)
{
    auto* select = new AppSelectField(label);
    select->setFixedWidth(220);
    select->setPlaceholder(QStringLiteral("Todos"));
    QList<AppSelectOption> choices { { QVariant(), QStringLiteral("Todos") } };
    QStringList shown = options;
    // A chosen value the newer report no longer lists stays visible.
    if (*filter && !filter->value().isEmpty() && !shown.contains(**filter))
        shown.prepend(**filter);
    // Each text is both the stored value and the label, so the service gets back exactly what it
    // listed.
    for (const QString& option : shown)
        choices.append({ option, option });
    select->setOptions(choices);
    // Set before the handler is connected, so putting the value in place cannot start a load. Each
    // load redraws and builds this select again, which would otherwise go round in circles.
    select->setValue(*filter ? QVariant(**filter) : QVariant());
    connect(select, &AppSelectField::valueChanged, this, [this, filter](const QVariant& value) {
        *filter = value.isNull() || value.toString().isEmpty() ? std::nullopt : std::optional(value.toString());
        load();
    });
    return select;
}

// Chooses how the series of the first chart are split. The value goes to the service with the next
// request; nothing is regrouped here.
QWidget* AgendaReportDialog::groupBySelect()
{
    auto* select = new AppSelectField(QStringLiteral("Ver por"));
    select->setObjectName(QStringLiteral("agendaReportGroupBy"));
    select->setFixedWidth(220);
    select->setOptions({ { QStringLiteral("none"), QStringLiteral("Total") },
        { QStringLiteral("procedure"), QStringLiteral("Atividade") },
        { QStringLiteral("professional"), QStringLiteral("Colaborador") },
        { QStringLiteral("room"), QStringLiteral("Sala") } });
    select->setValue(m_groupBy);
    connect(select, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // A cleared select falls back to "none", so the request still names a grouping.
        m_groupBy = value.isNull() ? QStringLiteral("none") : value.toString();
        load();
    });
    return select;
}

// Builds the chips and selects for one page. "Geral" and "Remarcar" each call it and get their own
// widgets, but both sets work on the same members, so a choice on one tab holds on the other.
QWidget* AgendaReportDialog::filterBar()
{
    const QJsonObject lists = m_report.value().value_or(QJsonObject()).value(u"filters").toObject();
    const std::pair<AgendaReportPeriod, QString> presets[] = {
        { AgendaReportPeriod::today, QStringLiteral("Hoje") },
        { AgendaReportPeriod::days7, QStringLiteral("7 dias") },
        { AgendaReportPeriod::days30, QStringLiteral("30 dias") },
        { AgendaReportPeriod::month, QStringLiteral("Este mês") },
        { AgendaReportPeriod::custom,
            m_period == AgendaReportPeriod::custom ? agendaRangeText(m_range) : QStringLiteral("Escolher período") },
    };
    QList<QWidget*> items;
    for (const auto& [period, label] : presets) {
        auto* chip = new AppTabChip(label, m_period == period,
            period == AgendaReportPeriod::custom ? std::optional(AppIconKind::dateRange) : std::nullopt);
        // `period` is captured by value because the array and the loop variable are gone by the
        // time of a click.
        connect(chip, &AppTabChip::clicked, this, [this, period] { setPeriod(period); });
        items.append(chip);
    }
    // Entries that are not text are converted, so a room sent as the number 3 is listed as "3".
    const auto texts = [&lists](const char* key) {
        QStringList values;
        for (const QJsonValue& value : lists.value(QLatin1String(key)).toArray())
            values.append(value.isString() ? value.toString() : value.toVariant().toString());
        return values;
    };
    items.append(filterSelect(QStringLiteral("Atividade"), texts("procedures"), &m_procedure));
    items.append(filterSelect(QStringLiteral("Colaborador"), texts("professionals"), &m_professional));
    items.append(filterSelect(QStringLiteral("Sala"), texts("rooms"), &m_room));
    return new FilterStrip(items);
}

// Stands in for a report page while there is no value: a spinner during loading, else a message
// with a retry button. Both report pages use it, and each call makes a new widget.
QWidget* AgendaReportDialog::waitingPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // The pages share the height of the tallest tab: centred across, a little below the tabs.
    column->setContentsMargins(24, 64, 24, 24);
    if (m_report.isLoading()) {
        column->addWidget(new BusySpinner(32, appColors().sage600, page), 0, Qt::AlignCenter);
    } else {
        QLabel* failure = makeWrappedLabel(QStringLiteral("Não foi possível carregar o relatório."), page);
        failure->setAlignment(Qt::AlignCenter);
        column->addWidget(failure);
        auto* retry = makeTextButton(QStringLiteral("Tentar de novo"), page);
        connect(retry, &QPushButton::clicked, this, &AgendaReportDialog::load);
        column->addWidget(retry, 0, Qt::AlignHCenter);
    }
    column->addStretch();
    return page;
}

// Builds the whole tab anew from m_report. Charts are made without a parent, as the cards they go
// into take them over.
QWidget* AgendaReportDialog::generalPage()
{
    if (!m_report.hasValue())
        return waitingPage();
    const QJsonObject& report = *m_report.value();
    const QJsonObject summary = report.value(u"summary").toObject();
    // The basis for the shares by professional and by room. A missing total reads as 0, which adds
    // no "Outros" slice.
    const int total = agendaFigure(summary, u"total");
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("agenda-report-general"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(filterBar());
    column->addWidget(indicators(summary));
    // Reads one list of points by its key and adds the unit shown with its values. The reference
    // to `report` is fine because the helper is used only within this call.
    const auto lines = [&report](const char* key, const QString& unit = {}) {
        AgendaChartLines read = agendaChartLines(report.value(QLatin1String(key)).toArray());
        read.unit = unit;
        return read;
    };
    column->addWidget(reportCard(QStringLiteral("Agendamentos no período"), {},
        makeAgendaLineChart(lines("series"), {}, nullptr), groupBySelect()));
    // The status chart shows each entry it gets, unlike the two share charts below, which keep six
    // and sum up the rest.
    column->addWidget(
        sideBySide(reportCard(QStringLiteral("Situação das consultas"), {},
                       makeAgendaPieChart(agendaChartEntries(report.value(u"by_status").toArray()),
                           QStringLiteral("no total"), QStringLiteral("Sem consultas no período escolhido."), nullptr)),
            reportCard(QStringLiteral("Atividades mais agendadas"), {},
                rankingList(agendaChartEntries(report.value(u"top_procedures").toArray())))));
    const QString noShare = QStringLiteral("Sem agendamento no período escolhido.");
    column->addWidget(
        sideBySide(reportCard(QStringLiteral("Quem atendeu mais"),
                       QStringLiteral("Fatia de cada profissional nos agendamentos do período."),
                       makeAgendaPieChart(agendaChartShares(report.value(u"by_professional").toArray(), total),
                           QStringLiteral("agendamentos"), noShare, nullptr)),
            reportCard(QStringLiteral("Onde teve mais movimento"),
                QStringLiteral("Fatia de cada sala nos agendamentos do período."),
                makeAgendaPieChart(agendaChartShares(report.value(u"by_room").toArray(), total),
                    QStringLiteral("agendamentos"), noShare, nullptr))));
    // The same by_professional list feeds the pie above, cut to six, and the totals here, which
    // name each listed professional.
    auto* professionals = new QWidget;
    auto* professionalsColumn = new QVBoxLayout(professionals);
    professionalsColumn->setContentsMargins(0, 0, 0, 0);
    professionalsColumn->addWidget(makeAgendaLineChart(lines("professional_series"), QStringLiteral("Média"), nullptr));
    professionalsColumn->addWidget(professionalTotals(report.value(u"by_professional").toArray()));
    column->addWidget(reportCard(QStringLiteral("Quem mais agendou"),
        QStringLiteral("Agendamentos por colaborador no período, com a média por colaborador."), professionals));
    column->addWidget(reportCard(QStringLiteral("Salas de maior movimento"),
        QStringLiteral("Agendamentos por sala no período, com a média por sala."),
        makeAgendaLineChart(lines("room_series"), QStringLiteral("Média"), nullptr)));
    column->addWidget(reportCard(QStringLiteral("Tempo de espera do paciente"),
        QStringLiteral("Da chegada até entrar no atendimento, com a média do período."),
        makeAgendaLineChart(
            lines("wait_series", QStringLiteral(" min")), QStringLiteral("Média do período"), nullptr)));
    return page;
}

// Lists the patients to call back from the same report, so the period and filters apply here too.
QWidget* AgendaReportDialog::reschedulePage()
{
    if (!m_report.hasValue())
        return waitingPage();
    QList<QJsonObject> rows;
    for (const QJsonValue& value : m_report.value()->value(u"to_reschedule").toArray())
        rows.append(value.toObject());
    // Left unset for a user who may not view the WhatsApp module; the list gets it either way.
    RescheduleListView::CallAction call;
    if (canViewModule(readProvider(authProvider).user(), QStringLiteral("whatsapp"))) {
        call = [this](const QJsonObject& row, const QString& message) {
            // Going through QVariant accepts a patient id sent as a number as well as one sent as
            // text.
            WhatsAppQuickChatDialog::show(this, row.value(u"patient_id").toVariant().toString(),
                row.value(u"patient_name").toString(QStringLiteral("Paciente")), message);
        };
    }
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("agenda-report-reschedule"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(filterBar());
    column->addWidget(new RescheduleListView(rows, call, page));
    column->addStretch(1);
    return page;
}

// Brings buttons and report pages in line with the current members. It only reads state and starts
// no request, so it can be called after any change.
void AgendaReportDialog::redraw()
{
    m_export->setText(m_exporting ? QStringLiteral("Gerando...") : QStringLiteral("Exportar PDF"));
    m_export->setEnabled(!m_exporting);
    m_refresh->setEnabled(!m_report.isLoading());
    // Both new pages are finished before the stack is touched, so the old ones stay in place until
    // their replacements exist.
    QWidget* general = generalPage();
    QWidget* reschedule = reschedulePage();
    // The new page goes in at 0 and pushes the old one to 1, which is then removed. The coverage
    // page is back at 1 before position 2 is filled below.
    m_pages->insertWidget(0, general);
    m_pages->removeWidget(m_general);
    // Deleted later, not at once: the click or selection that led here may come from a widget on
    // this very page, whose signal is still being handled.
    m_general->deleteLater();
    m_general = general;
    m_pages->insertWidget(2, reschedule);
    m_pages->removeWidget(m_reschedule);
    m_reschedule->deleteLater();
    m_reschedule = reschedule;
    // Inserting and removing pages shifts the stack's current index, so the tab bar decides again
    // which page shows.
    m_pages->setCurrentIndex(m_tabs->currentIndex());
}

QCoro::Task<> showAgendaReportDialog(QPointer<QWidget> context, QDate day, int initialTab)
{
    // The widget may be gone by the time this runs; the task then completes without opening
    // anything.
    if (!context)
        co_return;
    co_await runAppDialog(new AgendaReportDialog(context, day, initialTab), AgendaReportDialog::dialogKey);
}

} // namespace oravela

#include "moc_agenda_report_dialog.cpp"
