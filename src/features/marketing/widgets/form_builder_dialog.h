#pragma once

#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "features/marketing/models/marketing_form_draft.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class AppDialogTitle;
class AppSelectField;
class AppSwitch;
class FormBuilderPreview;
class FormFieldGrid;
class FormQuestionCard;
class SaveAction;

// Creates or edits a marketing form: name, texts, status, CRM, the follow-up row and the questions, one
// card each, with a live preview on wide windows. A new form may start from a template or a Google Forms
// import. "Salvar" checks the form first (the message names the question to fix) and closes only once the
// service took it: a refused save leaves every question as it was.
class FormBuilderDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a bool (saved).
    static inline const QString dialogKey = QStringLiteral("marketing_form_builder");
    // From this window width on, the preview stands beside the editor.
    static constexpr int wideFrom = 960;

    FormBuilderDialog(QWidget* context, std::optional<QJsonObject> existing);
    ~FormBuilderDialog() override;

    bool isEditing() const { return m_existing.has_value(); }
    const MarketingFormDraft& draft() const { return m_draft; }
    QList<FormQuestionCard*> cards() const;
    // Shown on wide windows only.
    FormBuilderPreview* preview() const { return m_preview; }

    void applyTemplate(const QJsonObject& form);
    // Set once a save's answer was lost (see SaveAction::answerLost).
    std::shared_ptr<const bool> answerLost() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout(QWidget* context);
    QWidget* buildEditor();
    void addTemplateStrip(FormFieldGrid* grid);
    void addFormFields(FormFieldGrid* grid);
    QWidget* buildConciergeRow();
    void rebuildCards();
    void placeCards();
    FormQuestionCard* makeCard(const MarketingDraftQuestion& question);
    qsizetype indexOfKey(quint64 key) const;
    void refreshPreview();
    void refreshCount();
    QCoro::Task<> importFromGoogle();
    void save();
    void fitToWindow();

    std::optional<QJsonObject> m_existing;
    MarketingFormDraft m_draft;
    // What a save would have sent as the dialog opened.
    QJsonObject m_opened;
    bool m_wide = false;
    QScrollArea* m_editorScroll = nullptr;
    FormBuilderPreview* m_preview = nullptr;
    FormFieldGrid* m_grid = nullptr;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_description = nullptr;
    AppSelectField* m_status = nullptr;
    QLineEdit* m_welcome = nullptr;
    QLineEdit* m_thankYou = nullptr;
    AppSwitch* m_crm = nullptr;
    QLabel* m_questionsHeading = nullptr;
    QVBoxLayout* m_cardsColumn = nullptr;
    QHash<quint64, QPointer<FormQuestionCard>> m_cards;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_saveButton = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// Opens the builder without blocking and answers how it ended: saved, left, or left after a save whose answer
// was lost (the form may be stored).
QCoro::Task<FormDialogEnd> showFormBuilderDialog(QWidget* context, std::optional<QJsonObject> existing);

} // namespace oravela
