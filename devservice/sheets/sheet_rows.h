#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela::dev {

// One line of an uploaded sheet with its 1-based line number as the user sees it.
struct SheetRow
{
    int line = 0;
    QStringList cells;
};

// The rows of a CSV text (comma or semicolon separated, chosen by the first line; quoted fields may hold
// separators, quotes and line breaks).
QList<SheetRow> csvSheetRows(const QByteArray& bytes);

// The rows of the first sheet of an .xlsx workbook; nullopt when the bytes are not one this reader can
// open (or when the service was built without zlib).
std::optional<QList<SheetRow>> xlsxSheetRows(const QByteArray& bytes);

} // namespace oravela::dev
