#pragma once

#include "core/async/held_keys.h"
#include "core/json/json_read.h"
#include "features/clinical_media/exam_upload_dialog.h"

#include <QObject>
#include <QSet>

#include <optional>

namespace oravela {

class PatientExamsPanel;

// What the exams panel's buttons do: each asks what it needs, calls the service, tells the user how it
// went and reloads the panel when something changed. Nothing shows once the panel is gone.
class PatientExamActions : public QObject
{
    Q_OBJECT

public:
    explicit PatientExamActions(PatientExamsPanel* panel);

    // The panel's own picker: several files of any type.
    static QCoro::Task<std::optional<QList<ChosenFile>>> pickResultFiles(QWidget* context);

    QCoro::Task<> addExam(std::optional<QJsonObject> request);
    QCoro::Task<> classify();
    QCoro::Task<> retagResult(QJsonObject result, QString tagId);
    QCoro::Task<> openResult(QJsonObject result);
    QCoro::Task<> deleteResult(QJsonObject result);
    QCoro::Task<> showPartial(QJsonObject request, JsonList joined);
    QCoro::Task<> deleteRequest(QJsonObject request);
    QCoro::Task<> repeatRequest(QJsonObject request);
    QCoro::Task<> moveRequest(QString documentId);
    QCoro::Task<> openRequest(QJsonObject request, JsonList files);
    QCoro::Task<> compare(QJsonObject tag);
    QCoro::Task<> manageTags();

private:
    QCoro::Task<> uploadPicked(ExamUploadResult result, std::optional<QString> requestId);
    QCoro::Task<> checkAgainstRequest(QString attachmentId);
    QCoro::Task<> replacePartials(QStringList others);
    QCoro::Task<> runComparison(QJsonObject tag, QString format);
    void savePdfReport(const QByteArray& bytes, const QJsonObject& tag);

    PatientExamsPanel* m_panel;
    // Results and requests whose deletion is on its way: pressing "Excluir" again asks and sends nothing.
    QSet<QString> m_deletingResults;
    QSet<QString> m_deletingRequests;
    // Requests whose record entry is being read to be repeated.
    HeldKeys m_repeating;
};

} // namespace oravela
