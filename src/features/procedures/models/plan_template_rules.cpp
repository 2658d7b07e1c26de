/*
 * Filters and orders plan templates for a list, and words the line that describes one. The
 * functions only read the JSON records; planTemplateLine joins the parts it finds and takes the
 * validity from planValidityText. Both the order and the line read created_at, but an unreadable
 * date counts as 0 in the order and is left out of the line.
 */
#include "features/procedures/models/plan_template_rules.h"

#include "core/time/clinic_time.h"

#include <QDateTime>

#include <algorithm>

namespace oravela {

namespace {

qint64 createdMs(const QJsonObject& planTemplate)
{
    const QDateTime created = QDateTime::fromString(planTemplate.value(u"created_at").toString(), Qt::ISODate);
    return created.isValid() ? created.toMSecsSinceEpoch() : 0;
}

QString countOf(qint64 count, const char* one, const char* many)
{
    // The number 1 alone takes the singular: 1 gives "1 mês", 6 gives "6 meses". The words arrive
    // as UTF-8 bytes, so they are decoded as such to keep their accents.
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

} // namespace

JsonList shownPlanTemplates(const JsonList& templates, const QString& query)
{
    const QString wanted = query.trimmed().toLower();
    JsonList shown;
    for (const QJsonObject& planTemplate : templates) {
        if (wanted.isEmpty() || planTemplate.value(u"title").toString().toLower().contains(wanted)
            || planTemplate.value(u"description").toString().toLower().contains(wanted))
            shown.append(planTemplate);
    }
    // The sort is stable, so templates with the same time, or with none readable, keep the order
    // they came in.
    std::stable_sort(shown.begin(), shown.end(),
        [](const QJsonObject& a, const QJsonObject& b) { return createdMs(a) > createdMs(b); });
    return shown;
}

QString planValidityText(const QJsonObject& planTemplate)
{
    const QJsonValue months = planTemplate.value(u"validity_months");
    // The template's own months win over the protocol's duration. A fraction such as 1.5 has no
    // exact integer, reads as 0 and falls through to the protocol.
    if (months.isDouble() && months.toInteger() > 0)
        return countOf(months.toInteger(), "mês", "meses");
    const QJsonObject protocol = planTemplate.value(u"protocol").toObject();
    const QString unit = protocol.value(u"duration_unit").toString();
    const struct
    {
        const char16_t* unit;
        const char16_t* key;
        const char* one;
        const char* many;
    } units[] = { { u"days", u"duration_days", "dia", "dias" }, { u"weeks", u"duration_weeks", "semana", "semanas" },
        { u"months", u"duration_months", "mês", "meses" } };
    // The unit decides which amount is read: with "weeks" and duration_weeks 12 the result is "12
    // semanas", even if duration_days also holds a number.
    for (const auto& u : units) {
        const QJsonValue amount = protocol.value(QStringView(u.key));
        if (unit == QStringView(u.unit) && amount.isDouble() && amount.toInteger() > 0)
            return countOf(amount.toInteger(), u.one, u.many);
    }
    return {};
}

QString planTemplateLine(const QJsonObject& planTemplate)
{
    QStringList parts;
    const QString description = planTemplate.value(u"description").toString().trimmed();
    if (!description.isEmpty())
        parts.append(description);
    const QJsonValue sessions = planTemplate.value(u"total_sessions");
    if (sessions.isDouble() && sessions.toInteger() > 0)
        parts.append(QStringLiteral("%1 sessões").arg(sessions.toInteger()));
    if (const QString validity = planValidityText(planTemplate); !validity.isEmpty())
        parts.append(validity + QStringLiteral(" de validade"));
    // The instant is converted before its day is printed, so the day shown can differ from the one
    // written in created_at.
    const QDateTime created = QDateTime::fromString(planTemplate.value(u"created_at").toString(), Qt::ISODate);
    if (created.isValid())
        parts.append(clinicTimeOfInstant(created).toString(QStringLiteral("dd/MM/yyyy")));
    return parts.join(QStringLiteral(" · "));
}

// Blanks inside the reason still count towards the ten.
bool planDeletionReasonIsEnough(const QString& reason) { return reason.trimmed().size() >= 10; }

} // namespace oravela
