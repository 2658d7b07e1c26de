/*
 * Shows a value chosen by the caller's picker and turns clicks into requests. A click on the box
 * emits pickRequested and the clear button emits clearRequested, but neither changes the value:
 * the caller answers with setValueText. The box holds the only copy of the text, and each change
 * of it or of clearability rebuilds the trailing widget.
 */
#include "core/widgets/fields/app_picker_field.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_field_frame.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

AppPickerField::AppPickerField(const QString& label, const QString& placeholder, AppIconKind icon, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_box(new AppFieldBox)
{
    setObjectName(QStringLiteral("appPickerField"));
    m_box->setPlaceholder(placeholder);
    m_frame = new AppFieldFrame(label, m_box, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_frame);
    connect(m_box, &AppFieldBox::clicked, this, &AppPickerField::pickRequested);
    updateTrailing();
}

void AppPickerField::setValueText(const QString& text)
{
    m_box->setValueText(text);
    // An emptied value must swap the clear button back for the icon, and a first value the other
    // way round.
    updateTrailing();
}

QString AppPickerField::valueText() const { return m_box->valueText(); }

bool AppPickerField::hasValue() const { return !m_box->valueText().isEmpty(); }

void AppPickerField::setClearable(bool clearable)
{
    m_clearable = clearable;
    updateTrailing();
}

void AppPickerField::updateTrailing()
{
    // Both are needed: a clearable field without a value, or a value that may not be cleared,
    // shows the icon. The widget is made anew each time, and the box disposes of the one before.
    if (m_clearable && hasValue()) {
        auto* clear = new AppIconButton(AppIconKind::close, QStringLiteral("Limpar"), nullptr, 18, 32);
        connect(clear, &AppIconButton::clicked, this, &AppPickerField::clearRequested);
        m_box->setTrailing(clear);
        // Made after the rest of the window, it would otherwise be its last Tab stop.
        setTabOrder(m_box, clear);
        return;
    }
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("appPickerFieldIcon"));
    icon->setPixmap(appIconPixmap(m_icon, appColors().inkMuted, 18));
    // Clicks on the icon fall through to the box and so open the picker.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_box->setTrailing(icon);
}

} // namespace oravela

#include "moc_app_picker_field.cpp"
