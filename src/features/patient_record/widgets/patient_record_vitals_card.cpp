/*
 * Shows the readings found in a patient's notes, or the growth chart when the reply has growth
 * data, with a header to switch between them. One request brings the whole reply; a choice then
 * just redraws from it. Each redraw replaces header and body together, while the footnote below
 * and the growth chart survive. The header takes one of two forms by width and number of choices,
 * and the form last built is remembered so that a resize rebuilds the card only when the form must
 * change.
 */
#include "features/patient_record/widgets/patient_record_vitals_card.h"

#include "core/api/patient_record/patient_record_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "features/patient_record/models/vitals_summaries.h"
#include "features/patient_record/widgets/patient_growth_chart.h"
#include "features/patient_record/widgets/record_line_chart.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace oravela {

namespace {

QStringList vitalsChartLabels(const JsonList& readings)
{
    QStringList labels;
    for (const QJsonObject& reading : readings) {
        // An unreadable date becomes an empty label, so the labels still match the values by
        // position.
        const QDate day = serviceClinicDay(reading.value(u"date")).value_or(QDate());
        labels.append(day.toString(QStringLiteral("dd/MM/yy")));
    }
    return labels;
}

QList<double> vitalsChartValues(const JsonList& readings, const char* key)
{
    QList<double> values;
    // A reading without the key, or with something other than a number there, is drawn as 0 and
    // not left out, for the same match by position.
    for (const QJsonObject& reading : readings)
        values.append(reading.value(QLatin1String(key)).toDouble(0));
    return values;
}

// The colours are pointers to members of the palette, not colour values, so the series is not tied
// to one brightness.
QList<RecordChartSeries> vitalsChartSeries(const QString& listKey, const JsonList& readings)
{
    // The accent's tertiary, in both brightnesses.
    const AppThemeColor tertiary = &AppColorsExt::sage500;
    // A pressure reading holds two numbers and gives two lines over the same labels. The other
    // lists keep their number under "value" and give one line.
    if (listKey == u"blood_pressure")
        return { { QStringLiteral("Sistólica"), &AppColorsExt::danger, vitalsChartValues(readings, "systolic") },
            { QStringLiteral("Diastólica"), &AppColorsExt::sage600, vitalsChartValues(readings, "diastolic") } };
    const QList<double> values = vitalsChartValues(readings, "value");
    if (listKey == u"weight")
        return { { QStringLiteral("Peso (kg)"), &AppColorsExt::sage600, values } };
    if (listKey == u"pain")
        return { { QStringLiteral("Dor (0 a 10)"), &AppColorsExt::danger, values } };
    if (listKey == u"hba1c")
        return { { QStringLiteral("HbA1c (%)"), tertiary, values } };
    if (listKey == u"glucose")
        return { { QStringLiteral("Glicemia (mg/dL)"), tertiary, values } };
    if (listKey == u"vitamin_d")
        return { { QStringLiteral("Vitamina D (ng/mL)"), tertiary, values } };
    // Any key not matched above ends here, so a new kind of reading needs its own branch or it is
    // labelled TSH.
    return { { QStringLiteral("TSH (mUI/L)"), tertiary, values } };
}

} // namespace

PatientRecordVitalsCard::PatientRecordVitalsCard(QString patientId, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
{
    setObjectName(QStringLiteral("patientRecordVitalsCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new AppSurfaceCard(this);
    card->setPadding(QMargins(16, 16, 16, 16));
    outer->addWidget(card);
    auto* inner = new QWidget;
    m_column = new QVBoxLayout(inner);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    auto* footnote
        = new QLabel(QStringLiteral("Lido do texto das evoluções. Confira no registro antes de decidir."), inner);
    footnote->setProperty("textRole", QStringLiteral("caption"));
    m_column->addWidget(footnote);
    card->setContent(inner);
    // Loading comes last because it draws at once and needs the column. The drawn content goes in
    // at place 0, which keeps the footnote under it.
    load();
}

void PatientRecordVitalsCard::load()
{
    std::optional<QCoro::Task<QJsonObject>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(patientRecordApiProvider).patientRecordVitals(m_patientId));
    }
    loadInto(this, m_state, std::move(*task), [this](std::exception_ptr error) {
        // The error is tested first, as a failed load may have no value to read. Growth data makes
        // growth the choice after each load that succeeds, also after a retry; without it the
        // choice stays as it was.
        if (!error && m_state.value()->value(u"growth").isObject())
            m_choice = QStringLiteral("growth");
        redraw();
    });
    redraw();
}

bool PatientRecordVitalsCard::wantsChips(qsizetype choices) const
{
    // The header gets the card's width less its 16 px padding on each side.
    return choices > 3 && width() - 32 < 520;
}

void PatientRecordVitalsCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_state.hasValue())
        return;
    const QJsonObject& reply = *m_state.value();
    // This must count the choices as buildHeader does, with none when every list is empty and
    // there is no growth. If the two differed, the comparison below could rebuild the card on
    // resize after resize.
    const bool empty = !reply.value(u"growth").isObject() && vitalsAllEmpty(reply);
    if (wantsChips(empty ? 0 : offeredVitalsChoices(reply).size()) != m_chipHeader)
        redraw();
}

void PatientRecordVitalsCard::choose(const QString& choice)
{
    // No request is made here, since the reply already held has the lists for the other choices.
    m_choice = choice;
    redraw();
}

void PatientRecordVitalsCard::redraw()
{
    // The growth chart outlives a redraw: its chosen indicator stays.
    if (m_growth) {
        // The chart is a child of the old content and would be destroyed with it, so it moves to
        // the card first. It waits there hidden, and stays hidden if the new choice is not growth.
        m_growth->hide();
        m_growth->setParent(this);
    }
    // A choice made from the keyboard draws the card anew: the keyboard stays on that choice.
    const QString focused = focusedPartOf(m_content);
    delete m_content;
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(buildHeader(m_content));
    column->addWidget(buildBody(m_content));
    m_column->insertWidget(0, m_content);
    m_content->show();
    // The new parts are walked where the card stands, not after what was drawn below it since.
    keepTabStopsInPlace(this);
    refocusPart(m_content, focused);
}

QWidget* PatientRecordVitalsCard::buildHeader(QWidget* parent)
{
    // Before the first answer an empty object stands in for the reply, so the header can be built
    // in each load state.
    const QJsonObject reply = m_state.value().value_or(QJsonObject {});
    const bool growth = reply.value(u"growth").isObject();
    auto* header = new QWidget(parent);
    auto* title
        = new QLabel(growth ? QStringLiteral("Crescimento") : QStringLiteral("Peso e pressão nas evoluções"), header);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    const QList<VitalsChoice> choices
        = !growth && vitalsAllEmpty(reply) ? QList<VitalsChoice> {} : offeredVitalsChoices(reply);
    // Stored for resizeEvent, which compares it with the form the new width asks for.
    m_chipHeader = wantsChips(choices.size());
    if (m_chipHeader) {
        auto* column = new QVBoxLayout(header);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(title);
        auto* chips = new QWidget(header);
        chips->setObjectName(QStringLiteral("vitalsChoiceChips"));
        auto* flow = new FlowLayout(chips, 8, 8);
        for (const VitalsChoice& choice : choices) {
            auto* chip = new AppTabChip(choice.label, choice.key == m_choice, std::nullopt, chips);
            chip->setDensity(AppTabChip::Density::compact);
            // Copied for the click, because the list of choices is local to this method.
            const QString key = choice.key;
            connect(chip, &AppTabChip::clicked, this, [this, key] { choose(key); });
            flow->addWidget(chip);
        }
        column->addWidget(chips);
        return header;
    }
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(title, 1);
    if (choices.isEmpty())
        return header;
    QList<AppSegmentedItem> items;
    for (const VitalsChoice& choice : choices) {
        const QString key = choice.key;
        items.append({ choice.label, key == m_choice, [this, key] { choose(key); }, std::nullopt });
    }
    row->addWidget(new AppSegmentedBar(items, header));
    return header;
}

QWidget* PatientRecordVitalsCard::buildBody(QWidget* parent)
{
    // The order of the tests matters: failure first, then waiting, then growth, and only then the
    // check for empty lists. A child with growth data but no readings thus gets the chart and not
    // the hint about what to write.
    if (m_state.status() == LoadStatus::failed) {
        auto* row = new QWidget(parent);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new QLabel(QStringLiteral("Não deu para ler o peso e a pressão das evoluções."), row), 1);
        QPushButton* retry = makeTextButton(QStringLiteral("Tentar de novo"), row);
        connect(retry, &QPushButton::clicked, this, &PatientRecordVitalsCard::load);
        line->addWidget(retry);
        return row;
    }
    if (!m_state.hasValue()) {
        auto* bar = new QProgressBar(parent);
        // A range of 0 to 0 turns the bar into Qt's busy indicator, with no percentage to show.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        return bar;
    }
    const QJsonObject& reply = *m_state.value();
    if (m_choice == u"growth" && reply.value(u"growth").isObject()) {
        // Made on first need and then reused, so that its chosen indicator lasts; new data goes in
        // through setGrowth.
        if (!m_growth)
            m_growth = new PatientGrowthChart;
        m_growth->setGrowth(reply.value(u"growth").toObject());
        m_growth->setParent(parent);
        // setParent hides a widget, and the chart was hidden by redraw too, so it has to be shown
        // again.
        m_growth->show();
        return m_growth;
    }
    if (vitalsAllEmpty(reply)) {
        auto* text
            = new QLabel(QStringLiteral("Nenhum peso ou pressão nas evoluções deste paciente. Escreva na evolução, "
                                        "por exemplo, \"Peso: 72,5 kg\", \"Altura: 1,65\", \"PA: 120/80\", "
                                        "\"Escala de dor: 7/10\" e \"Glicemia: 92 mg/dL\", e a curva e o IMC "
                                        "aparecem aqui."),
                parent);
        text->setWordWrap(true);
        return text;
    }
    // The key found here selects the readings, the summary and the series, so the three speak of
    // the same list even when the stored choice is not itself used as the key.
    const QString listKey = vitalsListKey(reply, m_choice);
    const JsonList readings = readList(reply, listKey);
    auto* body = new QWidget(parent);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* summary = new QLabel(vitalsSummary(listKey, readings), body);
    summary->setObjectName(QStringLiteral("vitalsSummary"));
    summary->setWordWrap(true);
    column->addWidget(summary);
    const double height = reply.value(u"height").toObject().value(u"value").toDouble(0);
    // The index needs a weight and a height. A missing height reads as 0 and drops the line, and
    // the weight is that of the last reading in the list.
    if (listKey == u"weight" && !readings.isEmpty() && height > 0)
        column->addWidget(new QLabel(bmiSummary(readings.last().value(u"value").toDouble(), height), body));
    // Without readings the summary stands alone, with no empty chart under it.
    if (!readings.isEmpty())
        column->addWidget(makeRecordLineChart(vitalsChartLabels(readings), vitalsChartSeries(listKey, readings),
            listKey == u"pain", QString(), 220, body));
    return body;
}

} // namespace oravela

#include "moc_patient_record_vitals_card.cpp"
