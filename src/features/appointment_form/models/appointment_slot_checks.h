#pragma once

#include "core/state/load_state.h"
#include "domain/appointments/availability.h"
#include "features/appointment_form/models/availability_state.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace oravela {

class Debouncer;

// The form's slot as it stands, read when a check goes out.
struct AppointmentSlotSources
{
    // The main slot; a query without a professional or registered room is not asked about.
    std::function<AvailabilityQuery()> query {};
    // The clinic wall-clock start of each repetition; empty when the booking does not repeat.
    std::function<QList<QDateTime>()> occurrences {};
    std::function<int()> durationMinutes {};
};

// The availability of the form's slot and of each repetition, asked once the user pauses: every answer
// is a verdict of the domain, and one that no longer matches the slot is dropped.
class AppointmentSlotChecks final : public QObject
{
    Q_OBJECT

public:
    AppointmentSlotChecks(AppointmentSlotSources sources, QObject* parent);
    ~AppointmentSlotChecks() override;

    const AvailabilityState& availability() const { return m_availability; }
    // Repetitions without a verdict are still being checked.
    const QMap<int, AvailabilityVerdict>& occurrenceVerdicts() const { return m_occurrences; }

    // The slot changed: the check shows as running at once and goes out after the pause, with the
    // repetitions'.
    void slotChanged();
    // The repetitions changed: their verdicts are dropped and asked again after the pause.
    void occurrencesChanged();
    // The main slot, without waiting.
    void checkNow();
    // One repetition moved by the user: asked about at once.
    void checkOccurrence(int index, QDateTime start);

Q_SIGNALS:
    void availabilityChanged();
    void occurrenceVerdictsChanged();

private:
    void scheduleChecks();
    void dropOccurrences();
    QCoro::Task<> checkOccurrenceRun(int round);
    QCoro::Task<> checkOccurrenceAt(int index, QDateTime start, int round);

    AppointmentSlotSources m_sources;
    AvailabilityState m_availability;
    LoadState<AvailabilityVerdict> m_mainCheck;
    QMap<int, AvailabilityVerdict> m_occurrences;
    // Each change of the repetitions starts a round; answers of an older round are dropped.
    int m_occurrenceRound = 0;
    std::unique_ptr<Debouncer> m_pause;
};

} // namespace oravela
