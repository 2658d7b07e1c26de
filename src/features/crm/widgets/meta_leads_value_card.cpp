/*
 * Builds a card with a caption, the value under it and icon buttons at its right. showValue is the
 * single place that turns m_secret and m_revealed into the text, its selectability and the reveal
 * button's look; the constructor and each press on that button go through it. The real value stays
 * in m_value throughout, so the label can hold dots without changing what is copied.
 */
#include "features/crm/widgets/meta_leads_value_card.h"

#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

MetaLeadsValueCard::MetaLeadsValueCard(
    const QString& title, const QString& value, const QString& copied, bool secret, QWidget* parent)
    : AppSurfaceCard(parent)
    , m_value(value)
    , m_copied(copied)
    , m_secret(secret)
{
    setObjectName(QStringLiteral("metaLeadsValueCard"));
    setPadding(QMargins(12, 10, 8, 10));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeWrappedLabel(title, content, "caption"));
    m_text = makeWrappedLabel(QString(), content);
    m_text->setObjectName(QStringLiteral("metaLeadsValue"));
    texts->addWidget(m_text);
    row->addLayout(texts, 1);
    // m_reveal stays null for a value that is not secret, so showValue and callers of revealButton
    // must allow for null.
    if (m_secret) {
        m_reveal = new AppIconButton(AppIconKind::search, QStringLiteral("Mostrar"), content);
        m_reveal->setObjectName(QStringLiteral("metaLeadsReveal"));
        connect(m_reveal, &AppIconButton::clicked, this, [this] {
            m_revealed = !m_revealed;
            showValue();
        });
        row->addWidget(m_reveal);
    }
    m_copy = new AppIconButton(AppIconKind::copy, QStringLiteral("Copiar"), content);
    m_copy->setObjectName(QStringLiteral("metaLeadsCopy"));
    // Copies m_value and not the label's text: a hidden secret is copied whole, while shownText
    // gives twelve dots. The notice appears only if copyToClipboard returns true.
    connect(m_copy, &AppIconButton::clicked, this, [this] {
        if (copyToClipboard(m_value, this))
            AppNotice::info(this, m_copied + QStringLiteral(" copiado"));
    });
    row->addWidget(m_copy);
    setContent(content);
    // Comes last because showValue writes to m_text and, when there is one, to m_reveal.
    showValue();
}

QString MetaLeadsValueCard::shownText() const { return m_text->text(); }

void MetaLeadsValueCard::showValue()
{
    const bool hidden = m_secret && !m_revealed;
    // A hidden secret cannot be selected either: only the copy button hands it over.
    m_text->setText(hidden ? QString(12, QChar(0x2022)) : m_value);
    m_text->setTextInteractionFlags(hidden ? Qt::NoTextInteraction : Qt::TextSelectableByMouse);
    if (m_reveal) {
        m_reveal->setIconName(hidden ? QStringLiteral("visibility") : QStringLiteral("visibility_off"));
        m_reveal->setToolTip(hidden ? QStringLiteral("Mostrar") : QStringLiteral("Ocultar"));
    }
}

} // namespace oravela

#include "moc_meta_leads_value_card.cpp"
