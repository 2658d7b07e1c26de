/*
 * Shows one member as a header over a list of days that is built on demand. A click on the header
 * goes through setExpanded(), which creates the days the first time and afterwards only shows or
 * hides them. The day rows' signals are sent on as the card's own, with the day's date added where
 * the action concerns a whole day.
 */
#include "features/time_clock/widgets/time_clock_report_card.h"

#include "core/json/json_read.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/divider_line.h"
#include "features/time_clock/widgets/time_clock_report_card_header.h"
#include "features/time_clock/widgets/time_clock_report_day_row.h"

#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

TimeClockReportCard::TimeClockReportCard(const QJsonObject& user, const TimeClockReportTotals& totals, QWidget* parent)
    : QWidget(parent)
    , m_user(user)
    , m_userId(readInt(user, u"user_id"))
    , m_header(new TimeClockReportCardHeader(user, totals, this))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("timeClockReportCard"));
    // The card paints its own surface: a team's hundreds of cards each holding a surface card and its
    // content widget made the page slow to open.
    m_column->setContentsMargins(AppSurfaceCard::shadowMargins);
    m_column->setSpacing(0);
    m_column->addWidget(m_header);
    connect(m_header, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });
}

void TimeClockReportCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Covers the whole widget, including the margins that the layout keeps clear of the header and
    // days for the shadow.
    paintRestingSurfaceCard(painter, rect(), devicePixelRatioF());
}

// Closing hides the days instead of deleting them, so a second opening reuses the same rows. The
// header is told here too, which keeps it in step when the call comes from code and not from a
// click.
void TimeClockReportCard::setExpanded(bool expanded)
{
    m_expanded = expanded;
    // A month of a large team is thousands of day rows: a card makes its own only once opened.
    if (expanded && !m_days) {
        m_days = buildDays();
        m_column->addWidget(m_days);
    }
    // Still null when a card that was never opened is asked to close.
    if (m_days)
        m_days->setVisible(expanded);
    m_header->setExpanded(expanded);
}

QString TimeClockReportCard::memberName() const { return m_header->name(); }

// The widget is created without a parent; adding it to m_column in setExpanded() gives it to the
// card.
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
        // The date is captured by copy, because the loop's variables are gone by the time a button
        // is used.
        connect(row, &TimeClockReportDayRow::addEntryRequested, this, [this, date] { Q_EMIT addEntryRequested(date); });
        connect(row, &TimeClockReportDayRow::excuseRequested, this, [this, date] { Q_EMIT excuseRequested(date); });
        connect(row, &TimeClockReportDayRow::restoreRequested, this, [this, date] { Q_EMIT restoreRequested(date); });
        column->addWidget(row);
    }
    return days;
}

} // namespace oravela

#include "moc_time_clock_report_card.cpp"
