/*
 * Lays out a deletion request as one row: an icon, a sentence and, for a user who can decide, two
 * buttons. A click disables both buttons and hands the choice to the caller's callback together
 * with a function that enables them again. The banner does not change the request itself; it
 * depends on the caller to run the decision and to report a failure. Its rounded background is
 * painted by hand beneath the child widgets.
 */
#include "features/stock/stock_pending_deletion_banner.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/stock/stock_item_record.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace oravela {

StockPendingDeletionBanner::StockPendingDeletionBanner(
    const QJsonObject& request, bool canDecide, Decide onDecide, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("stockPendingDeletionBanner"));
    // Maximum makes the height hint a ceiling, so spare vertical room in the host's layout does
    // not stretch the banner.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(iconPixmap(u"hourglass", appColors().gold600, 20));
    icon->setFixedSize(20, 20);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto* text = new QLabel(describe(request) + u' '
            + (canDecide ? QStringLiteral("Você tem permissão para decidir.")
                         : QStringLiteral("Aguardando alguém com permissão de excluir decidir; o que está marcado fica "
                                          "congelado até lá.")),
        this);
    text->setObjectName(QStringLiteral("stockPendingDeletionText"));
    // The sentence is built from request data, so any markup in it is shown literally.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setProperty("textRole", QStringLiteral("caption"));
    row->addWidget(text, 1);
    if (!canDecide)
        return;
    QPushButton* deny = makeTextButton(QStringLiteral("Negar"), this);
    QPushButton* approve = makeFilledButton(QStringLiteral("Aprovar exclusão"), this);
    approve->setProperty("variant", QStringLiteral("danger"));
    // One decision at a time: a second click while the first runs would send it again.
    const auto run = [onDecide, deny = QPointer(deny), approve = QPointer(approve)](bool yes) {
        const auto enable = [deny, approve](bool enabled) {
            // The failure function can outlive the banner. The guarded pointers are then null and
            // the call does nothing.
            for (QPushButton* button : { deny.data(), approve.data() }) {
                if (button)
                    button->setEnabled(enabled);
            }
        };
        // Disabling comes before the callback: if onDecide reports failure immediately, its
        // enable(true) must be the last word.
        enable(false);
        onDecide(yes, [enable] { enable(true); });
    };
    connect(deny, &QPushButton::clicked, this, [run] { run(false); });
    connect(approve, &QPushButton::clicked, this, [run] { run(true); });
    row->addWidget(deny, 0, Qt::AlignVCenter);
    row->addWidget(approve, 0, Qt::AlignVCenter);
}

QString StockPendingDeletionBanner::describe(const QJsonObject& request)
{
    return describeStockPendingDeletion(request);
}

void StockPendingDeletionBanner::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.gold400, 1));
    painter.setBrush(colors.gold50);
    // A pen one pixel wide is centred on its path. The half-pixel inset puts the line on whole
    // pixels and keeps it from being clipped at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace oravela

#include "moc_stock_pending_deletion_banner.cpp"
