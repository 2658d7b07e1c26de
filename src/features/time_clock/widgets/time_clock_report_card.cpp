#include "features/time_clock/widgets/time_clock_report_card.h"

#include "core/json/json_read.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/select/app_select_avatar.h"
#include "features/time_clock/models/time_clock_report.h"
#include "features/time_clock/widgets/shift_progress_bar.h"
#include "features/time_clock/widgets/time_clock_report_day_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

struct DayCountBadge
{
    const char* key;
    const char* suffix;
    BadgeTone tone;
    const char* icon;
};

// The badges of the service's day counts, written as the service sent them.
QList<AppBadge*> countBadges(const QJsonObject& totals, QWidget* parent)
{
    static const DayCountBadge kinds[] = { { "incomplete_days", " incompleto(s)", BadgeTone::danger, nullptr },
        { "late_days", " atraso(s)", BadgeTone::gold, nullptr },
        { "absent_days", " falta(s)", BadgeTone::neutral, nullptr },
        { "excused_days", " descartado(s)", BadgeTone::neutral, "event" } };
    QList<AppBadge*> badges;
    for (const DayCountBadge& kind : kinds) {
        const QString key = QString::fromLatin1(kind.key);
        const QJsonValue value = totals.value(key);
        if (timeClockReportNumber(totals, key) <= 0 || !value.isDouble())
            continue;
        const QString number = QString::number(value.toDouble(), 'g', 15);
        const QIcon icon = kind.icon ? themedIcon(QString::fromLatin1(kind.icon), appColors().inkSoft) : QIcon();
        badges.append(new AppBadge(number + QLatin1String(kind.suffix), kind.tone, icon, parent));
    }
    return badges;
}

QLabel* cardLabel(const QString& text, QWidget* parent, const char* role = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (role)
        label->setProperty("textRole", QLatin1String(role));
    return label;
}

} // namespace

TimeClockReportCard::TimeClockReportCard(const QJsonObject& user, QWidget* parent)
    : QWidget(parent)
    , m_user(user)
    , m_userId(readInt(user, u"user_id"))
{
    setObjectName(QStringLiteral("timeClockReportCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new AppSurfaceCard(this);
    card->setPadding(QMargins(0, 0, 0, 0));
    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(buildHeader(user));
    card->setContent(content);
    outer->addWidget(card);
}

void TimeClockReportCard::setExpanded(bool expanded)
{
    m_expanded = expanded;
    // A month of a large team is thousands of day rows: a card makes its own only once opened.
    if (expanded && !m_days) {
        m_days = buildDays();
        m_column->addWidget(m_days);
    }
    if (m_days)
        m_days->setVisible(expanded);
    m_chevron->setPixmap(iconPixmap(expanded ? u"expand_less" : u"expand_more", appColors().inkSoft, 20));
}

QWidget* TimeClockReportCard::buildHeader(const QJsonObject& user)
{
    auto* header = new QPushButton;
    header->setObjectName(QStringLiteral("timeClockReportCardHeader"));
    header->setFlat(true);
    header->setCursor(Qt::PointingHandCursor);
    m_header = header;
    auto* row = new QHBoxLayout(header);
    // A button takes its own size hint, not its layout's: the layout sets the least size.
    row->setSizeConstraint(QLayout::SetMinimumSize);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    const QString name = readText(user, u"name");
    auto* avatar = new AppSelectAvatar(name, readText(user, u"avatar_url"), 32, header);
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(avatar, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(cardLabel(name, header, "subtitle"));
    const TimeClockReportTotals totals = rollupTimeClockUserTotals(user);
    const QString summary = timeClockReportSummary(totals);
    if (!summary.isEmpty()) {
        QLabel* line = cardLabel(summary, header, "caption");
        line->setObjectName(QStringLiteral("timeClockReportSummary"));
        texts->addWidget(line);
    }
    const QList<AppBadge*> badges = countBadges(readMap(user, u"totals"), header);
    const bool compact = AppBreakpoints::isCompact(this);
    auto* badgeBox = new QWidget(header);
    badgeBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* flow = new FlowLayout(badgeBox, 4, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    for (AppBadge* badge : badges) {
        badge->setParent(badgeBox);
        flow->addWidget(badge);
    }
    if (compact)
        texts->addWidget(badgeBox);
    if (totals.expected > 0) {
        auto* bar = new ShiftProgressBar(header, 8);
        bar->setAttribute(Qt::WA_TransparentForMouseEvents);
        const auto fit = [](qint64 minutes) { return int(std::min<qint64>(minutes, 1 << 30)); };
        bar->setMinutes(fit(totals.scheduledWorked), fit(totals.expected));
        texts->addWidget(bar);
    }
    row->addLayout(texts, 1);
    if (!compact)
        row->addWidget(badgeBox, 0, Qt::AlignVCenter);
    badgeBox->setVisible(!badges.isEmpty());
    m_chevron = cardLabel(QString(), header);
    m_chevron->setPixmap(iconPixmap(u"expand_more", appColors().inkSoft, 20));
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    connect(header, &QPushButton::clicked, this, [this] { setExpanded(!m_expanded); });
    return header;
}

QWidget* TimeClockReportCard::buildDays()
{
    auto* days = new QWidget;
    days->setObjectName(QStringLiteral("timeClockReportDays"));
    auto* column = new QVBoxLayout(days);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    column->addWidget(new DividerLine(days));
    for (const QJsonObject& day : readList(m_user, u"days")) {
        auto* row = new TimeClockReportDayRow(day, days);
        const QString date = readText(day, u"date");
        connect(row, &TimeClockReportDayRow::entryOpened, this, &TimeClockReportCard::entryOpened);
        connect(row, &TimeClockReportDayRow::addEntryRequested, this, [this, date] { Q_EMIT addEntryRequested(date); });
        connect(row, &TimeClockReportDayRow::excuseRequested, this, [this, date] { Q_EMIT excuseRequested(date); });
        connect(row, &TimeClockReportDayRow::restoreRequested, this, [this, date] { Q_EMIT restoreRequested(date); });
        column->addWidget(row);
    }
    return days;
}

} // namespace oravela

#include "moc_time_clock_report_card.cpp"
