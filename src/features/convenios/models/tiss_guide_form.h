#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace oravela {

using TissCodeChoice = std::pair<QString, QString>;

// The code lists of the guide, each in the order it is offered.
const QList<TissCodeChoice>& tissNoTokenReasons();
const QList<TissCodeChoice>& tissCareTypes();
const QList<TissCodeChoice>& tissConsultationTypes();
const QList<TissCodeChoice>& tissCareCharacters();

// What reception types on a guide, as the dialog holds it.
struct TissGuideFormState
{
    QString password;
    QString operatorGuide;
    QString token;
    QString cardNumber;
    QString indication;
    // Invalid: none (also for a stored text that is no ISO date).
    QDate authorizationDate;
    QDate passwordValidUntil;
    QDate cardValidUntil;
    std::optional<QString> noTokenReason;
    std::optional<QString> consultationType;
    std::optional<QString> careType;
    QString careCharacter = QStringLiteral("1");
};

TissGuideFormState tissGuideFormStateOf(const QJsonObject& guide);
// Every guide that is not SP/SADT (a missing type included) is a consultation guide.
bool tissGuideIsSpSadt(const QJsonObject& guide);
// Whether the form asks the kind of consultation: always on a consultation guide, on SP/SADT only for care
// type "04".
bool tissGuideAsksConsultationType(const QJsonObject& guide, const TissGuideFormState& state);

// The keys to send: only those whose value differs from what the guide holds. A stored date that could not
// be read is never sent back as none unless the user chose another date, so saving other fields keeps it.
QJsonObject tissGuidePayload(const QJsonObject& guide, const TissGuideFormState& state);

} // namespace oravela
