#pragma once

#include "core/json/json_read.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

class ClinicClock;

// The filters that act on the sheet's loaded rows (no reload).
struct EvolutionSheetFilter
{
    QString search;
    QStringList authors;
    QStringList categories;
    std::optional<QDate> from;
    std::optional<QDate> to;

    bool isSet() const { return !search.isEmpty() || !authors.isEmpty() || !categories.isEmpty() || from || to; }
};

namespace evolution_sheet {

// The other kinds of events a sheet may include, in their order: key and label.
QList<std::pair<QString, QString>> sources();
// The five exported columns' titles.
QStringList columnTitles();
// A row's key as text ("" when absent; numbers and flags in their text form).
QString text(const QJsonObject& row, QStringView key);
// The row's moment on the clinic's wall clock; none when missing or unreadable.
std::optional<QDateTime> rowTime(const QJsonObject& row, const ClinicClock& clock);
// The five column texts of a row.
QStringList columnTexts(const QJsonObject& row, const ClinicClock& clock);
// The rows the filter keeps, in the service's order. Days are the clinic's; the last day ends before
// 00:00 of the next one.
JsonList filtered(const JsonList& rows, const EvolutionSheetFilter& filter, const ClinicClock& clock);
// A key's distinct non-blank texts, sorted.
QStringList distinct(const JsonList& rows, QStringView key);
QString countLabel(int count);

QByteArray csv(const JsonList& rows, const ClinicClock& clock);
QByteArray json(const JsonList& rows, const ClinicClock& clock);
// "historico-paciente-yyyy-MM-dd" (without the extension).
QString fileName(const QDate& today);

} // namespace evolution_sheet

} // namespace oravela
