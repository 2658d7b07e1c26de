/*
 * Converts between the JSON of a user map and the lists, dates and texts the profile forms work
 * with. The functions keep no state and send nothing, so they can be called in any order. Input
 * that does not fit ends in an empty result, an empty optional or a default type.
 * specialtiesText() is what a caller uses to tell whether a list of specialties has changed.
 */
#include "features/profile/models/profile_rules.h"

#include "core/rich_text/delta_sanitizer.h"
#include "core/rich_text/rich_text_content.h"
#include "core/utils/app_masks.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

namespace oravela {

JsonList specialtiesOfUser(const QJsonObject& user)
{
    JsonList specialties;
    for (const QJsonValue& entry : user.value(u"specialties").toArray()) {
        const QJsonObject record = entry.toObject();
        specialties.append(
            { { "specialty", readText(record, u"specialty") }, { "registration", readText(record, u"registration") } });
    }
    return specialties;
}

JsonList cleanPracticeAreas(const QList<PracticeAreaLine>& lines)
{
    JsonList cleaned;
    for (const PracticeAreaLine& line : lines) {
        const QString specialty = line.name.trimmed();
        if (specialty.isEmpty())
            continue;
        // A registration beside a blank specialty is dropped with its line: the name " " with the
        // registration "123" adds no record, while practiceAreaLacksName() is true for that same
        // line.
        cleaned.append({ { "specialty", specialty }, { "registration", line.registration.trimmed() } });
    }
    return cleaned;
}

QString specialtiesText(const JsonList& specialties)
{
    // QJsonObject writes its keys sorted, so equal records give equal text. The order of the list
    // counts: the same two records swapped compare as different.
    return QString::fromUtf8(QJsonDocument(toJsonArray(specialties)).toJson(QJsonDocument::Compact));
}

bool practiceAreaLacksName(const PracticeAreaLine& line)
{
    return line.name.trimmed().isEmpty() && !line.registration.trimmed().isEmpty();
}

EmailChange emailChangeOf(const QString& current, const QString& typed)
{
    const QString wanted = typed.trimmed();
    // The "@" is all that is asked of the form here: "ana" is invalid, while "a@b" goes on to the
    // next test.
    if (wanted.isEmpty() || !wanted.contains(u'@'))
        return EmailChange::invalid;
    if (wanted.compare(current.trimmed(), Qt::CaseInsensitive) == 0)
        return EmailChange::unchanged;
    return EmailChange::send;
}

QString stampImageMimeType(const QString& fileName)
{
    // The last dot counts: "carimbo.final.JPG" gives "jpg" and so image/jpeg. A name without a dot
    // has an empty extension and falls through to image/png.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    if (extension == u"jpg" || extension == u"jpeg")
        return QStringLiteral("image/jpeg");
    if (extension == u"gif")
        return QStringLiteral("image/gif");
    if (extension == u"webp")
        return QStringLiteral("image/webp");
    return QStringLiteral("image/png");
}

QString profilePhotoMimeType(const QString& fileName)
{
    return fileName.toLower().endsWith(u".png") ? QStringLiteral("image/png") : QStringLiteral("image/jpeg");
}

QJsonValue cloudSessionMinutesValue(std::optional<int> minutes)
{
    // An absent value becomes the same null as 0, so the value sent does not tell the two apart.
    if (!minutes || *minutes == 0)
        return QJsonValue::Null;
    return *minutes;
}

std::optional<int> cloudSessionMinutesOf(const QJsonObject& user)
{
    const std::optional<qint64> minutes = jsonWholePart(user.value(u"cloud_sign_session_minutes"));
    // The upper bound also keeps the cast below lossless: 100000 fits an int, and anything larger
    // or negative counts as no value.
    if (!minutes || *minutes < 0 || *minutes > 100000)
        return std::nullopt;
    return int(*minutes);
}

std::optional<QString> brazilianDateToIso(const QString& text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    const QDate date = QDate::fromString(typed, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        return std::nullopt;
    // "05/03/2024" becomes "2024-03-05": the day comes first in the typed text and last in the
    // result.
    return date.toString(Qt::ISODate);
}

QString isoDateToBrazilian(const std::optional<QString>& iso)
{
    if (!iso || iso->isEmpty())
        return {};
    // The first ten characters hold the date, so a time after them is cut off:
    // "2024-03-05T23:30:00Z" gives "05/03/2024", with no shift of day.
    const QDate date = QDate::fromString(iso->left(10), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

Delta storedStampDocument(const QJsonObject& user)
{
    Delta document;
    const QString html = readText(user, u"stamp_html");
    if (!html.trimmed().isEmpty())
        document = Delta::fromJson(sanitizeDeltaOps(RichTextContent::htmlToDelta().convert(html).toJson()));
    const QString text = readText(user, u"stamp_text").trimmed();
    // The test is on the document, not on the HTML: HTML that converts to nothing still falls back
    // to the plain text. The newline ends the last line, as a Delta document expects, because
    // trimming took off any the text had.
    if (document.isEmpty() && !text.isEmpty())
        document.insert(text + u'\n');
    return document;
}

QString maskedCpf(const QString& stored)
{
    const QString digits = AppMasks::strip(stored);
    if (digits.isEmpty())
        return {};
    return AppMasks::formatDocument(digits);
}

} // namespace oravela
