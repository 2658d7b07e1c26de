/*
 * Builds one column with a divider on top and a row widget for each record in the member's `days`
 * list, and forwards what the rows emit. An opened entry passes through unchanged, while the add,
 * excuse and restore signals of a row name no day, so the date is attached here.
 */
#include "features/time_clock/widgets/time_clock_report_days.h"

#include "core/json/json_read.h"
#include "core/widgets/foundation/divider_line.h"
#include "features/time_clock/widgets/time_clock_report_day_row.h"

#include <QVBoxLayout>

namespace oravela {

TimeClockReportDays::TimeClockReportDays(const QJsonObject& user, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("timeClockReportDays"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    column->addWidget(new DividerLine(this));
    for (const QJsonObject& day : readList(user, u"days")) {
        auto* row = new TimeClockReportDayRow(day, this);
        const QString date = readText(day, u"date");
        connect(row, &TimeClockReportDayRow::entryOpened, this, &TimeClockReportDays::entryOpened);
        // Each lambda holds its own copy of the date, because the loop variable is gone by the
        // time the row emits.
        connect(row, &TimeClockReportDayRow::addEntryRequested, this, [this, date] { Q_EMIT addEntryRequested(date); });
        connect(row, &TimeClockReportDayRow::excuseRequested, this, [this, date] { Q_EMIT excuseRequested(date); });
        connect(row, &TimeClockReportDayRow::restoreRequested, this, [this, date] { Q_EMIT restoreRequested(date); });
        column->addWidget(row);
    }
}

} // namespace oravela

#include "moc_time_clock_report_days.cpp"
