#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QDate>
#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace oravela {

class AppFieldFrame;
class SaveAction;
class SupplierAutocompleteField;

// The descriptive data of one lot (or a kit's assembled set): number, cost, supplier, brand, expiry and
// barcode. The quantity is never edited here; "Corrigir quantidade" hands over to the caller's correction.
class StockLotEditDialog : public AppFormDialog
{
    Q_OBJECT

public:
    StockLotEditDialog(QWidget* context, QString itemId, QJsonObject lot, bool isKit, bool offersCorrection);

    // The lot as the form now holds it (every key but an expiry that was never set); the save sends what of
    // it changed since the form opened.
    QJsonObject payload() const;
    void save();
    // Set once a save's answer was lost: the lot may be changed even if the editor is then left.
    std::shared_ptr<const bool> answerLost() const;

private:
    QLineEdit* addEdit(const QString& name, const QString& label, const QString& text, const QString& help = {});
    void expiryTyped(const QString& text);
    void expiryFinished();
    void pickExpiry();

    QString m_itemId;
    QJsonObject m_lot;
    QJsonObject m_opened;
    bool m_isKit;
    std::optional<QDate> m_expiry;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_cost = nullptr;
    AppFieldFrame* m_costFrame = nullptr;
    SupplierAutocompleteField* m_supplier = nullptr;
    QLineEdit* m_brand = nullptr;
    QLineEdit* m_expiryEdit = nullptr;
    AppFieldFrame* m_expiryFrame = nullptr;
    QLineEdit* m_barcode = nullptr;
    SaveAction* m_save = nullptr;
};

// Edits the lot; true once saved, or when a save's answer was lost (the caller reads again). With
// `onCorrectQuantity`, "Corrigir quantidade" closes the editor (false unless an answer was lost) and runs it.
QCoro::Task<bool> showStockLotEditDialog(QWidget* context, QString itemId, QJsonObject lot, bool isKit = false,
    std::function<void()> onCorrectQuantity = {});

} // namespace oravela
