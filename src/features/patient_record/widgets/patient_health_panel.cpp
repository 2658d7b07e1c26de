/*
 * Shows the vitals card and, under it, a section built from the service's reply for one metric and
 * one period. A choice of metric or period stores the new value and calls load, which starts a
 * request and redraws at once; the answer redraws again when it arrives. The section is thrown
 * away and rebuilt on each redraw from the load state, the metric and the number of days, so
 * nothing that must last may be kept in its widgets. The vitals card stands outside the section
 * and loads by itself.
 */
#include "features/patient_record/widgets/patient_health_panel.h"

#include "core/api/patient_record/patient_record_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "features/patient_record/models/vitals_summaries.h"
#include "features/patient_record/widgets/patient_record_vitals_card.h"
#include "features/patient_record/widgets/record_line_chart.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

PatientHealthPanel::PatientHealthPanel(QString patientId, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
{
    setObjectName(QStringLiteral("patientHealthPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* inner = new QWidget(scroll);
    m_column = new QVBoxLayout(inner);
    m_column->setContentsMargins(0, 8, 0, 8);
    m_column->setSpacing(16);
    m_vitals = new PatientRecordVitalsCard(m_patientId, inner);
    // The card takes place 0 and the stretch place 1. The section is later inserted at 1, which
    // pushes the stretch down and keeps the content at the top of the scroll area.
    m_column->addWidget(m_vitals);
    m_column->addStretch(1);
    // The inner widget gets its layout before it is handed to the scroll area, as Qt asks; with a
    // layout added later it would not show.
    scroll->setWidget(inner);
    load();
}

void PatientHealthPanel::load()
{
    // The optional lets the task leave the block below, so the owner guard covers just the making
    // of the request and is gone before loadInto takes the task over.
    std::optional<QCoro::Task<QJsonObject>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(patientRecordApiProvider).patientHealth(m_patientId, m_days, m_type));
    }
    // The ticket of the newest load drops a slower answer for an earlier metric or period.
    loadInto(this, m_state, std::move(*task), [this](std::exception_ptr) { redraw(); });
    // Draws the state as loadInto leaves it, without waiting for the answer. The callback needs no
    // look at its exception, because redraw reads the failure from the state.
    redraw();
}

void PatientHealthPanel::chooseMetric(const QString& type)
{
    // The reply carries one series, for the type and days asked for, so another metric needs
    // another request and not just a redraw. Choosing the same metric again asks again.
    m_type = type;
    load();
}

void PatientHealthPanel::chooseDays(int days)
{
    m_days = days;
    load();
}

void PatientHealthPanel::redraw()
{
    // A card or period chosen from the keyboard is drawn anew: the keyboard stays on it, not at the window's start.
    const QString focused = focusedPartOf(m_section);
    // The focused part has to be read before this delete, since its widget goes with the old
    // section. Deleting also frees place 1 in the column, where the new section goes.
    delete m_section;
    // It has no parent until insertWidget puts it into the column. Showing it before that would
    // open it as a window of its own.
    m_section = new QWidget;
    m_section->setObjectName(QStringLiteral("patientHealthAppData"));
    auto* column = new QVBoxLayout(m_section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Failure is tested before the value, so the error and its retry appear even if the state
    // still holds an earlier reply.
    if (m_state.status() == LoadStatus::failed) {
        auto* error = new ErrorState(QStringLiteral("Não foi possível carregar os dados de saúde."), m_section);
        connect(error, &ErrorState::retryRequested, this, &PatientHealthPanel::load);
        column->addWidget(error);
    } else if (!m_state.hasValue()) {
        column->addWidget(LoadingState::cards(4, m_section));
    } else if (m_state.value()->value(u"latest").toObject().isEmpty()) {
        // A reply without `latest`, or with something other than an object there, also lands here,
        // because toObject then gives an empty object.
        auto* empty = new EmptyState(QStringLiteral("O paciente ainda não compartilhou dados de saúde."),
            QStringLiteral("No app do paciente, em Perfil › Dados de saúde, ele escolhe o que compartilhar do Apple "
                           "Health ou do Health Connect."),
            PageStateIconKind::inbox, m_section);
        empty->setIconName(QStringLiteral("monitor_heart_outlined"));
        column->addWidget(empty);
    } else {
        column->addWidget(buildCards(*m_state.value(), m_section));
        column->addWidget(buildChart(*m_state.value(), m_section));
    }
    m_column->insertWidget(1, m_section);
    m_section->show();
    refocusPart(m_section, focused);
}

QWidget* PatientHealthPanel::buildCards(const QJsonObject& reply, QWidget* parent)
{
    auto* wrap = new QWidget(parent);
    auto* flow = new FlowLayout(wrap, 12, 12);
    const QJsonObject latest = reply.value(u"latest").toObject();
    const QJsonObject types = reply.value(u"types").toObject();
    // QJsonObject walks its keys in sorted order, so the cards follow the metric keys and not the
    // order in which the service wrote them.
    for (auto it = latest.begin(); it != latest.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const QString key = it.key();
        // A metric with a figure for today shows that one in place of `value`. With today 4200 and
        // value 9000 the card shows 4200, and the subtitle starts with "hoje". A figure that is
        // not a number shows as 0.
        const QJsonValue shown = entry.contains(u"today") ? entry.value(u"today") : entry.value(u"value");
        auto* card = new KpiCard(entry.value(u"label").toString(key),
            formatHealthValue(shown.toDouble(0), entry.value(u"unit").toString()), AppIconKind::tune, wrap);
        card->setIconName(healthMetricIconName(key));
        card->setObjectName(QStringLiteral("healthMetric_") + key);
        card->setCardWidth(220);
        // Without a readable time the card gets no subtitle at all, not even the "hoje" part.
        if (const std::optional<QDateTime> at = serviceClinicTime(entry.value(u"at")))
            card->setSubtitle((entry.contains(u"today") ? QStringLiteral("hoje · último dado ") : QString())
                + at->toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        // The chart looks its label and unit up in `types`, so a metric missing there is shown but
        // cannot be chosen.
        card->setTappable(types.contains(key));
        if (types.contains(key))
            connect(card, &KpiCard::clicked, this, [this, key] { chooseMetric(key); });
        flow->addWidget(card);
    }
    return wrap;
}

QWidget* PatientHealthPanel::buildChart(const QJsonObject& reply, QWidget* parent)
{
    auto* card = new AppSurfaceCard(parent);
    card->setPadding(QMargins(16, 16, 16, 16));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // When the reply does not list the chosen metric, its key stands in as the label and the unit
    // stays empty, so the values are drawn unscaled.
    const QJsonObject type = reply.value(u"types").toObject().value(m_type).toObject();
    const QString label = type.value(u"label").toString(m_type);
    const QString unit = type.value(u"unit").toString();
    auto* row = new QHBoxLayout;
    auto* title = new QLabel(
        label + QStringLiteral(" · últimos ") + QString::number(m_days) + QStringLiteral(" dias"), content);
    title->setObjectName(QStringLiteral("healthChartTitle"));
    // The metric's name comes from the service: never markup.
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    row->addWidget(title, 1);
    QList<AppSegmentedItem> periods;
    for (const int days : { 7, 30, 90 })
        periods.append({ QString::number(days) + QStringLiteral(" d"), days == m_days,
            [this, days] { chooseDays(days); }, std::nullopt });
    row->addWidget(new AppSegmentedBar(periods, content));
    column->addLayout(row);
    column->addSpacing(12);
    QStringList labels;
    QList<double> values;
    // Durations come in minutes and are drawn in hours: 450 with unit "min" becomes 7.5, and the
    // series is marked "(h)". Other units pass through divided by 1. The scaling and the label
    // must change together.
    const bool minutes = unit == u"min";
    for (const QJsonObject& point : readList(reply, u"series")) {
        // An unreadable date gives an empty label instead of skipping the point, so labels and
        // values stay the same length and match by position.
        labels.append(parseServiceDate(point.value(u"date")).value_or(QDate()).toString(u"dd/MM"));
        values.append(point.value(u"value").toDouble(0) / (minutes ? 60.0 : 1.0));
    }
    const QString seriesLabel = label + QStringLiteral(" (") + (minutes ? QStringLiteral("h") : unit) + u')';
    column->addWidget(makeRecordLineChart(labels, { { seriesLabel, &AppColorsExt::sage600, values } }, true,
        QStringLiteral("Sem registros desse tipo no período."), 240, content));
    auto* note = new QLabel(QStringLiteral("Dados enviados pelo paciente a partir do celular; servem de apoio ao "
                                           "acompanhamento, não substituem exame nem registro no prontuário."),
        content);
    note->setWordWrap(true);
    note->setProperty("textRole", QStringLiteral("caption"));
    column->addSpacing(8);
    column->addWidget(note);
    card->setContent(content);
    return card;
}

} // namespace oravela

#include "moc_patient_health_panel.cpp"
