#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace oravela {

class AppFieldFrame;
class AppSelectField;
class AppSwitch;
class SaveAction;

// "Configurações" of a landing page: name, status, SEO texts and the CRM switch. Saves through the
// service before it closes; an empty name is told on its field.
class LandingPageSettingsDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("landing_page_settings");

    LandingPageSettingsDialog(QWidget* context, QJsonObject page);
    ~LandingPageSettingsDialog() override;

    QJsonObject body() const;
    // Set once a save's answer was lost: the page may be changed though the dialog is then left.
    std::shared_ptr<bool> answerLost() const { return m_answerLost; }

private:
    void save();

    QJsonObject m_page;
    // The body as the dialog opened: a save sends what differs from it.
    QJsonObject m_opened;
    QLineEdit* m_name = nullptr;
    AppFieldFrame* m_nameFrame = nullptr;
    AppSelectField* m_status = nullptr;
    QLineEdit* m_seoTitle = nullptr;
    QPlainTextEdit* m_seoDescription = nullptr;
    AppSwitch* m_crm = nullptr;
    SaveAction* m_saveAction = nullptr;
    std::shared_ptr<bool> m_answerLost = std::make_shared<bool>(false);
};

// True once saved; false when left after a save whose answer was lost (the page may be changed); nullopt when
// closed otherwise.
QCoro::Task<std::optional<bool>> showLandingPageSettingsDialog(QWidget* context, QJsonObject page);

} // namespace oravela
