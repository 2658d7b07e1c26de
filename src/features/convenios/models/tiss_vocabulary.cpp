/*
 * Reads and words the TISS fields that the pages and rules of this module share: guide types,
 * dates, amounts, codes and billing months. The functions keep no state beyond one constant table,
 * and absent or unreadable values become a dash, an empty text or none.
 */
#include "features/convenios/models/tiss_vocabulary.h"

#include "core/time/service_instant.h"

#include <QDateTime>
#include <QStringList>

namespace oravela {

const QList<std::pair<QString, QString>>& tissGuideTypes()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it.
    static const QList<std::pair<QString, QString>> types { { QStringLiteral("consulta"), QStringLiteral("Consulta") },
        { QStringLiteral("sp_sadt"), QStringLiteral("SP/SADT") } };
    return types;
}

std::optional<QString> tissGuideTypeLabel(const QString& type)
{
    for (const auto& [value, label] : tissGuideTypes()) {
        if (value == type)
            return label;
    }
    return std::nullopt;
}

bool tissGuideEditable(const QJsonObject& guide)
{
    const QString status = readText(guide, u"status");
    return status == u"draft" || status == u"ready";
}

QString tissDate(const QJsonValue& value)
{
    // The instant is tried first and its day taken in UTC: 2024-03-05T22:00:00-03:00 shows as
    // 06/03/2024.
    if (const std::optional<QDateTime> instant = parseServiceInstant(value))
        return instant->toUTC().date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString text = value.toString();
    // Ten characters is the length of yyyy-MM-dd; text of another length that is no instant ends
    // as the dash.
    if (text.size() == 10) {
        if (const std::optional<QDate> day = parseServiceDate(value))
            return day->toString(QStringLiteral("dd/MM/yyyy"));
    }
    return QStringLiteral("—");
}

std::optional<qint64> tissCents(const QJsonObject& record, QStringView key) { return jsonWholePart(record.value(key)); }

QString tissTermLabel(const QJsonObject& term)
{
    return readText(term, u"code") + QStringLiteral(" · ") + readText(term, u"term");
}

QString tissGuideNumberLabel(const QJsonObject& guide)
{
    // The number may come as a JSON number or as text; one made of blanks counts as absent.
    const QString number = jsonIdAsString(guide.value(u"provider_guide_number")).value_or(QString()).trimmed();
    return number.isEmpty() ? QStringLiteral("Guia") : QStringLiteral("Guia ") + number;
}

QString tissGuideCode(const QJsonObject& guide)
{
    const JsonList items = readList(guide, u"items");
    return items.isEmpty() ? QString() : readText(items.first(), u"tuss_code");
}

QString joinTissParts(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(QStringLiteral(" · "));
}

QString tissCompetence(const QJsonValue& value)
{
    const QString text = jsonIdAsString(value).value_or(QString());
    const QStringList pieces = text.split(u'-');
    // "2024-05" splits in two and is swapped to "05/2024"; "2024-05-01" gives three pieces and
    // stays as written.
    if (pieces.size() == 2)
        return pieces.at(1) + u'/' + pieces.at(0);
    return text.isEmpty() ? QStringLiteral("—") : text;
}

} // namespace oravela
