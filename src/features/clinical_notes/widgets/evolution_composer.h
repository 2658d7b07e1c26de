#pragma once

#include "core/api/write_action.h"
#include "core/json/json_read.h"
#include "features/clinical_notes/models/evolution_note.h"
#include "features/medical_records/return_due.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

namespace oravela {

class AppChipSelect;
class AppFieldFrame;
class BusyButtonIcon;
class ComposerAttachments;
class ComposerHeaderWrap;
class RecordingButton;
class Delta;
class DraftAutosaver;
class EvolutionDateLine;
class EvolutionTagSelect;
class RichTextController;
class RichTextEditor;

struct EvolutionComposerParams
{
    QString patientId;
    // The patient as the record page loaded it (its name fills template placeholders).
    QJsonObject patient;
    bool autofocus = false;
    // True: the editor takes the height left; false: a fixed-height editor.
    bool expandEditor = false;
    // Set only for the composer living in a floating editor window.
    std::optional<QString> floatingSessionId;
    // A draft to start from instead of the stored one.
    QJsonObject initialDraft;
};

// Where a new clinical note of one patient is written: title, tag, origin, an optional consultation date
// and the rich-text body. The text is kept as a draft of this user in this clinic
// (here and on the service) until the note is saved.
class EvolutionComposer : public QWidget
{
    Q_OBJECT

public:
    explicit EvolutionComposer(EvolutionComposerParams params, QWidget* parent = nullptr);
    ~EvolutionComposer() override;

    // The editor dock's owner key of the patient's floating composer (per user and clinic).
    static QString dockOwnerKey(const QString& patientId);
    // Hands text to the patient's live composer; false when there is none.
    static bool appendTextTo(const QString& patientId, const QString& text, const QString& label = {},
        const std::optional<QDateTime>& recordedAt = std::nullopt);
    static void parkDraft(const QString& patientId);
    static QJsonObject takeParkedDraft(const QString& patientId);
    static void clearParked();
    // A labelled block: the label in italics on its own line, then the text.
    static QJsonArray aiBlockOps(const QString& label, const QString& text);

    const QString& patientId() const { return m_params.patientId; }
    const EvolutionNoteFields& fields() const { return m_fields; }
    const JsonList& tags() const;
    bool isSaving() const { return m_saving; }
    // A template menu is being opened, shown or its choice inserted.
    bool isPickingTemplate() const { return m_pickingTemplate; }
    RichTextController* body() const { return m_body.get(); }
    QJsonObject draftSnapshot() const;
    void appendText(
        const QString& text, const QString& label = {}, const std::optional<QDateTime>& recordedAt = std::nullopt);
    // Below this width the header stacks and the editor's actions move into it as icons.
    static constexpr int compactWidth = 560;
    bool isCompact() const { return m_compact; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct HeldText
    {
        QString text;
        QString label;
        std::optional<QDateTime> recordedAt;
        // A template's operations, in place of the text.
        QJsonArray templateOps;
    };
    // What a save needs to settle the draft of a composer that closed before the save answered.
    struct SaveAfterClose
    {
        QPointer<DraftAutosaver> drafts;
        QJsonObject draftIfSaved;
        bool created = false;
        bool freshStarted = false;
    };

    QWidget* buildHeader();
    void arrangeHeader(bool compact);
    void buildEditor();
    QWidget* buildWindowButton(bool compact);
    void scheduleDraftSave();
    QCoro::Task<> restoreDraft();
    bool applyDraft(const QJsonObject& draft);
    void replaceBody(const Delta& document);
    void guessOrigin(const QString& title);
    void adoptRecordedAt(const QDateTime& at);
    void useTodayDate();
    void refreshControls();
    void lockBody(bool locked);
    void appendHeldTexts();
    void appendTemplate(const QJsonArray& ops);
    QCoro::Task<> saveNote();
    void startFreshNote();
    void resetToFreshBody();
    void handDraftToSave();
    QCoro::Task<> offerReturnOrConfirm(std::optional<ReturnDue> due, QDateTime reference);
    QCoro::Task<> insertTemplate(QWidget* anchor);
    QCoro::Task<> insertLoadedTemplate(QString templateId, QString title);
    void detach();
    void returnToRecord();
    QDateTime now() const;

    EvolutionComposerParams m_params;
    EvolutionNoteFields m_fields;
    bool m_originByHand = false;
    bool m_saving = false;
    // Text handed in while the note was saving, for the note that follows.
    QList<HeldText> m_heldTexts;
    std::unique_ptr<RichTextController> m_body;
    DraftAutosaver* m_autosaver = nullptr;
    QLineEdit* m_title = nullptr;
    AppFieldFrame* m_titleFrame = nullptr;
    EvolutionTagSelect* m_tag = nullptr;
    AppChipSelect* m_origin = nullptr;
    QPushButton* m_save = nullptr;
    BusyButtonIcon* m_saveBusy = nullptr;
    EvolutionDateLine* m_dateLine = nullptr;
    QPushButton* m_templates = nullptr;
    QWidget* m_windowButton = nullptr;
    QWidget* m_header = nullptr;
    QPointer<ComposerHeaderWrap> m_headerWrap;
    QAbstractButton* m_templatesIcon = nullptr;
    QAbstractButton* m_attachIcon = nullptr;
    QWidget* m_windowButtonCompact = nullptr;
    QWidget* m_attachText = nullptr;
    bool m_compact = false;
    std::shared_ptr<SaveAfterClose> m_saveAfterClose;
    // The note being sent; a note whose answer was lost, sent again unchanged, keeps the first send's key.
    WriteAction m_writes;
    RichTextEditor* m_editor = nullptr;
    ComposerAttachments* m_attachments = nullptr;
    RecordingButton* m_recording = nullptr;
    bool m_settingTitle = false;
    bool m_pickingTemplate = false;
};

} // namespace oravela
