/*
 * Declares the form dialog that takes one product code, from its text field or the camera, and
 * closes with it as its answer.
 */
#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

class QLineEdit;

namespace oravela {

// The barcode prompt (see promptStockBarcode).
class StockBarcodeDialog : public AppFormDialog
{
    Q_OBJECT

public:
    explicit StockBarcodeDialog(QWidget* context);

    QLineEdit* codeField() const { return m_code; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void submit();
    void useCamera();

    QLineEdit* m_code = nullptr;
};

} // namespace oravela
