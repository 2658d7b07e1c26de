/*
 * Asks for a name for this computer in a modal form and hands it back trimmed. The button and the
 * Return key both lead to authorize(), which closes the dialog with the name once the validator
 * accepts it. Cancelling rejects the dialog, and showDeviceNameDialog() turns that into an empty
 * optional.
 */
#include "features/access/widgets/device_name_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"

#include <QLineEdit>
#include <QPushButton>

namespace oravela {

DeviceNameDialog::DeviceNameDialog(QWidget* context)
    : AppFormDialog(context, QStringLiteral("Autorizar este computador"), FormDialogSizing { 420, 420 })
    , m_name(new QLineEdit(QStringLiteral("Recepção")))
    , m_field(new AppFieldFrame(QStringLiteral("Nome deste computador"), m_name))
{
    setObjectName(QStringLiteral("deviceNameDialog"));
    m_name->setMaxLength(80);
    m_name->setPlaceholderText(QStringLiteral("Ex.: Recepção, Consultório 2"));
    m_field->setValidator([edit = m_name]() -> std::optional<QString> {
        // Text made of spaces alone counts as empty, matching the trimming done when the dialog
        // closes.
        if (edit->text().trimmed().isEmpty())
            return QStringLiteral("Dê um nome para reconhecer o computador na lista.");
        return std::nullopt;
    });
    fields()->addFullWidthField(m_field);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* authorize = makeFilledButton(QStringLiteral("Autorizar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(authorize, &QPushButton::clicked, this, &DeviceNameDialog::authorize);
    connect(m_name, &QLineEdit::returnPressed, this, &DeviceNameDialog::authorize);
    setActions({ cancel, authorize });
    // The suggested name starts selected, so typing replaces it and Return accepts it.
    m_name->selectAll();
    m_name->setFocus();
}

void DeviceNameDialog::authorize()
{
    if (validateAndScrollToFirstError(this))
        closeWith(m_name->text().trimmed());
}

QCoro::Task<std::optional<QString>> showDeviceNameDialog(QWidget* context)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new DeviceNameDialog(context), DeviceNameDialog::dialogKey);
    if (!answer)
        co_return std::nullopt;
    // An empty answer is passed on as an empty string, not as a cancellation, so the caller has to
    // check for both.
    co_return answer->toString().trimmed();
}

} // namespace oravela

#include "moc_device_name_dialog.cpp"
