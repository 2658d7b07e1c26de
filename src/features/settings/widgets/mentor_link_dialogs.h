#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// ModalAnswers keys of the mentorship dialogs.
inline const QString mentorCodeDialogKey = QStringLiteral("mentor_link_code");
inline const QString mentorConsentDialogKey = QStringLiteral("mentor_link_consent");
inline const QString mentorActionDialogKey = QStringLiteral("mentor_link_action");
inline const QString mentorDeliverablesDialogKey = QStringLiteral("mentor_link_deliverables");

// Sends an agreement signed with the face photo's stored-file id; answers the service's reply.
using MentorAgreementSend = std::function<QCoro::Task<QJsonObject>(QString faceStoredFileId)>;

// How a mentorship dialog that writes ended: the service's reply once it took the write; without one,
// whether a write was sent and failed or went unanswered before the user gave up (the list is read again).
struct MentorDialogAnswer
{
    std::optional<QJsonObject> reply;
    bool triedAndFailed = false;
};

// "Adicionar vínculo": the code received from the mentor, trimmed; nothing when cancelled or empty.
QCoro::Task<std::optional<QString>> askMentorLinkCode(QWidget* context);

// The sharing terms, signed with a photo of the user's face: "Concordar e assinar" takes the photo, uploads
// it and sends the agreement; the dialog closes only once the service took it, and stays open with the
// reason otherwise; a retry signs with the photo already sent. Answers the service's reply, or nothing when
// the user did not agree.
QCoro::Task<MentorDialogAnswer> showMentorConsentDialog(
    QWidget* context, QJsonObject consent, std::optional<QString> mentorName, MentorAgreementSend send);

// A confirmed write on one link (refusing an invitation, breaking a link): the dialog runs the write and
// closes only once it succeeded. `askReason` adds the optional "Motivo" field, passed to `send`.
struct MentorLinkAction
{
    QString title;
    QString message;
    bool askReason = false;
    QString confirmLabel;
    // The failure text when the service gives none.
    QString fallback;
    std::function<QCoro::Task<QJsonObject>(std::optional<QString> reason)> send;
};
QCoro::Task<MentorDialogAnswer> showMentorLinkActionDialog(QWidget* context, MentorLinkAction action);

// The deliverables the mentor published for the link's code.
QCoro::Task<> showMentorDeliverablesDialog(QWidget* context, QString mentorName, QJsonObject deliverables);

// How a failed mentorship step reads: a message of our own as it is, the service's message for a refused
// request, else `fallback`.
QString mentorFailureText(std::exception_ptr error, const QString& fallback);

} // namespace oravela
