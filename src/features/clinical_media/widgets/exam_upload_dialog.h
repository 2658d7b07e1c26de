#pragma once

#include "core/utils/app_select_option.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/clinical_media/exam_upload_dialog.h"

class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppCreateButton;
class PickedExamFile;

// "Anexar resultado": rows of picked files and typed results. Closes with an ExamUploadResult.
class ExamUploadDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("exam_upload");

    ExamUploadDialog(QWidget* context, ExamUploadInputs inputs);

    QList<PickedExamFile*> rows() const { return m_rows; }
    QPushButton* attachButton() const { return m_attach; }
    const JsonList& tags() const { return m_inputs.tags; }

private:
    void buildChoosers();
    QCoro::Task<> pick();
    void addRow(std::optional<ChosenFile> file);
    void removeRow(PickedExamFile* row);
    void refresh();
    void confirm();
    std::optional<AppSelectManage> tagManage();
    QCoro::Task<> manageTags();

    ExamUploadInputs m_inputs;
    QList<PickedExamFile*> m_rows;
    AppCreateButton* m_pickButton = nullptr;
    // The last chooser: the rows follow it in the Tab order.
    QWidget* m_lastChooser = nullptr;
    QVBoxLayout* m_rowsColumn = nullptr;
    QPushButton* m_attach = nullptr;
};

} // namespace oravela
