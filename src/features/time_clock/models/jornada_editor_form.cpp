/*
 * Turns a member's stored setting into the editor's form and the form back into the body of a
 * save. Loading is lenient: a value that does not read is skipped or replaced by a fallback.
 * Saving is strict: the first check that fails returns its message in place of the body. The bank
 * hours carry both the stored minutes and the text first shown for them, which lets an untouched
 * field be saved without rounding.
 */
#include "features/time_clock/models/jornada_editor_form.h"

#include "core/json/json_read.h"

#include <QJsonArray>
#include <QLocale>

#include <cmath>

namespace oravela {

namespace {

// A missing key or a value that is not a boolean reads false, even for the flags a new form has
// on.
bool exactlyTrue(const QJsonObject& setting, QStringView key) { return setting.value(key).toBool(false); }

void hydrateDays(JornadaEditorForm& form, const QJsonObject& schedule)
{
    for (const JornadaWeekday& weekday : jornadaWeekdays()) {
        QJsonValue stored = schedule.value(weekday.key);
        const QList<JornadaDayEntry> outline = jornadaDayFromSegments(stored);
        // A day enters `days` and `daysOn` together, so one whose segments do not read loads as
        // off.
        if (outline.isEmpty())
            continue;
        form.days.insert(weekday.key, outline);
        form.daysOn.insert(weekday.key);
    }
}

} // namespace

JornadaEditorForm jornadaEditorFormOf(const std::optional<QJsonObject>& setting)
{
    JornadaEditorForm form;
    if (!setting)
        return form;
    form.participating = exactlyTrue(*setting, u"enabled");
    form.requireSelfie = exactlyTrue(*setting, u"require_selfie");
    form.requireLocation = exactlyTrue(*setting, u"require_geolocation");
    if (const std::optional<qint64> tolerance = jsonWholePart(setting->value(u"tolerance_minutes")))
        form.toleranceText = QString::number(*tolerance);
    form.scheduleType
        = setting->value(u"schedule_type").toString() == u"bank" ? QStringLiteral("bank") : QStringLiteral("fixed");
    // A stored 0 counts as no quota: the field stays empty and the save sends null.
    if (const std::optional<qint64> bank = jsonWholePart(setting->value(u"bank_minutes")); bank && *bank != 0) {
        form.loadedBankMinutes = *bank;
        form.bankText = jornadaBankHoursText(*bank);
        form.loadedBankText = form.bankText;
    }
    form.notifyLate = exactlyTrue(*setting, u"notify_late");
    for (const QJsonValue& id : setting->value(u"late_notify_user_ids").toArray()) {
        if (const std::optional<qint64> user = jsonWholePart(id))
            form.lateRecipients.insert(*user);
    }
    hydrateDays(form, setting->value(u"schedule").toObject());
    return form;
}

QString jornadaBankHoursText(qint64 minutes)
{
    if (minutes == 0)
        return {};
    if (minutes % 60 == 0)
        return QString::number(minutes / 60);
    return QString::number(static_cast<double>(minutes) / 60.0, 'f', 1);
}

std::optional<double> jornadaBankHours(const QString& text)
{
    bool ok = false;
    const double hours = QLocale::c().toDouble(text.trimmed().replace(u',', u'.'), &ok);
    if (!ok || !std::isfinite(hours))
        return std::nullopt;
    return hours;
}

std::optional<qint64> jornadaBankMinutes(const JornadaEditorForm& form)
{
    // With 100 minutes loaded as "1.7", the untouched field gives 100 again, while retyping it as
    // "1.70" goes through the hours and gives 102.
    if (form.loadedBankMinutes && form.bankText.trimmed() == form.loadedBankText)
        return form.loadedBankMinutes;
    const std::optional<double> hours = jornadaBankHours(form.bankText);
    // Beyond any month: kept out of the integer conversion.
    if (!hours || std::abs(*hours) > 1e6)
        return std::nullopt;
    return std::llround(*hours * 60.0);
}

std::optional<QString> jornadaToleranceError(const QString& text)
{
    bool ok = false;
    const int minutes = text.trimmed().toInt(&ok);
    if (!ok || minutes < 0 || minutes > 120)
        return QStringLiteral("Informe de 0 a 120 minutos.");
    return std::nullopt;
}

std::variant<QJsonObject, QString> jornadaEditorBody(const JornadaEditorForm& form)
{
    QJsonObject schedule;
    for (const JornadaWeekday& weekday : jornadaWeekdays()) {
        if (!form.daysOn.contains(weekday.key))
            continue;
        const JornadaSegments segments = jornadaSegmentsFromDay(form.days.value(weekday.key), weekday.label);
        if (segments.error)
            return *segments.error;
        // A day that is on without an outline gives neither segments nor an error, and is left out
        // like a day off.
        if (!segments.segments.isEmpty())
            schedule.insert(weekday.key, segments.segments);
    }
    const std::optional<qint64> bankMinutes = jornadaBankMinutes(form);
    // Only the bank type demands a positive quota. For the fixed type the minutes are still sent
    // when the field reads, else null.
    if (form.scheduleType == u"bank" && (!bankMinutes || *bankMinutes <= 0))
        return QStringLiteral("Informe quantas horas o colaborador faz no mês.");
    // A blank field means the default of 10; it has to be filled in first, since the check refuses
    // empty text.
    const QString tolerance = form.toleranceText.trimmed().isEmpty() ? QStringLiteral("10") : form.toleranceText;
    if (const std::optional<QString> error = jornadaToleranceError(tolerance))
        return *error;
    QJsonArray recipients;
    // A QSet has no fixed order; sorting makes the same recipients always give the same array.
    QList<qint64> sorted = form.lateRecipients.values();
    std::sort(sorted.begin(), sorted.end());
    for (const qint64 id : sorted)
        recipients.append(id);
    return QJsonObject { { "enabled", form.participating }, { "require_selfie", form.requireSelfie },
        { "require_geolocation", form.requireLocation }, { "tolerance_minutes", tolerance.trimmed().toInt() },
        { "schedule", schedule.isEmpty() ? QJsonValue() : QJsonValue(schedule) },
        { "schedule_type", form.scheduleType },
        { "bank_minutes", bankMinutes ? QJsonValue(*bankMinutes) : QJsonValue() }, { "notify_late", form.notifyLate },
        { "late_notify_user_ids", recipients } };
}

} // namespace oravela
