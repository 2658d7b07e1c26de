/*
 * Asks for a single line of text in a small dialog and returns it through a coroutine. The add
 * button and Enter both close the dialog with the field's content, while cancelling closes it
 * without any. The text comes back exactly as typed, even when empty or blank, so callers have to
 * filter it themselves.
 */
#include "features/tasks/widgets/anno_text_prompt.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/form_field_grid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace oravela {

AnnoTextPrompt::AnnoTextPrompt(QWidget* context)
    : AppFormDialog(context, QStringLiteral("Adicionar texto"), FormDialogSizing { .requestedWidth = 420 })
    , m_field(new QLineEdit)
{
    setObjectName(QStringLiteral("annoTextPrompt"));
    m_field->setObjectName(QStringLiteral("annoText"));
    m_field->setPlaceholderText(QStringLiteral("Digite o texto"));
    fields()->addFullWidthField(m_field);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* add = makeFilledButton(QStringLiteral("Adicionar"));
    // Enter in the field already closes through returnPressed; as an auto-default button this one
    // could answer the same key press a second time.
    add->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, [this] { closeWith(m_field->text()); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { closeWith(m_field->text()); });
    setActions({ cancel, add });
    // Focus waits for the next turn of the event loop. With the field as context, the call is
    // dropped if the field is destroyed first.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}

QCoro::Task<std::optional<QString>> AnnoTextPrompt::ask(QWidget* context)
{
    auto* prompt = new AnnoTextPrompt(context);
    const std::optional<QVariant> answer = co_await runAppDialog(prompt, dialogKey);
    if (!answer || answer->typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela

#include "moc_anno_text_prompt.cpp"
