#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/stock/models/supplier_form_values.h"

#include <QJsonObject>

#include <memory>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace oravela {

class BusySpinner;
class LookupFill;
class SaveAction;

// The supplier form: its fields two to a row on wide windows, the CNPJ lookup on 14 digits typed (once per
// CNPJ) or on the search button, the postcode lookup on 8 digits. Closes with the saved name.
class SupplierFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the saved name.
    static inline const QString dialogKey = QStringLiteral("supplier_form");

    SupplierFormDialog(QWidget* context, std::optional<QJsonObject> supplier);

    SupplierFormValues values() const;
    bool isLookingUp() const { return m_busy; }
    // Set once a save's answer was lost: the supplier may be stored even if the form is then left.
    std::shared_ptr<const bool> answerLost() const;

private:
    QLineEdit* addLine(
        const QString& objectName, const QString& label, const QString& text, const QString& helper = {});
    QWidget* documentField(const QString& text);
    void documentChanged();
    void fetchByCnpj();
    void companyFound(const QString& digits, const CnpjLookupResult& company);
    void setBusy(bool busy);
    void cepChanged();
    void fetchAddressByCep();
    void putLookedUp(QLineEdit* edit, const QString& value);
    void submit();

    std::optional<QJsonObject> m_supplier;
    // The form as it opened: an edit sends only what differs from it.
    SupplierFormValues m_opened;
    LookupFill* m_fill = nullptr;
    QString m_lastCnpj;
    QString m_lastCepDigits;
    bool m_busy = false;
    bool m_quietCep = false;

    QLineEdit* m_document = nullptr;
    QToolButton* m_search = nullptr;
    BusySpinner* m_spinner = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_legalName = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_cep = nullptr;
    QLineEdit* m_street = nullptr;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_complement = nullptr;
    QLineEdit* m_neighbourhood = nullptr;
    QLineEdit* m_city = nullptr;
    QLineEdit* m_state = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    SaveAction* m_saveAction = nullptr;
};

} // namespace oravela
