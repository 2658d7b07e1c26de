#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/clinical_history/services/record_attachment_upload.h"

#include <QJsonObject>

class QLineEdit;

namespace oravela {

class AppSelectField;

// Files about to be attached as exam results: each one gets its exam tag and, if the user wants, a
// description. Closes with the QList<PendingExamFile> once every file has its tag.
class ExamAttachDialog : public AppFormDialog
{
    Q_OBJECT

public:
    ExamAttachDialog(QWidget* context, QList<ChosenFile> files, const QList<QJsonObject>& tags);

    static inline const QString dialogKey = QStringLiteral("examAttachDialog");

private:
    void confirm();

    struct Line
    {
        ChosenFile file;
        AppSelectField* tag;
        QLineEdit* description;
    };
    QList<Line> m_lines;
};

} // namespace oravela
