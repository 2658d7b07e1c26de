#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace oravela {

class BusySpinner;
class ClockTimer;

// Pairs a QR-paired WhatsApp number: asks the service to connect it and shows the code the phone scans;
// meanwhile it asks for the connection state every 3 s and for a fresh code every 20 s, up to the moment
// the number is connected (the dialog then closes with true) or five minutes went by (expired: "Gerar novo
// QR" opens a new window). Closing it in any
// way stops both timers; an answer that comes after that, or after the number was seen connected, does
// nothing. Timers run on the app clock.
class WhatsAppQrDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a bool.
    static inline const QString dialogKey = QStringLiteral("whatsapp_qr");

    WhatsAppQrDialog(QWidget* context, QString instanceId, const QString& displayName);
    ~WhatsAppQrDialog() override;

    bool isLoading() const { return m_loading; }
    bool isConnected() const { return m_connected; }
    bool isExpired() const { return m_expired; }
    std::optional<QString> errorText() const { return m_error; }
    std::optional<QString> qrCode() const { return m_qrCode; }
    bool timersRunning() const { return m_statusTimer || m_qrTimer; }
    // How many times the shown image was decoded (a renewed code equal to the shown one decodes nothing).
    int imageDecodes() const { return m_imageDecodes; }
    QPushButton* renewButton() const { return m_renew; }

    void done(int result) override;
    // Escape and the title's close button answer whether the number got connected.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBody();
    QCoro::Task<> start();
    QCoro::Task<> pollStatus();
    QCoro::Task<> refreshQr();
    void startTimers();
    void stopTimers();
    void finishConnected();
    void showQrImage();
    void render();

    QString m_instanceId;
    std::optional<QString> m_qrCode;
    bool m_loading = true;
    bool m_connected = false;
    std::optional<QString> m_error;
    bool m_expired = false;
    bool m_started = false;
    bool m_closed = false;
    int m_qrRefreshCount = 0;
    int m_imageDecodes = 0;
    // Each start opens a new pairing window; answers of an earlier window are dropped.
    quint64 m_window = 0;
    std::unique_ptr<ClockTimer> m_statusTimer;
    std::unique_ptr<ClockTimer> m_qrTimer;
    BusySpinner* m_spinner = nullptr;
    QLabel* m_errorLabel = nullptr;
    QWidget* m_connectedBox = nullptr;
    QWidget* m_pairingBox = nullptr;
    QLabel* m_expiredLabel = nullptr;
    QLabel* m_unavailableLabel = nullptr;
    QLabel* m_image = nullptr;
    QLabel* m_waiting = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_renew = nullptr;
};

// Opens the pairing for `instanceId` (its name in the title); answers true once the number got connected.
QCoro::Task<bool> showWhatsAppQrDialog(QWidget* context, QString instanceId, QString displayName);

} // namespace oravela
