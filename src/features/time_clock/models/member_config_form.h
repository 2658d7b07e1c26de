#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// How one member takes part in the time clock, as the member dialog edits it. A face check needs the selfie
// and a place rule ("warn", "block") needs the position: the body sent keeps both rules whatever the
// switches show.
struct MemberConfigForm
{
    bool enabled = true;
    bool requireSelfie = true;
    // The location switch's own value; it only counts under the policy "any".
    bool requireLocation = true;
    bool showPunchReminder = false;
    bool requireFace = false;
    QString locationPolicy = QStringLiteral("any");
    bool faceEnrolled = false;
    QString tolerance = QStringLiteral("10");
    QString repPis;

    bool locationForced() const { return locationPolicy != u"any"; }
};

// The form of a member record (its `setting` may be null: the defaults).
MemberConfigForm memberConfigFormOf(const QJsonObject& member);
// The body of a save; `pin` (already trimmed) goes only when typed.
QJsonObject memberConfigBody(const MemberConfigForm& form, const QString& pin);

std::optional<QString> memberPinError(const QString& pin);
std::optional<QString> memberPisError(const QString& pis);

} // namespace oravela
