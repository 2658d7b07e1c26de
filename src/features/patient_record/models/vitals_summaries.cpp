/*
 * Builds the short Portuguese lines and the choices of the vitals card from the service's JSON
 * lists, and formats shared health values. A choice key is mapped to a list key by vitalsListKey,
 * and vitalsSummary uses that list key to pick the function that writes the line. The summary
 * functions take the last reading as the current one and the first as the one to compare with, so
 * the lists must arrive oldest first; nothing here sorts them. They also need at least one
 * reading, which vitalsSummary checks before calling them.
 */
#include "features/patient_record/models/vitals_summaries.h"

#include "core/time/service_instant.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

#include <cmath>

namespace oravela {

namespace {

const QLocale& vitalsLocale()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

// A date that serviceClinicDay cannot read is shown as the service sent it, and one that is not a
// string becomes empty.
QString vitalsDay(const QJsonObject& reading)
{
    const QJsonValue date = reading.value(u"date");
    const std::optional<QDate> day = serviceClinicDay(date);
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : date.toString();
}

double vitalsValue(const QJsonObject& reading, const char* key = "value")
{
    return reading.value(QLatin1String(key)).toDouble(0);
}

// Shows the value as sent, whether number or text, with no rounding or decimal comma. A missing
// field gives an empty string.
QString vitalsRaw(const QJsonObject& reading, const char* key = "value")
{
    return reading.value(QLatin1String(key)).toVariant().toString();
}

} // namespace

// The order here is the order in which offeredVitalsChoices returns them. The curve has an empty
// list key because it reads the reply's "growth" object instead of a list; the functions below
// test for that empty key.
const QList<VitalsChoice>& vitalsChoices()
{
    static const QList<VitalsChoice> choices {
        { QStringLiteral("growth"), QStringLiteral("Curva"), QString() },
        { QStringLiteral("weight"), QStringLiteral("Peso"), QStringLiteral("weight") },
        { QStringLiteral("pressure"), QStringLiteral("PA"), QStringLiteral("blood_pressure") },
        { QStringLiteral("pain"), QStringLiteral("Dor"), QStringLiteral("pain") },
        { QStringLiteral("hba1c"), QStringLiteral("HbA1c"), QStringLiteral("hba1c") },
        { QStringLiteral("glucose"), QStringLiteral("Glicemia"), QStringLiteral("glucose") },
        { QStringLiteral("vitamin_d"), QStringLiteral("Vit. D"), QStringLiteral("vitamin_d") },
        { QStringLiteral("tsh"), QStringLiteral("TSH"), QStringLiteral("tsh") },
    };
    return choices;
}

QList<VitalsChoice> offeredVitalsChoices(const QJsonObject& reply)
{
    QList<VitalsChoice> offered;
    for (const VitalsChoice& choice : vitalsChoices()) {
        // The curve needs an object under "growth". In the other branch weight and pressure pass
        // before their lists are looked at, and the rest need a non-empty list.
        if (choice.key == u"growth"
                ? reply.value(u"growth").isObject()
                : choice.key == u"weight" || choice.key == u"pressure" || !readList(reply, choice.listKey).isEmpty())
            offered.append(choice);
    }
    return offered;
}

QString vitalsListKey(const QJsonObject& reply, const QString& choice)
{
    Q_UNUSED(reply)
    for (const VitalsChoice& known : vitalsChoices()) {
        // "pressure" gives "blood_pressure". "growth" matches its key but has no list, so it ends
        // at the fallback below like an unknown key.
        if (known.key == choice && !known.listKey.isEmpty())
            return known.listKey;
    }
    return QStringLiteral("blood_pressure");
}

// Growth data does not count: a reply that holds only the curve is still reported as empty.
bool vitalsAllEmpty(const QJsonObject& reply)
{
    for (const VitalsChoice& choice : vitalsChoices()) {
        if (!choice.listKey.isEmpty() && !readList(reply, choice.listKey).isEmpty())
            return false;
    }
    return true;
}

// With two decimals and a minimum of one, 2 is written "2,00" and cut to "2,0", and 1.8 becomes
// "1,8". With one decimal and no minimum, 92 goes from "92,0" to "92".
QString vitalsNumber(double value, int decimals, bool keepDecimals, int minDecimals)
{
    // The summaries' patterns carry no thousands separator.
    static const QLocale plain = [] {
        QLocale locale(QLocale::Portuguese, QLocale::Brazil);
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale;
    }();
    QString text = plain.toString(value, 'f', decimals);
    const qsizetype comma = text.indexOf(u',');
    // Without a comma the zeros belong to the whole part: cutting them would turn "100" into "1".
    if (!keepDecimals && comma >= 0) {
        while (text.endsWith(u'0') && text.size() - comma - 1 > minDecimals)
            text.chop(1);
        // When all decimals were dropped the comma is left alone at the end and has to go too.
        if (text.endsWith(u','))
            text.chop(1);
    }
    return text;
}

// From 80 kg to 78.5 kg the line reads "Último: 78,5 kg em", the last day, then "1,5 kg a menos
// que em" and the first day. A single reading gives only the first part.
QString weightSummary(const JsonList& readings)
{
    const QJsonObject& last = readings.last();
    QString text = QStringLiteral("Último: ") + vitalsNumber(vitalsValue(last), 1, true) + QStringLiteral(" kg em ")
        + vitalsDay(last);
    if (readings.size() < 2)
        return text;
    const QJsonObject& first = readings.first();
    const double change = vitalsValue(last) - vitalsValue(first);
    // A difference under 0.05 would print as "0,0 kg", so it is called equal.
    if (std::abs(change) < 0.05)
        return text + QStringLiteral(" · igual a ") + vitalsDay(first);
    return text + QStringLiteral(" · ") + vitalsNumber(std::abs(change), 1, true) + QStringLiteral(" kg a ")
        + (change >= 0 ? u"mais" : u"menos") + QStringLiteral(" que em ") + vitalsDay(first);
}

// Both pressures are shown as sent, so 120 and 80 give "120/80" without decimals.
QString pressureSummary(const JsonList& readings)
{
    const QJsonObject& last = readings.last();
    return QStringLiteral("Última: ") + vitalsRaw(last, "systolic") + u'/' + vitalsRaw(last, "diastolic")
        + QStringLiteral(" mmHg em ") + vitalsDay(last) + QStringLiteral(" · ") + QString::number(readings.size())
        + QStringLiteral(" medidas");
}

QString painSummary(const JsonList& readings)
{
    const QJsonObject& last = readings.last();
    QString text = QStringLiteral("Última: ") + vitalsRaw(last) + QStringLiteral("/10 em ") + vitalsDay(last);
    if (readings.size() < 2)
        return text;
    return text + QStringLiteral(" · era ") + vitalsRaw(readings.first()) + QStringLiteral("/10 em ")
        + vitalsDay(readings.first()) + QStringLiteral(" (") + QString::number(readings.size())
        + QStringLiteral(" notas)");
}

// Keeps the decimal even when it is zero, so 6 is shown as "6,0%".
QString hba1cSummary(const JsonList& readings)
{
    const QJsonObject& last = readings.last();
    QString text = QStringLiteral("Última: ") + vitalsNumber(vitalsValue(last), 1, true) + QStringLiteral("% em ")
        + vitalsDay(last);
    if (readings.size() < 2)
        return text;
    return text + QStringLiteral(" · era ") + vitalsNumber(vitalsValue(readings.first()), 1, true)
        + QStringLiteral("% em ") + vitalsDay(readings.first()) + QStringLiteral(" (")
        + QString::number(readings.size()) + QStringLiteral(" exames)");
}

// Shared by glucose, vitamin D and TSH. The lead carries the grammatical gender, so TSH passes
// "Último" in place of the default "Última".
QString labSummary(const JsonList& readings, const QString& unit, const QString& lead, int maxDecimals)
{
    // TSH keeps at least one decimal ("2,0"), the other labs none ("92").
    const int minDecimals = maxDecimals > 1 ? 1 : 0;
    const QJsonObject& last = readings.last();
    QString text = lead + QStringLiteral(": ") + vitalsNumber(vitalsValue(last), maxDecimals, false, minDecimals) + u' '
        + unit + QStringLiteral(" em ") + vitalsDay(last);
    if (readings.size() < 2)
        return text;
    return text + QStringLiteral(" · era ")
        + vitalsNumber(vitalsValue(readings.first()), maxDecimals, false, minDecimals) + u' ' + unit
        + QStringLiteral(" em ") + vitalsDay(readings.first()) + QStringLiteral(" (") + QString::number(readings.size())
        + QStringLiteral(" exames)");
}

// The height is in metres and must be above zero. 70 kg at 1.75 m gives 70 / 3.0625 = 22.86,
// written "IMC 22,9 (peso normal) com altura 1,75 m".
QString bmiSummary(double weightKg, double heightM)
{
    const double bmi = weightKg / (heightM * heightM);
    // Each limit belongs to the band above it: exactly 25 is "sobrepeso". The band is chosen from
    // the unrounded value.
    const QString band = bmi < 18.5 ? QStringLiteral("abaixo do peso")
        : bmi < 25                  ? QStringLiteral("peso normal")
        : bmi < 30                  ? QStringLiteral("sobrepeso")
        : bmi < 35                  ? QStringLiteral("obesidade grau I")
        : bmi < 40                  ? QStringLiteral("obesidade grau II")
                                    : QStringLiteral("obesidade grau III");
    return QStringLiteral("IMC ") + vitalsNumber(bmi, 1, true) + QStringLiteral(" (") + band
        + QStringLiteral(") com altura ") + vitalsNumber(heightM, 2, true) + QStringLiteral(" m");
}

QString vitalsSummary(const QString& listKey, const JsonList& readings)
{
    // Must come first, since every summary function below reads the last reading. The texts also
    // show how to write a value in the notes so that it is found.
    if (readings.isEmpty()) {
        if (listKey == u"weight")
            return QStringLiteral("Nenhum peso escrito nas evoluções.");
        if (listKey == u"pain")
            return QStringLiteral("Nenhuma nota de dor nas evoluções. Escreva, por exemplo, \"Escala de dor: 7/10\".");
        if (listKey == u"hba1c")
            return QStringLiteral("Nenhuma hemoglobina glicada nas evoluções. Escreva, por exemplo, \"HbA1c: 5,4%\".");
        if (listKey == u"glucose")
            return QStringLiteral("Nenhuma glicemia nas evoluções. Escreva, por exemplo, \"Glicemia: 92 mg/dL\".");
        if (listKey == u"vitamin_d")
            return QStringLiteral("Nenhuma vitamina D nas evoluções. Escreva, por exemplo, \"Vitamina D: 32 ng/mL\".");
        if (listKey == u"tsh")
            return QStringLiteral("Nenhum TSH nas evoluções. Escreva, por exemplo, \"TSH: 1,8\".");
        return QStringLiteral("Nenhuma pressão escrita nas evoluções.");
    }
    if (listKey == u"weight")
        return weightSummary(readings);
    if (listKey == u"pain")
        return painSummary(readings);
    if (listKey == u"hba1c")
        return hba1cSummary(readings);
    if (listKey == u"glucose")
        return labSummary(readings, QStringLiteral("mg/dL"));
    if (listKey == u"vitamin_d")
        return labSummary(readings, QStringLiteral("ng/mL"));
    if (listKey == u"tsh")
        return labSummary(readings, QStringLiteral("mUI/L"), QStringLiteral("Último"), 2);
    // Any key not matched above is summarised as pressure, which agrees with the fallback of
    // vitalsListKey.
    return pressureSummary(readings);
}

QString formatHealthValue(double value, const QString& unit)
{
    if (unit == u"min") {
        // Rounds before splitting into hours, so 59.6 becomes 60 and shows as "1h00", not "60
        // min".
        const qint64 minutes = std::llround(value);
        if (minutes < 60)
            return QString::number(minutes) + QStringLiteral(" min");
        // The minutes are padded to two digits: 125 gives 2 and 5, written "2h05".
        return QString::number(minutes / 60) + u'h' + QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    // Whole numbers are grouped the Brazilian way; a fraction keeps one decimal after a point, as the phone
    // apps write it.
    const bool whole = value == std::trunc(value);
    // 8432 becomes "8.432", while 36.64 becomes "36.6" and a fraction above a thousand is not
    // grouped.
    const QString number = whole ? vitalsLocale().toString(value, 'f', 0) : QString::number(value, 'f', 1);
    return unit.isEmpty() ? number : number + u' ' + unit;
}

QString healthMetricIconName(const QString& metric)
{
    static const QHash<QString, QString> icons {
        { QStringLiteral("steps"), QStringLiteral("directions_walk") },
        { QStringLiteral("heart_rate"), QStringLiteral("monitor_heart_outlined") },
        { QStringLiteral("resting_heart_rate"), QStringLiteral("bedtime_outlined") },
        { QStringLiteral("blood_pressure_systolic"), QStringLiteral("speed") },
        { QStringLiteral("blood_pressure_diastolic"), QStringLiteral("speed") },
        { QStringLiteral("blood_glucose"), QStringLiteral("water_drop_outlined") },
        { QStringLiteral("oxygen_saturation"), QStringLiteral("air") },
        { QStringLiteral("body_temperature"), QStringLiteral("thermostat") },
        { QStringLiteral("weight"), QStringLiteral("monitor_weight_outlined") },
        { QStringLiteral("height"), QStringLiteral("height") },
        { QStringLiteral("bmi"), QStringLiteral("straighten") },
        { QStringLiteral("body_fat"), QStringLiteral("pie_chart_outline") },
        { QStringLiteral("sleep"), QStringLiteral("nightlight_outlined") },
        { QStringLiteral("active_energy"), QStringLiteral("local_fire_department_outlined") },
        { QStringLiteral("water"), QStringLiteral("local_drink_outlined") },
        { QStringLiteral("respiratory_rate"), QStringLiteral("air") },
        { QStringLiteral("distance"), QStringLiteral("route_outlined") },
    };
    // A metric without an entry gets the general heart icon.
    return icons.value(metric, QStringLiteral("favorite_border"));
}

} // namespace oravela
