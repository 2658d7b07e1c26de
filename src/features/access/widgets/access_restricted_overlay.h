#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace oravela {

class BusyButtonIcon;
class ClockTimer;

// The blocking page laid over the shell while the member is locked out by time or by computer: it says
// which lock holds, sends a release request, checks on demand and each `pollInterval`, and signs out.
// Whatever page was open stays underneath, untouched.
class AccessRestrictedOverlay : public QWidget
{
    Q_OBJECT

public:
    AccessRestrictedOverlay(std::function<void()> onLogout, std::chrono::milliseconds pollInterval, QWidget* parent);
    ~AccessRestrictedOverlay() override;

    // One check of the restriction; a manual one says why it did not end. A check while another runs is skipped.
    QCoro::Task<> check(bool manual);
    bool isChecking() const { return m_checking; }
    // Whether "Já fui liberado" shows its turning arc in place of its icon.
    bool checkShowsProgress() const;
    QPushButton* requestButton() const { return m_request; }
    QPushButton* checkButton() const { return m_check; }
    QPushButton* logoutButton() const { return m_logout; }
    QString title() const;
    QString message() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showBody();
    void setChecking(bool checking, bool manual);

    std::function<void()> m_onLogout;
    std::unique_ptr<ClockTimer> m_timer;
    bool m_checking = false;
    // "Já fui liberado" pressed while an automatic check was on its way.
    bool m_pressedMeanwhile = false;
    bool m_refocusCheck = false;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_message;
    QPushButton* m_request;
    QPushButton* m_check;
    BusyButtonIcon* m_checkProgress;
    QPushButton* m_logout;
};

} // namespace oravela
