#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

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

protected:
    void showEvent(QShowEvent* event) override;

private:
    void save();

    QJsonObject m_item;
    QLineEdit* m_price = nullptr;
    AppFieldFrame* m_frame = nullptr;
    SaveAction* m_save = nullptr;
};

// True once the price was saved; false when the dialog was left.
QCoro::Task<bool> showStockSalePriceDialog(QWidget* context, QJsonObject item);

} // namespace oravela
