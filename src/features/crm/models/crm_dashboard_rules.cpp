/*
 * Converts values of the dashboard reply into the texts, counts and option lists of the indicators
 * page. Each function takes what it needs as arguments and answers unreadable input with a zero or
 * an empty result instead of an error. The rate functions share one Brazilian number format and
 * differ in their decimals and in whether they accept texts. The source functions work in
 * sequence: crmAvailableSources extracts a sorted list, which crmSourceOptions later completes
 * with the chosen source.
 */
#include "features/crm/models/crm_dashboard_rules.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "features/crm/crm_format.h"

#include <QLocale>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

// Compared exactly with a row's source, so that rows without an origin never become a filter
// option.
const QString crmNoSource = QStringLiteral("Sem origem");

// Rates read in Portuguese: a decimal comma, never a point.
QString crmRateNumber(double rate, int decimals)
{
    // The locale is fixed, so the machine's own settings do not change the text: 12.5 with one
    // decimal reads "12,5".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(rate, 'f', decimals);
}

void crmSortByCode(QStringList& texts)
{
    // QString's operator compares character codes, not the alphabet of a language: "Site" comes
    // before "indicação" because capitals have lower codes.
    std::sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) { return a < b; });
}

} // namespace

const QList<QPair<QString, QString>>& crmDashboardPeriods()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const QList<QPair<QString, QString>> periods {
        { QString(), QStringLiteral("Todo o período") },
        { QStringLiteral("today"), QStringLiteral("Hoje") },
        { QStringLiteral("week"), QStringLiteral("Últimos 7 dias") },
        { QStringLiteral("month"), QStringLiteral("Este mês") },
        { QStringLiteral("year"), QStringLiteral("Este ano") },
    };
    return periods;
}

const QList<QPair<QString, QString>>& crmActivityKeys()
{
    static const QList<QPair<QString, QString>> keys {
        { QStringLiteral("new_leads"), QStringLiteral("Leads novos") },
        { QStringLiteral("scheduled"), QStringLiteral("Leads que agendaram") },
        { QStringLiteral("won"), QStringLiteral("Ganhos no período") },
        { QStringLiteral("lost"), QStringLiteral("Perdidos no período") },
        { QStringLiteral("calls"), QStringLiteral("Ligações feitas") },
        { QStringLiteral("contacted_patients"), QStringLiteral("Pacientes contatados") },
        { QStringLiteral("contacted_leads"), QStringLiteral("Leads contatados") },
        { QStringLiteral("whatsapp_opened"), QStringLiteral("WhatsApp abertos / reabertos") },
        { QStringLiteral("whatsapp_closed"), QStringLiteral("WhatsApp concluídos") },
        { QStringLiteral("whatsapp_open"), QStringLiteral("WhatsApp em aberto agora") },
        { QStringLiteral("confirmations"), QStringLiteral("Confirmações de consulta") },
    };
    return keys;
}

QString crmFigureText(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("0");
    if (value.isString())
        return value.toString();
    // No rate format here: 12 reads "12" and 12.5 reads "12.5", with a point.
    if (value.isDouble())
        return value.toVariant().toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Arrays and objects have no text form as a figure and count as absent.
    return QStringLiteral("0");
}

QStringList crmAvailableSources(const std::optional<QJsonObject>& reply)
{
    if (!reply)
        return {};
    QStringList sources;
    for (const QJsonObject& row : readList(*reply, u"leads_by_source")) {
        const QString source = readText(row, u"source");
        // Rows "Site", "", "Sem origem", "Indicação", "Site" give "Indicação", "Site" after the
        // sort.
        if (!source.isEmpty() && source != crmNoSource && !sources.contains(source))
            sources.append(source);
    }
    crmSortByCode(sources);
    return sources;
}

QStringList crmSourceOptions(const QStringList& unfilteredSources, const std::optional<QString>& chosen)
{
    QStringList options = unfilteredSources;
    // The list is sorted again only when something is added; otherwise it keeps the caller's
    // order, so the caller must pass it sorted, as crmAvailableSources returns it.
    if (chosen && !chosen->isEmpty() && !options.contains(*chosen)) {
        options.append(*chosen);
        crmSortByCode(options);
    }
    return options;
}

QString crmConversionRateText(const QJsonValue& value)
{
    const double rate = jsonNumAsDouble(value).value_or(0.0);
    // Wholeness is judged before rounding: 25 gives "25%", but 99.96 is not whole and gives
    // "100,0%".
    const bool whole = std::floor(rate) == rate;
    return crmRateNumber(rate, whole ? 0 : 1) + u'%';
}

QString crmOneDecimalRateText(const QJsonValue& value, bool numberOnly)
{
    // With `numberOnly` a text such as "12,5" becomes no rate and ends as "0,0%"; without it
    // jsonNumAsDouble decides what can be read.
    const std::optional<double> rate = numberOnly
        ? (value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt)
        : jsonNumAsDouble(value);
    return crmRateNumber(rate.value_or(0.0), 1) + u'%';
}

QString crmResponsibleRateText(const QJsonValue& value)
{
    // A numeric zero reads "0,0%", while a missing value or a text reads "0%".
    return value.isDouble() ? crmOneDecimalRateText(value, true) : QStringLiteral("0%");
}

QString crmDashboardMoney(const QJsonValue& value) { return formatCents(crmValueCents(value).value_or(0)); }

// The type is tested before the conversion, so a number sent as text counts as 0.
qint64 crmDashboardCount(const QJsonValue& value) { return value.isDouble() ? jsonIdAsInt(value).value_or(0) : 0; }

QString crmFollowUpSubtitle(const QJsonObject& followUp)
{
    QString day;
    if (const std::optional<QDate> date = parseServiceDate(followUp.value(u"date")))
        day = date->toString(QStringLiteral("dd/MM/yyyy"));
    if (readBool(followUp, u"is_overdue"))
        day.prepend(QStringLiteral("Atrasado · "));
    QStringList parts;
    const QString description = readText(followUp, u"description");
    if (!description.isEmpty())
        parts.append(description);
    if (!day.isEmpty())
        parts.append(day);
    // A description "Ligar" with an overdue day of 5 March 2024 reads "Ligar · Atrasado ·
    // 05/03/2024". Empty parts were not added, so they leave no stray separator.
    return parts.join(QStringLiteral(" · "));
}

} // namespace oravela
