#pragma once

#include "core/json/json_read.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

namespace oravela {

class ClockTimer;

// Keeps the connection state of the QR-paired numbers of a screen fresh: on each tick of the app clock and
// whenever asked, it reads the status of every "evolution" number of the screen's list, one after the
// other, and hands the screen the list it holds then with the fresh records put in by id. A pass whose list
// the screen replaced meanwhile (a reload after a number was added, edited or deleted) is dropped instead,
// so a deleted number never comes back. A failed request or an answer without `instance` ends the pass
// silently, with nothing of it applied.
class WhatsAppStatusRefresher : public QObject
{
    Q_OBJECT

public:
    struct Source
    {
        // The screen's list now.
        std::function<JsonList()> instances;
        // Takes the list with the fresh records.
        std::function<void(JsonList)> apply;
        // False: nothing is asked (the gateway is not configured, the screen is hidden).
        std::function<bool()> enabled = {};
    };

    explicit WhatsAppStatusRefresher(Source source, QObject* parent = nullptr);
    ~WhatsAppStatusRefresher() override;

    // A pass every `interval`; a tick while a pass runs is skipped.
    void startPolling(std::chrono::milliseconds interval);
    void stopPolling();
    bool isPolling() const { return m_timer != nullptr; }
    // One pass now; answers whether its records were applied.
    QCoro::Task<bool> refresh();
    // The screen replaced its list: a pass under way is not applied.
    void listReplaced() { ++m_generation; }
    bool isRefreshing() const { return m_running > 0; }

Q_SIGNALS:
    void refreshingChanged(bool refreshing);

private:
    void setRunning(int delta);

    Source m_source;
    std::unique_ptr<ClockTimer> m_timer;
    quint64 m_generation = 0;
    int m_running = 0;
};

} // namespace oravela
