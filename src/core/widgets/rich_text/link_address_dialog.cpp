/*
 * Asks for a link address in a small form dialog and returns the typed text through a coroutine,
 * or none when the dialog ends without an answer.
 */
#include "core/widgets/rich_text/link_address_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/form_field_grid.h"

#include <QLineEdit>
#include <QPushButton>

namespace oravela {

LinkAddressDialog::LinkAddressDialog(QWidget* context, const QString& current)
    : AppFormDialog(context, QStringLiteral("Link"), FormDialogSizing { .requestedWidth = 480 })
    , m_address(new QLineEdit(current, this))
{
    m_address->setPlaceholderText(QStringLiteral("https://"));
    fields()->addFullWidthField(m_address);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* apply = makeFilledButton(QStringLiteral("Aplicar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The text is passed on as typed, neither trimmed nor checked. An empty field is therefore an
    // answer of its own, distinct from cancelling.
    connect(apply, &QPushButton::clicked, this, [this] { closeWith(m_address->text()); });
    setActions({ cancel, apply });
}

// current is taken by value, so the coroutine keeps its own copy.
QCoro::Task<std::optional<QString>> showLinkAddressDialog(QWidget* context, QString current)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new LinkAddressDialog(context, current), LinkAddressDialog::dialogKey);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela

#include "moc_link_address_dialog.cpp"
