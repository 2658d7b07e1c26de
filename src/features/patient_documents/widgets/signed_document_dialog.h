#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QDate>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace oravela {

class AppDateField;
class AppFieldFrame;

struct SignedDocumentDetails
{
    // Empty when the name was not asked.
    QString name;
    QDate signedOn;
};

// The name (for a new contract) and the day a paper copy was signed.
class SignedDocumentDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("signedDocumentDetails");

    // With `fileName`, the name is asked and starts as the file's name without its extension.
    SignedDocumentDialog(QWidget* context, const std::optional<QString>& fileName, QDate today);

    QLineEdit* nameField() const { return m_name; }
    AppDateField* dateField() const { return m_date; }

private:
    void confirm();

    QLineEdit* m_name = nullptr;
    AppFieldFrame* m_nameFrame = nullptr;
    AppDateField* m_date = nullptr;
    QDate m_signedOn;
};

// "TCLE.assinado.pdf" → "TCLE.assinado"; a name without an extension stays whole.
QString nameWithoutExtension(const QString& fileName);

// Opens the dialog; nullopt when cancelled. Answered in advance with a map of "name" and "signed_on".
QCoro::Task<std::optional<SignedDocumentDetails>> askSignedDocumentDetails(
    QWidget* context, std::optional<QString> fileName);

} // namespace oravela
