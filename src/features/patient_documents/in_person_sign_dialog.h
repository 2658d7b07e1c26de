#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;

namespace oravela {

// Signing here, at the clinic: the signing page the service prepared, to open on this computer or to
// scan from the patient's phone. It only shows the address; the signature goes to the service directly.
class InPersonSignDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("inPersonSign");

    // `title` names what is signed (a document, "3 documentos", a guide); `expiresAt` is an instant.
    InPersonSignDialog(
        QWidget* context, const QString& title, const QString& signUrl, const std::optional<QDateTime>& expiresAt);

    const QString& signUrl() const { return m_signUrl; }
    QLabel* qrCode() const { return m_qr; }
    // The expiry line; nullptr without an expiry.
    QLabel* expiryLine() const { return m_expiry; }

    void openSignature();
    void copyLink();

private:
    QString m_signUrl;
    QLabel* m_qr = nullptr;
    QLabel* m_expiry = nullptr;
};

// Opens the dialog and ends when the user closes it.
QCoro::Task<> showInPersonSignDialog(
    QWidget* context, QString title, QString signUrl, std::optional<QDateTime> expiresAt = std::nullopt);

// The expiry line for an instant, on the clinic's clock.
QString inPersonExpiryText(const QDateTime& expiresAt);

} // namespace oravela
