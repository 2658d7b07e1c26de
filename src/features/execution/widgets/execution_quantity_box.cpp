/*
 * Lays out the quantity field with its buttons and reports what the user does, without keeping or
 * computing a number. The buttons emit stepped(-1) or stepped(1) and leave the field as it is; the
 * owner works out the new quantity and writes it back with showText().
 */
#include "features/execution/widgets/execution_quantity_box.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "features/stock/stock_input_formatters.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>

namespace oravela {

ExecutionQuantityBox::ExecutionQuantityBox(const QString& text, const QString& removeTooltip, QWidget* parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
    , m_remove(new AppIconButton(AppIconKind::close, removeTooltip, this, 18, 32))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* minus = new AppIconButton(AppIconKind::remove, QStringLiteral("Diminuir quantidade"), this, 18, 32);
    auto* plus = new AppIconButton(AppIconKind::add, QStringLiteral("Aumentar quantidade"), this, 18, 32);
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setFixedWidth(72);
    m_field->setAccessibleName(QStringLiteral("Quantidade"));
    installInputFormatter(m_field, stockQuantityInputFormatter());
    m_field->setText(text);
    m_remove->setIconColor(appColors().danger);
    layout->addWidget(minus);
    layout->addWidget(m_field);
    layout->addWidget(plus);
    layout->addWidget(m_remove);
    connect(minus, &QAbstractButton::clicked, this, [this] { emit stepped(-1); });
    connect(plus, &QAbstractButton::clicked, this, [this] { emit stepped(1); });
    connect(m_remove, &QAbstractButton::clicked, this, &ExecutionQuantityBox::removeRequested);
    // textEdited comes only from the user's own edits, unlike textChanged, so a text set by code
    // is not reported as typed.
    connect(m_field, &QLineEdit::textEdited, this, &ExecutionQuantityBox::typed);
}

void ExecutionQuantityBox::showText(const QString& text)
{
    // Setting the same text again would still move the cursor to the end, in the middle of the
    // user's typing.
    if (m_field->text() == text)
        return;
    // setText() emits textChanged, which is kept from anyone listening to the field itself.
    const QSignalBlocker quiet(m_field);
    m_field->setText(text);
}

void ExecutionQuantityBox::setError(bool error) { setErrorState(m_field, error); }

} // namespace oravela

#include "moc_execution_quantity_box.cpp"
