#pragma once

#include "core/state/load_state.h"

#include <QDateTime>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace oravela {

class ClockTimer;
class PageHeader;
class PageScaffold;
class PunchClockCard;
class TimeClockPunchFlow;
class TodayPunchesCard;
enum class PunchState;

// "Registrar ponto": the clinic's clock set to the service's time, the member's state, the punches it
// allows and today's punches with the worked time against the journey. The route shows it in the
// time-clock shell; the top bar's shortcut and the punch reminder show it in a dialog, with a close button
// and the reminder as the subtitle.
struct TimeClockPunchScreenOptions
{
    // Shown as a close button ("Fechar ponto") in the header.
    std::function<void()> onClose = {};
    // Replaces the subtitle.
    QString reminder = {};
};

class TimeClockPunchScreen : public QWidget
{
    Q_OBJECT

public:
    using Options = TimeClockPunchScreenOptions;

    explicit TimeClockPunchScreen(QWidget* parent = nullptr, Options options = {});
    ~TimeClockPunchScreen() override;

    const LoadState<QJsonObject>& state() const { return m_state; }
    QJsonObject status() const { return m_state.value().value_or(QJsonObject()); }
    PunchState punchState() const;
    // The corrected current instant.
    QDateTime now() const;
    qint64 serverOffsetSeconds() const { return m_offsetSeconds; }
    int workedMinutes() const;
    TimeClockPunchFlow* flow() const { return m_flow; }
    PunchClockCard* punchCard() const { return m_punchCard; }
    TodayPunchesCard* todayCard() const { return m_todayCard; }
    PageHeader* header() const { return m_header; }

    // Reads the status again; `showLoading` only for the first load and the retry.
    QCoro::Task<void> load(bool showLoading);
    QCoro::Task<void> refreshStatus() { return load(false); }

private:
    void applyStatus();
    void render();
    void renderHeader();
    void refocusPunch();
    static bool keyboardIn(const QWidget* area);
    QWidget* buildBody();
    void tick();
    QDateTime deviceNow() const;

    Options m_options;
    LoadState<QJsonObject> m_state;
    qint64 m_offsetSeconds = 0;
    TimeClockPunchFlow* m_flow;
    PageScaffold* m_page;
    PageHeader* m_header;
    QPointer<QWidget> m_body;
    PunchClockCard* m_punchCard = nullptr;
    TodayPunchesCard* m_todayCard = nullptr;
    // The keyboard was in the page when it was drawn again: once no punch runs, it goes to the first control.
    bool m_refocusPunch = false;
    std::unique_ptr<ClockTimer> m_clockTimer;
};

} // namespace oravela
