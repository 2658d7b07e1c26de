#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace oravela {

class SaveAction;

// Sends the request for a reason; its answer is what the service said (`executed`).
using DeletionRequestSend = std::function<QCoro::Task<QJsonObject>(QString reason)>;

// Why a document or prescription should leave the record; the answer is the trimmed text. Given a send,
// "Solicitar" sends the request from the dialog, which stays open with the reason typed until the service
// took it.
class DeletionReasonDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("documentDeletionReason");

    DeletionReasonDialog(
        QWidget* context, const QString& title, const QString& explanation, DeletionRequestSend send = {});

    // Words a refused request as "<prefix>: <reason>" in an error notice, for screens whose failures read so.
    void setFailurePrefix(const QString& prefix);

    QPlainTextEdit* reasonField() const { return m_reason; }
    QPushButton* requestButton() const { return m_request; }
    // The service's answer once a request sent from here succeeded.
    std::shared_ptr<std::optional<QJsonObject>> reply() const { return m_reply; }
    // Whether the last request sent from here lost its answer (the service may hold it).
    std::shared_ptr<bool> unanswered() const { return m_unanswered; }

private:
    void request();

    QPlainTextEdit* m_reason;
    QPushButton* m_request;
    DeletionRequestSend m_send;
    SaveAction* m_save = nullptr;
    std::shared_ptr<std::optional<QJsonObject>> m_reply;
    std::shared_ptr<bool> m_unanswered;
};

// nullopt when dismissed; the trimmed reason (maybe empty) otherwise.
QCoro::Task<std::optional<QString>> askDeletionReason(QWidget* context, QString title, QString explanation);

} // namespace oravela
