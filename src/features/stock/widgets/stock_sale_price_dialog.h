#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>

class QLineEdit;

namespace oravela {

class AppFieldFrame;
class SaveAction;

// Sets or removes the price one stock item is sold for on its own. Closes with true once saved.
class StockSalePriceDialog : public AppFormDialog
{
    Q_OBJECT

public:
    StockSalePriceDialog(QWidget* context, QJsonObject item);

    QLineEdit* priceField() const { return m_price; }
    AppFieldFrame* priceFrame() const { return m_frame; }
    // Set once a save's answer was lost: the price may be stored even when the dialog is then left.
    std::shared_ptr<const bool> answerLost() const { return m_lost; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void save();

    QJsonObject m_item;
    QLineEdit* m_price = nullptr;
    AppFieldFrame* m_frame = nullptr;
    SaveAction* m_save = nullptr;
    std::shared_ptr<bool> m_lost = std::make_shared<bool>(false);
};

// True once the price was saved, or may have been (a lost answer); false when the dialog was left.
QCoro::Task<bool> showStockSalePriceDialog(QWidget* context, QJsonObject item);

} // namespace oravela
