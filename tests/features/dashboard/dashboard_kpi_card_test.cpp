// A painted key figure against the kit's card of labels it replaced: label, value shrunk to fit, icon on its
// square, a subtitle cut with "…", compact and stretched; same sizes, same pixels.

#include "core/theme/app_colors.h"
#include "core/widgets/data/kpi_card.h"
#include "features/dashboard/widgets/dashboard_kpi_card.h"

#include "screen_fixture.h"
#include "widget_driver.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Forces both cards to the same size, whatever the row's layout gave them. The caller compares the
// returned images, so both cards must be drawn through here.
QImage dashboardKpiImage(QWidget* card, const QSize& size)
{
    // resize() keeps within the widget's minimum and maximum, so the pixmap below takes the size
    // the card ended up with, not the one asked for.
    card->resize(size);
    // A pixmap, as the window's own frames and grabs are drawn.
    QPixmap pixmap(card->size());
    // A new pixmap holds undefined pixels. An opaque fill gives whatever a card leaves unpainted
    // the same colour in both images.
    pixmap.fill(QColor(0xF4, 0xF1, 0xEA));
    card->render(&pixmap);
    return pixmap.toImage();
}

} // namespace

TEST_F(ScreenTest, AKeyFigureIsPaintedAndMeasuredAsTheKitsCardWas)
{
    const QString longSubtitle = QString::fromUtf8("3 orçamentos em aberto somando um valor bem alto neste mês");
    const struct
    {
        QString label;
        QString value;
        QString subtitle;
        bool compact;
        // Handed unchanged to setCardWidth() on both cards: -1, 0 and positive widths are all
        // tried, the positive ones with compact on.
        int cardWidth;
        bool gold;
    } cases[] = {
        { QStringLiteral("Pacientes ativos"), QStringLiteral("290"), {}, false, -1, false },
        { QStringLiteral("Consultas hoje"), QStringLiteral("30"), {}, false, -1, true },
        { QStringLiteral("Comercial"), QStringLiteral("R$ 1.250,00"), QStringLiteral("3 orçamentos"), false, -1,
            false },
        { QStringLiteral("Comercial"), QStringLiteral("R$ 1.250.000,00"), longSubtitle, false, -1, true },
        { QStringLiteral("Assinaturas pendentes"), QStringLiteral("3"), {}, false, 0, false },
        { QStringLiteral("Pacientes ativos"), QStringLiteral("290"), {}, true, 140, false },
        { QStringLiteral("Comercial"), QStringLiteral("R$ 1.250.000,00"), longSubtitle, true, 150, true },
    };
    // One host serves the whole table. Each pair is deleted at the end of its turn, so it never
    // shares the row's width with an earlier pair.
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    show(host);
    for (const auto& one : cases) {
        auto* kit = new KpiCard(one.label, one.value, AppIconKind::description, host);
        // The kit's constructor takes an icon kind, the painted card's an icon name. Naming the
        // icon here makes both draw the same one.
        kit->setIconName(QStringLiteral("groups"));
        auto* painted = new DashboardKpiCard(one.label, one.value, QStringLiteral("groups"), host);
        // The casts give the braced list a single element type, which the two unrelated pointer
        // types could not.
        for (auto* card : { static_cast<QWidget*>(kit), static_cast<QWidget*>(painted) })
            row->addWidget(card);
        kit->setSubtitle(one.subtitle);
        painted->setSubtitle(one.subtitle);
        if (one.gold) {
            // Only the first two colours have a counterpart in setIconColors(), so the other two
            // stay default.
            kit->setLook({ appColors().gold600, appColors().gold50, {}, {} });
            painted->setIconColors(appColors().gold600, appColors().gold50);
        }
        kit->setCompact(one.compact);
        painted->setCompact(one.compact);
        kit->setCardWidth(one.cardWidth);
        painted->setCardWidth(one.cardWidth);
        settleLayouts();
        SCOPED_TRACE(QString(one.label + u" / " + one.value + u" / " + one.subtitle).toStdString());
        // Hints and limits are compared on their own, since the images below are drawn at sizes
        // set by the test and would not show a wrong hint.
        EXPECT_EQ(painted->sizeHint(), kit->sizeHint());
        EXPECT_EQ(painted->minimumSizeHint(), kit->minimumSizeHint());
        EXPECT_EQ(painted->minimumWidth(), kit->minimumWidth());
        EXPECT_EQ(painted->maximumWidth(), kit->maximumWidth());
        // At its own size, narrower (the value shrinks) and wider, and taller as in a row with a subtitle.
        const QSize natural = kit->sizeHint();
        // Both cards take their sizes from the kit's hint: 200x100 would give 200x100, 160x100,
        // 290x123 and 203x106. Odd leftovers such as 3 and 23 can expose a different rounding.
        for (const QSize& size : { natural, QSize(natural.width() - 40, natural.height()),
                 QSize(natural.width() + 90, natural.height() + 23),
                 QSize(natural.width() + 3, natural.height() + 6) }) {
            SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
            // QImage equality has no tolerance: one differing pixel fails the case.
            EXPECT_EQ(dashboardKpiImage(painted, size), dashboardKpiImage(kit, size));
        }
        delete kit;
        delete painted;
    }
}

TEST_F(ScreenTest, AKeyFigureIsClickedAsAWholeAndTellsItsCutSubtitle)
{
    const QString subtitle = QString::fromUtf8("3 orçamentos em aberto somando um valor bem alto neste mês");
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    auto* card = new DashboardKpiCard(
        QStringLiteral("Comercial"), QStringLiteral("R$ 1.250,00"), QStringLiteral("request_quote"), host);
    card->setSubtitle(subtitle);
    card->setTappable(true);
    // Top alignment keeps the card at its hinted height instead of stretching it to the host, so
    // the fixed points used below stay on their lines.
    row->addWidget(card, 0, Qt::AlignTop);
    show(host);
    settleLayouts();
    EXPECT_EQ(card->accessibleName(), QStringLiteral("Comercial: R$ 1.250,00"));
    EXPECT_EQ(card->accessibleDescription(), subtitle);
    QSignalSpy clicked(card, &DashboardKpiCard::clicked);
    // The label, the value and the icon are all the card.
    for (const QPoint at : { QPoint(30, 16), QPoint(40, 40), QPoint(card->width() - 30, 40) })
        QTest::mouseClick(card, Qt::LeftButton, {}, at);
    // Exactly one signal per click: a lost or doubled one changes the count.
    EXPECT_EQ(clicked.count(), 3);
    // 200 px cut the subtitle: its full text shows over its line, and nowhere else.
    const QPoint overSubtitle(40, card->height() - 16);
    // Sent directly, the event needs no hover delay. The value is tried first, while no tooltip is
    // up; after the subtitle's, isVisible() could still report that one.
    QHelpEvent overValue(QEvent::ToolTip, QPoint(40, 40), card->mapToGlobal(QPoint(40, 40)));
    QApplication::sendEvent(card, &overValue);
    EXPECT_FALSE(QToolTip::isVisible());
    QHelpEvent overLine(QEvent::ToolTip, overSubtitle, card->mapToGlobal(overSubtitle));
    QApplication::sendEvent(card, &overLine);
    // text() is empty when no tooltip is visible, so this checks both that one shows and that it
    // holds the uncut subtitle.
    EXPECT_EQ(QToolTip::text(), subtitle);
    QToolTip::hideText();
    // Measures kept from the old font or look are not reused under a new one.
    const QSize before = card->sizeHint();
    QFont larger = card->font();
    larger.setPixelSize(22);
    card->setFont(larger);
    card->setCompact(true);
    // The reference card's hint is first read by the test after its final font and mode are set,
    // so it shows what a fresh measurement gives.
    DashboardKpiCard fresh(card->label(), card->value(), QStringLiteral("request_quote"), host);
    fresh.setSubtitle(subtitle);
    fresh.setFont(larger);
    fresh.setCompact(true);
    // Without a real change in size, the equality below would also pass with stale measures.
    EXPECT_NE(card->sizeHint(), before);
    EXPECT_EQ(card->sizeHint(), fresh.sizeHint());
    EXPECT_EQ(card->minimumSizeHint(), fresh.minimumSizeHint());
}

TEST_F(ScreenTest, AKeyFigureBesideATallerOneDrawsAsTheKitsCardDid)
{
    // A row of the grid is as tall as its tallest card: the commercial card's subtitle stretches the others.
    auto* host = new QWidget;
    auto* grid = new QGridLayout(host);
    QList<QWidget*> shown;
    // Row 0 holds the kit's cards and row 1 the painted ones, with the same texts per column. Only
    // column 1 has a subtitle, so column 0 is the stretched one in both rows.
    for (const int row : { 0, 1 }) {
        for (const int column : { 0, 1 }) {
            const QString label = column == 0 ? QStringLiteral("Financeiro pendente") : QStringLiteral("Comercial");
            const QString value = column == 0 ? QStringLiteral("7") : QStringLiteral("3 em aberto");
            const QString subtitle = column == 0 ? QString() : QString::fromUtf8("R$ 1.250,00 orçados");
            QWidget* card = nullptr;
            if (row == 0) {
                auto* kit = new KpiCard(label, value, AppIconKind::description, host);
                kit->setIconName(QStringLiteral("payments"));
                kit->setSubtitle(subtitle);
                kit->setCardWidth(-1);
                card = kit;
            } else {
                auto* painted = new DashboardKpiCard(label, value, QStringLiteral("payments"), host);
                painted->setSubtitle(subtitle);
                painted->setCardWidth(-1);
                card = painted;
            }
            grid->addWidget(card, row, column);
            // Filled row by row: 0 and 1 are the kit's cards, 2 and 3 the painted ones, so column
            // 1 compares shown[1] with shown[3].
            shown << card;
        }
    }
    show(host);
    settleLayouts();
    for (const int column : { 0, 1 }) {
        SCOPED_TRACE(column);
        // Here the grid sets the sizes, not the test. A mismatch stops the test, as images of
        // different sizes could never be equal.
        ASSERT_EQ(shown[column]->size(), shown[2 + column]->size());
        EXPECT_EQ(shown[2 + column]->grab().toImage(), shown[column]->grab().toImage());
    }
}
