// The dashboard as the demo clinic's owner sees it: the cards it offers, the day's appointments, and the
// loads that must not mix answers.

#include "core/theme/app_colors.h"
#include "core/theme/state/organization_branding_notifier.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/page/page_body.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/dashboard/dashboard_screens.h"
#include "features/dashboard/getting_started_card.h"
#include "features/dashboard/models/dashboard_card_id.h"
#include "features/dashboard/widgets/dashboard_side_cards.h"

#include "dashboard_screen_fixture.h"
#include "recording_desktop.h"
#include "screenshot.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontInfo>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The key-figure cards shown in the grid, each with its place there and how much of it is not clipped, by name.
QStringList shownKpiCards(const QWidget* screen)
{
    const auto* grid = screen->findChild<QWidget*>(QStringLiteral("dashboardCardGrid"));
    if (!grid || !grid->isVisible())
        return { QStringLiteral("no grid") };
    QStringList cards;
    for (const KpiCard* card : grid->findChildren<KpiCard*>()) {
        const QRect place(card->mapTo(grid, QPoint()), card->size());
        const QRect seen = card->visibleRegion().boundingRect();
        if (card->isVisible())
            cards << QStringLiteral("%1 %2,%3 %4x%5 seen %6x%7")
                         .arg(card->objectName())
                         .arg(place.x())
                         .arg(place.y())
                         .arg(place.width())
                         .arg(place.height())
                         .arg(seen.width())
                         .arg(seen.height());
    }
    cards.sort();
    return cards;
}

// What the first paint inside a page showed of its key figures once `ready` holds (its data is shown).
class FirstReadyPaint final : public QObject
{
public:
    FirstReadyPaint(QWidget* screen, std::function<bool()> ready)
        : m_screen(screen)
        , m_ready(std::move(ready))
    {
        qApp->installEventFilter(this);
    }
    ~FirstReadyPaint() override { qApp->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(FirstReadyPaint)

    bool painted() const { return m_painted; }
    const QStringList& cards() const { return m_cards; }
    // The cards of that frame still alive: a card made again after it is another one.
    int survivingCards() const
    {
        return int(std::count_if(m_made.begin(), m_made.end(), [](const QPointer<KpiCard>& card) { return card; }));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_painted && event->type() == QEvent::Paint && m_ready()) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && (widget == m_screen || m_screen->isAncestorOf(widget))) {
                m_painted = true;
                m_cards = shownKpiCards(m_screen);
                for (KpiCard* card : m_screen->findChildren<KpiCard*>())
                    m_made << card;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_screen;
    std::function<bool()> m_ready;
    bool m_painted = false;
    QStringList m_cards;
    QList<QPointer<KpiCard>> m_made;
};

} // namespace

TEST_F(DashboardScreenTest, ShowsTheDemoClinicsDayWithEveryCard)
{
    DashboardScreen* screen = open();
    EXPECT_EQ(screen->offeredCards().size(), 17);
    EXPECT_TRUE(shows(screen, QStringLiteral("Consultas de hoje")));
    EXPECT_TRUE(shows(screen, QStringLiteral("Alertas")));
    EXPECT_TRUE(shows(screen, QStringLiteral("Planos na reta final")));
    EXPECT_TRUE(shows(screen, QString::fromUtf8("Acesso rápido")));
    EXPECT_TRUE(shows(screen, QStringLiteral("Consultas por dia")));
    grabToPng(&window(), QStringLiteral("dashboard_wide_light"));
    resizeWindow(1024, 700);
    settle();
    grabToPng(&window(), QStringLiteral("dashboard_compact_light"));
    readProvider(themeModeProvider).set(ThemeMode::dark);
    settle();
    grabToPng(&window(), QStringLiteral("dashboard_compact_dark"));
    resizeWindow(1366, 768);
    settle();
    grabToPng(&window(), QStringLiteral("dashboard_wide_dark"));
    resizeWindow(1366, 2400);
    settle();
    grabToPng(&window(), QStringLiteral("dashboard_tall_dark"));
    readProvider(themeModeProvider).set(ThemeMode::light);
    settle();
    grabToPng(&window(), QStringLiteral("dashboard_tall_light"));
}

// A failed read of the overview shows the error state, on the first load and over figures read before (they
// may no longer hold); its retry reads again, and the figures held show again while a load runs.
TEST_F(DashboardScreenTest, AFailedOverviewShowsTheErrorStateAndItsRetryReadsAgain)
{
    const QString overview = QStringLiteral("/v1/dashboard/overview");
    session();
    answers().answerNext(QStringLiteral("dashboardWhatsNew"), std::nullopt);
    service().injectFault("GET", overview, { FakeFault::Kind::truncatedJson });
    auto* screen = show(new DashboardScreen(nullptr));
    auto* page = screen->findChild<PageScaffold*>();
    ASSERT_TRUE(page);
    const QString failure = QString::fromUtf8("Não foi possível carregar o dashboard.");
    ASSERT_TRUE(waitUntil([page] { return page->status() == PageStatus::error; }));
    EXPECT_TRUE(shows(screen, failure));
    auto* whatsNew = screen->findChild<QWidget*>(QStringLiteral("dashboardWhatsNew"));
    ASSERT_TRUE(whatsNew);
    EXPECT_FALSE(whatsNew->isVisible()) << "no campaign is held before an overview";
    ASSERT_TRUE(click(screen, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([screen] { return screen->findChild<QWidget*>(QStringLiteral("dashboardCardGrid")); }));
    EXPECT_TRUE(waitUntil([page] { return page->status() == PageStatus::data; }));

    service().injectFault("GET", overview, { FakeFault::Kind::truncatedJson });
    screen->load();
    EXPECT_EQ(page->status(), PageStatus::data) << "the figures held stay while the reload runs";
    ASSERT_TRUE(waitUntil([page] { return page->status() == PageStatus::error; }));
    EXPECT_TRUE(shows(screen, failure));
    ASSERT_TRUE(click(screen, QStringLiteral("Tentar novamente")));
    EXPECT_TRUE(waitUntil([page, screen] {
        return page->status() == PageStatus::data && screen->state().hasValue() && !screen->state().isLoading();
    }));
}

// The first frame that shows the answers already holds every key figure in its place: neither the body nor
// its cards come a turn later, after a frame of their own.
TEST_F(DashboardScreenTest, TheFirstFrameWithTheAnswersHoldsEveryKeyFigure)
{
    session();
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        SCOPED_TRACE(size.width());
        resizeWindow(size.width(), size.height());
        answers().answerNext(QStringLiteral("dashboardWhatsNew"), std::nullopt);
        auto* screen = new DashboardScreen(nullptr);
        const auto* scaffold = screen->findChild<PageScaffold*>(QStringLiteral("dashboardScaffold"));
        const FirstReadyPaint first(screen, [scaffold] { return scaffold->status() == PageStatus::data; });
        show(screen);
        ASSERT_TRUE(waitUntil([&first] { return first.painted(); }));
        for (int turn = 0; turn < 10; ++turn)
            settle();
        const QStringList settled = shownKpiCards(screen);
        const QStringList visible = layout().visibleOrder(screen->offeredCards());
        EXPECT_EQ(settled.size(), std::count_if(visible.begin(), visible.end(), DashboardCardId::isKpi));
        EXPECT_EQ(first.survivingCards(), settled.size()) << "the cards are made once";
        EXPECT_EQ(first.cards().join(u'\n').toStdString(), settled.join(u'\n').toStdString());
    }
}

// The loading placeholder is made only for a frame that shows it: answers in before the page's first frame never
// build it, and a page still waiting at its first frame shows it there, laid out over the page.
TEST_F(DashboardScreenTest, TheLoadingPlaceholderIsMadeOnlyForAFrameThatShowsIt)
{
    session();
    struct Case
    {
        const char* name;
        bool answeredFirst;
    };
    for (const Case& order : { Case { "answers before the first frame", true }, Case { "frame first", false } }) {
        SCOPED_TRACE(order.name);
        answers().answerNext(QStringLiteral("dashboardWhatsNew"), std::nullopt);
        if (!order.answeredFirst)
            service().replace("GET", "/v1/dashboard/overview", FakeAnswer::hanging());
        auto* screen = new DashboardScreen(nullptr);
        if (order.answeredFirst) {
            ASSERT_TRUE(waitUntil([screen] { return screen->state().hasValue() && !screen->state().isLoading(); }));
        }
        const PageBody* body = screen->findChild<PageScaffold*>(QStringLiteral("dashboardScaffold"))->body();
        bool placeholderShown = false;
        const FirstReadyPaint first(screen, [screen, body, &placeholderShown] {
            const QWidget* loading = body->loadingWidget();
            placeholderShown = loading && loading->isVisible() && loading->width() >= screen->width() / 2;
            return true;
        });
        show(screen);
        ASSERT_TRUE(waitUntil([&first] { return first.painted(); }));
        if (order.answeredFirst) {
            EXPECT_EQ(body->status(), PageStatus::data);
            EXPECT_FALSE(body->loadingWidget()) << "made for no frame";
        } else {
            EXPECT_TRUE(placeholderShown) << "the first frame shows the page waiting";
            EXPECT_EQ(body->status(), PageStatus::loading);
        }
    }
}

// The clinic's welcome message stands under the title instead of the overview's, also when the branding comes
// after the page is built (as on a session's first page), and the overview's comes back when it is cleared.
TEST_F(DashboardScreenTest, TheWelcomeMessageShowsWhenTheBrandingComes)
{
    DashboardScreen* screen = open();
    const QString welcome = QString::fromUtf8("Bem-vindo à Clínica Demonstração");
    EXPECT_TRUE(waitUntil([&] { return shows(screen, welcome); }));
    EXPECT_FALSE(shows(screen, QString::fromUtf8("Visão geral · Unidade Centro")));
    readProvider(accentPresetProvider).setWelcomeMessage(QString());
    EXPECT_FALSE(shows(screen, welcome));
    EXPECT_TRUE(shows(screen, QString::fromUtf8("Visão geral · Unidade Centro")));
}

// The page's scroll bar shows beside cards taller than the window and not beside cards that fit, on the first load
// and on a reload, and the cards are as wide as the room the bar leaves.
TEST_F(DashboardScreenTest, ThePageScrollBarShowsOnlyBesideCardsTallerThanTheWindow)
{
    session();
    struct Case
    {
        const char* name;
        int windowHeight;
        bool bar;
    };
    for (const Case& window : { Case { "taller than the window", 768, true }, Case { "fits", 3600, false } }) {
        SCOPED_TRACE(window.name);
        resizeWindow(1366, window.windowHeight);
        answers().answerNext(QStringLiteral("dashboardWhatsNew"), std::nullopt);
        auto* screen = show(new DashboardScreen(nullptr));
        ASSERT_TRUE(waitUntil([screen] { return screen->state().hasValue() && !screen->state().isLoading(); }));
        settle();
        const auto* body = screen->findChild<QWidget*>(QStringLiteral("dashboardBody"));
        const auto* page = qobject_cast<const QScrollArea*>(body->parentWidget()->parentWidget());
        ASSERT_TRUE(page);
        for (const char* load : { "first load", "reload" }) {
            SCOPED_TRACE(load);
            EXPECT_EQ(page->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
            EXPECT_EQ(page->verticalScrollBar()->isVisible(), window.bar);
            EXPECT_EQ(body->height() > page->viewport()->height(), window.bar);
            EXPECT_EQ(body->width(), page->viewport()->width());
            auto* refresh = screen->findChild<QAbstractButton*>(QStringLiteral("dashboardRefresh"));
            ASSERT_TRUE(refresh);
            QTest::mouseClick(refresh, Qt::LeftButton, {}, refresh->rect().center());
            ASSERT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
            settle();
        }
    }
}

// The page's loads leave as it is built (their answers can then be in by its first frame), each once.
TEST_F(DashboardScreenTest, TheLoadsLeaveAsThePageIsBuiltEachOnce)
{
    session();
    answers().answerNext(QStringLiteral("dashboardWhatsNew"), std::nullopt);
    auto* screen = new DashboardScreen(nullptr);
    EXPECT_TRUE(screen->state().isLoading());
    show(screen);
    ASSERT_TRUE(waitUntil([screen] { return screen->state().hasValue() && !screen->state().isLoading(); }));
    settle();
    for (const char* path : { "/v1/dashboard/overview", "/v1/dashboard/alerts", "/v1/experience/campaigns",
             "/v1/treatment-plans/final-stretch" })
        EXPECT_EQ(service().requestsTo("GET", QString::fromLatin1(path)).size(), 1U) << path;
}

// Loads begun ahead of the page (a session's first page, whose shell is built first) serve the page built in the
// same turn instead of a second round of its own; begun and not taken in that turn, they serve no later page.
TEST_F(DashboardScreenTest, LoadsBegunAheadServeOnlyThePageBuiltInTheSameTurn)
{
    session();
    const auto overviews = [this] { return service().requestsTo("GET", "/v1/dashboard/overview").size(); };
    answers().answerNext(QStringLiteral("dashboardWhatsNew"), std::nullopt);
    prefetchDashboardVisit();
    auto* first = show(new DashboardScreen(nullptr));
    ASSERT_TRUE(waitUntil([first] { return first->state().hasValue() && !first->state().isLoading(); }));
    settle();
    EXPECT_EQ(overviews(), 1U);
    EXPECT_TRUE(shows(first, QStringLiteral("Consultas de hoje")));
    closeTopLevelsBut(&window());

    prefetchDashboardVisit();
    ASSERT_TRUE(waitUntil([&] { return overviews() == 2; }));
    settle();
    answers().answerNext(QStringLiteral("dashboardWhatsNew"), std::nullopt);
    auto* later = show(new DashboardScreen(nullptr));
    ASSERT_TRUE(waitUntil([later] { return later->state().hasValue() && !later->state().isLoading(); }));
    settle();
    EXPECT_EQ(overviews(), 3U) << "a page built after that turn loads afresh";
    EXPECT_TRUE(shows(later, QStringLiteral("Consultas de hoje")));
}

// The theme sizes fonts in pixels: card titles are still drawn larger than the text under them, and the kicker
// over the first step or tip smaller.
TEST_F(DashboardScreenTest, CardTitlesAreLargerAndKickersSmallerThanTheirText)
{
    DashboardScreen* screen = open();
    const auto pixelsOf = [screen](const QString& text) {
        for (const QLabel* label : screen->findChildren<QLabel*>()) {
            if (label->text() == text && label->isVisible())
                return QFontInfo(label->font()).pixelSize();
        }
        return 0;
    };
    const int text = QFontInfo(screen->font()).pixelSize();
    EXPECT_GT(pixelsOf(QStringLiteral("Consultas de hoje")), text);
    EXPECT_GT(pixelsOf(QStringLiteral("Planos na reta final")), text);
    const int kicker
        = std::max(pixelsOf(QStringLiteral("Primeiros passos")), pixelsOf(QString::fromUtf8("Você sabia?")));
    EXPECT_GT(kicker, 0);
    EXPECT_LT(kicker, text);
}

// The tip's tonal button sits beside "Agora não", and under it when
// the card is narrow; using it leads to the tip's place.
TEST_F(DashboardScreenTest, TheTipCardOffersItsFeatureBesideAgoraNao)
{
    QStringList routes;
    auto* card = show(new FeatureTipCard(
        std::optional<QJsonObject>(), [&routes](const QString& route) { routes.append(route); }, nullptr));
    auto* go = card->findChild<QPushButton*>(QStringLiteral("featureTipAction"));
    auto* later = card->findChild<QPushButton*>(QStringLiteral("featureTipDismiss"));
    ASSERT_TRUE(go && later);
    EXPECT_EQ(go->text(), QStringLiteral("Ver modelos"));
    EXPECT_EQ(go->property("variant").toString(), u"tonal");
    card->setFixedWidth(640);
    QCoreApplication::processEvents();
    EXPECT_LT(std::abs(go->geometry().center().y() - later->geometry().center().y()), go->height() / 2)
        << "side by side";
    card->setFixedWidth(go->sizeHint().width() + 60);
    QCoreApplication::processEvents();
    EXPECT_GT(later->mapTo(card, QPoint()).y(), go->mapTo(card, QPoint()).y()) << "wrapped under it";
    go->click();
    EXPECT_EQ(routes, QStringList { QStringLiteral("/configuracoes?tab=documentos") });
    EXPECT_FALSE(card->isVisible());
}

namespace {

// The first width each card of a key-figure or pair block is resized to, by card.
class FirstCardWidths final : public QObject
{
public:
    FirstCardWidths() { qApp->installEventFilter(this); }
    ~FirstCardWidths() override { qApp->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(FirstCardWidths)

    // Each card still alive first given a width more than `slack` away from the one it has, with both.
    QStringList changed(int slack) const
    {
        QStringList cards;
        for (auto it = m_first.begin(); it != m_first.end(); ++it) {
            if (it->first && std::abs(it->first->width() - it->second) > slack)
                cards << QStringLiteral("%1 first %2, now %3")
                             .arg(it->first->objectName())
                             .arg(it->second)
                             .arg(it->first->width());
        }
        return cards;
    }
    int count() const { return int(m_first.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* card = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Resize && card && inBlock(card) && !m_first.contains(card))
            m_first.insert(card, { card, static_cast<QResizeEvent*>(event)->size().width() });
        return QObject::eventFilter(watched, event);
    }

private:
    static bool inBlock(const QWidget* card)
    {
        const QWidget* block = card->parentWidget();
        return block && (block->objectName() == u"dashboardPairBlock" || block->objectName() == u"dashboardKpiBlock");
    }

    QHash<const QObject*, std::pair<QPointer<QWidget>, int>> m_first;
};

} // namespace

// The cards a block makes as it is first shown are laid out at about the width they keep (the page's scroll bar
// may still come beside them), not first at a new widget's size: at each width the key figures and pairs take.
TEST_F(DashboardScreenTest, BlockCardsAreFirstLaidOutAtTheWidthTheyKeep)
{
    session();
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700), QSize(800, 800) }) {
        SCOPED_TRACE(size.width());
        resizeWindow(size.width(), size.height());
        const FirstCardWidths widths;
        answers().answerNext(QStringLiteral("dashboardWhatsNew"), std::nullopt);
        auto* screen = show(new DashboardScreen(nullptr));
        ASSERT_TRUE(waitUntil([screen] { return screen->state().hasValue() && !screen->state().isLoading(); }));
        settle();
        EXPECT_GE(widths.count(), 12) << "the key figures, today's appointments, the alerts and the charts";
        EXPECT_EQ(widths.changed(16).join(u'\n').toStdString(), "");
        closeTopLevelsBut(&window());
    }
}

// The first frame with the answers holds the cards it shows and none of those below the window, which come right
// after it where a page built at once has them, the page's scroll bar with them; a reload made down the page builds
// every card at once and keeps the place scrolled to.
TEST_F(DashboardScreenTest, CardsBelowTheFirstFrameComeRightAfterItAndAReloadKeepsThePlace)
{
    session();
    answers().answerNext(QStringLiteral("dashboardWhatsNew"), std::nullopt);
    auto* screen = new DashboardScreen(nullptr);
    const auto* scaffold = screen->findChild<PageScaffold*>(QStringLiteral("dashboardScaffold"));
    const QString chart = QStringLiteral("Consultas por dia");
    const QString shortcuts = QString::fromUtf8("Acesso rápido");
    bool belowInFirstFrame = true;
    const FirstReadyPaint first(screen, [&] {
        if (scaffold->status() != PageStatus::data)
            return false;
        belowInFirstFrame = shows(screen, chart) || shows(screen, shortcuts);
        return true;
    });
    show(screen);
    ASSERT_TRUE(waitUntil([&first] { return first.painted(); }));
    EXPECT_FALSE(first.cards().isEmpty()) << "the key figures in view";
    EXPECT_FALSE(belowInFirstFrame);
    ASSERT_TRUE(waitUntil([&] { return shows(screen, chart) && shows(screen, shortcuts); }));
    settle();

    auto* body = screen->findChild<QWidget*>(QStringLiteral("dashboardBody"));
    auto* page = qobject_cast<QScrollArea*>(body->parentWidget()->parentWidget());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->verticalScrollBar()->isVisible());
    EXPECT_EQ(page->verticalScrollBar()->maximum(), body->height() - page->viewport()->height());
    const QImage cameAfter = body->grab().toImage();

    const int scrolled = page->verticalScrollBar()->maximum() - 40;
    page->verticalScrollBar()->setValue(scrolled);
    auto* refresh = screen->findChild<QAbstractButton*>(QStringLiteral("dashboardRefresh"));
    ASSERT_TRUE(refresh);
    QTest::mouseClick(refresh, Qt::LeftButton, {}, refresh->rect().center());
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
    settle();
    EXPECT_EQ(page->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(body->grab().toImage(), cameAfter)
        << "the cards that came after the first frame stand as if built at once";
}

// The working-hours step points to its guide in the help centre, and a page that gives the card a step action
// gets the button's key instead of the step's page; both buttons stay whole on a narrow card.
TEST_F(DashboardScreenTest, TheWorkingHoursStepLinksToItsGuideAndTheStepActionTakesTheButton)
{
    RecordingDesktopService desktop;
    scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
    QStringList stepped;
    QStringList visited;
    GettingStartedInputs inputs;
    inputs.gettingStarted = QJsonObject { { "steps", QJsonArray { QJsonObject { { "key", "working_hours" } } } } };
    inputs.onSkip = [](const QString&) {};
    inputs.navigate = [&visited](const QString& route) { visited.append(route); };
    inputs.act = [&stepped](const QString& key) { stepped.append(key); };
    // As wide as the dashboard's slot on the narrowest page a side panel leaves.
    auto* host = show(new QWidget);
    auto* column = new QVBoxLayout(host);
    auto* card = new GettingStartedCard(inputs, host);
    card->setFixedWidth(380);
    column->addWidget(card, 0, Qt::AlignLeft | Qt::AlignTop);
    settleLayouts();
    auto* guide = card->findChild<QPushButton*>(QStringLiteral("gettingStartedGuide"));
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->text(), QStringLiteral("Não sabe onde fica? Veja o passo a passo"));
    guide->click();
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first().path(), QStringLiteral("/primeiros-passos/primeira-consulta"));
    EXPECT_EQ(desktop.opened.first().fragment(), QStringLiteral("horarios-dos-profissionais"));
    EXPECT_EQ(desktop.opened.first().scheme(), QStringLiteral("https"));
    // The kicker wears the rocket; the step's button is tonal.
    const QImage rocket = iconPixmap(u"rocket_launch", appColors().gold600, 16).toImage();
    const QList<QLabel*> labels = card->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(
        labels.begin(), labels.end(), [&rocket](QLabel* label) { return label->pixmap().toImage() == rocket; }));
    auto* action = card->findChild<QPushButton*>(QStringLiteral("gettingStartedAction"));
    EXPECT_EQ(action->property("variant").toString(), u"tonal");
    action->click();
    EXPECT_EQ(stepped, QStringList { "working_hours" });
    EXPECT_TRUE(visited.isEmpty());
    for (const char* name : { "gettingStartedAction", "gettingStartedSkip" }) {
        auto* button = card->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_TRUE(card->rect().contains(QRect(button->mapTo(card, QPoint()), button->size()))) << name;
    }
    grabToPng(card, QStringLiteral("getting_started_working_hours_380"));
}
