/*
 * Draws the summary of one plan from a single JSON record and rebuilds it from scratch on every
 * change. load() requests the record, keeps it in m_state and calls redraw(), which replaces the
 * content widget and lets the build methods turn sections of the record into widgets. What must
 * outlast a redraw, such as the open groups and the session view flag, lives in members, so a
 * click handler changes a member and redraws. Receiving a payment and delivering products wait on
 * dialogs, then come back through load() or put a newer record straight into m_state.
 */
#include "features/treatment_plans/widgets/treatment_plan_dashboard.h"

#include "core/api/financial/financial_api.h"
#include "core/api/request_owner.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_wrap.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "features/payments/patient_receipt.h"
#include "features/payments/register_payment_dialog.h"
#include "features/treatment_plans/models/plan_dashboard_rules.h"
#include "features/treatment_plans/widgets/plan_delivery_dialog.h"
#include "features/treatment_plans/widgets/plan_widget_parts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace oravela {

namespace {

// The two pointers refer to string literals, which live as long as the program, so copying a style
// never leaves them dangling. The status doubles as the key of its count in the record's sessions
// map.
struct SessionStyle
{
    const char16_t* status;
    const char16_t* label;
    QColor color;
};

// Built anew on each call, so the colors are those the theme gives at that moment. The list order
// is also the order of the donut's sections and of the legend lines.
QList<SessionStyle> sessionStyles()
{
    const AppColorsExt& colors = appColors();
    return { { u"executed", u"Realizada", colors.sage800 }, { u"scheduled", u"Agendada", colors.gold500 },
        { u"unscheduled", u"Sem agendamento", colors.inkMuted }, { u"cancelled", u"Cancelada", colors.danger } };
}

// A status outside the table gets the muted ink, the same color as a session without a booking.
QColor sessionColor(const QString& status)
{
    for (const SessionStyle& style : sessionStyles()) {
        if (status == QStringView(style.status))
            return style.color;
    }
    return appColors().inkMuted;
}

// A small donut of the sessions by status.
class SessionsDonut : public QWidget
{
public:
    SessionsDonut(QList<std::pair<QColor, qint64>> parts, QWidget* parent)
        : QWidget(parent)
        , m_parts(std::move(parts))
    {
        // A fixed size lets paintEvent() use constant insets and keeps the layout from stretching
        // the ring.
        setFixedSize(120, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        qint64 total = 0;
        for (const auto& part : m_parts)
            total += part.second;
        // Guards the division below: with no parts or only zero counts nothing is painted.
        if (total <= 0)
            return;
        // An arc is stroked along its centre line, so half of the 18 px pen falls outside this
        // rectangle. The 12 px inset leaves 3 px between the ring's outer edge and the widget's.
        const QRectF ring = QRectF(rect()).adjusted(12, 12, -12, -12);
        // Qt counts arc angles in sixteenths of a degree from three o'clock, counterclockwise.
        // Starting at 90 degrees with negative spans makes the sections run clockwise from the
        // top.
        int start = 90 * 16;
        QList<std::pair<int, qint64>> middles;
        for (const auto& [color, count] : m_parts) {
            // The product is taken before the division to keep precision. With 3 of 4 sessions the
            // span is -(3 * 5760 / 4) = -4320, three quarters of the circle clockwise. Integer
            // division can drop less than one sixteenth of a degree per section.
            const int span = -int(count * 360 * 16 / total);
            painter.setPen(QPen(color, 18, Qt::SolidLine, Qt::FlatCap));
            painter.drawArc(ring, start, span);
            middles.append({ start + span / 2, count });
            start += span;
        }
        // The counts are drawn after all the arcs, so no later section can cover a number.
        drawCounts(painter, ring, middles);
    }

private:
    // Each section's count on the ring, at the middle of its arc (angles in sixteenths of a degree).
    static void drawCounts(QPainter& painter, const QRectF& ring, const QList<std::pair<int, qint64>>& middles)
    {
        QFont font = painter.font();
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const double radius = ring.width() / 2;
        for (const auto& [angle, count] : middles) {
            const double radians = angle / 16.0 * M_PI / 180.0;
            // Screen y grows downwards, hence the minus before the sine. For the 3 of 4 section
            // the middle is 1440 - 2160 = -720, that is -45 degrees; with a radius of 48 around
            // (60, 60) the count lands near (94, 94), at the lower right.
            const QPointF at(
                ring.center().x() + radius * std::cos(radians), ring.center().y() - radius * std::sin(radians));
            painter.drawText(QRectF(at.x() - 12, at.y() - 8, 24, 16), Qt::AlignCenter, QString::number(count));
        }
    }

    QList<std::pair<QColor, qint64>> m_parts;
};

// Hidden wins over everything: the record is not even read then, so the mask looks the same for a
// missing amount as for a real one. When shown, a missing or null amount counts as zero.
QString dashboardMoney(const QJsonObject& map, QStringView key, bool hidden)
{
    if (hidden)
        return QStringLiteral("****");
    const QJsonValue value = map.value(key);
    return formatCents(value.isUndefined() || value.isNull() ? 0 : readInt(map, key));
}

// A due date is a day: even sent as a midnight instant, no zone moves it.
QString dashboardDueDay(const QJsonValue& value)
{
    // A value that gives no date shows a dash rather than an empty cell.
    if (const std::optional<QDate> day = parseServiceDate(value))
        return day->toString(QStringLiteral("dd/MM/yyyy"));
    return QStringLiteral("—");
}

} // namespace

// Creating the widget already starts the request. The layout is set up before load(), because
// load() redraws at once and redraw() puts its content into m_layout.
TreatmentPlanDashboard::TreatmentPlanDashboard(QString planId, QWidget* parent)
    : QWidget(parent)
    , m_planId(std::move(planId))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("treatmentPlanDashboard"));
    m_layout->setContentsMargins(0, 8, 0, 0);
    load();
}

// Serves the first read, the retry after a failure and the refresh after a payment or delivery. It
// may be called repeatedly; the groups the user opened or closed survive.
void TreatmentPlanDashboard::load()
{
    // The optional lets the task be created inside the guard's block and moved out after the guard
    // has ended, so the guard covers the making of the request and not the waiting.
    std::optional<QCoro::Task<QJsonObject>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(treatmentPlanApiProvider).getTreatmentPlanDashboard(m_planId));
    }
    loadInto(this, m_state, std::move(*task), [this](std::exception_ptr error) {
        // Only the first successful load opens every group. Later loads skip this, otherwise a
        // refresh after a payment would reopen what the user had closed; a group that first
        // appears in a later record starts closed.
        if (!error && !m_groupsInitialised) {
            for (const QJsonObject& group : readList(*m_state.value(), u"groups"))
                m_openGroups.insert(planGroupKey(group));
            m_groupsInitialised = true;
        }
        redraw();
    });
    // Draws the state as it stands once the request is under way, without waiting for the answer;
    // the callback above redraws again when it comes, with a value or an error.
    redraw();
}

// Any one of the three permissions is enough. The answer only decides whether the delivery buttons
// are built; openDelivery() does not ask again.
bool TreatmentPlanDashboard::userMayDeliver() const
{
    const UserMap& user = readProvider(authProvider).user();
    return hasTenantPermission(user, QStringLiteral("treatment_plans.write"))
        || hasTenantPermission(user, QStringLiteral("stock.write"))
        || hasTenantPermission(user, QStringLiteral("stock.movements.write"));
}

// Each call builds a whole new tree, so no pointer to a widget of the old content may be kept
// across it. Button handlers may call it directly, since the replaced content is only deleted
// after the current event.
void TreatmentPlanDashboard::redraw()
{
    QVBoxLayout* column = renewPlanContent(m_content, this, m_layout);
    // Shown before it is filled, which covers the early returns below. m_content must already be
    // the new widget here, because the build methods use it as parent and buildGroupTile()
    // measures its width.
    m_content->show();
    // Loading is tested first, so a reload shows the spinner even if an older record is still
    // held. The second half covers a state that has neither a value nor a failure yet.
    if (m_state.status() == LoadStatus::loading || (!m_state.hasValue() && m_state.status() != LoadStatus::failed)) {
        column->addWidget(new BusySpinner(28, appColors().sage500, m_content), 0, Qt::AlignCenter);
        return;
    }
    // Must come before the record is read below: past this point the state is known to hold a
    // value, and value() is dereferenced without another test.
    if (m_state.status() == LoadStatus::failed) {
        // The failure in place of the summary, with the way to read it again.
        auto* failure = new ErrorState(QStringLiteral("Não foi possível carregar o resumo do plano. Tente de novo."));
        failure->setObjectName(QStringLiteral("planDashboardLoadError"));
        connect(failure, &ErrorState::retryRequested, this, &TreatmentPlanDashboard::load);
        column->addWidget(failure);
        return;
    }
    const QJsonObject record = *m_state.value();
    column->addWidget(buildFigures(record));
    auto* paymentTitle = new QHBoxLayout;
    paymentTitle->addWidget(makeWrappedLabel(QStringLiteral("Pagamento"), m_content, "subtitle"));
    paymentTitle->addWidget(
        makeWrappedLabel(planPaymentMethodsSummary(readList(record, u"installments")), m_content, "caption"), 1);
    column->addLayout(paymentTitle);
    column->addWidget(buildInstallments(record));
    // A plan with no groups gets no execution section at all, so buildExecution() can count on at
    // least one group.
    if (!readList(record, u"groups").isEmpty())
        column->addWidget(buildExecution(record));
    column->addStretch(1);
}

// Two flags of the record decide what is masked: prices_hidden covers the plan's amounts and
// costs_hidden the costs. Net profit draws on both sides, so either flag masks it.
QWidget* TreatmentPlanDashboard::buildFigures(const QJsonObject& record)
{
    const QJsonObject sessions = readMap(record, u"sessions");
    const QJsonObject money = readMap(record, u"money");
    const QJsonObject costs = readMap(record, u"costs");
    const bool prices = readBool(money, u"prices_hidden");
    const bool costsHidden = readBool(costs, u"costs_hidden");
    auto* cost = new KpiCard(
        QStringLiteral("Custo do plano"), dashboardMoney(costs, u"total_cents", costsHidden), AppIconKind::description);
    // The subtitle carries an amount of its own, so it follows the same flag as the figure;
    // masking only the value would still show a cost underneath.
    if (!costsHidden && readInt(costs, u"supply_realized_cents") > 0)
        cost->setSubtitle(formatCents(readInt(costs, u"supply_realized_cents")) + QStringLiteral(" já usado"));
    auto* profit = new KpiCard(QStringLiteral("Lucro líquido"),
        dashboardMoney(costs, u"net_profit_cents", costsHidden || prices), AppIconKind::arrowUp);
    profit->setObjectName(QStringLiteral("planDashboardProfit"));
    if (!costsHidden && !prices && readInt(costs, u"tax_cents") > 0)
        profit->setSubtitle(
            QStringLiteral("já descontado %1 de imposto").arg(formatCents(readInt(costs, u"tax_cents"))));
    // The red is withheld while the profit is masked, as the color alone would tell that the
    // hidden figure is negative.
    if (!costsHidden && !prices && readInt(costs, u"net_profit_cents") < 0)
        profit->setLook({ .valueColor = appColors().danger });
    QList<KpiCard*> cards {
        new KpiCard(QStringLiteral("Sessões realizadas"),
            QStringLiteral("%1/%2").arg(readInt(sessions, u"executed")).arg(readInt(sessions, u"total")),
            AppIconKind::check),
        new KpiCard(
            QStringLiteral("Agendadas"), QString::number(readInt(sessions, u"scheduled")), AppIconKind::calendar),
        new KpiCard(QStringLiteral("Total do plano"), dashboardMoney(money, u"plan_total_cents", prices),
            AppIconKind::description),
        new KpiCard(QStringLiteral("Recebido"), dashboardMoney(money, u"paid_cents", prices), AppIconKind::doneAll),
        new KpiCard(QStringLiteral("A receber"), dashboardMoney(money, u"open_cents", prices), AppIconKind::clock),
        cost,
        profit,
    };
    for (KpiCard* card : cards)
        card->setCompact(true);
    return new KpiWrap(cards, 8, m_content);
}

// Returns a plain sentence when there are no instalments, so the caller can add the result without
// a test. Otherwise it fills a grid of five columns: due day, amount, method, badge and, where
// allowed, the button.
QWidget* TreatmentPlanDashboard::buildInstallments(const QJsonObject& record)
{
    const JsonList installments = readList(record, u"installments");
    if (installments.isEmpty())
        return makeWrappedLabel(QStringLiteral("Sem parcelas lançadas neste plano."), m_content, "muted");
    const bool prices = readBool(readMap(record, u"money"), u"prices_hidden");
    const UserMap& user = readProvider(authProvider).user();
    const bool mayReceive
        = hasTenantPermission(user, QStringLiteral("medical_records.write")) || canManagePatientFinancials(user);
    QWidget* card = makePlanCard(QStringLiteral("planDashboardInstallments"), m_content);
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->addWidget(makeWrappedLabel(QStringLiteral("Parcelas"), card, "subtitle"), 0, 0, 1, 5);
    // Row 0 holds the title across all five columns, so the instalments start at row 1.
    int row = 1;
    for (const QJsonObject& installment : installments) {
        grid->addWidget(makeWrappedLabel(dashboardDueDay(installment.value(u"due_date")), card), row, 0);
        grid->addWidget(makeWrappedLabel(dashboardMoney(installment, u"amount_cents", prices), card), row, 1);
        grid->addWidget(
            makeWrappedLabel(planEntryMethodLabel(readOptionalText(installment, u"method")), card, "caption"), row, 2);
        const auto [label, tone] = planInstallmentBadge(installment, prices);
        grid->addWidget(new AppBadge(label, tone, {}, card), row, 3, Qt::AlignLeft);
        // Needs both the user's permission and an instalment that can still be received; otherwise
        // column 4 stays empty in this row.
        if (mayReceive && planInstallmentReceivable(installment)) {
            QPushButton* button = makeTextButton(QStringLiteral("Receber"), card);
            button->setObjectName(QStringLiteral("planDashboardReceive"));
            // The instalment is captured by value: the loop variable is gone by the time of the
            // click, and m_state may hold another record by then.
            connect(button, &QPushButton::clicked, this, [this, installment] { receive(installment); });
            grid->addWidget(button, row, 4);
        }
        ++row;
    }
    // The method column takes the spare width, which keeps day and amount together at the left and
    // pushes badge and button to the right edge.
    grid->setColumnStretch(2, 1);
    return card;
}

// Stacks the donut with its legend and the sold items, then a header with the buttons, then the
// tiles if the session view is on. The permission is read once here and handed to each tile.
QWidget* TreatmentPlanDashboard::buildExecution(const QJsonObject& record)
{
    const JsonList groups = readList(record, u"groups");
    const bool mayDeliver = userMayDeliver();
    auto* section = new QWidget(m_content);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeWrappedLabel(QStringLiteral("Execução"), section, "subtitle"));
    auto* row = new QHBoxLayout;
    const QJsonObject sessions = readMap(record, u"sessions");
    QList<std::pair<QColor, qint64>> parts;
    auto* legend = new QVBoxLayout;
    for (const SessionStyle& style : sessionStyles()) {
        const qint64 count = readInt(sessions, QStringView(style.status));
        // A status with no sessions is left out of both the ring and the legend, which keeps the
        // two in step and spares the ring a zero drawn on an empty arc.
        if (count <= 0)
            continue;
        parts.append({ style.color, count });
        auto* line = new QHBoxLayout;
        auto* dot = new QLabel(QStringLiteral("●"), section);
        dot->setStyleSheet(QStringLiteral("color: %1;").arg(style.color.name()));
        line->addWidget(dot);
        auto* text = new QLabel(QStringLiteral("%1: %2").arg(QString::fromUtf16(style.label)).arg(count), section);
        text->setTextFormat(Qt::PlainText);
        line->addWidget(text);
        line->addStretch(1);
        legend->addLayout(line);
    }
    if (!parts.isEmpty()) {
        row->addWidget(new SessionsDonut(parts, section));
        row->addLayout(legend);
    }
    auto* sold = new QWidget(section);
    sold->setMinimumWidth(240);
    sold->setMaximumWidth(360);
    auto* soldRows = new QVBoxLayout(sold);
    soldRows->setContentsMargins(0, 0, 0, 0);
    for (const QJsonObject& group : groups) {
        auto* line = new QHBoxLayout;
        line->addWidget(makeWrappedLabel(readText(group, u"label", QStringLiteral("Item")), sold), 1);
        QLabel* counts = makeWrappedLabel(
            QStringLiteral("%1/%2").arg(readInt(group, u"executed")).arg(readInt(group, u"sold")), sold);
        counts->setStyleSheet(QStringLiteral("font-weight: 700;"));
        line->addWidget(counts);
        if (readBool(group, u"adrift")) {
            auto* warning = new QLabel(sold);
            warning->setPixmap(themedIcon(u"warning_amber", appColors().gold600).pixmap(16, 16));
            warning->setToolTip(QStringLiteral("À deriva: sobrou sessão e nada agendado"));
            line->addWidget(warning);
        }
        soldRows->addLayout(line);
    }
    row->addWidget(sold);
    row->addStretch(1);
    column->addLayout(row);
    auto* header = new QHBoxLayout;
    header->addWidget(makeWrappedLabel(QStringLiteral("O que foi vendido"), section, "subtitle"), 1);
    QPushButton* toggle = makePlanIconButton(
        m_sessionView ? QStringLiteral("Recolher sessão a sessão") : QStringLiteral("Ver sessão a sessão"),
        m_sessionView ? QStringLiteral("unfold_less") : QStringLiteral("unfold_more"), false, section);
    toggle->setObjectName(QStringLiteral("planDashboardSessionView"));
    // The flag is read at the click, not when the button is built, and the redraw that follows
    // gives the button its other label and icon.
    connect(toggle, &QPushButton::clicked, this, [this] { setSessionView(!m_sessionView); });
    header->addWidget(toggle);
    // Offered only when at least one group still has something to deliver, so the dialog is not
    // reached from here with an empty list.
    if (!planDeliverableGroups(groups).isEmpty() && mayDeliver) {
        QPushButton* deliver = makeTonalButton(QStringLiteral("Entregar produtos"), section);
        deliver->setIcon(themedIcon(u"outbox", appColors().ink));
        deliver->setObjectName(QStringLiteral("planDashboardDeliver"));
        connect(deliver, &QPushButton::clicked, this, &TreatmentPlanDashboard::openDelivery);
        header->addWidget(deliver);
    }
    column->addLayout(header);
    // The tiles are built only while the view is on. Turning it off drops them, but m_openGroups
    // remembers which were open.
    if (m_sessionView) {
        auto* tiles = new QWidget(section);
        auto* flow = new FlowLayout(tiles, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QJsonObject& group : groups)
            flow->addWidget(buildGroupTile(group, mayDeliver));
        column->addWidget(tiles);
    }
    return section;
}

// One card for a sold item: the head is always built, the session lines only while its key is in
// m_openGroups. An item of mode stock is a product, worded as delivered instead of done.
QWidget* TreatmentPlanDashboard::buildGroupTile(const QJsonObject& group, bool productMayGo)
{
    const bool product = readText(group, u"item_mode") == u"stock";
    const QString key = planGroupKey(group);
    const bool open = m_openGroups.contains(key);
    QWidget* tile = makePlanCard(QStringLiteral("planDashboardGroup"));
    // Two a line from 720 px, else one.
    const int available = m_content ? m_content->width() : width();
    // The 4 px are half of the flow's 8 px gap: at 1000 px each tile gets 1000 / 2 - 4 = 496, and
    // 496 + 8 + 496 fills the line exactly. Below 720 px a tile takes the full width, but never
    // less than 280. The width is measured when the tile is built, and again at the next redraw.
    tile->setFixedWidth(available >= 720 ? available / 2 - 4 : std::max(available, 280));
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(10, 8, 10, 8);
    auto* head = new QHBoxLayout;
    // The tile's head, not a boxed button: the mark and the label from the tile's start.
    QPushButton* expand = makeTextButton(plainButtonText(readText(group, u"label", QStringLiteral("Item"))), tile);
    expand->setIcon(themedIcon(open ? u"expand_less" : u"expand_more", appColors().ink));
    expand->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 4px; }"));
    expand->setObjectName(QStringLiteral("planDashboardGroupToggle"));
    connect(expand, &QPushButton::clicked, this, [this, key] {
        // remove() tells whether the key was there: if so the group was open and is now closed, if
        // not it gets opened. The key identifies the group across redraws and reloads, unlike the
        // tile itself.
        if (!m_openGroups.remove(key))
            m_openGroups.insert(key);
        redraw();
    });
    head->addWidget(expand, 1);
    head->addWidget(makeWrappedLabel(QStringLiteral("%1 de %2 %3")
                                         .arg(readInt(group, u"executed"))
                                         .arg(readInt(group, u"sold"))
                                         .arg(product ? QStringLiteral("entregues") : QStringLiteral("realizadas")),
        tile, "caption"));
    if (product && planDeliverableUnits(group) > 0 && productMayGo) {
        QPushButton* deliver = makePlanIconButton(QStringLiteral("Entregar"), QStringLiteral("outbox"), false, tile);
        deliver->setObjectName(QStringLiteral("planDashboardGroupDeliver"));
        // Opens the same dialog as the button in the section header, with every deliverable group
        // and not just this one.
        connect(deliver, &QPushButton::clicked, this, &TreatmentPlanDashboard::openDelivery);
        head->addWidget(deliver);
    }
    if (readBool(group, u"adrift"))
        head->addWidget(new AppBadge(QStringLiteral("À deriva"), BadgeTone::gold, {}, tile));
    column->addLayout(head);
    if (!open)
        return tile;
    for (const QJsonObject& session : readList(group, u"sessions")) {
        // A session without a status is treated as unscheduled, so it gets the muted dot and the
        // muted text together.
        const QString status = readText(session, u"status", QStringLiteral("unscheduled"));
        auto* line = new QHBoxLayout;
        auto* dot = new QLabel(QStringLiteral("●"), tile);
        dot->setStyleSheet(QStringLiteral("color: %1;").arg(sessionColor(status).name()));
        line->addWidget(dot, 0, Qt::AlignTop);
        QLabel* text
            = makeWrappedLabel(planSessionLine(group, session), tile, status == u"unscheduled" ? "muted" : nullptr);
        text->setObjectName(QStringLiteral("planDashboardSession"));
        line->addWidget(text, 1);
        column->addLayout(line);
    }
    return tile;
}

void TreatmentPlanDashboard::setSessionView(bool on)
{
    m_sessionView = on;
    redraw();
}

// Fetches the full entry first, then opens the payment dialog with it, and reloads the summary
// only if a payment was registered. An instalment without an id is ignored.
void TreatmentPlanDashboard::receive(const QJsonObject& installment)
{
    const std::optional<QString> id = jsonIdAsString(installment.value(u"id"));
    // One payment at a time: a second press while the first is on its way would open a second dialog.
    if (!id || m_receiving)
        return;
    m_receiving = true;
    const QString fallback = QStringLiteral("Não foi possível abrir o recebimento.");
    // Shared by both waits below. m_receiving has to be cleared on every way out, here and when
    // the dialog closes; a path that left it set would make the receive buttons do nothing from
    // then on.
    const auto failed = [this, fallback](std::exception_ptr error) {
        m_receiving = false;
        AppNotice::error(this, messageFromError(error, fallback));
    };
    whileAlive(
        this, readProvider(financialApiProvider).getFinancialEntry(*id),
        [this, id, failed](QJsonObject entry) {
            RegisterPaymentOptions options;
            // The callback is handed over to the dialog and may be called after this widget is
            // gone, so it holds a guarded pointer and tests it. The id is copied for the same
            // reason.
            options.onPrintReceipt = [self = QPointer<TreatmentPlanDashboard>(this), id] {
                if (self)
                    printPatientReceiptAfterPayment(self, *id);
            };
            whileAlive(
                this, showRegisterPaymentDialog(this, entry, options),
                [this](bool registered) {
                    m_receiving = false;
                    if (registered)
                        load();
                },
                failed);
        },
        failed);
}

// Does nothing until a record is there. The dialog works on the groups as they were when it
// opened.
void TreatmentPlanDashboard::openDelivery()
{
    if (!m_state.hasValue())
        return;
    const JsonList groups = planDeliverableGroups(readList(*m_state.value(), u"groups"));
    // There are three answers: no value means nothing changed, an empty object means the record
    // must be read again, and a filled object is the new record itself.
    whileAlive(this, showPlanDeliveryDialog(this, groups, m_planId), [this](std::optional<QJsonObject> refreshed) {
        if (!refreshed)
            return;
        if (refreshed->isEmpty()) {
            load();
            return;
        }
        // Puts the returned record in place as a finished load, which saves a second request. The
        // open groups stay as they are.
        m_state.succeed(m_state.begin(), *refreshed);
        redraw();
    });
}

} // namespace oravela

#include "moc_treatment_plan_dashboard.cpp"
