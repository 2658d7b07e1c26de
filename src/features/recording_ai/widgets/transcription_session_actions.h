#pragma once

#include "core/api/retried_write.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

class PatientTranscriptionSessionsPanel;

// What the user does to one recording from its card and menu. The service does the work; each operation
// confirms where it should, sends one request, reads the list again and says what came of it.
class TranscriptionSessionActions : public QObject
{
    Q_OBJECT

public:
    explicit TranscriptionSessionActions(PatientTranscriptionSessionsPanel& panel);

    QCoro::Task<> openAiAssistant(QJsonObject session);
    QCoro::Task<> duplicate(QJsonObject session);
    QCoro::Task<> trimAudio(QJsonObject session);
    QCoro::Task<> openSessionAudio(QJsonObject session);
    QCoro::Task<> openStoredFile(QString storedFileId);
    QCoro::Task<> copyAudioUrl(QJsonObject session);
    QCoro::Task<> splitAt(QJsonObject session, int partIndex);
    QCoro::Task<> transcribeAudio(QJsonObject session);
    QCoro::Task<> requestDeletion(QJsonObject session);
    QCoro::Task<> toggleArchive(QJsonObject session);
    QCoro::Task<> transferToAnotherPatient(QJsonObject session);
    QCoro::Task<> mergeWithAnother(QJsonObject session);
    QCoro::Task<> recoverInterrupted(QJsonObject session);
    QCoro::Task<> openTrash();

private:
    // Sends one operation, reads the list again and tells the service's message, else `done`; a failed
    // request tells its message, else `fallback`, any other failure `prefix`: reason.
    // `attempt` names the operation and what it is done to: asked again after a lost answer, it is sent
    // under the key it had.
    QCoro::Task<> runOperation(QStringList attempt, std::function<QCoro::Task<QJsonObject>()> send, QString done,
        QString fallback, QString prefix, std::function<void(const QJsonObject&)> beforeReload = {});
    // The stored file's address (none when the service gives none); none at all when it could not be asked.
    QCoro::Task<std::optional<std::optional<QString>>> storedFileUrl(QString storedFileId);
    void openAudio(const QString& address);
    QWidget* context() const;

    PatientTranscriptionSessionsPanel& m_panel;
    RetriedWrite<QStringList> m_operations;
    QSet<QString> m_recovering;
};

} // namespace oravela
