#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QPushButton>

namespace oravela {

// An attachment to be filed under an exam tag.
struct ExamTagChoice
{
    QString attachmentId;
    QString tagId;
};

// "Marcar como exame": the patient's recent attachments not yet filed, each with an exam tag or "Não é
// exame". Closes with the chosen ones (QList<ExamTagChoice>, in the attachments' order).
class ExamClassifyDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("exam_classify");

    ExamClassifyDialog(QWidget* context, const JsonList& attachments, const JsonList& tags);

    QPushButton* markButton() const { return m_mark; }

private:
    void choose(const QString& attachmentId, const QVariant& tagId);

    QStringList m_order;
    QHash<QString, QString> m_choices;
    QPushButton* m_mark = nullptr;
};

// The chosen attachments; nothing when cancelled.
QCoro::Task<std::optional<QList<ExamTagChoice>>> showExamClassifyDialog(
    QWidget* context, JsonList attachments, JsonList tags);

} // namespace oravela
