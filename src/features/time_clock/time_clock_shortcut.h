#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QAbstractButton;
class QHBoxLayout;

namespace oravela {

class AppDialog;
class ClockTimer;

// The "Ponto" button of the top bar: opens the punch screen in a dialog from any page. Every minute (and
// when the program comes back into view) it reads the member's punch status and, near a scheduled entry or
// exit still unpunched, opens the same dialog by itself with the reminder, once per boundary: the
// boundaries shown are remembered for the run and the last one in the preferences, across restarts.
// Hidden once the status says the member is not on the time clock.
class TimeClockShortcut : public QWidget
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("time_clock_punch_dialog");
    static constexpr std::chrono::seconds refreshInterval { 60 };

    // `accountKey`: "<tenant id>:<user id>". `canRemind` answers whether a reminder may open now.
    TimeClockShortcut(QString accountKey, std::function<bool()> canRemind, bool compact, QWidget* parent = nullptr);
    ~TimeClockShortcut() override;

    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    const QJsonObject& status() const { return m_status; }
    bool isDialogOpen() const { return m_dialogOpen; }
    bool isRefreshing() const { return m_refreshing; }
    AppDialog* dialog() const;
    QAbstractButton* button() const { return m_button; }

    // The punch dialog, with the reminder as its subtitle when given.
    QCoro::Task<void> show(QString reminder = {});
    QCoro::Task<void> refresh();
    // Whether the button shows (false once the member turns out not to be on the time clock).
    bool offersButton() const { return m_button != nullptr; }

Q_SIGNALS:
    void offerChanged(bool offered);
    // A button was made anew (its compact or labelled form): it takes the Tab place of the one it replaced.
    void buttonMade();

private:
    void renderButton();
    bool mayPopUp() const;

    QString m_accountKey;
    std::function<bool()> m_canRemind;
    bool m_compact;
    QJsonObject m_status;
    bool m_hasStatus = false;
    bool m_refreshing = false;
    bool m_dialogOpen = false;
    QSet<QString> m_shown;
    QHBoxLayout* m_row;
    QAbstractButton* m_button = nullptr;
    QPointer<AppDialog> m_dialog;
    std::unique_ptr<ClockTimer> m_timer;
};

} // namespace oravela
