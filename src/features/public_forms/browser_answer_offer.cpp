/*
 * Builds a short explanation and one button that hands the stored link to openServiceLink().
 */
#include "features/public_forms/browser_answer_offer.h"

#include "core/desktop/service_link.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/notices/app_notice.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

BrowserAnswerOffer::BrowserAnswerOffer(QString link, QWidget* parent)
    : QWidget(parent)
    , m_link(std::move(link))
{
    setObjectName(QStringLiteral("browserAnswerOffer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(12);
    auto* text = new QLabel(QStringLiteral("Este formulário pede uma verificação anti-spam que só aparece no "
                                           "navegador. Responda por lá: suas respostas chegam do mesmo jeito."),
        this);
    // Set outright, so QLabel does not guess the format from the text.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    column->addWidget(text);
    QPushButton* open = makeFilledButton(QStringLiteral("Abrir no navegador"), this);
    open->setObjectName(QStringLiteral("browserAnswerOpen"));
    connect(open, &QPushButton::clicked, this, &BrowserAnswerOffer::open);
    // The alignment keeps the button at its own width; without it the column would stretch it
    // across.
    column->addWidget(open, 0, Qt::AlignLeft);
}

void BrowserAnswerOffer::open()
{
    // A failure only raises a notice: the offer stays as it was, so the button can be pressed
    // again.
    if (!openServiceLink(m_link))
        AppNotice::show(this, QStringLiteral("Não foi possível abrir o link"));
}

} // namespace oravela

#include "moc_browser_answer_offer.cpp"
