#pragma once

#include "core/async/held_keys.h"
#include "features/prescriptions/widgets/prescription_panel_context.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

struct WhatsappFallback;

// What the prescriptions panel does to make or deliver a prescription's document: preview, PDF download,
// the patient's verification link, sending, signing with the A1 or a cloud certificate, and asking
// another professional to sign. Each continues only while the panel lives (this object is its child) and
// does nothing for a prescription without an id.
class PrescriptionDocumentActions : public QObject
{
    Q_OBJECT

public:
    PrescriptionDocumentActions(PrescriptionPanelContext context, QObject* parent);

    QCoro::Task<> previewPdf(QJsonObject prescription);
    // Saves the PDF for the user and opens it; answers whether it was saved.
    QCoro::Task<bool> exportPdf(QJsonObject prescription);
    void copyVerificationLink(const QJsonObject& prescription);
    QCoro::Task<> configureAndSend(QJsonObject prescription);
    QCoro::Task<> signWithLocalA1(QJsonObject prescription);
    QCoro::Task<> signWithCloud(QJsonObject prescription, bool birdId);
    QCoro::Task<> requestSignature(QJsonObject prescription);
    QCoro::Task<> showSignedPdf(QByteArray bytes, QJsonObject prescription);

private:
    QCoro::Task<> sendFromComputer(QJsonObject prescription, WhatsappFallback fallback);
    QCoro::Task<> finishSigning(QJsonObject prescription, QJsonObject reply, QString notice);
    void signingFailed(std::exception_ptr error, const QString& fallback);
    QWidget* panel() const { return m_context.panel; }

    PrescriptionPanelContext m_context;
    // Prescriptions whose signers are being read for a signature request.
    HeldKeys m_askingSignature;
};

} // namespace oravela
