#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace oravela {

class AppSelectField;
class SaveAction;

// Creates or edits one ready message: name, category, text with its variables and a preview of the text as
// typed. The save runs inside the dialog, which stays open with everything typed when the service refuses;
// nothing is validated here (the service decides).
class WhatsAppTemplateDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("whatsapp_template");

    WhatsAppTemplateDialog(QWidget* context, std::optional<QJsonObject> record);

    bool isEditing() const { return m_record.has_value(); }
    QLineEdit* nameField() const { return m_name; }
    AppSelectField* categoryField() const { return m_category; }
    QPlainTextEdit* messageField() const { return m_message; }
    QPushButton* variableButton() const { return m_variables; }
    QLabel* preview() const { return m_preview; }
    QPushButton* saveButton() const { return m_save; }
    // Where a save whose answer was lost is noted.
    void noteLostAnswersIn(std::shared_ptr<bool> lost) { m_lost = std::move(lost); }
    // Puts the variable's token into the message as the menu does.
    void insertVariable(const QString& token);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addVariableButton();
    void showPreview();
    void save();

    std::optional<QJsonObject> m_record;
    QString m_chosenCategory;
    // The message field got a caret (focus) at least once.
    bool m_hadCaret = false;
    QLineEdit* m_name = nullptr;
    AppSelectField* m_category = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QPushButton* m_variables = nullptr;
    QLabel* m_preview = nullptr;
    QPushButton* m_save = nullptr;
    SaveAction* m_saveAction = nullptr;
    std::shared_ptr<bool> m_lost = std::make_shared<bool>(false);
};

// Answers true once the message was saved; nothing when the dialog was closed otherwise.
// `lost`, when given, is set once a save's answer was lost (the message may be stored though the dialog was left).
QCoro::Task<bool> showWhatsAppTemplateDialog(
    QWidget* context, std::optional<QJsonObject> record, std::shared_ptr<bool> lost = {});

} // namespace oravela
