/*
 * Turns a member's JSON record into the dialog's form and the edited form back into the JSON body
 * of a save, with checks for the PIN and PIS texts. Reading and writing both apply the rule that a
 * face check brings the selfie with it.
 */
#include "features/time_clock/models/member_config_form.h"

#include "core/json/json_read.h"
#include "features/time_clock/models/time_clock_members.h"

namespace oravela {

MemberConfigForm memberConfigFormOf(const QJsonObject& member)
{
    MemberConfigForm form;
    // Read from the member itself, before the setting is looked up, so it is right even for a
    // member without one.
    form.faceEnrolled = member.value(u"face_enrolled").toBool(false);
    const std::optional<QJsonObject> setting = timeClockMemberSetting(member);
    // Without a setting the struct's defaults stand, with selfie and location on. Once a setting
    // exists, a missing switch reads as false instead.
    if (!setting)
        return form;
    form.enabled = setting->value(u"enabled").toBool(false);
    form.requireSelfie = setting->value(u"require_selfie").toBool(false);
    form.requireLocation = setting->value(u"require_geolocation").toBool(false);
    form.locationPolicy = readText(*setting, u"location_policy", QStringLiteral("any"));
    form.showPunchReminder = setting->value(u"show_punch_reminder").toBool(false);
    form.requireFace = setting->value(u"require_face_recognition").toBool(false);
    if (form.requireFace)
        form.requireSelfie = true;
    // Without a usable number the tolerance keeps its default "10".
    if (const std::optional<qint64> tolerance = jsonWholePart(setting->value(u"tolerance_minutes")))
        form.tolerance = QString::number(*tolerance);
    form.repPis = readText(*setting, u"rep_pis");
    return form;
}

// Under the policy "warn", `require_geolocation` goes out true even if the form's switch is off. A
// tolerance that is not a whole number is sent as 0.
QJsonObject memberConfigBody(const MemberConfigForm& form, const QString& pin)
{
    QJsonObject body { { "enabled", form.enabled }, { "require_selfie", form.requireSelfie || form.requireFace },
        { "require_geolocation", form.locationForced() || form.requireLocation },
        { "location_policy", form.locationPolicy }, { "show_punch_reminder", form.showPunchReminder },
        { "require_face_recognition", form.requireFace }, { "tolerance_minutes", form.tolerance.trimmed().toInt() },
        { "rep_pis", form.repPis.trimmed() } };
    if (!pin.isEmpty())
        body.insert("kiosk_pin", pin);
    return body;
}

// Blank text passes, as the PIN is optional: memberConfigBody leaves an empty one out.
std::optional<QString> memberPinError(const QString& pin)
{
    if (!pin.trimmed().isEmpty() && pin.trimmed().size() < 4)
        return QStringLiteral("O PIN deve ter de 4 a 6 dígitos.");
    return std::nullopt;
}

// Blank text passes too; the length is measured on the trimmed text, which is what
// memberConfigBody sends.
std::optional<QString> memberPisError(const QString& pis)
{
    if (!pis.trimmed().isEmpty() && pis.trimmed().size() != 11)
        return QStringLiteral("Informe os 11 dígitos do PIS.");
    return std::nullopt;
}

} // namespace oravela
