/*
 * Collects what a punch needs in a fixed order: position, location check, selfie. The position
 * feeds the check, and the check comes before the camera, so a check that throws ends the work
 * before a photo is taken. Expected endings are returned as a Stop value, while errors from the
 * check or the upload leave as exceptions. The context is tested after each wait because its page
 * may have closed.
 */
#include "features/time_clock/flows/punch_preparation.h"

#include "core/api/file/file_api.h"
#include "core/geo/geolocation.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/widgets/camera/camera_capture.h"
#include "features/time_clock/models/time_clock_status.h"

namespace oravela {

namespace {

using Stop = PunchPreparation::Stop;

PunchPreparation stoppedPreparation(Stop stop) { return { stop, {} }; }

// The result depends on `form`: the image itself as base64 text, or the id of the uploaded file.
QCoro::Task<QString> deliveredSelfie(QByteArray jpeg, SelfieForm form)
{
    if (form == SelfieForm::base64)
        co_return QString::fromLatin1(jpeg.toBase64());
    FileApi& files = readProvider(fileApiProvider);
    QCoro::Task<QString> upload = uploadStoredFileFromBytes(files, jpeg, QStringLiteral("selfie_ponto.jpg"),
        QStringLiteral("image/jpeg"), QStringLiteral("time_clock_selfie"));
    co_return co_await std::move(upload);
}

} // namespace

// The values are positional and must follow the field order of PunchRules; swapping two flags
// would still compile.
PunchRules PunchRules::of(const QJsonObject& record)
{
    return { timeClockFlag(record, u"require_geolocation"), timeClockFlag(record, u"capture_geolocation"),
        record.value(u"location_policy").toString(), timeClockFlag(record, u"require_selfie") };
}

QCoro::Task<PunchPreparation> preparePunch(
    QPointer<QWidget> context, PunchRules rules, PunchLocationCheck check, SelfieForm form)
{
    PreparedPunch punch;
    if (rules.readsPosition()) {
        QCoro::Task<std::optional<GeoPosition>> reading = getFreshGeoPosition();
        auto awaitedPosition = co_await std::move(reading);
        punch.position = std::move(awaitedPosition);
        if (!context)
            co_return stoppedPreparation(Stop::gone);
        // When the position is only captured, not required, the work goes on with it empty.
        if (!punch.position && rules.requireGeolocation)
            co_return stoppedPreparation(Stop::positionRequired);
    }
    if (rules.checksLocation()) {
        // Both coordinates are set or both are empty, so the check never sees half a position.
        const std::optional<double> latitude = punch.position ? std::optional(punch.position->latitude) : std::nullopt;
        const std::optional<double> longitude
            = punch.position ? std::optional(punch.position->longitude) : std::nullopt;
        QCoro::Task<void> checked = check(latitude, longitude);
        co_await std::move(checked);
        if (!context)
            co_return stoppedPreparation(Stop::gone);
    }
    if (rules.requireSelfie) {
        QCoro::Task<CameraPhoto> capture = captureCameraPhoto(context);
        const CameraPhoto photo = co_await std::move(capture);
        if (!context)
            co_return stoppedPreparation(Stop::gone);
        // Any result without a photo ends here, a missing camera included.
        if (!photo.hasPhoto())
            co_return stoppedPreparation(Stop::selfieRequired);
        QCoro::Task<QString> delivered = deliveredSelfie(photo.jpeg, form);
        auto awaitedSelfie = co_await std::move(delivered);
        punch.selfie = std::move(awaitedSelfie);
        if (!context)
            co_return stoppedPreparation(Stop::gone);
    }
    co_return PunchPreparation { Stop::none, punch };
}

} // namespace oravela
