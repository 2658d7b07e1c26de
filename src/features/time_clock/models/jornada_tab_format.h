#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace oravela {

class ClinicClock;

// The journey tab's reading of a month's summary (GET /v1/time-clock/summary): the cards, the days listed
// and each day's badge and lines. Every figure is the service's; missing numbers read 0.

struct JornadaMonthOption
{
    QString value; // "yyyy-MM"
    QString label; // "Março 2026"
};
// The month of `today` and the eleven before it, newest first.
QList<JornadaMonthOption> jornadaMonthOptions(const QDate& today);

struct JornadaCard
{
    QString label;
    QString value;
    QString line;
    QString icon;
    bool negative = false; // the balance card below zero
};
QList<JornadaCard> jornadaCards(const QJsonObject& summary);

// The days with a punch or expected hours, the last received first.
QList<QJsonObject> jornadaHistoryDays(const QJsonObject& summary);

struct JornadaDayBadge
{
    QString label;
    enum Tone { neutral, danger, gold, sage } tone = neutral;
};
JornadaDayBadge jornadaDayBadge(const QJsonObject& day);
// "dd/MM (EEE)" in Portuguese, "—" when the date does not read.
QString jornadaDayHeading(const QJsonObject& day);
// "E 08:01 · S-Alm 12:00 …" on the clinic's clock; "Sem batidas" for none.
QString jornadaPunchLine(const QJsonObject& day, const ClinicClock& clock);
QString jornadaWorkLine(const QJsonObject& day);

} // namespace oravela
