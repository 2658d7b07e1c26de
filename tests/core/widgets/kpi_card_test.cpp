// The key-figure card against the card of labels it replaced: label, value shrunk to fit, icon on its square, a
// subtitle cut with "…", compact by its flag or by a scope, stretched, in both themes; same sizes, same pixels.
// Then what a user does with it: clicks, its tooltip, what a screen reader reads, setters after it is shown.

#include "core/theme/app_colors.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_compact_scope.h"

#include "kit_test.h"
#include "labelled_kpi_card.h"
#include "wait_for.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <optional>

using namespace oravela;
using namespace oravela::tests;

namespace {

using KpiSetup = LabelledKpiCard::Setup;

KpiCard* paintedKpiCard(const KpiSetup& setup, QWidget* parent)
{
    auto* card = new KpiCard(setup.label, setup.value, setup.icon, parent);
    card->setIconName(setup.iconName);
    card->setSubtitle(setup.subtitle);
    card->setLook(setup.look);
    card->setCompact(setup.compact);
    card->setCardWidth(setup.cardWidth);
    return card;
}

QImage kpiImage(QWidget* card, const QSize& size)
{
    card->resize(size);
    // A pixmap, as the window's own frames and grabs are drawn.
    QPixmap pixmap(card->size());
    pixmap.fill(QColor(0xF4, 0xF1, 0xEA));
    card->render(&pixmap);
    return pixmap.toImage();
}

class KpiCardTest : public KitTest
{
protected:
    // The card of labels for `setup` on screen, at `size` (empty: its own) and under `font` if given.
    static QImage labelledPicture(const KpiSetup& setup, QSize size = {}, const std::optional<QFont>& font = {})
    {
        QWidget host;
        if (font)
            host.setFont(*font);
        host.resize(800, 300);
        auto* labelled = new LabelledKpiCard(setup, &host);
        host.show();
        labelled->resize(size.isEmpty() ? labelled->sizeHint() : size);
        settleLayouts();
        return labelled->grab().toImage();
    }

    // On screen now, as in a screen shown: a layout shows what it was given only on a later turn of the loop.
    static void showAll(QWidget* host)
    {
        host->show();
        for (QWidget* child : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->show();
        settleLayouts();
    }

    void goDark()
    {
        readProvider(themeModeProvider).set(ThemeMode::dark);
        ASSERT_TRUE(readProvider(appThemeProvider).isDark());
    }

    // Both cards of `setup` side by side in `host`, same sizes, same pictures at their size and around it.
    void expectDrawnAsLabelled(const KpiSetup& setup, QWidget* host)
    {
        auto* painted = paintedKpiCard(setup, host);
        auto* labelled = new LabelledKpiCard(setup, host);
        host->layout()->addWidget(painted);
        host->layout()->addWidget(labelled);
        showAll(host);
        EXPECT_EQ(painted->isCompact(), setup.compact || KpiCompactScope::of(painted));
        EXPECT_EQ(painted->sizeHint(), labelled->sizeHint());
        EXPECT_EQ(painted->minimumSizeHint(), labelled->minimumSizeHint());
        EXPECT_EQ(painted->minimumWidth(), labelled->minimumWidth());
        EXPECT_EQ(painted->maximumWidth(), labelled->maximumWidth());
        // At its own size, narrower (the value shrinks), wider and taller as in a row with a subtitle.
        const QSize natural = labelled->sizeHint();
        for (const QSize& size : { natural, QSize(natural.width() - 40, natural.height()),
                 QSize(natural.width() + 90, natural.height() + 23),
                 QSize(natural.width() + 3, natural.height() + 6) }) {
            SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
            EXPECT_EQ(kpiImage(painted, size), kpiImage(labelled, size));
        }
        delete painted;
        delete labelled;
    }
};

} // namespace

TEST_F(KpiCardTest, IsDrawnAndMeasuredAsItsLabelsWereInBothThemes)
{
    const QString longSubtitle = QString::fromUtf8("3 orçamentos em aberto somando um valor bem alto neste mês");
    const QColor gold = appColors().gold600;
    const QColor goldGround = appColors().gold50;
    const QColor tint(0xB4, 0x3C, 0x3C);
    struct Case
    {
        KpiSetup setup;
        bool scoped;
    };
    const Case cases[] = {
        { { QStringLiteral("Pacientes ativos"), QStringLiteral("290"), {}, AppIconKind::description,
              QStringLiteral("groups"), {}, false, -1 },
            false },
        { { QStringLiteral("Consultas hoje"), QStringLiteral("30"), {}, AppIconKind::description,
              QStringLiteral("groups"), { gold, goldGround, {}, {} }, false, -1 },
            false },
        { { QStringLiteral("Comercial"), QStringLiteral("R$ 1.250,00"), QStringLiteral("3 orçamentos"),
              AppIconKind::description, QStringLiteral("request_quote"), {}, false, -1 },
            false },
        { { QStringLiteral("Comercial"), QStringLiteral("R$ 1.250.000,00"), longSubtitle, AppIconKind::description,
              QStringLiteral("groups"), { gold, goldGround, {}, {} }, false, -1 },
            false },
        { { QStringLiteral("Assinaturas pendentes"), QStringLiteral("3"), {}, AppIconKind::description,
              QStringLiteral("groups"), {}, false, 0 },
            false },
        // The icon of its kind, every colour chosen by the caller (as a tinted money card).
        { { QStringLiteral("Em Atraso"), QStringLiteral("R$ 980,00"), QStringLiteral("2 parcelas"), AppIconKind::clock,
              {}, { tint, goldGround, tint, tint }, false, 0 },
            false },
        // A label wider than the card shrinks with the value; an empty value draws nothing.
        { { QString::fromUtf8("Pendentes e parciais do período de faturamento"), QString(), {}, AppIconKind::chat, {},
              {}, false, 120 },
            false },
        { { QStringLiteral("Pacientes ativos"), QStringLiteral("290"), {}, AppIconKind::description,
              QStringLiteral("groups"), {}, true, 140 },
            false },
        { { QStringLiteral("Comercial"), QStringLiteral("R$ 1.250.000,00"), longSubtitle, AppIconKind::description,
              QStringLiteral("groups"), { gold, goldGround, {}, {} }, true, 150 },
            false },
        // Texts one line would show otherwise (a tab, a line break) are drawn as the labels drew them.
        { { QStringLiteral("Saldo\tatual"), QStringLiteral("1\t2"), QStringLiteral("Linha um\nLinha dois"),
              AppIconKind::clock, {}, {}, false, 0 },
            false },
        // Compact by its flag at its natural width: a short subtitle keeps the room of its two lines.
        { { QStringLiteral("Horas"), QStringLiteral("7h 40min"), QStringLiteral("hoje"), AppIconKind::clock,
              QStringLiteral("schedule"), {}, true, 0 },
            false },
        // Compact by a scope: smaller, yet the subtitle keeps one line.
        { { QStringLiteral("Em estoque"), QStringLiteral("1.204"), longSubtitle, AppIconKind::check, {}, {}, false, 0 },
            true },
        { { QStringLiteral("Críticos"), QStringLiteral("12"), {}, AppIconKind::errorOutline, {}, {}, false, 160 },
            true },
    };
    for (const bool dark : { false, true }) {
        if (dark)
            goDark();
        for (const Case& one : cases) {
            SCOPED_TRACE(QString((dark ? u"dark / " : u"light / ") + one.setup.label + u" / " + one.setup.value + u" / "
                + one.setup.subtitle)
                             .toStdString());
            auto* host = place(new QWidget);
            new QHBoxLayout(host);
            if (one.scoped)
                KpiCompactScope::mark(host);
            expectDrawnAsLabelled(one.setup, host);
            delete host;
        }
    }
}

TEST_F(KpiCardTest, ACardShownTakesTheColoursOfANewThemeAtItsNextPicture)
{
    const KpiSetup setup { QStringLiteral("Receita do mês"), QStringLiteral("R$ 48.350,00"),
        QStringLiteral("+5% sobre o mês passado"), AppIconKind::calendar, {}, {}, false, 0 };
    auto* card = place(paintedKpiCard(setup, nullptr));
    card->show();
    settleLayouts();
    QTest::qWait(20);
    const QImage light = card->grab().toImage();
    goDark();
    // Before the event loop has turned: the picture holds the new colours already.
    const QImage dark = card->grab().toImage();
    EXPECT_NE(dark, light);
    EXPECT_EQ(dark, labelledPicture(setup, card->size()));
}

TEST_F(KpiCardTest, ACardIsClickedAsAWholeAndTellsItsCutSubtitle)
{
    const QString subtitle = QString::fromUtf8("3 orçamentos em aberto somando um valor bem alto neste mês");
    auto* host = place(new QWidget);
    auto* row = new QHBoxLayout(host);
    auto* card = new KpiCard(QStringLiteral("Comercial"), QStringLiteral("R$ 1.250,00"), AppIconKind::description);
    card->setIconName(QStringLiteral("request_quote"));
    card->setSubtitle(subtitle);
    card->setTappable(true);
    row->addWidget(card, 0, Qt::AlignTop);
    row->addStretch(1);
    showAll(host);
    EXPECT_EQ(card->accessibleName(), QStringLiteral("Comercial: R$ 1.250,00"));
    EXPECT_EQ(card->accessibleDescription(), subtitle);
    QSignalSpy clicked(card, &KpiCard::clicked);
    // The label, the value and the icon are all the card.
    for (const QPoint at : { QPoint(30, 16), QPoint(40, 40), QPoint(card->width() - 30, 40) })
        QTest::mouseClick(card, Qt::LeftButton, {}, at);
    EXPECT_EQ(clicked.count(), 3);
    // A subtitle that fits has no tooltip; 200 px cut a longer one: its full text shows over its line, and
    // elsewhere the card's own tooltip.
    const QPoint overSubtitle(40, card->height() - 16);
    card->setSubtitle(QStringLiteral("3 orçamentos"));
    QHelpEvent overShort(QEvent::ToolTip, overSubtitle, card->mapToGlobal(overSubtitle));
    QApplication::sendEvent(card, &overShort);
    EXPECT_FALSE(QToolTip::isVisible());
    card->setSubtitle(subtitle);
    card->setToolTip(QStringLiteral("Orçamentos em aberto"));
    QHelpEvent overLine(QEvent::ToolTip, overSubtitle, card->mapToGlobal(overSubtitle));
    QApplication::sendEvent(card, &overLine);
    EXPECT_EQ(QToolTip::text(), subtitle);
    QHelpEvent overValue(QEvent::ToolTip, QPoint(40, 40), card->mapToGlobal(QPoint(40, 40)));
    QApplication::sendEvent(card, &overValue);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Orçamentos em aberto"));
    QToolTip::hideText();
}

// Measures and lines kept from an earlier text, font or compactness are not reused under new ones.
TEST_F(KpiCardTest, SettersAfterItIsShownChangeWhatItShowsAndReads)
{
    const QString longSubtitle = QString::fromUtf8("3 orçamentos em aberto somando um valor bem alto neste mês");
    auto* host = place(new QWidget);
    auto* row = new QHBoxLayout(host);
    KpiSetup setup { QStringLiteral("Pacientes"), QStringLiteral("12"), {}, AppIconKind::calendar, {}, {}, false, 0 };
    auto* card = paintedKpiCard(setup, host);
    row->addWidget(card, 0, Qt::AlignTop);
    row->addStretch(1);
    showAll(host);
    const QImage first = card->grab().toImage();
    const auto expectShown = [&](const char* step) {
        SCOPED_TRACE(step);
        settleLayouts();
        // Under the card's font, as a card of labels took it when made.
        const QImage labelled = labelledPicture(setup, {}, card->font());
        EXPECT_EQ(card->size(), labelled.size());
        EXPECT_EQ(card->grab().toImage(), labelled);
        EXPECT_EQ(card->accessibleName(), setup.label + u": " + setup.value);
        EXPECT_EQ(card->accessibleDescription(), setup.subtitle);
    };
    setup.value = QStringLiteral("13");
    setup.label = QStringLiteral("Pacientes ativos");
    setup.look = { QColor(0xA07539), QColor(0xFAF3E8), QColor(0x123456), {} };
    card->setValue(setup.value);
    card->setLabel(setup.label);
    card->setLook(setup.look);
    expectShown("label, value and look");
    EXPECT_NE(card->grab().toImage(), first);
    const int without = card->height();
    setup.subtitle = longSubtitle;
    card->setSubtitle(setup.subtitle);
    expectShown("subtitle");
    EXPECT_GT(card->height(), without);
    setup.iconName = QStringLiteral("groups");
    card->setIconName(setup.iconName);
    setup.cardWidth = 260;
    card->setCardWidth(setup.cardWidth);
    expectShown("icon and width");
    setup.compact = true;
    card->setCompact(true);
    expectShown("compact");
    setup.subtitle.clear();
    card->setSubtitle(QString());
    expectShown("no subtitle");
    EXPECT_EQ(card->height(), labelledPicture(setup).height());
    const QSize before = card->sizeHint();
    QFont capitals = card->font();
    capitals.setCapitalization(QFont::AllUppercase);
    card->setFont(capitals);
    EXPECT_NE(card->sizeHint(), before);
    setup.compact = false;
    card->setCompact(false);
    expectShown("a new font, not compact");
}

TEST_F(KpiCardTest, ACardBesideATallerOneDrawsAsItsLabelsDid)
{
    // A row of a grid is as tall as its tallest card: the commercial card's subtitle stretches the others.
    auto* host = place(new QWidget);
    auto* grid = new QGridLayout(host);
    QList<QWidget*> shown;
    for (const int row : { 0, 1 }) {
        for (const int column : { 0, 1 }) {
            KpiSetup setup;
            setup.label = column == 0 ? QStringLiteral("Financeiro pendente") : QStringLiteral("Comercial");
            setup.value = column == 0 ? QStringLiteral("7") : QStringLiteral("3 em aberto");
            setup.subtitle = column == 0 ? QString() : QString::fromUtf8("R$ 1.250,00 orçados");
            setup.icon = AppIconKind::description;
            setup.iconName = QStringLiteral("payments");
            setup.cardWidth = -1;
            QWidget* card = row == 0 ? static_cast<QWidget*>(new LabelledKpiCard(setup, host))
                                     : static_cast<QWidget*>(paintedKpiCard(setup, host));
            grid->addWidget(card, row, column);
            shown << card;
        }
    }
    showAll(host);
    for (const int column : { 0, 1 }) {
        SCOPED_TRACE(column);
        ASSERT_EQ(shown[column]->size(), shown[2 + column]->size());
        EXPECT_EQ(shown[2 + column]->grab().toImage(), shown[column]->grab().toImage());
    }
}

// A scope is any marked ancestor, however far up and whatever other properties the widgets between carry; the
// widget's own mark and a property cleared do not count.
TEST_F(KpiCardTest, ACompactScopeIsAMarkedAncestor)
{
    enum class Mark { none, grandparent, parent, itself, cleared };
    const struct
    {
        const char* name;
        Mark mark;
        bool scoped;
    } cases[] = {
        { "no mark", Mark::none, false },
        { "a marked grandparent", Mark::grandparent, true },
        { "a marked parent", Mark::parent, true },
        { "marked itself", Mark::itself, false },
        { "a mark cleared", Mark::cleared, false },
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        QWidget grandparent;
        auto* parent = new QWidget(&grandparent);
        auto* widget = new QWidget(parent);
        parent->setProperty("textRole", QStringLiteral("muted"));
        widget->setProperty("textRole", QStringLiteral("muted"));
        if (one.mark == Mark::grandparent)
            KpiCompactScope::mark(&grandparent);
        if (one.mark == Mark::parent)
            KpiCompactScope::mark(parent);
        if (one.mark == Mark::itself)
            KpiCompactScope::mark(widget);
        if (one.mark == Mark::cleared) {
            KpiCompactScope::mark(&grandparent);
            grandparent.setProperty("kpiCompactScope", false);
        }
        EXPECT_EQ(KpiCompactScope::of(widget), one.scoped);
    }
    EXPECT_FALSE(KpiCompactScope::of(nullptr));
}

// A card put under a scope after it was made is drawn compact from then on.
TEST_F(KpiCardTest, ACardMovedUnderACompactScopeBecomesCompact)
{
    auto* card = new KpiCard(QStringLiteral("Em estoque"), QStringLiteral("1.204"), AppIconKind::check);
    const int wide = card->sizeHint().height();
    EXPECT_FALSE(card->isCompact());
    auto* area = place(new QWidget);
    KpiCompactScope::mark(area);
    (new QHBoxLayout(area))->addWidget(card);
    showAll(area);
    EXPECT_TRUE(card->isCompact());
    EXPECT_LT(card->sizeHint().height(), wide);
    const KpiSetup setup { card->label(), card->value(), {}, AppIconKind::check, {}, {}, true, 0 };
    EXPECT_EQ(card->grab().toImage(), labelledPicture(setup, card->size()));
}
