/*
 * Asks for one product code and hands it back as the dialog's answer. A code typed or sent by a
 * keyboard-like scanner goes through submit(), a camera reading through useCamera(), and both trim
 * it and close the dialog only when something is left. promptStockBarcode() runs the dialog and
 * turns that answer into an optional string.
 */
#include "features/stock/widgets/stock_barcode_dialog.h"

#include "core/async/while_alive.h"
#include "core/device/camera_barcode_scanner.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/stock/stock_barcode_prompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace oravela {

StockBarcodeDialog::StockBarcodeDialog(QWidget* context)
    : AppFormDialog(context, QStringLiteral("Ler código de barras"))
{
    setObjectName(QStringLiteral("stockBarcodeDialog"));
    auto* hint
        = new QLabel(QStringLiteral("Aponte o leitor para o código do produto e bipe. Sem leitor, use a câmera."));
    hint->setObjectName(QStringLiteral("stockBarcodeHint"));
    hint->setProperty("textRole", QStringLiteral("caption"));
    hint->setWordWrap(true);
    fields()->addFullWidthField(hint);
    m_code = new QLineEdit;
    m_code->setObjectName(QStringLiteral("stockBarcodeCode"));
    m_code->addAction(themedIcon(u"barcode_scanner", appColors().inkMuted), QLineEdit::LeadingPosition);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Código"), m_code));
    // A scanner ends the code with Enter: that confirms, and never presses another button.
    connect(m_code, &QLineEdit::returnPressed, this, &StockBarcodeDialog::submit);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* camera = makeOutlinedButton(QStringLiteral("Usar câmera"));
    camera->setIcon(themedIcon(u"photo_camera", appColors().sage700));
    QPushButton* confirm = makeFilledButton(QStringLiteral("Confirmar"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the field
    // would then also click one of them.
    for (QPushButton* action : { cancel, camera, confirm })
        action->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(camera, &QPushButton::clicked, this, &StockBarcodeDialog::useCamera);
    connect(confirm, &QPushButton::clicked, this, &StockBarcodeDialog::submit);
    setActions({ cancel, camera, confirm });
}

void StockBarcodeDialog::showEvent(QShowEvent* event)
{
    AppFormDialog::showEvent(event);
    m_code->setFocus(Qt::OtherFocusReason);
    // Focus is asked for again once the pending events have run, in case opening the dialog moved
    // it elsewhere. With the field as the timer's context, the call is dropped if the field is
    // destroyed first.
    QTimer::singleShot(0, m_code, [code = m_code] { code->setFocus(Qt::OtherFocusReason); });
}

void StockBarcodeDialog::submit()
{
    // An empty or all-space field leaves the dialog open, so a stray Enter does not end the
    // prompt.
    const QString code = m_code->text().trimmed();
    if (!code.isEmpty())
        closeWith(code);
}

void StockBarcodeDialog::useCamera()
{
    whileAlive(this, scanBarcodeWithCamera(), [this](std::optional<QString> scanned) {
        // No reading and a blank reading are treated alike: the dialog stays open for another try.
        const QString code = scanned.value_or(QString()).trimmed();
        // The scan may end after the dialog was put away: only a dialog still shown answers with it.
        if (!code.isEmpty() && isVisible())
            closeWith(code);
    });
}

QCoro::Task<std::optional<QString>> promptStockBarcode(QWidget* context)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new StockBarcodeDialog(context), stockBarcodePromptKey);
    // A dialog that ends without an answer gives nullopt, so callers never get an empty code for
    // it.
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela

#include "moc_stock_barcode_dialog.cpp"
