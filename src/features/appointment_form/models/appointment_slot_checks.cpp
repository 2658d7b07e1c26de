/*
 * Checks the availability of the main slot and of each repetition, and keeps the verdicts for the
 * form to show. A change clears the affected verdicts and schedules one run after a pause; that
 * run checks the main slot and then goes through the repetitions in order. The form is read
 * through callbacks at the time of each check, so a delayed run uses the current values.
 * Repetition answers carry a round number and are compared with the form again before they are
 * stored.
 */
#include "features/appointment_form/models/appointment_slot_checks.h"

#include "core/async/load_into.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/time/debouncer.h"

#include <QPointer>

#include <chrono>
#include <utility>

namespace oravela {

namespace {

// Checks wait for the user to stop typing; one run per pause instead of one per keystroke.
constexpr std::chrono::milliseconds slotChecksPause { 600 };

} // namespace

AppointmentSlotChecks::AppointmentSlotChecks(AppointmentSlotSources sources, QObject* parent)
    : QObject(parent)
    , m_sources(std::move(sources))
    , m_pause(std::make_unique<Debouncer>(slotChecksPause))
{
}

// Defined here because the unique_ptr needs the complete Debouncer type to delete it; the header
// only declares that class.
AppointmentSlotChecks::~AppointmentSlotChecks() = default;

void AppointmentSlotChecks::slotChanged()
{
    // The banner shows the check as running at once; the request waits for the pause.
    const AvailabilityQuery query = m_sources.query();
    m_mainCheck.reset();
    // Without a professional or registered room nothing will be asked, so the state must not start
    // as checking.
    m_availability = AvailabilityState { .query = query, .checking = query.hasValidationTarget() };
    emit availabilityChanged();
    dropOccurrences();
    scheduleChecks();
}

void AppointmentSlotChecks::occurrencesChanged()
{
    dropOccurrences();
    scheduleChecks();
}

void AppointmentSlotChecks::dropOccurrences()
{
    m_occurrences.clear();
    // Makes answers still on their way fail the round test, and stops a running series before its
    // next request.
    ++m_occurrenceRound;
    emit occurrenceVerdictsChanged();
}

void AppointmentSlotChecks::scheduleChecks()
{
    m_pause->call([this] {
        checkNow();
        // The round is read when the pause ends, so the run belongs to the latest change.
        if (!m_sources.occurrences().isEmpty())
            checkOccurrenceRun(m_occurrenceRound);
    });
}

void AppointmentSlotChecks::checkNow()
{
    const AvailabilityQuery query = m_sources.query();
    m_availability = AvailabilityState { .query = query, .checking = query.hasValidationTarget() };
    if (!query.hasValidationTarget()) {
        m_mainCheck.reset();
        emit availabilityChanged();
        return;
    }
    emit availabilityChanged();
    loadInto(this, m_mainCheck, checkAvailability(query, AvailabilityTransport::bookingValidation),
        [this](const std::exception_ptr&) {
            m_availability.checking = false;
            m_availability.verdict = m_mainCheck.value();
            emit availabilityChanged();
        });
}

QCoro::Task<> AppointmentSlotChecks::checkOccurrenceRun(int round)
{
    QPointer<AppointmentSlotChecks> self(this);
    const QList<QDateTime> starts = m_sources.occurrences();
    // One request at a time, so a long series never floods the service.
    for (int i = 0; i < starts.size(); ++i) {
        // The object may be destroyed or a new round started during the wait, so both are tested
        // before members are used again.
        if (!self || round != self->m_occurrenceRound)
            co_return;
        co_await self->checkOccurrenceAt(i, starts.at(i), round);
    }
}

void AppointmentSlotChecks::checkOccurrence(int index, QDateTime start)
{
    // With its verdict gone the repetition counts as being checked. The round stays the same, so
    // the other verdicts remain valid.
    m_occurrences.remove(index);
    emit occurrenceVerdictsChanged();
    checkOccurrenceAt(index, std::move(start), m_occurrenceRound);
}

QCoro::Task<> AppointmentSlotChecks::checkOccurrenceAt(int index, QDateTime start, int round)
{
    QPointer<AppointmentSlotChecks> self(this);
    const AvailabilityQuery base = m_sources.query();
    // This verdict is stored as it is when there is no professional or room to ask about.
    AvailabilityVerdict verdict = uncheckedVerdict(AvailabilityTransport::bookingValidation,
        UncheckedReason::incompleteSlot, QStringLiteral("sem profissional nem sala cadastrada"));
    if (base.hasValidationTarget()) {
        const ClinicClock& clock = readProvider(clinicClockProvider);
        AvailabilityQuery query = base;
        query.start = clock.toUtc(start);
        // Each repetition lasts as long as the main slot: a 14:00 start with 45 minutes asks about
        // 14:00 to 14:45 clinic time, in UTC.
        query.end = clock.toUtc(start.addSecs(qint64(m_sources.durationMinutes()) * 60));
        auto task = checkAvailability(query, AvailabilityTransport::bookingValidation);
        auto awaitedVerdict = co_await std::move(task);
        verdict = std::move(awaitedVerdict);
    }
    // The answer counts only for the occurrence, professional and room it was asked about.
    if (!self || round != self->m_occurrenceRound || base != self->m_sources.query())
        co_return;
    // If the list has shrunk, value() returns an invalid date, which does not match, so the answer
    // is dropped.
    if (self->m_sources.occurrences().value(index) != start)
        co_return;
    self->m_occurrences.insert(index, std::move(verdict));
    emit self->occurrenceVerdictsChanged();
}

} // namespace oravela

#include "moc_appointment_slot_checks.cpp"
