#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;

namespace oravela {

class AppFieldFrame;
class LandingTemplateCard;
class SaveAction;

// "Nova landing page": a name and a starting template (blank first). "Criar e abrir construtor" sends
// the new page as a draft and closes with the service's record once it is stored; a refusal keeps the
// dialog as it was.
class LandingPageCreateDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("landing_page_create");

    LandingPageCreateDialog(QWidget* context, JsonList templates);
    ~LandingPageCreateDialog() override;

    const QString& chosenKey() const { return m_chosen; }
    QList<LandingTemplateCard*> cards() const { return m_cards; }
    QJsonObject body() const;
    // The record the service answered the creation with, once it did.
    std::shared_ptr<QJsonObject> created() const { return m_created; }
    // Set once a creation's answer was lost: the page may be stored though the dialog is then left.
    std::shared_ptr<bool> answerLost() const { return m_answerLost; }

private:
    void addTemplateCards();
    void choose(LandingTemplateCard* card, const QString& key);
    void save();

    JsonList m_templates;
    QString m_chosen;
    QLineEdit* m_name = nullptr;
    QPushButton* m_create = nullptr;
    QList<LandingTemplateCard*> m_cards;
    SaveAction* m_saveAction = nullptr;
    std::shared_ptr<QJsonObject> m_created = std::make_shared<QJsonObject>();
    std::shared_ptr<bool> m_answerLost = std::make_shared<bool>(false);
};

// The templates are asked first (a failure leaves only the blank start); the created record, or none
// when cancelled (an empty record when the answer named none, or when the dialog was left after a creation
// whose answer was lost: the page may be stored).
QCoro::Task<std::optional<QJsonObject>> showLandingPageCreateDialog(QWidget* context);

} // namespace oravela
