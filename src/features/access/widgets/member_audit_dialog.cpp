#include "features/access/widgets/member_audit_dialog.h"

#include "core/api/access_profile/access_profile_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/member_avatar_row.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_field.h"
#include "features/access/models/member_audit_rules.h"
#include "features/access/widgets/audit_event.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <tuple>

namespace oravela {

namespace {

// The period's dashboard and its first 50 actions, read together.
QCoro::Task<QJsonObject> memberAuditPeriod(qint64 memberId, QDate from, QDate to)
{
    AccessProfileApi& api = readProvider(accessProfileApiProvider);
    AuditLogFilters filters;
    filters.from = from;
    filters.to = to;
    filters.userId = memberId;
    filters.perPage = 50;
    const std::optional<QDate> start = from;
    const std::optional<QDate> end = to;
    QCoro::Task<QJsonObject> dashboardTask = api.getMemberAuditDashboard(memberId, start, end);
    QCoro::Task<QJsonObject> logsTask = api.getAuditLogs(filters);
    const QJsonObject dashboard = co_await std::move(dashboardTask);
    const QJsonObject logs = co_await std::move(logsTask);
    co_return QJsonObject { { QStringLiteral("dashboard"), dashboard },
        { QStringLiteral("logs"), logs.value(u"logs") } };
}

QProgressBar* memberAuditBar(double fraction, const QColor& color, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 1000);
    bar->setValue(int(fraction * 1000));
    bar->setTextVisible(false);
    bar->setFixedHeight(8);
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 4px; }"
                                      "QProgressBar::chunk { background: %2; border-radius: 4px; }")
                           .arg(appColors().borderSoft.name(), color.name()));
    return bar;
}

// The counter's name, its value and, beside them, the change against the period before: green when it
// grew or held, red when it fell.
QHBoxLayout* memberAuditCounterLine(const QJsonObject& counter, double current, double previous, QWidget* row)
{
    auto* line = new QHBoxLayout;
    auto* name = new QLabel(readText(counter, u"label"), row);
    name->setTextFormat(Qt::PlainText);
    name->setObjectName(QStringLiteral("memberAuditCounter"));
    name->setStyleSheet(QStringLiteral("font-weight: 600;"));
    line->addWidget(name, 1);
    auto* value = new QLabel(memberAuditValue(readText(counter, u"unit"), current), row);
    value->setTextFormat(Qt::PlainText);
    value->setObjectName(QStringLiteral("memberAuditCounterValue"));
    line->addWidget(value);
    if (const std::optional<MemberAuditDelta> delta = memberAuditDelta(current, previous)) {
        line->addSpacing(8);
        auto* change = new QLabel(delta->text, row);
        change->setObjectName(QStringLiteral("memberAuditCounterChange"));
        change->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;")
                                  .arg((delta->rising ? appColors().success : appColors().danger).name()));
        line->addWidget(change);
    }
    return line;
}

// One average punch time: its icon, the time as the service sent it and what it is.
QWidget* memberAuditPunchTile(QStringView icon, const QString& label, const QString& time, QWidget* parent)
{
    auto* tile = new QFrame(parent);
    tile->setObjectName(QStringLiteral("memberAuditPunchTile"));
    tile->setFixedWidth(150);
    tile->setStyleSheet(QStringLiteral("QFrame#memberAuditPunchTile { background: %1; border-radius: 8px; }")
                            .arg(appColors().sage50.name()));
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    auto* mark = new QLabel(tile);
    mark->setPixmap(iconPixmap(icon, currentAccent().primary, 18, tile->devicePixelRatioF()));
    column->addWidget(mark);
    auto* value = new QLabel(time, tile);
    value->setTextFormat(Qt::PlainText);
    value->setObjectName(QStringLiteral("memberAuditPunchTime"));
    value->setFont(pixelFont(value->font(), 16, QFont::Medium));
    column->addWidget(value);
    auto* name = new QLabel(label, tile);
    name->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(name);
    return tile;
}

} // namespace

MemberAuditDialog::MemberAuditDialog(QWidget* context, qint64 memberId, const QString& name, const QString& avatarUrl)
    : AppDialog(dialogParentFor(context))
    , m_memberId(memberId)
    , m_period(new AppSelectField(QStringLiteral("Período"), this))
    , m_status(new QLabel(this))
    , m_dashboard(new QWidget)
    , m_counters(nullptr)
    , m_punches(nullptr)
    , m_events(new DataCardList(auditEventCardContent()))
    , m_noEvents(nullptr)
{
    m_status->setTextFormat(Qt::PlainText);
    setObjectName(QStringLiteral("memberAuditDialog"));
    setWindowTitle(name);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 720)));
    if (const QWidget* window = context ? context->window() : nullptr)
        setFixedHeight(int(DialogMetrics::dialogHeight(window->height(), window->width(), 0.85)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    auto* header = new QHBoxLayout;
    auto* who = new MemberAvatarRow(name, avatarUrl, 36, this);
    who->setNameFont(16, QFont::Medium);
    header->addWidget(who, 1);
    QList<AppSelectOption> periods;
    for (const auto& [key, label] : memberAuditPeriods())
        periods.append(AppSelectOption { key, label });
    m_period->setOptions(periods);
    m_period->setValue(m_periodKey);
    m_period->setFixedWidth(180);
    header->addWidget(m_period);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), this);
    connect(close, &AppIconButton::clicked, this, &MemberAuditDialog::reject);
    header->addWidget(close);
    column->addLayout(header);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_status);
    m_spinner = new BusySpinner(28, currentAccent().primary, this);
    column->addWidget(m_spinner, 1, Qt::AlignCenter);
    auto* body = new QVBoxLayout(m_dashboard);
    body->setContentsMargins(0, 0, 0, 0);
    auto* legend = new QHBoxLayout;
    legend->setSpacing(6);
    const std::pair<const char*, QColor> keys[]
        = { { "Período atual", appColors().blue500 }, { "Período anterior", appColors().inkMuted } };
    for (const auto& [label, colour] : keys) {
        auto* dot = new QLabel(QStringLiteral("●"), m_dashboard);
        dot->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
        legend->addWidget(dot);
        auto* text = new QLabel(QString::fromUtf8(label), m_dashboard);
        text->setProperty("textRole", QStringLiteral("muted"));
        legend->addWidget(text);
        legend->addSpacing(12);
    }
    legend->addStretch(1);
    body->addLayout(legend);
    m_counters = new QVBoxLayout;
    body->addLayout(m_counters);
    body->addSpacing(16);
    auto* punchHeading = new QLabel(QStringLiteral("Ponto — médias no período"), m_dashboard);
    punchHeading->setProperty("textRole", QStringLiteral("titleSmall"));
    body->addWidget(punchHeading);
    m_punches = new QWidget(m_dashboard);
    m_punches->setObjectName(QStringLiteral("memberAuditPunches"));
    new FlowLayout(m_punches, 8, 8);
    body->addWidget(m_punches);
    body->addWidget(new DividerLine(m_dashboard));
    auto* historyHeading = new QLabel(QStringLiteral("Histórico do período"), m_dashboard);
    historyHeading->setProperty("textRole", QStringLiteral("titleSmall"));
    body->addWidget(historyHeading);
    m_events->setFitsContent(true);
    body->addWidget(m_events);
    m_noEvents = new QLabel(QStringLiteral("Nenhuma movimentação no período."), m_dashboard);
    m_noEvents->setAlignment(Qt::AlignCenter);
    m_noEvents->setMargin(16);
    body->addWidget(m_noEvents);
    body->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_dashboard);
    column->addWidget(scroll, 1);
    connect(m_events, &DataCardList::cardActivated, this,
        [this](const QJsonObject& event) { whileAlive(this, showAuditDetailSheet(this, event), [] {}); });
    connect(m_period, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (value.isNull())
            return;
        m_periodKey = value.toString();
        load();
    });
    load();
}

void MemberAuditDialog::load()
{
    const auto [from, to] = memberAuditRange(m_periodKey, readProvider(clinicClockProvider).today());
    loadInto(this, m_state, memberAuditPeriod(m_memberId, from, to), [this](std::exception_ptr) { showState(); });
    showState();
}

void MemberAuditDialog::showState()
{
    const bool failed = m_state.status() == LoadStatus::failed;
    const bool held = m_state.hasValue() && !failed;
    m_status->setText(QStringLiteral("Erro ao carregar o dashboard."));
    m_status->setVisible(failed);
    m_spinner->setVisible(!held && !failed);
    m_dashboard->setVisible(held);
    if (held)
        fillDashboard(*m_state.value());
}

void MemberAuditDialog::fillDashboard(const QJsonObject& reply)
{
    const QJsonObject dashboard = readMap(reply, u"dashboard");
    while (QLayoutItem* item = m_counters->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppColorsExt& colors = appColors();
    for (const QJsonObject& counter : readList(dashboard, u"counters")) {
        const double current = readDouble(counter, u"current", 0);
        const double previous = readDouble(counter, u"previous", 0);
        const double scale = std::max({ current, previous, 1.0 });
        auto* row = new QWidget(m_dashboard);
        auto* lines = new QVBoxLayout(row);
        lines->setContentsMargins(0, 4, 0, 4);
        lines->addLayout(memberAuditCounterLine(counter, current, previous, row));
        lines->addWidget(memberAuditBar(current / scale, colors.blue500, row));
        lines->addWidget(memberAuditBar(previous / scale, colors.inkMuted, row));
        m_counters->addWidget(row);
    }
    const QJsonObject punch = readMap(dashboard, u"punch");
    qDeleteAll(m_punches->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    const std::tuple<const char16_t*, const char*, QStringView> tiles[]
        = { { u"login", "Entrada", u"entry" }, { u"restaurant", "Almoço", u"lunch" }, { u"logout", "Saída", u"exit" } };
    for (const auto& [icon, label, key] : tiles) {
        m_punches->layout()->addWidget(memberAuditPunchTile(
            QStringView(icon), QString::fromUtf8(label), readText(punch, key, QStringLiteral("—")), m_punches));
    }
    const JsonList events = readList(reply, u"logs");
    m_events->setRecords(events);
    m_events->setVisible(!events.isEmpty());
    m_noEvents->setVisible(events.isEmpty());
}

QCoro::Task<> MemberAuditDialog::show(QWidget* context, qint64 memberId, QString name, QString avatarUrl)
{
    auto* dialog = new MemberAuditDialog(context, memberId, name, avatarUrl);
    const QString key = dialogKey;
    QCoro::Task<std::optional<QVariant>> shown = runAppDialog(dialog, key);
    co_await std::move(shown);
}

} // namespace oravela

#include "moc_member_audit_dialog.cpp"
