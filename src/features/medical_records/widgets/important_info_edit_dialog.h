#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QHash>
#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppSelectField;
class AppTabBar;
class SaveAction;

// "Informações importantes": blood type, allergies, medications in use and other warnings, one tab each,
// saved together. Stays open with what was typed when the save fails; closes once the service saved.
class ImportantInfoEditDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("important_info_edit");

    ImportantInfoEditDialog(QWidget* context, QJsonObject patient);

    // Every item's text as it would be saved now.
    QHash<QString, QString> edited() const;
    // Set once a save's answer was lost: the patient may be updated even if the editor is then left.
    std::shared_ptr<const bool> answerLost() const { return m_answerLost; }

Q_SIGNALS:
    // The patient as the service answered the save.
    void patientSaved(const QJsonObject& patient);

private:
    void buildPages();
    QWidget* bloodTypePage();
    void save();

    QJsonObject m_patient;
    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    AppSelectField* m_bloodType = nullptr;
    QHash<QString, QPlainTextEdit*> m_texts;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_saveButton = nullptr;
    SaveAction* m_saveAction = nullptr;
    std::shared_ptr<bool> m_answerLost = std::make_shared<bool>(false);
};

struct ImportantInfoEditOutcome
{
    // The patient as saved; none when the editor was closed without a save the service confirmed.
    std::optional<QJsonObject> saved;
    // Closed after a save whose answer was lost: the stored patient is to be read again.
    bool mayHaveChanged = false;
};

QCoro::Task<ImportantInfoEditOutcome> showImportantInfoEditor(QWidget* context, QJsonObject patient);

} // namespace oravela
