/*
 * Lays out the copy, export and optional WhatsApp buttons in a row that adapts to its own width.
 * The callbacks are wired once in the constructor, and WhatsApp gets both a labelled button and an
 * icon button. applyWidth then chooses which of these two shows and how the labels read, first at
 * construction and again on each resize.
 */
#include "features/clinical_history/widgets/record_view_actions.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>

namespace oravela {

namespace {

const QColor whatsAppGreen(0x25, 0xD3, 0x66);

QPushButton* recordActionButton(const QString& label, QStringView icon, const char* name, QWidget* parent)
{
    auto* button = makeOutlinedButton(label, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(themedIcon(icon, appColors().sage700));
    return button;
}

} // namespace

RecordViewActions::RecordViewActions(
    std::function<void()> onCopy, std::function<void()> onExport, std::function<void()> onWhatsApp, QWidget* parent)
    : QWidget(parent)
    , m_copy(recordActionButton(QStringLiteral("Copiar tudo"), u"content_copy", "recordCardCopy", this))
    , m_export(recordActionButton(QStringLiteral("Exportar"), u"share", "recordCardExport", this))
{
    setObjectName(QStringLiteral("recordViewActions"));
    // Ignored lets the row be squeezed below what its buttons ask for, so their labels cannot hold
    // the card wide and the narrow layout can be reached.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_copy);
    row->addWidget(m_export);
    connect(m_copy, &QPushButton::clicked, this, std::move(onCopy));
    connect(m_export, &QPushButton::clicked, this, std::move(onExport));
    if (onWhatsApp) {
        m_whatsApp = makeTextButton(QStringLiteral("WhatsApp"), this);
        m_whatsApp->setObjectName(QStringLiteral("recordCardWhatsApp"));
        m_whatsApp->setIcon(themedIcon(u"chat", whatsAppGreen));
        m_whatsApp->setIconSize(QSize(18, 18));
        m_whatsAppIcon = new AppIconButton(AppIconKind::chat, QStringLiteral("WhatsApp"), this, 20, 36);
        m_whatsAppIcon->setObjectName(QStringLiteral("recordCardWhatsAppIcon"));
        m_whatsAppIcon->setIconColor(whatsAppGreen);
        row->addWidget(m_whatsApp);
        row->addWidget(m_whatsAppIcon);
        // This connection copies the callback and the next one moves it; in the opposite order the
        // first button would be left without a valid one.
        connect(m_whatsApp, &QPushButton::clicked, this, onWhatsApp);
        connect(m_whatsAppIcon, &AppIconButton::clicked, this, std::move(onWhatsApp));
    }
    row->addStretch(1);
    // Sets a consistent state before the first resize event, when both WhatsApp buttons would
    // otherwise show.
    applyWidth(width());
}

void RecordViewActions::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth(event->size().width());
}

void RecordViewActions::applyWidth(int width)
{
    // The limit itself is wide: 379 gives the short labels, 380 the full ones.
    m_narrow = width < narrowBelow;
    m_copy->setText(m_narrow ? QStringLiteral("Copiar") : QStringLiteral("Copiar tudo"));
    // Narrow, the two labelled buttons hug their text so that the three still fit.
    const QString padding
        = m_narrow ? QStringLiteral("QPushButton { padding-left: 8px; padding-right: 8px; }") : QString();
    // An empty sheet takes the narrow padding away again when the row grows.
    m_copy->setStyleSheet(padding);
    m_export->setStyleSheet(padding);
    // Both WhatsApp widgets are created together or not at all, so testing one covers the other.
    if (m_whatsApp) {
        m_whatsApp->setVisible(!m_narrow);
        m_whatsAppIcon->setVisible(m_narrow);
    }
}

} // namespace oravela

#include "moc_record_view_actions.cpp"
