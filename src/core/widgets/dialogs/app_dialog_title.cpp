/*
 * Lays out a dialog's title row and turns a press on its close button into the given action or a
 * reject() of the surrounding dialog. Both constructors end in build(); the one given a ready
 * widget leaves m_text null, so text() answers an empty string and setText() does nothing.
 */
#include "core/widgets/dialogs/app_dialog_title.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>

namespace oravela {

AppDialogTitle::AppDialogTitle(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    m_text = new QLabel(title);
    m_text->setObjectName(QStringLiteral("appDialogTitleText"));
    // Titles often carry a name from the service: never read as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setProperty("textRole", QStringLiteral("title"));
    m_text->setWordWrap(true);
    build(m_text);
}

AppDialogTitle::AppDialogTitle(QWidget* titleWidget, QWidget* parent)
    : QWidget(parent)
{
    build(titleWidget);
}

void AppDialogTitle::build(QWidget* titleWidget)
{
    setObjectName(QStringLiteral("appDialogTitle"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(22, 22);
    // A hidden widget takes no room in the layout, so the title starts at the left edge until an
    // icon is set.
    m_icon->hide();
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addWidget(titleWidget, 1, Qt::AlignVCenter);
    m_close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), this, 20, 48);
    // Stays at the top when a long title wraps onto more lines.
    row->addWidget(m_close, 0, Qt::AlignTop);
    connect(m_close, &AppIconButton::clicked, this, &AppDialogTitle::close);
}

void AppDialogTitle::setIcon(const std::optional<Icon>& icon)
{
    m_icon->setVisible(icon.has_value());
    // An invalid colour, such as the default of dialogTitleWithIcon(), falls back to sage800.
    if (icon)
        m_icon->setPixmap(appIconPixmap(icon->kind, icon->color.isValid() ? icon->color : appColors().sage800, 22));
}

void AppDialogTitle::setNamedIcon(const QString& name, const QColor& color)
{
    // No name takes the icon away.
    m_icon->setVisible(!name.isEmpty());
    m_icon->setPixmap(name.isEmpty() ? QPixmap() : iconPixmap(name, color, 22));
}

void AppDialogTitle::setShowCloseButton(bool show) { m_close->setVisible(show); }

void AppDialogTitle::setCloseAction(std::function<void()> action) { m_closeAction = std::move(action); }

QString AppDialogTitle::text() const { return m_text ? m_text->text() : QString(); }

void AppDialogTitle::setText(const QString& text)
{
    if (m_text)
        m_text->setText(text);
}

void AppDialogTitle::close()
{
    // The action replaces the reject() below, so it has to close the dialog itself if that is
    // wanted. Setting an empty function brings the default back.
    if (m_closeAction) {
        m_closeAction();
        return;
    }
    // The window is looked up at the press, so the row may be built before it has a parent;
    // outside a QDialog nothing happens. As a direct call, this leaves the dialog's sender() null,
    // so AppDialog::reject() does not take it for a cancel button and asks about unsaved changes.
    if (auto* dialog = qobject_cast<QDialog*>(window()))
        dialog->reject();
}

AppDialogTitle* dialogTitleWithIcon(AppIconKind icon, const QString& title, const QColor& color, QWidget* parent)
{
    auto* dialogTitle = new AppDialogTitle(title, parent);
    dialogTitle->setIcon(AppDialogTitle::Icon { icon, color });
    return dialogTitle;
}

} // namespace oravela

#include "moc_app_dialog_title.cpp"
