/*
 * Checks how the service's date texts become UTC instants, clinic times and clinic days. A table
 * of texts goes through the instant readers under a foreign computer zone, and a second one
 * through the clinic readers with clocks on both sides of UTC. The last test leaves the clock
 * argument out, so the clock is taken from the installed ProviderScope.
 */
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

#include <QJsonValue>

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

using namespace oravela;

namespace {

QDateTime utcAt(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC);
}

// Puts the computer in another zone for one test: what the service says must not depend on it.
class ComputerZone
{
public:
    // The members read TZ in the initializer list, before the body overwrites it. tzset makes the
    // C library take up the new value.
    explicit ComputerZone(const char* zone)
        : m_before(qgetenv("TZ"))
        , m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ComputerZone()
    {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_before;
    // qgetenv gives an empty array both for an unset and for an empty TZ, so this flag tells the
    // destructor whether to put a value back or remove the variable.
    bool m_had;
};

} // namespace

TEST(ServiceInstant, ReadsIsoTextsAsUtcInstantsWhateverTheComputersZone)
{
    // Three hours behind UTC, without daylight saving, like the clinics: a text without a zone read in
    // local time would land three hours off.
    const ComputerZone zone("BRT3");
    struct Case
    {
        const char* text;
        std::optional<QDateTime> instant;
    };
    // A written offset is subtracted: 23:30 at +05:30 is 18:00 UTC. Without one the text counts as
    // UTC. Fractions are cut to milliseconds, so .123456 gives 123 and .5 gives 500. Days must
    // exist, which lets 29 February pass in 2000 but not in 2100, and 24:00:00 is the start of the
    // next day. A date alone is no instant.
    const Case cases[] = {
        { "2026-12-18T13:00:00Z", utcAt(2026, 12, 18, 13, 0) },
        { "2026-12-18T13:00:00.250Z", utcAt(2026, 12, 18, 13, 0, 0, 250) },
        { "2026-12-18T13:00:00.123456Z", utcAt(2026, 12, 18, 13, 0, 0, 123) },
        { "2026-12-18T10:00:00-03:00", utcAt(2026, 12, 18, 13, 0) },
        { "2026-12-18T10:00:00.5-0300", utcAt(2026, 12, 18, 13, 0, 0, 500) },
        { "2026-12-18T23:30:00+05:30", utcAt(2026, 12, 18, 18, 0) },
        { "2026-12-18T13:00:00", utcAt(2026, 12, 18, 13, 0) },
        { "2026-12-18T13:00:00.125", utcAt(2026, 12, 18, 13, 0, 0, 125) },
        { "2026-12-18 13:00:00Z", utcAt(2026, 12, 18, 13, 0) },
        { " 2026-12-18T13:00:00Z ", utcAt(2026, 12, 18, 13, 0) },
        { "2026-12-18", std::nullopt },
        { "2026-02-30T10:00:00Z", std::nullopt },
        { "2024-02-29T23:59:59Z", utcAt(2024, 2, 29, 23, 59, 59) },
        { "2026-12-18T13:60:00Z", std::nullopt },
        { "2026-12-18T1a:00:00Z", std::nullopt },
        { "18/12/2026 13:00", std::nullopt },
        { "2026-12-18T13:00:00Zx", std::nullopt },
        { "", std::nullopt },
        { "1970-01-01T00:00:00Z", utcAt(1970, 1, 1, 0, 0) },
        { "1969-12-31T23:59:59Z", utcAt(1969, 12, 31, 23, 59, 59) },
        { "2000-02-29T12:00:00Z", utcAt(2000, 2, 29, 12, 0) },
        { "2100-02-29T12:00:00Z", std::nullopt },
        { "2026-12-18T24:00:00Z", utcAt(2026, 12, 19, 0, 0) },
        { "2026-13-01T10:00:00Z", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QDateTime> read = parseServiceInstant(QString::fromLatin1(c.text));
        // A mismatch ends the test here, because the lines below dereference both values.
        ASSERT_EQ(read.has_value(), c.instant.has_value());
        if (read) {
            EXPECT_EQ(*read, *c.instant);
            EXPECT_EQ(read->timeSpec(), Qt::UTC);
        }
        // The milliseconds' own reader of the usual shape must agree with the full one.
        const std::optional<qint64> msecs = parseServiceInstantMsecs(QString::fromLatin1(c.text));
        // Instants before 1970 must come out negative in both readers: 1969-12-31T23:59:59Z is
        // -1000.
        EXPECT_EQ(msecs, read ? std::optional(read->toMSecsSinceEpoch()) : std::nullopt);
    }
    // Only texts are read; a JSON number or null gives no instant.
    EXPECT_FALSE(parseServiceInstant(QJsonValue(1766062800)));
    EXPECT_FALSE(parseServiceInstant(QJsonValue()));
    EXPECT_FALSE(parseServiceInstantMsecs(QJsonValue(1766062800)));
}

TEST(ServiceInstant, ClinicTimesAndDaysNeverMoveADateAlone)
{
    // With the computer in UTC, a shift in the results can only come from the clinic clocks.
    const ComputerZone zone("UTC0");
    ClinicClock brasilia;
    brasilia.setOffsetMinutes(-180);
    ClinicClock tokyo;
    tokyo.setOffsetMinutes(540);
    struct Case
    {
        const char* text;
        const ClinicClock* clock;
        std::optional<QString> clinicTime; // "yyyy-MM-dd HH:mm"
        // Converted to the clinic's zone when the text has a time, taken as written when it is a
        // date alone.
        std::optional<QDate> clinicDay;
        // The day in the text itself, with no clock involved.
        std::optional<QDate> writtenDay;
    };
    // 20:00 UTC plus 540 minutes is 05:00 on the 19th in the second clinic, while the written day
    // stays the 18th. A date alone has no hour to convert; read as midnight UTC it would slip to
    // the 17th at -180, as the row with 00:00:00.000Z does. A bad time spoils the whole text, its
    // date included.
    const Case cases[] = {
        { "2026-12-18T13:00:00Z", &brasilia, "2026-12-18 10:00", QDate(2026, 12, 18), QDate(2026, 12, 18) },
        // Between 21:00 and 24:00 in the clinic the UTC day is already the next one.
        { "2026-12-19T01:30:00Z", &brasilia, "2026-12-18 22:30", QDate(2026, 12, 18), QDate(2026, 12, 19) },
        { "2026-12-18T20:00:00Z", &tokyo, "2026-12-19 05:00", QDate(2026, 12, 19), QDate(2026, 12, 18) },
        { "2026-12-18", &brasilia, std::nullopt, QDate(2026, 12, 18), QDate(2026, 12, 18) },
        { "2026-12-18", &tokyo, std::nullopt, QDate(2026, 12, 18), QDate(2026, 12, 18) },
        { "2026-12-18T00:00:00.000Z", &brasilia, "2026-12-17 21:00", QDate(2026, 12, 17), QDate(2026, 12, 18) },
        { "2026-13-18", &brasilia, std::nullopt, std::nullopt, std::nullopt },
        { "2026-12-18junk", &brasilia, std::nullopt, std::nullopt, std::nullopt },
        { "2026-12-18T25:00:00Z", &brasilia, std::nullopt, std::nullopt, std::nullopt },
        { "", &brasilia, std::nullopt, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QJsonValue value(QString::fromLatin1(c.text));
        const std::optional<QDateTime> time = serviceClinicTime(value, *c.clock);
        // Compared as text to check the wall-clock digits themselves, since QDateTime equality
        // looks at instants.
        EXPECT_EQ(time ? std::optional(time->toString(u"yyyy-MM-dd HH:mm")) : std::nullopt, c.clinicTime);
        EXPECT_EQ(serviceClinicDay(value, *c.clock), c.clinicDay);
        EXPECT_EQ(parseServiceDate(value), c.writtenDay);
    }
}

TEST(ServiceInstant, WithoutAClockTheSignedInClinicsClockReads)
{
    ProviderScope scope;
    // While this guard lives, the calls without a clock find theirs through `scope`. It is
    // declared after the scope and so goes away first.
    const ProviderScope::Installed installed(scope);
    // The provider hands out the shared clock, so an offset set here is seen by the calls below.
    scope.read(clinicClockProvider).setOffsetMinutes(-180);
    const QJsonValue late(QStringLiteral("2026-12-19T01:30:00Z"));
    // The expected value is the clinic's wall time labelled as UTC, three hours away from the true
    // instant.
    EXPECT_EQ(serviceClinicTime(late), QDateTime(QDate(2026, 12, 18), QTime(22, 30), Qt::UTC));
    EXPECT_EQ(serviceClinicDay(late), QDate(2026, 12, 18));
    EXPECT_EQ(serviceClinicDay(QJsonValue(QStringLiteral("2026-12-19"))), QDate(2026, 12, 19));
}
