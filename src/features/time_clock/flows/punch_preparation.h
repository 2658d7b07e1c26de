#pragma once

#include "core/geo/geo_position.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

// What a member's configuration asks of a punch (the punch status, or a member of the kiosk's list).
struct PunchRules
{
    bool requireGeolocation = false;
    bool captureGeolocation = false;
    // "any", "warn" or "block": the last two send the place to be checked first.
    QString locationPolicy;
    bool requireSelfie = false;

    static PunchRules of(const QJsonObject& record);
    bool readsPosition() const { return requireGeolocation || captureGeolocation; }
    bool checksLocation() const { return locationPolicy == u"block" || locationPolicy == u"warn"; }
};

// How the selfie travels: a stored file uploaded first (the member's own session), or its JPEG bytes in
// base64 inside the punch (the public kiosk).
enum class SelfieForm { storedFile, base64 };

// What a punch sends beside its kind.
struct PreparedPunch
{
    std::optional<GeoPosition> position;
    // The stored file's id or the base64 text, by the form asked for.
    std::optional<QString> selfie;
};

struct PunchPreparation
{
    enum class Stop { none, positionRequired, selfieRequired, gone };

    Stop stop = Stop::none;
    PreparedPunch punch;
};

// Sends the place to be checked; a refusal throws and ends the punch.
using PunchLocationCheck = std::function<QCoro::Task<void>(std::optional<double>, std::optional<double>)>;

// The steps before a punch, in order: the device's position (a fresh reading, when the rules read it), the
// location check (when the policy asks), the selfie (when required, stored or encoded). Stops without
// sending anything when a required position or photo is missing, or when `context` is gone; a failed check
// or upload throws.
QCoro::Task<PunchPreparation> preparePunch(
    QPointer<QWidget> context, PunchRules rules, PunchLocationCheck check, SelfieForm form);

} // namespace oravela
