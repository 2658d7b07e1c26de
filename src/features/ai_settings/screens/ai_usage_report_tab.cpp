/*
 * Shows a usage report for a range of days and an optional patient, and prints the same filters as
 * a PDF. A change of filter goes through load(), which records what was asked in m_requested and
 * starts the request; loaded() then keeps, replaces or drops m_report, and redraw() picks the page
 * of the stack that fits. showReport() rebuilds the report's widgets and runs only when a new
 * answer arrives, while redraw() just updates chips, the print button and the visible page.
 * Choosing dates and printing are coroutines that must check the tab still exists after each wait.
 */
#include "features/ai_settings/screens/ai_usage_report_tab.h"

#include "core/api/ai_settings/ai_settings_api.h"
#include "core/async/load_into.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_row.h"
#include "core/widgets/dialogs/compact_date_range_dialog.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/filter_strip.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/patients/patient_picker_field.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Used for medium-risk records and also for the note that the list was cut.
const QColor mediumRiskTone(0x80, 0x60, 0x2F);
const QColor otherRiskTone(0x6F, 0x78, 0x73);
const QString helpOverview = QStringLiteral("ajuda.oravela.com.br/ia/visao-geral");

// Serves both the entries and the per-feature rows, so either kind of record must be readable by
// AiUsageTexts::risk(). A record that is not of medium risk gets the other tone, whatever its text
// says.
QLabel* riskChip(const QJsonObject& record, QWidget* parent)
{
    QLabel* chip = makeWrappedLabel(AiUsageTexts::risk(record), parent, "caption");
    chip->setWordWrap(false);
    chip->setObjectName(QStringLiteral("aiUsageRisk"));
    // QColor::name() gives the form a style sheet takes: 0x80, 0x60, 0x2F becomes "color:
    // #80602f;".
    chip->setStyleSheet(
        QStringLiteral("color: %1;").arg((AiUsageTexts::isMediumRisk(record) ? mediumRiskTone : otherRiskTone).name()));
    return chip;
}

// Expects a body without a parent and takes it over: the body becomes a child of the card's
// content and is destroyed with it when showReport() clears the page.
QWidget* reportCard(const QString& title, const QString& subtitle, QWidget* body)
{
    auto* card = new AppSurfaceCard;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(makeWrappedLabel(title, content, "subtitle"));
    column->addWidget(makeWrappedLabel(subtitle, content, "caption"));
    body->setParent(content);
    column->addWidget(body);
    card->setContent(content);
    return card;
}

// Made without a parent, because reportCard() adopts whatever body it is given.
QLabel* centredNote(const QString& text)
{
    QLabel* note = makeWrappedLabel(text, nullptr, "muted");
    note->setAlignment(Qt::AlignCenter);
    return note;
}

QWidget* entryRow(const QJsonObject& entry, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("aiUsageEntry"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    QLabel* when = makeWrappedLabel(AiUsageTexts::moment(entry, readProvider(clinicClockProvider)), row, "caption");
    // A fixed width makes the titles start at the same place in each row, whatever the length of
    // the moment's text.
    when->setFixedWidth(110);
    line->addWidget(when, 0, Qt::AlignTop);
    auto* middle = new QVBoxLayout;
    QLabel* title = makeWrappedLabel(AiUsageTexts::title(entry), row);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    middle->addWidget(title);
    // An entry without detail gets no second label, so no blank line is left under its title.
    if (const QString detail = AiUsageTexts::detail(entry); !detail.isEmpty())
        middle->addWidget(makeWrappedLabel(detail, row, "caption"));
    line->addLayout(middle, 1);
    line->addWidget(riskChip(entry, row), 0, Qt::AlignTop);
    return row;
}

// Returns a parentless body for reportCard(). A missing or mistyped "entries" value reads as an
// empty array and so gives the same note as a period without use.
QWidget* entriesBody(const QJsonObject& report)
{
    const QJsonArray entries = report.value(u"entries").toArray();
    if (entries.isEmpty())
        return centredNote(QString::fromUtf8("Nenhum uso de IA no período escolhido."));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    for (const QJsonValue& entry : entries)
        column->addWidget(entryRow(entry.toObject(), body));
    // Reached only with at least one entry, since an empty list has already returned its note.
    if (report.value(u"truncated").toBool()) {
        QLabel* cut
            = makeWrappedLabel(QString::fromUtf8("Lista cortada nos registros mais recentes. Escolha um período "
                                                 "menor para ver o restante."),
                body, "caption");
        cut->setObjectName(QStringLiteral("aiUsageTruncated"));
        cut->setStyleSheet(QStringLiteral("color: %1;").arg(mediumRiskTone.name()));
        column->addWidget(cut);
    }
    return body;
}

// Follows the same pattern as entriesBody(): a note when there are no rows, otherwise one line for
// each feature with its name, risk and count.
QWidget* byFeatureBody(const QJsonObject& report)
{
    const QJsonArray rows = report.value(u"by_feature").toArray();
    if (rows.isEmpty())
        return centredNote(QString::fromUtf8("Nenhuma chamada de IA no período escolhido."));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        auto* line = new QHBoxLayout;
        line->addWidget(makeWrappedLabel(row.value(u"feature_label").toVariant().toString(), body), 1);
        line->addWidget(riskChip(row, body));
        // The count goes through QVariant because QJsonValue::toString() gives an empty string for
        // a number; this way a JSON 12 becomes "12".
        QLabel* count = makeWrappedLabel(row.value(u"count").toVariant().toString(), body);
        // The fixed width and right alignment keep the counts in one column from row to row.
        count->setFixedWidth(64);
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        count->setStyleSheet(QStringLiteral("font-weight: 600;"));
        line->addWidget(count);
        column->addLayout(line);
    }
    return body;
}

} // namespace

// The order matters: the range is set before buildFilters(), whose custom chip writes it in its
// label, and load() comes last because its redraw() touches the chips, the print button and all
// three pages of the stack.
AiUsageReportTab::AiUsageReportTab(QWidget* parent)
    : QWidget(parent)
    , m_scaffold(new PageScaffold(this))
{
    setObjectName(QStringLiteral("aiUsageReportTab"));
    // Today is taken from the clinic's clock, not the computer's, so the periods follow the
    // clinic's date.
    const QDate today = readProvider(clinicClockProvider).today();
    m_range = aiUsageRange(AiUsagePeriod::days30, today, {});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QString::fromUtf8("Uso de inteligência artificial"));
    header->setSubtitle(QString::fromUtf8("O que a IA fez em cada atendimento, para imprimir e apresentar numa "
                                          "fiscalização do CRM (Resolução CFM nº 2.454/2026)."));
    m_scaffold->setHeader(header);
    m_scaffold->setToolbar(buildFilters());
    m_scaffold->setScrollable(true);
    m_body = new QStackedWidget;
    m_loading = LoadingState::spinner(m_body);
    m_error = new QWidget(m_body);
    auto* errorColumn = new QVBoxLayout(m_error);
    QLabel* errorText = makeWrappedLabel(QString::fromUtf8("Não foi possível carregar o relatório."), m_error);
    errorText->setAlignment(Qt::AlignCenter);
    errorColumn->addWidget(errorText);
    QPushButton* retry = makeTextButton(QStringLiteral("Tentar de novo"), m_error);
    // Trying again reads the filters afresh, so it asks for what is selected at that moment.
    connect(retry, &QPushButton::clicked, this, &AiUsageReportTab::load);
    errorColumn->addWidget(retry, 0, Qt::AlignHCenter);
    errorColumn->addStretch(1);
    m_content = new QWidget(m_body);
    m_contentColumn = new QVBoxLayout(m_content);
    m_contentColumn->setContentsMargins(0, 0, 0, 0);
    m_contentColumn->setSpacing(16);
    // The three pages are alternatives; redraw() chooses between them by pointer, so their order
    // here has no meaning.
    for (QWidget* page : { m_loading, m_error, m_content })
        m_body->addWidget(page);
    m_scaffold->setContent(m_body);
    // The task ends once the request has been started and does not wait for its answer.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    // The scaffold stays in its data state from here on; loading and failure are shown by the
    // stack inside it.
    m_scaffold->setStatus(PageStatus::data);
    load();
}

AiUsageReportTab::~AiUsageReportTab() = default;

QWidget* AiUsageReportTab::buildFilters()
{
    auto* filters = new QWidget;
    auto* column = new QVBoxLayout(filters);
    column->setContentsMargins(0, 0, 0, 0);
    QList<QWidget*> strip;
    // The order is part of the logic: redraw() turns each chip's index into an AiUsagePeriod to
    // find the selected one, and takes the last chip as the custom one. A new period must be
    // placed in step with the enum.
    const QList<std::pair<QString, AiUsagePeriod>> periods { { QStringLiteral("30 dias"), AiUsagePeriod::days30 },
        { QString::fromUtf8("Este mês"), AiUsagePeriod::month }, { QStringLiteral("Este ano"), AiUsagePeriod::year },
        { AiUsageTexts::customChipLabel(m_period, m_range), AiUsagePeriod::custom } };
    for (const auto& [label, period] : periods) {
        auto* chip = new AppTabChip(label, period == m_period, std::nullopt);
        chip->setObjectName(QStringLiteral("aiUsagePeriod"));
        if (period == AiUsagePeriod::custom)
            chip->setIconName(QStringLiteral("date_range"));
        connect(chip, &QAbstractButton::clicked, this, [this, period] { setPeriod(period); });
        m_chips.append(chip);
        strip.append(chip);
    }
    m_print = makeOutlinedButton(QStringLiteral("Imprimir relatório"));
    m_print->setObjectName(QStringLiteral("aiUsagePrint"));
    m_print->setIcon(themedIcon(u"print", appColors().sage700));
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    strip.append(m_print);
    column->addWidget(new FilterStrip(strip));
    m_patient = new PatientPickerField(QStringLiteral("Paciente (opcional)"));
    m_patient->setMaximumWidth(420);
    // An empty optional means the patient was cleared, which returns the report to the whole
    // clinic. Storing the patient and loading go together, so the subtitle in showReport() can
    // rely on m_selectedPatient.
    connect(m_patient, &PatientPickerField::patientChanged, this, [this](const std::optional<QJsonObject>& patient) {
        m_selectedPatient = patient;
        load();
    });
    column->addWidget(m_patient);
    return filters;
}

// The other periods load at once. The custom one first redraws, so its chip is marked while the
// dialog is open, and loads only after dates are chosen; closing the dialog without a choice
// starts no request.
void AiUsageReportTab::setPeriod(AiUsagePeriod period)
{
    m_period = period;
    m_range = aiUsageRange(period, readProvider(clinicClockProvider).today(), m_range);
    if (period == AiUsagePeriod::custom) {
        redraw();
        pickRange();
        return;
    }
    load();
}

// Runs on after setPeriod() has returned, which does not wait for it. The dates last chosen are
// offered as the starting point.
QCoro::Task<> AiUsageReportTab::pickRange()
{
    // The tab may be destroyed while the dialog is open; the guarded pointer then reads null and
    // no member is touched.
    QPointer<AiUsageReportTab> self(this);
    const int year = readProvider(clinicClockProvider).today().year();
    DateRangeDialogSettings settings;
    settings.title = QString::fromUtf8("Período do relatório");
    // The selectable days run from 1 January two years back to 1 January of next year: in 2026,
    // from 1 January 2024 to 1 January 2027.
    settings.firstDate = QDate(year - 2, 1, 1);
    settings.lastDate = QDate(year + 1, 1, 1);
    const DateRange initial { m_range.from, m_range.to };
    QCoro::Task<std::optional<DateRange>> asking = showCompactDateRangeDialog(this, initial, settings);
    const std::optional<DateRange> chosen = co_await std::move(asking);
    if (!self || !chosen)
        co_return;
    // Set again after the wait, so that period and range agree even if the period was changed in
    // the meantime.
    m_period = AiUsagePeriod::custom;
    m_range = { chosen->start, chosen->end };
    load();
}

// Reads the current selection. An empty patient id stands for everyone, and load() and print()
// turn it into an absent optional. The id goes through QVariant so that both a JSON number and a
// string give text, 42 and "42" alike.
AiUsageReportTab::Filters AiUsageReportTab::filters() const
{
    return { m_range, m_selectedPatient ? m_selectedPatient->value(u"id").toVariant().toString() : QString() };
}

// Leaves m_report alone, so a report already on screen stays visible until the new answer is dealt
// with in loaded().
void AiUsageReportTab::load()
{
    // Kept as a member because loaded() needs to know which filters the answer belongs to, and the
    // selection may have moved on by then.
    m_requested = filters();
    const Filters asked = m_requested;
    const std::optional<QString> patient
        = asked.patientId.isEmpty() ? std::nullopt : std::optional<QString>(asked.patientId);
    // The newest request wins: an older answer arriving late is dropped by the ticket.
    loadInto(this, m_loads,
        readProvider(aiSettingsApiProvider).getAiUsageReport(asked.range.from, asked.range.to, patient),
        [this](std::exception_ptr error) { loaded(error); });
    // Drawn after the request has started, so that the print button and the stack reflect the
    // loading state.
    redraw();
}

// On success the answer and its filters are stored together and the widgets rebuilt. On failure
// the filters decide: with patient 7's report on screen and patient 9 asked for, the report is
// dropped and the error page appears; a failed refresh of patient 7 keeps it and shows a notice.
// With no report at all, redraw() shows the error page without a notice.
void AiUsageReportTab::loaded(std::exception_ptr error)
{
    m_failed = bool(error);
    if (!error) {
        m_report = *m_loads.value();
        m_reportFilters = m_requested;
        showReport();
    } else if (m_report && !(m_reportFilters == m_requested)) {
        // A report of other dates or another patient must not pass for the one asked for.
        m_report.reset();
    } else if (m_report) {
        // The report on screen stays, but the failed refresh is told rather than passed over.
        AppNotice::error(this, QString::fromUtf8("Não foi possível carregar o relatório."));
    }
    redraw();
}

// Brings chips, button and page in line with the members. It does not rebuild the report, so it
// can be called freely on any change of state.
void AiUsageReportTab::redraw()
{
    for (int index = 0; index < m_chips.size(); ++index)
        m_chips.at(index)->setSelected(AiUsagePeriod(index) == m_period);
    m_chips.last()->setText(AiUsageTexts::customChipLabel(m_period, m_range));
    // The label's width changes with the dates, so the layout is told to ask for the chip's size
    // again.
    m_chips.last()->updateGeometry();
    m_print->setText(m_printing ? QStringLiteral("Gerando...") : QStringLiteral("Imprimir relatório"));
    // Printing waits for a running load and for an earlier print to end.
    m_print->setEnabled(!m_printing && !m_loads.isLoading());
    // A report wins over the other states, which keeps it on screen during a refresh. Without one,
    // the error page needs a failure with no load running, so trying again switches back to the
    // spinner.
    if (m_report)
        m_body->setCurrentWidget(m_content);
    else
        m_body->setCurrentWidget(m_failed && !m_loads.isLoading() ? m_error : m_loading);
}

// Requires m_report to be set; loaded() fills it just before the call.
void AiUsageReportTab::showReport()
{
    // takeAt() hands over the item but not its widget, so both are deleted. The closing stretch
    // has no widget, and deleting the null pointer does nothing.
    while (QLayoutItem* item = m_contentColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QJsonObject& report = *m_report;
    // Each tuple holds the label, the key handed to AiUsageTexts::total(), the icon kind and the
    // icon's name.
    const QList<std::tuple<QString, const char16_t*, AppIconKind, QString>> totals {
        { QStringLiteral("Registros de IA"), u"entries", AppIconKind::description, QStringLiteral("auto_awesome") },
        { QStringLiteral("Pacientes"), u"patients", AppIconKind::description, QStringLiteral("people_outline") },
        { QString::fromUtf8("Gravações"), u"recordings", AppIconKind::mic, QStringLiteral("mic") },
        { QStringLiteral("Resumos"), u"summaries", AppIconKind::description, QStringLiteral("summarize") },
        { QStringLiteral("Chamadas de IA"), u"ai_calls", AppIconKind::description, QStringLiteral("memory") },
    };
    QList<KpiCard*> cards;
    for (const auto& [label, key, icon, iconName] : totals) {
        auto* card = new KpiCard(label, AiUsageTexts::total(report, key), icon);
        card->setObjectName(QStringLiteral("aiUsageTotal"));
        card->setIconName(iconName);
        cards.append(card);
    }
    m_contentColumn->addWidget(new KpiRow(cards, m_content));
    // The subtitle names the chosen patient, or says "paciente" when the record has no text under
    // "full_name".
    const QString subtitle = m_selectedPatient
        ? QStringLiteral("Histórico de IA de ")
            + m_selectedPatient->value(u"full_name").toString(QStringLiteral("paciente"))
            + QStringLiteral(" no período.")
        : QString::fromUtf8(
            "Cada gravação, resumo, receita, exame e mensagem da Secretária IA no período, com o paciente.");
    m_contentColumn->addWidget(reportCard(QStringLiteral("Uso de IA no atendimento"), subtitle, entriesBody(report)));
    m_contentColumn->addWidget(reportCard(QString::fromUtf8("Uso de IA na clínica, por função"),
        QString::fromUtf8("Todas as chamadas de IA do período, inclusive as que não são de atendimento (financeiro, "
                          "marketing, suporte)."),
        byFeatureBody(report)));
    m_contentColumn->addWidget(makeWrappedLabel(
        QString::fromUtf8(
            "Mensagem automática de texto pronto (confirmação de consulta, lembrete, aniversário) não usa "
            "IA e por isso não entra neste relatório. A classificação de risco é a do Anexo II da "
            "resolução e está detalhada em ")
            + helpOverview + u'.',
        m_content, "caption"));
    m_contentColumn->addStretch(1);
    // Made anew on a page already on screen: each part is shown by hand.
    for (int index = 0; index < m_contentColumn->count(); ++index) {
        // The stretch at the end is an item without a widget, hence the check.
        if (QWidget* widget = m_contentColumn->itemAt(index)->widget())
            widget->show();
    }
}

// Holds m_printing from the click until the preview's task ends, which turns the button to
// "Gerando..." and makes a second call return at once.
QCoro::Task<> AiUsageReportTab::print()
{
    if (m_printing)
        co_return;
    QPointer<AiUsageReportTab> self(this);
    m_printing = true;
    redraw();
    // The filters are copied once, so the PDF and the title in the preview refer to the same dates
    // even if the selection changes while it is open.
    const Filters asked = filters();
    const std::optional<QString> patient
        = asked.patientId.isEmpty() ? std::nullopt : std::optional<QString>(asked.patientId);
    // The loader captures values and not the tab, so it can still be called after the tab is gone.
    // Its own argument is ignored, and the template selector is switched off below.
    PdfLoader loader = [asked, patient](std::optional<QString>) {
        return readProvider(aiSettingsApiProvider).getAiUsageReportPdf(asked.range.from, asked.range.to, patient);
    };
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    try {
        QCoro::Task<> showing
            = DocumentPrintPreviewDialog::show(this, std::move(loader), AiUsageTexts::printTitle(asked.range), options);
        co_await std::move(showing);
    } catch (...) {
        // A failure can arrive after the tab was closed, and then there is no widget to show the
        // notice on.
        if (self)
            AppNotice::error(this, QString::fromUtf8("Não foi possível gerar o relatório agora."));
    }
    if (!self)
        co_return;
    // Reached after success and after a caught failure alike, so the button becomes usable again
    // in both cases.
    m_printing = false;
    redraw();
}

} // namespace oravela

#include "moc_ai_usage_report_tab.cpp"
