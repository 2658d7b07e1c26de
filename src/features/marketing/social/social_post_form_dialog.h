#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "features/marketing/models/social_post_draft.h"

#include <QJsonObject>
#include <QList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace oravela {

class AppPickerField;
class BusyButtonIcon;
class AppSelectField;
class ConversationFilterChip;
class SaveAction;
class SocialMediaList;
class SocialMediaStrip;

// What the post form starts from: the post (empty for a new one) and the scheduler's connection as the
// page knew it when the form opened.
struct SocialPostFormInput
{
    std::optional<QJsonObject> post;
    bool connected = false;
    JsonList channels;
};

// Creates or edits a social post: text (or the service's AI writing it from a brief), destinations (the
// connected scheduler channels, else the five networks), media uploaded to the scheduler (pictures through
// the crop dialog), hashtags, status and schedule; an edit sends only what changed. It checks the text and
// the schedule itself and closes only once the service stored the post; "Salvar" waits while a file is
// uploading.
class SocialPostFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("social_post_form");

    SocialPostFormDialog(QWidget* context, SocialPostFormInput input);
    ~SocialPostFormDialog() override;

    bool isNew() const { return !m_input.post.has_value(); }
    const SocialPostDraft& draft() const { return m_draft; }
    SocialMediaList* media() const { return m_media; }
    SocialMediaStrip* mediaStrip() const { return m_strip; }
    QList<ConversationFilterChip*> destinationChips() const { return m_chips; }
    bool isUploading() const { return m_uploading; }
    bool isGenerating() const { return m_generating; }
    // Set once a save's answer was lost: the post may be stored though the form is then left.
    std::shared_ptr<const bool> answerLost() const;

    void generate();
    void pickMedia();
    void pickSchedule();
    void save();
    QJsonObject body();

private:
    QWidget* buildContent();
    QWidget* buildDestinations();
    void upload(QByteArray bytes, QString fileName, bool picture);
    void generateFrom(const QString& brief);
    void readFields();
    void refresh();
    // What an edit sends: the keys the user changed.
    QJsonObject changedPost();

    SocialPostFormInput m_input;
    QJsonObject m_opened;
    SocialPostDraft m_draft;
    bool m_uploading = false;
    bool m_generating = false;
    QPlainTextEdit* m_content = nullptr;
    QPushButton* m_generate = nullptr;
    BusyButtonIcon* m_generatingIcon = nullptr;
    QList<ConversationFilterChip*> m_chips;
    SocialMediaList* m_media = nullptr;
    SocialMediaStrip* m_strip = nullptr;
    QLineEdit* m_hashtags = nullptr;
    AppSelectField* m_status = nullptr;
    AppPickerField* m_schedule = nullptr;
    QPushButton* m_save = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// Saved once the post was stored; unconfirmed when the form was left after a save whose answer was lost.
QCoro::Task<FormDialogEnd> showSocialPostForm(QWidget* context, SocialPostFormInput input);

// The brief the AI writes from ("Gerar com IA"), trimmed; nullopt when cancelled.
QCoro::Task<std::optional<QString>> askSocialPostBrief(QWidget* context, QString current);
inline const QString socialPostBriefKey = QStringLiteral("social_post_brief");

} // namespace oravela
