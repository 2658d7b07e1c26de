/*
 * Lays out an icon, a title and a message as a centred column for a page that has nothing else to
 * show. The labels are the only place the texts are kept, so title() and message() read back
 * exactly what was put on screen.
 */
#include "features/settings/widgets/settings_placeholder_tab.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

SettingsPlaceholderTab::SettingsPlaceholderTab(const QString& title, const QString& message, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsPlaceholderTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    auto* box = new QWidget(this);
    // The cap keeps a long message in a narrow column on a wide page; with word wrap on, the
    // labels grow downwards instead.
    box->setMaximumWidth(480);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* icon = new QLabel(box);
    icon->setPixmap(iconPixmap(u"construction", currentAccent().primary, 48));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    column->addSpacing(16);
    m_title = new QLabel(title, box);
    m_title->setProperty("textRole", QStringLiteral("title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    column->addWidget(m_title);
    column->addSpacing(8);
    m_message = new QLabel(message, box);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    // Equal stretches above and below share the spare height, which holds the box in the vertical
    // middle.
    outer->addStretch(1);
    outer->addWidget(box, 0, Qt::AlignHCenter);
    outer->addStretch(1);
}

QString SettingsPlaceholderTab::title() const { return m_title->text(); }

QString SettingsPlaceholderTab::message() const { return m_message->text(); }

} // namespace oravela

#include "moc_settings_placeholder_tab.cpp"
