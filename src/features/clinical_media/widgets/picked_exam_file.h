#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"
#include "features/clinical_media/exam_upload_dialog.h"

#include <QFrame>

#include <memory>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppSelectField;
class RichTextController;
class RichTextEditor;

// One result of the upload dialog: a picked file or a typed result, with its exam tag, description and
// result text, and for a file the offer to read it with the service's AI.
class PickedExamFile : public QFrame
{
    Q_OBJECT

public:
    PickedExamFile(
        std::optional<ChosenFile> file, QString tagId, std::optional<QString> patientId, QWidget* parent = nullptr);
    ~PickedExamFile() override;

    const std::optional<ChosenFile>& file() const { return m_file; }
    const QString& tagId() const { return m_tagId; }
    bool isExtracting() const { return m_extracting; }
    bool offersAi() const { return !m_aiSettled; }
    bool showsResult() const { return m_editor != nullptr; }
    RichTextController* resultController() const { return m_result.get(); }
    // A typed result with nothing typed cannot be attached.
    bool blocksAttach() const;
    ExamResultDraft draft() const;
    // The row's controls in the order they read (the dialog chains the rows' Tab order with them).
    QList<QWidget*> tabStops() const;

    // New tag options; a tag no longer among them gives way to `fallbackId`.
    void setTags(const JsonList& tags, const QString& fallbackId);
    void setTagManage(std::optional<AppSelectManage> manage);

signals:
    void removeRequested();
    // Something that decides whether the dialog may attach changed.
    void stateChanged();

private:
    void buildHeader(QVBoxLayout* column);
    void buildAiPrompt();
    void openResult();
    QCoro::Task<> extract();

    std::optional<ChosenFile> m_file;
    QString m_tagId;
    std::optional<QString> m_patientId;
    bool m_aiSettled = true;
    bool m_extracting = false;
    std::optional<QString> m_aiError;
    std::unique_ptr<RichTextController> m_result;
    AppSelectField* m_tag = nullptr;
    QWidget* m_remove = nullptr;
    QVBoxLayout* m_promptHost = nullptr;
    QWidget* m_aiPrompt = nullptr;
    QLineEdit* m_description = nullptr;
    QVBoxLayout* m_resultHost = nullptr;
    QPushButton* m_writeResult = nullptr;
    RichTextEditor* m_editor = nullptr;
};

} // namespace oravela
