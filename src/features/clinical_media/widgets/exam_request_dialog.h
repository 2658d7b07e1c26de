#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace oravela {

struct PrintPreviewFileActions;

// One exam request read-only: who asked, its text (the record entry, loaded when the dialog opens), the
// results joined to it and, for a request written as a document, signing it with the A1 certificate and
// its PDF, printed, saved or sent to the patient from the preview.
class ExamRequestDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("exam_request");

    ExamRequestDialog(QWidget* context, JsonList attachments, QString patientId, QJsonObject request);

    bool isLoading() const { return m_loading; }
    // From the press of "Assinar" until its answer (and the signed PDF's preview) ended.
    bool isSigning() const { return m_signing; }

private:
    void build();
    void showRecord();
    QCoro::Task<> load();
    QCoro::Task<> signA1();
    QCoro::Task<> openPdf();
    // The sending column beside the PDF; a given template is the one the preview last rendered with.
    std::function<QWidget*(const PrintPreviewFileActions&)> sidePanel(
        std::shared_ptr<const std::optional<QString>> printTemplate) const;
    QString pdfTitle() const;
    std::optional<QString> patientName() const;

    JsonList m_attachments;
    QString m_patientId;
    QJsonObject m_request;
    std::optional<QString> m_documentId;
    bool m_loading = true;
    std::optional<QJsonObject> m_record;
    QVBoxLayout* m_recordHost = nullptr;
    // Off while a signing is on its way: a second press would sign the document twice.
    QPushButton* m_sign = nullptr;
    bool m_signing = false;
    // A signing pressed again after its answer was lost goes under the first one's key.
    RetriedWrite<QString> m_signs;
};

// Shows the request; ends when it closes.
QCoro::Task<> showExamRequestDialog(QWidget* context, JsonList attachments, QString patientId, QJsonObject request);

} // namespace oravela
