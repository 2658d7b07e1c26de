/*
 * Lists a patient's approved, active treatment plans with their session counts. load() shows a
 * loading state, fetches the plans and their dashboards, and keeps them in m_entries; showLoaded()
 * then builds the empty state or a scrolling list of cards. showState() swaps these views, so one
 * is on screen at a time. Crossing the table width rebuilds the cards from m_entries without
 * another request, and the link to the full record is emitted as a path for the owner to follow.
 */
#include "features/appointment_detail/widgets/appointment_plans_summary.h"

#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/async/while_alive.h"
#include "core/routing/patient_paths.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "domain/appointments/appointment_detail_rules.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

#include <vector>

namespace oravela {

namespace {

// Width in pixels from which the counts stand in a table: 600 is already wide, 599 still gets
// stacked blocks.
constexpr int plansSummaryTableFrom = 600;

// Fetches the plans, keeps the approved active ones and pairs each with the groups of its
// dashboard. A failure of one request fails the whole load, so no partial list is shown. The id is
// taken by value because the coroutine outlives the call.
QCoro::Task<QList<AppointmentPlansSummary::PlanEntry>> plansSummaryLoad(QString patientId)
{
    const TreatmentPlanApi& api = readProvider(treatmentPlanApiProvider);
    auto plansTask = api.getTreatmentPlans({ .patientId = patientId });
    const JsonList kept = approvedActivePlans(co_await std::move(plansTask));
    // Every dashboard is asked for before the first answer is awaited.
    std::vector<QCoro::Task<QJsonObject>> dashboards;
    for (const QJsonObject& plan : kept)
        dashboards.push_back(api.getTreatmentPlanDashboard(jsonIdAsString(plan.value(u"id")).value_or(QString())));
    QList<AppointmentPlansSummary::PlanEntry> entries;
    // Answers are awaited in the order of `kept`, whichever arrives first, so index i joins a plan
    // to its own dashboard and the list keeps its order.
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const auto at = std::size_t(i);
        const QJsonObject dashboard = co_await std::move(dashboards[at]);
        entries.append({ kept.at(i), readList(dashboard, u"groups") });
    }
    co_return entries;
}

// The table shows the count as the service sent it, fractions included.
QString plansSummaryCount(const QJsonObject& group, QStringView key)
{
    // 3.0 is written "3" and 2.5 is written "2.5"; a missing value, or one that is not a JSON
    // number, shows "0".
    const QJsonValue value = group.value(key);
    return value.isDouble() ? QString::number(value.toDouble()) : QStringLiteral("0");
}

// The singular is for exactly 1, so zero reads "0 vendidas". The words come as UTF-8 because some
// carry accents.
QString plansSummaryWord(qint64 count, const char* one, const char* many)
{
    return QString::number(count) + u' ' + QString::fromUtf8(count == 1 ? one : many);
}

QLabel* plansSummaryWeighted(const QString& text, QWidget* parent, QFont::Weight weight)
{
    QLabel* label = makeWrappedLabel(text, parent);
    QFont font = label->font();
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

// The narrow form of one group, for example "3 vendidas · 1 feita · 0 agendadas" with the free
// count in a badge. Unlike the table it shows whole numbers, and a count that does not read
// becomes 0. The layout has no parent until the caller adds it to the card's column.
QLayout* buildGroupBlock(const QJsonObject& group, QWidget* card)
{
    const auto count = [&group](QStringView key) { return jsonWholePart(group.value(key)).value_or(0); };
    auto* row = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->addWidget(plansSummaryWeighted(readText(group, u"label", QStringLiteral("Item")), card, QFont::DemiBold));
    auto* counts = makeWrappedLabel(plansSummaryWord(count(u"sold"), "vendida", "vendidas") + QString::fromUtf8(" · ")
            + plansSummaryWord(count(u"executed"), "feita", "feitas") + QString::fromUtf8(" · ")
            + plansSummaryWord(count(u"scheduled"), "agendada", "agendadas"),
        card, "muted");
    counts->setObjectName(QStringLiteral("appointmentPlanCounts"));
    texts->addWidget(counts);
    row->addLayout(texts, 1);
    row->addWidget(new AppBadge(plansSummaryWord(count(u"unscheduled"), "disponível", "disponíveis"),
                       BadgeTone::neutral, {}, card),
        0, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

} // namespace

AppointmentPlansSummary::AppointmentPlansSummary(QString patientId, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
{
    setObjectName(QStringLiteral("appointmentPlansSummary"));
    // The column must exist before load(), which puts the loading state into it straight away.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    load();
}

void AppointmentPlansSummary::showState(QWidget* state)
{
    // Deleting the former view also takes it out of the column, so the new one does not stack
    // below it.
    delete m_shown;
    m_shown = state;
    m_column->addWidget(state);
    // A child added to a parent that is already visible starts hidden, so it is shown explicitly.
    state->show();
}

void AppointmentPlansSummary::load()
{
    // Numbers this load. If a second one starts before the first has answered, the first finds
    // m_loadNumber changed and its answer or error is ignored.
    const int number = ++m_loadNumber;
    // Emptied before the request, so a resize while loading, or after a failure, finds no entries
    // and leaves the current view in place.
    m_entries.reset();
    showState(LoadingState::cards(2, this));
    whileAlive(
        this, plansSummaryLoad(m_patientId),
        [this, number](QList<PlanEntry> entries) {
            if (number != m_loadNumber)
                return;
            m_entries = std::move(entries);
            showLoaded();
        },
        [this, number](std::exception_ptr) {
            if (number != m_loadNumber)
                return;
            auto* error
                = new ErrorState(QString::fromUtf8("Não foi possível carregar os planos. Tente de novo."), this);
            error->setObjectName(QStringLiteral("appointmentPlansError"));
            connect(error, &ErrorState::retryRequested, this, &AppointmentPlansSummary::load);
            showState(error);
        });
}

// Used by both the empty state and the list. The click emits the patient's plans path and leaves
// the navigation to whoever is connected.
QWidget* AppointmentPlansSummary::buildLink(QWidget* parent)
{
    QPushButton* link = makeTextButton(QString::fromUtf8("Ver todos os planos no prontuário"), parent);
    link->setObjectName(QStringLiteral("appointmentPlansLink"));
    link->setIcon(appIcon(AppIconKind::openInNew, currentAccent().primary, 18));
    connect(link, &QPushButton::clicked, this, [this] { emit recordRequested(patientPlansTabPath(m_patientId)); });
    return link;
}

void AppointmentPlansSummary::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= plansSummaryTableFrom;
    // Rebuilds when the limit is crossed: 580 to 620 does, 620 to 800 does not. The new form is
    // noted even while loading, so showLoaded() later builds the right one.
    if (wide != m_wide) {
        m_wide = wide;
        // The empty state looks the same at both widths and needs no rebuild.
        if (m_entries && !m_entries->isEmpty())
            showLoaded();
    }
}

// Needs m_entries to hold a value, since it is dereferenced without a test; both callers make sure
// of that.
void AppointmentPlansSummary::showLoaded()
{
    if (m_entries->isEmpty()) {
        auto* empty = new EmptyState(QStringLiteral("Nenhum plano aprovado"),
            QString::fromUtf8("Plano aguardando aprovação, rascunho ou já encerrado fica na aba Tratamento do "
                              "prontuário."),
            PageStateIconKind::inbox, this);
        empty->setIconName(QStringLiteral("assignment"));
        empty->setObjectName(QStringLiteral("appointmentPlansEmpty"));
        empty->setAction(buildLink(empty));
        showState(empty);
        return;
    }
    auto* scroll = new QScrollArea(this);
    // Lets the list follow the viewport's width, so long titles wrap instead of scrolling
    // sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(scroll);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (const PlanEntry& entry : *m_entries)
        column->addWidget(buildPlan(entry, list));
    column->addWidget(buildLink(list), 0, Qt::AlignLeft);
    // Takes up the spare height, so that a few cards stay at the top instead of being spread out.
    column->addStretch(1);
    scroll->setWidget(list);
    showState(scroll);
}

// Builds one plan's card: title, line of dates, then its groups as a table or as blocks, depending
// on m_wide at this moment. A change of width therefore needs new cards.
QWidget* AppointmentPlansSummary::buildPlan(const PlanEntry& entry, QWidget* parent) const
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("appointmentPlanCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(card);
    auto* title = makeWrappedLabel(readText(entry.plan, u"title", QStringLiteral("Plano")), card, "subtitle");
    title->setObjectName(QStringLiteral("appointmentPlanTitle"));
    column->addWidget(title);
    QStringList facts;
    // A start that is missing or does not read is told as waiting for the first session; an
    // expected end that does not read is left out.
    const std::optional<QDate> started = parseServiceDate(entry.plan.value(u"started_at"));
    facts.append(started ? QString::fromUtf8("Início ") + started->toString(QStringLiteral("dd/MM/yyyy"))
                         : QString::fromUtf8("Início: aguardando a primeira sessão"));
    if (const std::optional<QDate> end = parseServiceDate(entry.plan.value(u"expected_end_at")))
        facts.append(QString::fromUtf8("Previsão de término ") + end->toString(QStringLiteral("dd/MM/yyyy")));
    auto* line = makeWrappedLabel(facts.join(QString::fromUtf8(" · ")), card, "muted");
    line->setObjectName(QStringLiteral("appointmentPlanFacts"));
    // A late plan's badge follows the muted line; the line wraps beside it when room is short.
    auto* factsRow = new QHBoxLayout;
    factsRow->setSpacing(8);
    // Never wider than on one line, so the badge stands right after the text; narrower, the text wraps.
    line->setMaximumWidth(line->fontMetrics().horizontalAdvance(line->text()) + 2);
    factsRow->addWidget(line, 1);
    if (entry.plan.value(u"late").toBool()) {
        auto* late = new AppBadge(QStringLiteral("Atrasado"), BadgeTone::danger, {}, card);
        late->setObjectName(QStringLiteral("appointmentPlanLate"));
        factsRow->addWidget(late, 0, Qt::AlignVCenter);
    }
    factsRow->addStretch(0);
    column->addLayout(factsRow);
    // A plan without groups gets a sentence, so that no table head stands over nothing.
    if (entry.groups.isEmpty()) {
        column->addWidget(makeWrappedLabel(QString::fromUtf8("Plano sem itens na composição."), card, "muted"));
        return card;
    }
    if (m_wide) {
        auto* grid = new QGridLayout;
        // Without vertical gaps the head's band and the dividers touch the rows; the labels'
        // margins give the space instead.
        grid->setVerticalSpacing(0);
        auto* headBand = new QWidget(card);
        headBand->setObjectName(QStringLiteral("appointmentPlanTableHead"));
        // A plain QWidget fills its background from the palette only when asked to.
        headBand->setAutoFillBackground(true);
        QPalette band = headBand->palette();
        band.setColor(QPalette::Window, appColors().background);
        headBand->setPalette(band);
        // Shares its cells with the five headings. It is created before them, and later siblings
        // are painted on top, so the texts stay visible over the band.
        grid->addWidget(headBand, 0, 0, 1, 5);
        const QStringList heads { QStringLiteral("Item"), QStringLiteral("Vendidas"), QStringLiteral("Feitas"),
            QStringLiteral("Agendadas"), QString::fromUtf8("Disponíveis") };
        for (int c = 0; c < heads.size(); ++c) {
            QLabel* head = plansSummaryWeighted(heads.at(c), card, QFont::Bold);
            head->setContentsMargins(4, 6, 4, 6);
            grid->addWidget(head, 0, c, c ? Qt::AlignCenter : Qt::AlignLeft);
        }
        // A group takes two grid rows, divider then values: the first uses rows 1 and 2, the
        // second 3 and 4. Row 0 holds the headings.
        int row = 1;
        for (const QJsonObject& group : entry.groups) {
            grid->addWidget(new DividerLine(card), row++, 0, 1, 5);
            QLabel* name = makeWrappedLabel(readText(group, u"label", QStringLiteral("Item")), card);
            name->setContentsMargins(4, 6, 4, 6);
            grid->addWidget(name, row, 0);
            int c = 1;
            // The order of the keys must follow the headings above, as the column number is simply
            // counted up.
            for (const QStringView key : { u"sold", u"executed", u"scheduled", u"unscheduled" })
                grid->addWidget(makeWrappedLabel(plansSummaryCount(group, key), card), row, c++, Qt::AlignCenter);
            ++row;
        }
        // The name gets 22 parts of 62, about a third of the spare width, and the four counts
        // share the rest evenly.
        grid->setColumnStretch(0, 22);
        for (int c = 1; c < 5; ++c)
            grid->setColumnStretch(c, 10);
        column->addLayout(grid);
        return card;
    }
    bool first = true;
    for (const QJsonObject& group : entry.groups) {
        // Dividers go between blocks, so the first has none above it.
        if (!first) {
            column->addWidget(new DividerLine(card));
        }
        first = false;
        column->addLayout(buildGroupBlock(group, card));
    }
    return card;
}

} // namespace oravela

#include "moc_appointment_plans_summary.cpp"
