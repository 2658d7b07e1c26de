#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// What the clinic chose for booking by patients on its public page.
struct OnlineBookingChoices
{
    bool enabled = false;
    // Ids as text, in the order they were chosen; empty offers every one.
    QStringList categoryIds;
    QStringList professionals;
    int minNoticeHours = 2;
    int horizonDays = 30;
    QString intro;
};

// The stored choices with what may be offered and where the public page lives.
struct OnlineBookingState
{
    OnlineBookingChoices choices;
    JsonList categories;
    QStringList professionals;
    std::optional<QString> url;
    std::optional<QString> embed;
};

namespace online_booking {

inline constexpr int minNoticeLimit = 168;
inline constexpr int horizonLimit = 90;

// The service's answer; nothing when it holds no "settings" object (the load then failed).
std::optional<OnlineBookingState> read(const QJsonObject& reply);
// The body sent to store the choices.
QJsonObject body(const OnlineBookingChoices& choices);
// "Consulta · 50 min"; a duration outside 10..240 minutes reads as 30.
QString categoryLabel(const QJsonObject& category);
// The lines of the notice shown when nothing can be offered yet; empty when both lists have entries.
QString setupNotice(const OnlineBookingState& state);

} // namespace online_booking

} // namespace oravela
