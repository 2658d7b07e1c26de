#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

namespace oravela {

// An NPS survey's answer link as a QR code and text, with WhatsApp and copying; a general link also
// offers the poster and, when the service gave one, the kiosk address. It reads the link record only.
class NpsLinkDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("nps_link");

    NpsLinkDialog(QWidget* context, QJsonObject link);

    const QJsonObject& link() const { return m_link; }
    void openWhatsapp();
    void printPoster();
    void copy(const QString& text, const QString& done);

private:
    QWidget* buildHeader();
    QWidget* buildCode();
    QWidget* buildButtons();

    QJsonObject m_link;
};

QCoro::Task<> showNpsLinkDialog(QWidget* context, QJsonObject link);

} // namespace oravela
