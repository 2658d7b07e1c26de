#pragma once

#include <QJsonObject>
#include <QString>

namespace oravela {

// The clinic's video consultation settings as the tab edits them.
struct TelemedicineSettings
{
    QString consentText;
    // Absent means required.
    bool consentRequired = true;
    QString linkMessage;
    // The service's own message, shown to restore it; never sent.
    QString defaultLinkMessage;

    static TelemedicineSettings fromJson(const QJsonObject& settings);
    // The texts trimmed, in the order the service reads them.
    QJsonObject toJson() const;
    // What the acceptance switch means for the consent text as typed.
    static QString consentRuleText(const QString& consentText, bool required);
    // The restore button is offered when the message differs from the default, blanks around it aside.
    bool offersDefaultMessage(const QString& typedMessage) const;
};

} // namespace oravela
