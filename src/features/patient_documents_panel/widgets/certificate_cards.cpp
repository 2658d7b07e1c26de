/*
 * Builds a column of checkable buttons, one for each certificate kind on offer, and marks the
 * chosen one. The constructor makes the cards once, then setSelected paints their state and
 * arrange places them in the grid. A click goes through setSelected first and then calls m_chosen
 * with the kind. Resizing calls arrange again, which moves the cards only when the column count
 * changes.
 */
#include "features/patient_documents_panel/widgets/certificate_cards.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace oravela {

namespace {

struct CertificateOption
{
    QString kind;
    QString label;
};

// The fill needs HexArgb: the plain colour name carries no alpha, and the 10% tint would come out
// as solid primary.
QString cardStyle(bool selected)
{
    const QColor primary = currentAccent().primary;
    return selected
        ? QStringLiteral("QPushButton { text-align: left; padding: 10px; font-weight: 600; border: 2px solid %1; "
                         "border-radius: 8px; background: %2; }")
              .arg(primary.name(), withOpacity(primary, 0.10).name(QColor::HexArgb))
        : QStringLiteral("QPushButton { text-align: left; padding: 10px; border: 1px solid %1; "
                         "border-radius: 8px; }")
              .arg(appColors().border.name());
}

} // namespace

CertificateCards::CertificateCards(
    QString selected, bool birdIdAvailable, std::function<void(QString)> chosen, QWidget* parent)
    : QWidget(parent)
    , m_selected(std::move(selected))
    , m_chosen(std::move(chosen))
{
    setObjectName(QStringLiteral("certificateCards"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* caption = new QLabel(QStringLiteral("Certificado"), this);
    caption->setTextFormat(Qt::PlainText);
    caption->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(caption);
    m_grid = new QGridLayout;
    m_grid->setSpacing(8);
    column->addLayout(m_grid);
    QList<CertificateOption> options { { QStringLiteral("a1"), QStringLiteral("Certificado integrado ao sistema") } };
    // Gives three cards with BirdID and two without, which also decides whether arrange may use
    // two columns.
    if (birdIdAvailable)
        options.append({ QStringLiteral("birdid"), QStringLiteral("BirdID (ICP-Brasil)") });
    options.append({ QStringLiteral("vidaas"), QStringLiteral("VIDaaS (ICP-Brasil)") });
    for (const CertificateOption& option : options) {
        // The button draws the radio mark; its label is a child that wraps to two lines and then ends in "…".
        auto* card = new QPushButton(this);
        card->setObjectName(QStringLiteral("certificateCard"));
        // The button has no text of its own, so assistive tools get the name from here.
        card->setAccessibleName(option.label);
        auto* inside = new QHBoxLayout(card);
        // 38 px on the left clears the radio mark the button draws: 10 of padding, 20 of icon, 8
        // of gap.
        inside->setContentsMargins(10 + 20 + 8, 10, 10, 10);
        auto* label = new ElidedLabel(option.label, card);
        label->setObjectName(QStringLiteral("certificateCardLabel"));
        label->setMaxLines(2);
        label->setHeightFollowsText(true);
        // Lets clicks on the text reach the button underneath.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(label, 0, Qt::AlignVCenter);
        card->setProperty("kind", option.kind);
        card->setCheckable(true);
        card->setCursor(Qt::PointingHandCursor);
        card->setIconSize(QSize(20, 20));
        connect(card, &QPushButton::clicked, this, [this, kind = option.kind] {
            // A click on the checked card has just unchecked it; this checks it again, so clicking
            // can't clear the choice.
            setSelected(kind);
            if (m_chosen)
                m_chosen(kind);
        });
        m_cards.append(card);
    }
    setSelected(m_selected);
    arrange();
}

QStringList CertificateCards::kinds() const
{
    QStringList kinds;
    for (QWidget* card : m_cards)
        kinds.append(card->property("kind").toString());
    return kinds;
}

// Compares each card with the kind and restyles them all, so the earlier choice is cleared in the
// same pass. An unknown kind leaves no card checked. m_chosen is not called from here.
void CertificateCards::setSelected(const QString& kind)
{
    m_selected = kind;
    for (QWidget* card : std::as_const(m_cards)) {
        const bool on = card->property("kind").toString() == kind;
        auto* button = static_cast<QPushButton*>(card);
        button->setChecked(on);
        // A radio mark before the label, filled on the chosen card.
        button->setIcon(on ? themedIcon(u"radio_button_checked", currentAccent().primary)
                           : themedIcon(u"radio_button_unchecked", appColors().inkMuted));
        card->setStyleSheet(cardStyle(on));
        if (auto* label = card->findChild<ElidedLabel*>()) {
            QFont font = label->font();
            font.setWeight(on ? QFont::DemiBold : QFont::Normal);
            label->setFont(font);
            label->setColor(appColors().ink);
        }
    }
}

void CertificateCards::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void CertificateCards::arrange()
{
    // With 3 cards at 420 px the first spans row 0 and the others take row 1, columns 0 and 1; at
    // 419 px, or with 2 cards, card i goes to row i.
    const bool twoColumns = width() >= 420 && m_cards.size() > 2;
    // m_arranged lets the first call through: one column equals the initial m_twoColumns, and the
    // cards would otherwise stay out of the grid.
    if (m_arranged && twoColumns == m_twoColumns)
        return;
    m_arranged = true;
    m_twoColumns = twoColumns;
    for (QWidget* card : std::as_const(m_cards))
        m_grid->removeWidget(card);
    for (int i = 0; i < m_cards.size(); ++i) {
        if (!twoColumns)
            m_grid->addWidget(m_cards[i], i, 0);
        else if (i == 0)
            m_grid->addWidget(m_cards[i], 0, 0, 1, 2);
        else
            m_grid->addWidget(m_cards[i], 1, i - 1);
    }
}

} // namespace oravela

#include "moc_certificate_cards.cpp"
