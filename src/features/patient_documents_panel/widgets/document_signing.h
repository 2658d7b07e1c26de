#pragma once

#include "core/api/retried_write.h"
#include "core/api/shared_result.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

class DocumentsPanelState;

// Who signs a new document: the user now, another professional on request, nobody.
enum class SignPath { self, delegate, none };

// A signature asked for: whether it was made or started, and for a cloud certificate the signature still
// running at the provider (true once signed).
struct SignStart
{
    std::optional<SharedResult<bool>> pending;
    bool started = false;
};

// How the documents panel signs a document or prescription: with the A1 certificate the service keeps for
// the user, with a cloud certificate whose session the service holds, or by asking another professional.
// Every notice and dialog shows on `context` while it lives.
class DocumentSigning : public QObject
{
    Q_OBJECT

public:
    static inline const QString signPathKey = QStringLiteral("documentSignPath");
    // ModalAnswers key of the request dialog: a map with "signer_id" and "note".
    static inline const QString delegateKey = QStringLiteral("documentDelegateSignature");

    DocumentSigning(QWidget* context, DocumentsPanelState* state);

    // After every signature: the history the panel shows is read again.
    void setRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }
    // While a cloud signature runs the composer is locked.
    void setBusy(std::function<void(bool)> busy) { m_busy = std::move(busy); }
    // A document sent to a colleague changes its state in the library too; awaited before the request ends.
    void setReloadLibrary(std::function<QCoro::Task<bool>()> reload) { m_reloadLibrary = std::move(reload); }

    QCoro::Task<std::optional<SignPath>> askSignPath();
    // Both providers' configurations, read together; a refused one (403) marks the right as missing.
    QCoro::Task<> loadCloudConfig();
    QCoro::Task<SignStart> signWithCertificate(QString kind, QJsonObject record);
    QCoro::Task<bool> signLocal(QJsonObject record, bool previewSigned = true);
    // None when the signature did not start; else the running one.
    QCoro::Task<std::optional<SharedResult<bool>>> startCloudSign(
        QJsonObject record, bool birdId, bool previewSigned = true);
    QCoro::Task<bool> delegate(QJsonObject record, bool previewSigned = true);
    QCoro::Task<> showSignedPdf(QByteArray pdf, QJsonObject record);

private:
    QCoro::Task<> loadProvider(bool birdId);
    static QCoro::Task<bool> finishCloudSign(
        QPointer<DocumentSigning> self, QJsonObject record, bool birdId, bool previewSigned);
    // The signature request for a colleague, sent under the keys of its ask (kept after a lost answer).
    QCoro::Task<QJsonObject> requestSignature(
        QString id, QString patientId, bool prescription, qint64 signerId, QString note);
    void refreshAfterSignature();
    bool isPrescription() const;
    // A failed signing write's notice; a lost answer may have signed: the history is read again.
    QString signFailureText(std::exception_ptr failure, const QString& refusal);

    QPointer<QWidget> m_context;
    QPointer<DocumentsPanelState> m_state;
    std::function<void()> m_refresh;
    std::function<void(bool)> m_busy;
    std::function<QCoro::Task<bool>()> m_reloadLibrary;
    std::optional<QJsonObject> m_vidaasConfig;
    std::optional<QJsonObject> m_birdIdConfig;
    // The same signature or request asked again after a lost answer resends its first keys.
    RetriedWrite<QString> m_signs;
};

} // namespace oravela
