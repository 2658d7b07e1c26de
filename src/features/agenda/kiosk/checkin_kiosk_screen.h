#pragma once

#include "core/state/load_state.h"
#include "features/agenda/kiosk/checkin_kiosk_rules.h"

#include <QJsonObject>
#include <QWidget>

#include <chrono>
#include <memory>

class QLabel;
class QPixmap;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class ClockTimer;

// The reception's arrival kiosk: the patient types the CPF, confirms the appointment of the day and the
// kiosk empties itself again. No control leaves it: staff leave through a hidden corner tapped five times, or
// Esc (Alt+Left), and their password (CheckinKioskExitDialog).
class CheckinKioskScreen : public QWidget
{
    Q_OBJECT

public:
    enum class Step { typing, searching, confirm, done, notFound };

    static constexpr std::chrono::milliseconds idleReset { 45'000 };
    static constexpr int exitTaps = 5;

    explicit CheckinKioskScreen(std::chrono::milliseconds resetAfter, QWidget* parent = nullptr);
    ~CheckinKioskScreen() override;

    Step step() const { return m_step; }
    const QString& digits() const { return m_digits; }
    bool resetPending() const { return m_resetTimer != nullptr; }

Q_SIGNALS:
    void navigationRequested(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void press(const QString& key);
    void search();
    void confirm();
    void backToStart();
    void scheduleReset(std::chrono::milliseconds delay);
    void cancelReset();
    void showStep(Step step);
    void render();
    QPixmap stepPicture() const;
    void crossFade(const QPixmap& before);
    void tapExitCorner();
    void askStaffExit();

    void buildTyping(QVBoxLayout* layout);
    void buildConfirm(QVBoxLayout* layout);
    void buildDone(QVBoxLayout* layout);
    void buildNotFound(QVBoxLayout* layout);
    void addErrorLine(QVBoxLayout* layout);

    std::chrono::milliseconds m_resetAfter;
    QString m_digits;
    Step m_step = Step::typing;
    std::optional<CheckinKioskMatch> m_match;
    QString m_error;
    std::unique_ptr<ClockTimer> m_resetTimer;
    // An answer of a step the kiosk has since left behind is dropped.
    LoadState<std::optional<CheckinKioskMatch>> m_lookup;
    LoadState<QJsonObject> m_arrival;
    int m_exitTapCount = 0;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QPushButton* m_exitCorner = nullptr;
};

} // namespace oravela
