#pragma once

#include "core/api/write_action.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace oravela {

class ClinicBrandBar;
class ClockTimer;
class KioskMemberList;
class KioskPinPad;

// A shared tablet of the clinic used as its time clock ("/ponto-kiosk?token=…"), without signing in. People
// pick themselves from the list under the clock, confirm with their PIN and punch; their own rules decide
// whether a photo or the position go too, and the service decides whether it is an entry or an exit. The
// link's token names the device: a device deleted by the clinic says so, one that cannot reach the service
// retries by itself.
class TimeClockKioskScreen : public QWidget
{
    Q_OBJECT

public:
    enum class Step { loading, deviceError, memberList, pin, submitting, done };

    static constexpr std::chrono::seconds refreshInterval { 300 };
    static constexpr std::chrono::seconds retryInterval { 20 };
    static constexpr std::chrono::seconds returnDelay { 4 };

    explicit TimeClockKioskScreen(const QString& token, QWidget* parent = nullptr);
    ~TimeClockKioskScreen() override;

    Step step() const { return m_step; }
    QString errorText() const { return m_errorText; }
    const JsonList& members() const { return m_members; }
    QString pin() const { return m_pin; }
    QString message() const { return m_message; }
    std::optional<QJsonObject> lastAnswer() const { return m_lastAnswer; }
    KioskMemberList* memberList() const;
    KioskPinPad* pinPad() const;
    QLabel* clockLabel() const { return m_clock; }
    // Whether the newest read of the configuration has not been taken in yet.
    bool isRefreshing() const { return m_kiosk.isLoading(); }

    void load();

private:
    void applyKiosk(const QJsonObject& configuration);
    void refreshKiosk();
    void selectMember(const QJsonObject& member);
    void backToList();
    void keepUnsettledKey();
    void pressKey(QChar digit);
    void backspace();
    QCoro::Task<void> submit();
    QCoro::Task<void> runSubmit(QJsonObject member, QString pin);
    void punchFailed(const QString& message, bool keepPin);
    void setStep(Step step);
    void render();
    void renderKeepingSearch();
    QWidget* buildStep();
    QWidget* buildDeviceError();
    QWidget* buildPinStep();
    QWidget* buildDone();
    void renderBrand();
    void tick();
    QColor accent() const;

    QString m_token;
    Step m_step = Step::loading;
    QString m_errorText;
    LoadState<QJsonObject> m_kiosk;
    JsonList m_members;
    std::optional<QColor> m_accent;
    std::optional<QByteArray> m_logo;
    std::optional<QJsonObject> m_selected;
    QString m_pin;
    QString m_message;
    std::optional<QJsonObject> m_lastAnswer;
    // The sends for the member on the keypad: one key until the service answers, so a second tap after a
    // lost answer is answered with the first result by a service that honours it.
    WriteAction m_writes;
    // Whether the last punch at the keypad went without an answer, and, for the members who left the keypad
    // after one, the key their next punch goes under.
    bool m_unsettledNow = false;
    QHash<qint64, WriteAction> m_unsettled;

    QVBoxLayout* m_column;
    ClinicBrandBar* m_brand = nullptr;
    QLabel* m_clock;
    QLabel* m_date;
    QVBoxLayout* m_stepSlot;
    QPointer<QWidget> m_stepView;
    std::unique_ptr<ClockTimer> m_clockTimer;
    std::unique_ptr<ClockTimer> m_refreshTimer;
    std::unique_ptr<ClockTimer> m_retryTimer;
    std::unique_ptr<ClockTimer> m_returnTimer;
};

} // namespace oravela
