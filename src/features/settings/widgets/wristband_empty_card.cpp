/*
 * Builds a one-row card with a round tinted mark, a title over a wrapped explanation, and a place
 * at the end for one action widget. The constructor lays out the fixed parts once; setAction()
 * swaps only the last item of the same row, so it can be called again whenever the action changes.
 */
#include "features/settings/widgets/wristband_empty_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

WristbandEmptyCard::WristbandEmptyCard(QWidget* parent)
    : AppSurfaceCard(parent)
{
    setObjectName(QStringLiteral("wristbandEmptyCard"));
    auto* content = new QWidget;
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(12);
    // The mark as the template cards draw theirs: the badge in its colour on a light tint of it.
    const QColor muted = appColors().inkMuted;
    auto* mark = new QLabel(content);
    mark->setObjectName(QStringLiteral("wristbandEmptyMark"));
    mark->setFixedSize(40, 40);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(iconPixmap(u"badge", muted, 22));
    // The radius is half of the 40-pixel side, which turns the square label into a circle. Alpha
    // 38 of 255 is about 15 percent.
    mark->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, 38); border-radius: 20px;")
                            .arg(muted.red())
                            .arg(muted.green())
                            .arg(muted.blue()));
    m_row->addWidget(mark, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Nenhuma pulseira cadastrada"), content);
    title->setProperty("textRole", QStringLiteral("strong"));
    texts->addWidget(title);
    texts->addWidget(makeWrappedLabel(QStringLiteral("Crie uma pulseira para imprimir na chegada do paciente. Sem "
                                                     "modelo, um layout padrão já é usado ao imprimir."),
        content, "muted"));
    m_row->addLayout(texts, 1);
    setContent(content);
}

void WristbandEmptyCard::setAction(QWidget* action)
{
    // Deleting the earlier widget also takes it out of the row's layout. If it was already
    // destroyed elsewhere, the QPointer reads null and the delete does nothing.
    delete m_action;
    m_action = action;
    if (action)
        m_row->addWidget(action, 0, Qt::AlignVCenter);
}

} // namespace oravela

#include "moc_wristband_empty_card.cpp"
