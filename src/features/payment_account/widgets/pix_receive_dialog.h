#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace oravela {

class AppSwitchRow;

// The words of one change of keys or QR codes: the notice of its success (when the answer says nothing), the
// fallback of its failure, and whether everything is loaded again afterwards.
struct PixChangeTexts
{
    QString done;
    QString fallback;
    bool reload = false;
    // Names the change and what it sends: the same change again after a lost answer resends its keys.
    QString attempt = {};
};

// "Receber Pix": how money comes into the account by Pix. Random keys are made and removed here; fixed QR
// codes (any amount, or one set when made) are made, copied and switched off here.
class PixReceiveDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("pix_receive");

    explicit PixReceiveDialog(QWidget* context);
    ~PixReceiveDialog() override;

    bool isLoading() const { return m_loading; }
    bool isBusy() const { return m_busy; }
    const JsonList& keys() const { return m_keys; }
    const JsonList& qrCodes() const { return m_qrCodes; }
    QLineEdit* descriptionField() const { return m_description; }
    QLineEdit* valueField() const { return m_value; }
    AppSwitchRow* multipleSwitch() const { return m_multiple; }

private:
    QCoro::Task<> load();
    QCoro::Task<> createKey();
    QCoro::Task<> deleteKey(QJsonObject key);
    QCoro::Task<> createQrCode();
    QCoro::Task<> deleteQrCode(QJsonObject code);
    // Sends one create or delete with the dialog busy; `onAnswer` takes the answer while the dialog is open.
    // A lost answer is told as unknown and everything is loaded again.
    QCoro::Task<> change(std::function<QCoro::Task<QJsonObject>()> send, PixChangeTexts texts,
        std::function<void(const QJsonObject&)> onAnswer);
    // True only on "Confirmar", while the dialog is open and not busy.
    QCoro::Task<bool> confirmed(QString title, QString message);
    void copy(const QString& text, const QString& done);
    void run(QCoro::Task<> task);
    void setBusy(bool busy);
    void render();
    void renderKeys();
    void renderQrCodes();
    QWidget* buildQrForm(QWidget* parent);
    QWidget* keyCard(const QJsonObject& key, QWidget* parent);
    QWidget* qrCard(const QJsonObject& code, QWidget* parent);

    bool m_loading = true;
    QString m_error;
    bool m_busy = false;
    JsonList m_keys;
    JsonList m_qrCodes;
    bool m_canManage = false;
    bool m_pricesHidden = false;
    RetriedWrite<QString> m_changes;
    QWidget* m_spinner;
    QWidget* m_failure;
    QLabel* m_failureText;
    QWidget* m_content;
    QVBoxLayout* m_keysHolder;
    QWidget* m_keysShown = nullptr;
    QWidget* m_qrForm;
    QWidget* m_valueFrame;
    QLineEdit* m_description;
    QLineEdit* m_value;
    AppSwitchRow* m_multiple;
    QPushButton* m_generate;
    QVBoxLayout* m_codesHolder;
    QWidget* m_codesShown = nullptr;
    QPushButton* m_close;
};

// Completes when the dialog closes.
QCoro::Task<> showPixReceiveDialog(QWidget* context);

} // namespace oravela
