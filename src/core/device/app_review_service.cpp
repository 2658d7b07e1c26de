/*
 * Turns a running total of confirmations into an occasional review prompt. Each call first adds
 * the growth since the stored total to a seen counter, then checks the threshold and the time of
 * the last request, and only then starts the task that asks the facility. The preferences carry
 * the counters and that time from one call to the next.
 */
#include "core/device/app_review_service.h"

#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"

#include <optional>

namespace oravela {

namespace {

std::optional<qint64> storedInteger(const Preferences& preferences, const char* key)
{
    return jsonWholePart(preferences.value(QString::fromLatin1(key)));
}

// Counts the confirmations since the last call; answers whether enough were seen to ask now.
bool countConfirmations(Preferences& preferences, int total)
{
    const std::optional<qint64> previous = storedInteger(preferences, AppReviewService::totalKey);
    // A failed write only delays the prompt; the count is taken again on the next call.
    (void)preferences.setValue(QString::fromLatin1(AppReviewService::totalKey), total);
    // The first call only sets the baseline, and a total that stays level or falls adds nothing:
    // after 12, a total of 8 becomes the new baseline.
    if (!previous || *previous >= total)
        return false;
    const qint64 seen = storedInteger(preferences, AppReviewService::seenKey).value_or(0) + (total - *previous);
    (void)preferences.setValue(QString::fromLatin1(AppReviewService::seenKey), double(seen));
    // With 7 seen and a total going from 20 to 24, seen becomes 11 and passes the threshold of 10.
    // The counter is not reset, so from then on the interval is what spaces the prompts.
    return seen >= AppReviewService::confirmationsBeforeAsking;
}

bool askedRecently(const Preferences& preferences, const QDateTime& now)
{
    const std::optional<qint64> lastAt = storedInteger(preferences, AppReviewService::lastAtKey);
    if (!lastAt)
        return false;
    // Widened before multiplying, because 120 days are 10,368,000,000 ms, more than a 32-bit int
    // holds.
    const qint64 interval = qint64(AppReviewService::daysBetweenRequests) * 24 * 60 * 60 * 1000;
    return now.toMSecsSinceEpoch() - *lastAt < interval;
}

// The coroutine holds plain pointers while it is suspended, so the facility and the preferences
// must outlive the task.
QCoro::Task<> requestReview(ReviewFacility* facility, Preferences* preferences, QDateTime now)
{
    try {
        const bool available = co_await facility->isAvailable();
        if (!available)
            co_return;
        (void)preferences->setValue(QString::fromLatin1(AppReviewService::lastAtKey), double(now.toMSecsSinceEpoch()));
        // The time is stored by now, so a request that throws still starts the 120 days.
        co_await facility->requestReview();
    } catch (...) {
        // The prompt is a courtesy: a facility that fails simply shows nothing.
    }
}

QCoro::Task<> nothing() { co_return; }

} // namespace

AppReviewService::AppReviewService(std::unique_ptr<ReviewFacility> instance, Clock clock)
    : m_instance(std::move(instance))
    , m_clock(std::move(clock))
{
}

QCoro::Task<> AppReviewService::onPatientConfirmations(Preferences& preferences, int total)
{
    if (!countConfirmations(preferences, total))
        return nothing();
    const QDateTime now = m_clock();
    if (askedRecently(preferences, now))
        return nothing();
    return requestReview(m_instance.get(), &preferences, now);
}

QCoro::Task<bool> UnavailableReviewFacility::isAvailable() { co_return false; }

QCoro::Task<> UnavailableReviewFacility::requestReview() { co_return; }

const Provider<AppReviewService> appReviewServiceProvider { "appReviewServiceProvider",
    [](ProviderScope&) { return std::make_unique<AppReviewService>(std::make_unique<UnavailableReviewFacility>()); } };

} // namespace oravela
