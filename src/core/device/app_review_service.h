#pragma once

#include "core/state/provider.h"

#include <QDateTime>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace oravela {

class Preferences;

// The platform's in-app review prompt.
class ReviewFacility
{
public:
    virtual ~ReviewFacility() = default;
    virtual QCoro::Task<bool> isAvailable() = 0;
    virtual QCoro::Task<> requestReview() = 0;
};

// Asks for a store review once the clinic has confirmed enough patients, at most every 120 days. The
// counters live in the preferences file, shared by every user of the installation. The desktop has no
// review facility: the counters still advance, but nothing is shown and no request time is stored.
class AppReviewService
{
public:
    using Clock = std::function<QDateTime()>;

    static constexpr const char* totalKey = "review_patient_confirmations_total";
    static constexpr const char* seenKey = "review_patient_confirmations_seen";
    static constexpr const char* lastAtKey = "review_prompt_last_at";
    static constexpr int confirmationsBeforeAsking = 10;
    static constexpr int daysBetweenRequests = 120;

    explicit AppReviewService(std::unique_ptr<ReviewFacility> instance, Clock clock = &QDateTime::currentDateTimeUtc);

    // `total` is the clinic's current count of patient confirmations. Never throws.
    QCoro::Task<> onPatientConfirmations(Preferences& preferences, int total);

    ReviewFacility& instance() const { return *m_instance; }
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    std::unique_ptr<ReviewFacility> m_instance;
    Clock m_clock;
};

// The desktop's facility: never available.
class UnavailableReviewFacility : public ReviewFacility
{
public:
    QCoro::Task<bool> isAvailable() override;
    QCoro::Task<> requestReview() override;
};

extern const Provider<AppReviewService> appReviewServiceProvider;

} // namespace oravela
