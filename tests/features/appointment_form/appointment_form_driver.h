#pragma once

// Reading the appointment form as the tests do: its parts by object name, and what they show.

#include "features/appointment_form/models/occurrence_rows_model.h"

#include "wait_for.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace oravela::tests {

// The headline the availability banner shows; empty while it shows nothing.
inline QString availabilityHeadline(const QWidget* form)
{
    const auto* banner = form->findChild<QWidget*>(QStringLiteral("availabilityBanner"));
    return banner ? banner->accessibleName() : QString();
}

inline QAbstractItemView* recurrenceTable(const QWidget* form)
{
    return form->findChild<QAbstractItemView*>(QStringLiteral("recurrenceTable"));
}

// "3 agendamentos serão criados".
inline QString recurrenceHeading(const QWidget* form)
{
    const auto* heading = form->findChild<QLabel*>(QStringLiteral("recurrenceHeading"));
    return heading ? heading->text() : QString();
}

// The texts of a row of the repetition table: status, date, start, length, end.
inline QStringList recurrenceRowTexts(const QWidget* form, int row)
{
    QStringList texts;
    const QAbstractItemModel* rows = recurrenceTable(form)->model();
    for (int column = OccurrenceRowsModel::statusColumn; column <= OccurrenceRowsModel::endColumn; ++column)
        texts.append(rows->index(row, column).data().toString());
    return texts;
}

// The status of every row, in order.
inline QStringList recurrenceStatusTexts(const QWidget* form)
{
    QStringList texts;
    const QAbstractItemModel* rows = recurrenceTable(form)->model();
    for (int row = 0; row < rows->rowCount(); ++row)
        texts.append(rows->index(row, OccurrenceRowsModel::statusColumn).data().toString());
    return texts;
}

// Clicks a cell of the repetition table where it is drawn: the status opens the day's agenda, the last
// two columns move and delete the row.
inline void clickRecurrenceCell(const QWidget* form, int row, OccurrenceRowsModel::Column column)
{
    QAbstractItemView* table = recurrenceTable(form);
    QTest::mouseClick(
        table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, column)).center());
}

} // namespace oravela::tests
