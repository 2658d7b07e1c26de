#include "core/geo/qt_geo_facility.h"
#include "core/state/signal_wait.h"

#include <QGeoPositionInfoSource>
#include <QPointer>
#include <QTimer>

#include <stdexcept>

namespace oravela {

namespace {

// Collects the one answer of a position request: a position or an error, whichever comes first.
class PositionReply : public QObject
{
    Q_OBJECT

public:
    explicit PositionReply(QGeoPositionInfoSource* source)
    {
        connect(source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo& info) {
            if (info.isValid())
                finish(GeoPosition { info.coordinate().latitude(), info.coordinate().longitude() });
        });
        connect(source, &QGeoPositionInfoSource::errorOccurred, this,
            [this](QGeoPositionInfoSource::Error) { finish(std::nullopt); });
    }

    std::optional<GeoPosition> position;

    void giveUp() { finish(std::nullopt); }

Q_SIGNALS:
    void finished();

private:
    void finish(std::optional<GeoPosition> value)
    {
        position = value;
        disconnect(this);
        Q_EMIT finished();
    }
};

QGeoPositionInfoSource::PositioningMethods methodsFor(GeoAccuracy accuracy)
{
    return accuracy == GeoAccuracy::high ? QGeoPositionInfoSource::AllPositioningMethods
                                         : QGeoPositionInfoSource::NonSatellitePositioningMethods;
}

} // namespace

QtGeoFacility::QtGeoFacility()
    : m_owner(std::make_unique<QObject>())
    , m_source(QGeoPositionInfoSource::createDefaultSource(m_owner.get()))
{
}

QtGeoFacility::~QtGeoFacility() = default;

GeoPermission QtGeoFacility::checkPermission()
{
    return m_source ? GeoPermission::whileInUse : GeoPermission::deniedForever;
}

QCoro::Task<GeoPermission> QtGeoFacility::requestPermission() { co_return checkPermission(); }

QCoro::Task<GeoPosition> QtGeoFacility::currentPosition(GeoAccuracy accuracy, std::chrono::milliseconds timeLimit)
{
    if (!m_source)
        throw std::runtime_error("no position source");
    QPointer<QGeoPositionInfoSource> source(m_source);
    source->setPreferredPositioningMethods(methodsFor(accuracy));
    source->setUpdateInterval(0);
    PositionReply reply(source);
    // The source answers a time-out itself with an error signal, but one whose service does not run (no
    // D-Bus session, say) never answers at all: the reply then ends at the time limit by itself.
    QTimer::singleShot(timeLimit, &reply, [&reply] { reply.giveUp(); });
    source->requestUpdate(int(timeLimit.count()));
    SignalWait finished(&reply, &PositionReply::finished);
    co_await finished;
    if (!reply.position)
        throw std::runtime_error("no position");
    co_return *reply.position;
}

std::optional<GeoPosition> QtGeoFacility::lastKnownPosition()
{
    if (!m_source)
        return std::nullopt;
    const QGeoPositionInfo info = m_source->lastKnownPosition();
    if (!info.isValid())
        return std::nullopt;
    return GeoPosition { info.coordinate().latitude(), info.coordinate().longitude() };
}

} // namespace oravela

// The entry of data/positioning.so: a facility on the system's positioning, owned by the caller.
extern "C" Q_DECL_EXPORT oravela::GeoFacility* oravelaCreateGeoFacility() { return new oravela::QtGeoFacility(); }

#include "qt_geo_facility_qtpositioning.moc"
