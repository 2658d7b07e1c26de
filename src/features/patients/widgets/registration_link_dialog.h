#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;

namespace oravela {

// A self-registration link as a QR code with its address, to copy or send by WhatsApp; the clinic-wide
// link also opens the service's printable poster in the browser.
class RegistrationLinkDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("registrationLink");

    RegistrationLinkDialog(QWidget* context, const QJsonObject& link, const std::optional<QString>& messageTemplate,
        const std::optional<QString>& clinicName);

    QString url() const { return m_url; }
    bool isGeneral() const { return m_general; }
    // The message the WhatsApp button starts with: the clinic's template filled in, or a plain invitation;
    // either way it carries the address.
    QString message() const;

private:
    QWidget* buildHeader();
    QWidget* buildCode();
    QWidget* buildButtons();
    QString renderTemplate(QString text) const;
    void copyLink();
    void openPoster();
    void openWhatsapp();

    QJsonObject m_patient;
    QString m_url;
    bool m_general;
    QString m_posterUrl;
    std::optional<QString> m_template;
    std::optional<QString> m_clinicName;
    QLabel* m_qr = nullptr;
};

// Opens the dialog for `link` and waits until it closes.
QCoro::Task<> showRegistrationLinkDialog(QWidget* context, QJsonObject link,
    std::optional<QString> messageTemplate = {}, std::optional<QString> clinicName = {});

} // namespace oravela
