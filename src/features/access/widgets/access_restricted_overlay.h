#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace oravela {

class ClockTimer;

// Covers the shell's body while the service refuses the member: why (outside the access hours or on a
// computer that is not authorised), asking an approver for a release, checking again by hand and every
// `pollInterval`, and leaving the system. The page underneath stays as it was.
class AccessRestrictedOverlay : public QWidget
{
    Q_OBJECT

public:
    AccessRestrictedOverlay(std::function<void()> onLogout, std::chrono::milliseconds pollInterval, QWidget* parent);
    ~AccessRestrictedOverlay() override;

    // One check of the restriction; a manual one says why it did not end. A check while another runs is skipped.
    QCoro::Task<> check(bool manual);
    bool isChecking() const { return m_checking; }
    QPushButton* requestButton() const { return m_request; }
    QPushButton* checkButton() const { return m_check; }
    QPushButton* logoutButton() const { return m_logout; }
    QString title() const;
    QString message() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showBody();
    void setChecking(bool checking);

    std::function<void()> m_onLogout;
    std::unique_ptr<ClockTimer> m_timer;
    bool m_checking = false;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_message;
    QPushButton* m_request;
    QPushButton* m_check;
    QPushButton* m_logout;
};

} // namespace oravela
