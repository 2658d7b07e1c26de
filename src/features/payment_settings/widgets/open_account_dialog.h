#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <QMap>
#include <qcoro/qcorotask.h>

#include <memory>

class QLineEdit;

namespace oravela {

class AppFieldFrame;
class AppSelectField;
class PostcodeAutofill;
class SaveAction;

// "Abrir conta de recebimento": the holder's data the provider needs to open an account in the clinic's
// name, checked before anything is sent; the postcode fills the street and neighbourhood. It closes only
// once the service accepted the request, so an account is never opened unobserved (and then twice).
class OpenAccountDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // `lost`, when given, is set when an opening's answer was lost (the account may exist).
    OpenAccountDialog(QWidget* context, const QJsonObject& prefill, std::shared_ptr<bool> lost = nullptr);

    // The field of a request key ("name", "document", "postal_code", ...).
    QLineEdit* field(const QString& key) const { return m_fields.value(key); }
    AppSelectField* companyTypeField() const { return m_companyType; }
    AppFieldFrame* birthDateFrame() const { return m_birthFrame; }

private:
    QLineEdit* addText(const QString& key, const QString& label, const QString& hint, bool fullRow);
    void showDocumentKind();
    void submit();

    QMap<QString, QLineEdit*> m_fields;
    QMap<QString, AppFieldFrame*> m_frames;
    AppSelectField* m_companyType;
    AppFieldFrame* m_birthFrame = nullptr;
    PostcodeAutofill* m_postcode = nullptr;
    SaveAction* m_save;
    std::shared_ptr<bool> m_lost;
};

// True once the service accepted the opening.
QCoro::Task<bool> showOpenAccountDialog(QWidget* context, QJsonObject prefill, std::shared_ptr<bool> lost = nullptr);

} // namespace oravela
