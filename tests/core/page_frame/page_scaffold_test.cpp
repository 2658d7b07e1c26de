/*
 * Checks how a page frame lays out and behaves on screen: padding by width, placeholders for each
 * status, tightening on scroll, pull to refresh, and a header that rearranges its actions. Most
 * tests build their widgets, hand them to the fixture's window, change the width, the status or
 * the scroll position, and then read geometry and visibility back. Layout is settled by delivering
 * posted layout requests by hand, so a check made right after a change with no settling in between
 * demands that the change is immediate. Animated values are waited for instead. Some tests start a
 * restyle counter only once the widgets are built, so that it sees just the work caused by the
 * step under test.
 */
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_body.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_horizontal_bleed.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/wide_content_cap.h"

#include "page_frame_fixture.h"
#include "restyle_counter.h"
#include "screenshot.h"
#include "wait_for.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <optional>
#include <utility>

namespace oravela::tests {
namespace {

// A page as a module builds it: header with actions, a toolbar, a list of rows as content.
struct DemoPage
{
    // Once the scaffold is handed to show, the fixture's window owns the whole page; these
    // pointers only observe it.
    PageScaffold* scaffold;
    QWidget* content;
    // Lives inside content, in its first row, so its position depends on the side margins the
    // scaffold puts on content.
    PageHorizontalBleed* strip;
};

// Rows are at least 36 high, so the default 30 need 1080 pixels or more and overflow the fixture's
// default height of 640. Tests that depend on scrolling pass a larger count. No status is set
// here, so a test starts from the scaffold's initial one, in which the content shows.
DemoPage makeDemoPage(int rows = 30)
{
    auto* scaffold = new PageScaffold;
    auto* header = new PageHeader(QStringLiteral("Pacientes"));
    header->setSubtitle(QStringLiteral("Cadastro e histórico dos pacientes da clínica"));
    header->setActions(
        { makeOutlinedButton(QStringLiteral("Exportar")), makeFilledButton(QStringLiteral("Novo paciente")),
            new AppIconButton(AppIconKind::settings, QStringLiteral("Configurações")) });
    scaffold->setHeader(header);
    auto* toolbar = new QLineEdit;
    toolbar->setPlaceholderText(QStringLiteral("Buscar por nome, CPF ou telefone"));
    scaffold->setToolbar(toolbar);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // The column adds no margins of its own, so the only inset around the rows is the one the
    // scaffold sets on the content widget.
    column->setContentsMargins(0, 0, 0, 0);
    auto* band = new QLabel(QStringLiteral("Faixa de indicadores"));
    band->setProperty("appCard", true);
    band->setMinimumHeight(48);
    auto* bleed = new PageHorizontalBleed(band);
    column->addWidget(bleed);
    for (int i = 0; i < rows; ++i) {
        auto* row = new QLabel(QStringLiteral("Paciente %1").arg(i + 1));
        row->setMinimumHeight(36);
        column->addWidget(row);
    }
    scaffold->setContent(content);
    scaffold->setScrollable(true);
    return { scaffold, content, bleed };
}

TEST_F(PageFrameTest, PaddingFollowsThePageWidth)
{
    struct Case
    {
        int width;
        QMargins padding;
    };
    // The widths sit on both sides of each breakpoint: 599 and 600, 959 and 960. Margins read
    // left, top, right, bottom, so a 400 wide page has 8 at the sides and 12 above and below.
    const Case cases[] = {
        { 400, { 8, 12, 8, 12 } },
        { 599, { 8, 12, 8, 12 } },
        { 600, { 16, 16, 16, 16 } },
        { 959, { 16, 16, 16, 16 } },
        { 960, { 24, 24, 24, 24 } },
        { 1600, { 24, 24, 24, 24 } },
    };
    DemoPage page = makeDemoPage();
    // The starting width is none of the cases, so even the first resize is a real change of width.
    show(page.scaffold, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The rule is checked twice: as a plain function of the width here, and below as the
        // padding the laid out page really took.
        EXPECT_EQ(PageScaffold::paddingForWidth(c.width), c.padding);
        resize(c.width);
        EXPECT_EQ(page.scaffold->basePadding(), c.padding);
        EXPECT_EQ(page.scaffold->topPadding(), c.padding.top());
        // The header carries the left and top padding as its offset in the page, for example (16,
        // 16) at a width of 600.
        EXPECT_EQ(page.scaffold->header()->mapTo(page.scaffold, QPoint()), QPoint(c.padding.left(), c.padding.top()));
        // The side and bottom padding lie inside the content and not around it. That leaves the
        // content as wide as its viewport, which is what gives the strip room to reach the page's
        // edge. The top is 0 because the padding above belongs to the frame over the body.
        EXPECT_EQ(
            page.content->contentsMargins(), QMargins(c.padding.left(), 0, c.padding.right(), c.padding.bottom()));
        EXPECT_EQ(PageScaffold::horizontalGutter(page.scaffold), c.padding.left());
        // The strip bleeds into the gutter: it spans the whole page width, from its left edge.
        EXPECT_EQ(page.strip->mapTo(page.scaffold, QPoint()).x(), 0);
        EXPECT_EQ(page.strip->width(), page.content->width());
    }
}

TEST_F(PageFrameTest, BleedOutsideAPageKeepsItsChildUnchanged)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(20, 0, 20, 0);
    auto* bleed = new PageHorizontalBleed(new QLabel(QStringLiteral("Faixa")));
    layout->addWidget(bleed);
    // No scaffold is among the parents, so there is no gutter to bleed into and the holder's own
    // margins must hold: 500 - 20 - 20 leaves 460, starting at x 20.
    show(holder, 500);
    EXPECT_EQ(bleed->gutter(), 0);
    // The y and the height are taken from the widget itself, so only the left edge and the width
    // are really compared.
    EXPECT_EQ(bleed->geometry(), QRect(20, bleed->y(), 460, bleed->height()));
}

TEST_F(PageFrameTest, WideContentIsCappedAndCentred)
{
    auto* cap = new WideContentCap(new QLabel(QStringLiteral("Formulário")));
    struct Case
    {
        int width;
        // Only x and width are read from this rectangle; the zero y and height carry no
        // expectation.
        QRect child;
    };
    show(cap, 800);
    // At 800 the child gets everything. At 2000 it stops at 1600 and the remaining 400 is split
    // evenly, which puts it at x 200.
    for (const Case& c : { Case { 800, { 0, 0, 800, 0 } }, Case { 2000, { 200, 0, 1600, 0 } } }) {
        SCOPED_TRACE(c.width);
        resize(c.width);
        EXPECT_EQ(cap->child()->x(), c.child.x());
        EXPECT_EQ(cap->child()->width(), c.child.width());
    }
}

TEST_F(PageFrameTest, WideContentInAScrollingPageGrowsWithTextThatWraps)
{
    auto* page = new PageScaffold;
    auto* text
        = new QLabel(QString(QStringLiteral("Uma linha longa que quebra quando a página estreita. ")).repeated(60));
    // Word wrap is what makes the label's height depend on its width; without it the height check
    // below would have nothing to prove.
    text->setWordWrap(true);
    auto* column = new QWidget;
    (new QVBoxLayout(column))->addWidget(text);
    auto* cap = new WideContentCap(column);
    page->setContent(cap);
    page->setScrollable(true);
    page->setStatus(PageStatus::data);
    show(page, 1300);
    // The page is laid out wide first, where the text needs fewer lines. A height kept from that
    // layout would be too small at 500 and cut the text off.
    resize(500);
    EXPECT_EQ(cap->height(), cap->heightForWidth(cap->width())) << "the page is as tall as its text at this width";
}

// What the user sees on a page that fails once and then loads.
TEST_F(PageFrameTest, LoadingThenErrorThenRetryShowsTheContent)
{
    DemoPage page = makeDemoPage();
    int retries = 0;
    // The scaffold only announces the retry; the page decides what follows. This handler goes
    // straight to data, so the click further down has to bring the content back before mouseClick
    // returns, with no settling in between.
    QObject::connect(page.scaffold, &PageScaffold::retryRequested, page.scaffold, [&] {
        ++retries;
        page.scaffold->setStatus(PageStatus::data);
    });
    // Set before the window shows, so the page's very first appearance is already the loading one.
    page.scaffold->setStatus(PageStatus::loading);
    show(page.scaffold, 1100, 700);
    auto* loading = qobject_cast<LoadingState*>(page.scaffold->body()->loadingWidget());
    // The cast gives null for a missing widget or one of another type, and the assertion ends the
    // test before it is dereferenced.
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isVisible());
    // Nobody called setLoading, so the variant and the count are the defaults a page gets.
    EXPECT_EQ(loading->variant(), LoadingState::Variant::list);
    EXPECT_EQ(loading->count(), 6);
    EXPECT_FALSE(page.content->isVisible());
    grabToPng(&m_window, QStringLiteral("page_loading_wide"));

    page.scaffold->setStatus(PageStatus::error);
    ErrorState* error = page.scaffold->body()->errorState();
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible());
    EXPECT_FALSE(loading->isVisible());
    EXPECT_EQ(error->message(), QStringLiteral("Não foi possível carregar. Tente novamente."));
    EXPECT_EQ(error->retryButton()->text(), QStringLiteral("Tentar novamente"));
    grabToPng(&m_window, QStringLiteral("page_error_wide"));
    // The window stays compact through the retry, so the data page is captured narrow first and
    // widened afterwards.
    resize(420, 700);
    grabToPng(&m_window, QStringLiteral("page_error_compact"));

    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    EXPECT_EQ(retries, 1);
    EXPECT_TRUE(page.content->isVisible());
    EXPECT_FALSE(error->isVisible());
    grabToPng(&m_window, QStringLiteral("page_data_compact"));
    resize(1100, 700);
    grabToPng(&m_window, QStringLiteral("page_data_wide"));
}

TEST_F(PageFrameTest, ErrorShowsThePageMessage)
{
    DemoPage page = makeDemoPage();
    // Given before the error status is set, so the message has to be kept until the placeholder
    // appears.
    page.scaffold->setErrorMessage(QStringLiteral("Sem conexão com o servidor."));
    page.scaffold->setStatus(PageStatus::error);
    show(page.scaffold, 800);
    EXPECT_EQ(page.scaffold->body()->errorState()->message(), QStringLiteral("Sem conexão com o servidor."));
}

TEST_F(PageFrameTest, EmptyStateShowsItsTextsAndAction)
{
    DemoPage page = makeDemoPage();
    page.scaffold->setStatus(PageStatus::empty);
    show(page.scaffold, 1100, 700);
    // The page gave no empty state, so this is the body's own fallback with its standard title.
    EmptyState* fallback = page.scaffold->body()->emptyState();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->title(), QStringLiteral("Nada por aqui ainda"));
    EXPECT_TRUE(fallback->isVisible());

    auto* empty = new EmptyState(QStringLiteral("Nenhum paciente cadastrado"),
        QStringLiteral("Cadastre o primeiro paciente para começar a agendar."));
    auto* create = makeFilledButton(QStringLiteral("Cadastrar paciente"));
    empty->setAction(create);
    int creates = 0;
    QObject::connect(create, &QPushButton::clicked, create, [&] { ++creates; });
    // Replaced while the empty status is already showing: the new placeholder must be visible at
    // once, without another setStatus or a settle.
    page.scaffold->setEmptyState(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->message(), QStringLiteral("Cadastre o primeiro paciente para começar a agendar."));
    QTest::mouseClick(create, Qt::LeftButton);
    EXPECT_EQ(creates, 1);
    grabToPng(&m_window, QStringLiteral("page_empty_wide"));
    resize(420, 700);
    grabToPng(&m_window, QStringLiteral("page_empty_compact"));
    // The action must still be on show after the page narrows from 1100 to 420.
    EXPECT_TRUE(create->isVisible());
}

TEST_F(PageFrameTest, ScrollingTightensTheFrameUntilTheStatusChanges)
{
    DemoPage page = makeDemoPage(60);
    show(page.scaffold, 1100, 600);
    PageBody* body = page.scaffold->body();
    QScrollBar* bar = body->outerScrollArea()->verticalScrollBar();
    // With no scroll range setValue(1) would be clamped to 0, and the page would never count as
    // scrolled.
    ASSERT_GT(bar->maximum(), 0);
    // The targets are where the frame is heading and change at once, while topPadding and bodyGap
    // are the current values and move there by animation. That is why targets are compared
    // directly and current values are waited for.
    EXPECT_EQ(page.scaffold->targetTopPadding(), 24);
    EXPECT_EQ(page.scaffold->targetToolbarGap(), 16);
    EXPECT_EQ(page.scaffold->targetBodyGap(), 16);

    // A single pixel is enough to count as scrolled. At this width the top padding goes from 24 to
    // 12, the toolbar gap from 16 to 8 and the body gap from 16 to 4.
    bar->setValue(1);
    EXPECT_TRUE(page.scaffold->isScrolled());
    EXPECT_EQ(page.scaffold->targetTopPadding(), 12);
    EXPECT_EQ(page.scaffold->targetToolbarGap(), 8);
    EXPECT_EQ(page.scaffold->targetBodyGap(), 4);
    // The comparison with 1.0 is exact, so the animation has to finish on its end value and not
    // merely near it.
    EXPECT_TRUE(waitUntil([&] { return page.scaffold->topPadding() == 12 && body->topShadowOpacity() == 1.0; }));
    grabToPng(&m_window, QStringLiteral("page_scrolled_wide"));

    bar->setValue(0);
    EXPECT_FALSE(page.scaffold->isScrolled());
    // Waits for the way back to finish, so the next part starts from a resting, untightened frame.
    EXPECT_TRUE(waitUntil([&] { return page.scaffold->topPadding() == 24 && page.scaffold->bodyGap() == 16; }));

    // Scrolled again, then a reload: the frame is back at once, without waiting for an animation.
    bar->setValue(5);
    ASSERT_TRUE(page.scaffold->isScrolled());
    // No events are processed between this call and the checks, so the status change itself must
    // clear the scrolled state and leave the full values in place.
    page.scaffold->setStatus(PageStatus::loading);
    EXPECT_FALSE(page.scaffold->isScrolled());
    EXPECT_EQ(page.scaffold->topPadding(), 24);
    EXPECT_EQ(page.scaffold->bodyGap(), 16);
}

TEST_F(PageFrameTest, ScrolledTopPaddingByWidth)
{
    struct Case
    {
        int width;
        int scrolledTop;
    };
    DemoPage page = makeDemoPage(80);
    show(page.scaffold, 1000, 500);
    // Unscrolled, these widths have a top padding of 24, 16 and 12. Scrolling brings them to 12,
    // 12 and 8, so the amount taken off depends on the width class.
    for (const Case& c : { Case { 1000, 12 }, Case { 700, 12 }, Case { 400, 8 } }) {
        SCOPED_TRACE(c.width);
        resize(c.width, 500);
        page.scaffold->body()->outerScrollArea()->verticalScrollBar()->setValue(3);
        // The target is read and not the current padding, so the loop need not wait for an
        // animation.
        EXPECT_EQ(page.scaffold->targetTopPadding(), c.scrolledTop);
        // Back to the top, so the next width starts unscrolled and its setValue(3) is a real
        // change.
        page.scaffold->body()->outerScrollArea()->verticalScrollBar()->setValue(0);
    }
}

TEST_F(PageFrameTest, PullToRefreshOnlyWithDataOrEmpty)
{
    DemoPage page = makeDemoPage();
    int refreshes = 0;
    // The co_return makes the lambda a coroutine, which its task return type requires. It awaits
    // nothing, so a refresh is finished as soon as it has run.
    page.scaffold->setOnRefresh([&refreshes]() -> QCoro::Task<> {
        ++refreshes;
        co_return;
    });
    show(page.scaffold, 1000);
    PageBody* body = page.scaffold->body();
    struct Case
    {
        PageStatus status;
        bool offered;
    };
    // Data comes last on purpose: the loop leaves the page in a status that offers refresh, and
    // the wheel events below rely on that.
    for (const Case& c : { Case { PageStatus::loading, false }, Case { PageStatus::error, false },
             Case { PageStatus::empty, true }, Case { PageStatus::data, true } }) {
        page.scaffold->setStatus(c.status);
        // The status is printed as a number to tell which case failed.
        EXPECT_EQ(body->isRefreshOffered(), c.offered) << int(c.status);
    }
    // Two wheel notches upwards while at the top pull the page.
    QWidget* viewport = body->outerScrollArea()->viewport();
    for (int notch = 0; notch < 2; ++notch) {
        // A delta of 120 is one standard wheel notch, and a positive one scrolls up. The bar was
        // never moved from its top, so the notches cannot scroll and count as a pull.
        QWheelEvent wheel(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), {}, { 0, 120 }, Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
    }
    // Both conditions are needed: isRefreshing is also false before the refresh starts, so the
    // counter proves that it ran.
    EXPECT_TRUE(waitUntil([&] { return refreshes == 1 && !body->isRefreshing(); }));
}

TEST_F(PageFrameTest, CompactHeaderKeepsTwoIconActionsBesideTheTitle)
{
    const auto icon = [] { return new AppIconButton(AppIconKind::settings, QStringLiteral("Configurações")); };
    const auto text = [](const char* label) { return makeOutlinedButton(QString::fromUtf8(label)); };
    struct Case
    {
        const char* name;
        QList<QWidget*> actions;
        PageHeader::ActionPlacement placement;
        // How many icons at the end of the row are held apart from the strip. Icons count only
        // when they follow a text action: text, icon, icon gives 2, icon then text gives 0, and
        // three icons alone give 0.
        int pinned;
    };
    // The action widgets of every case are created here without a parent; each set gets its place
    // when it is given to the header in the loop.
    const Case cases[] = {
        { "two icons", { icon(), icon() }, PageHeader::ActionPlacement::inlineRow, 0 },
        { "three icons", { icon(), icon(), icon() }, PageHeader::ActionPlacement::strip, 0 },
        { "text then two icons", { text("Exportar"), icon(), icon() }, PageHeader::ActionPlacement::strip, 2 },
        { "text then icon", { text("Exportar"), icon() }, PageHeader::ActionPlacement::strip, 1 },
        { "icon then text", { icon(), text("Exportar") }, PageHeader::ActionPlacement::strip, 0 },
    };
    auto* header = show(new PageHeader(QStringLiteral("Financeiro")), 420, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same header takes one set after another, so each pass also checks replacing the
        // previous actions. Placement and visibility are read without settling.
        header->setActions(c.actions);
        EXPECT_FALSE(header->isWide());
        EXPECT_EQ(header->actionPlacement(), c.placement);
        EXPECT_EQ(header->pinnedActions().size(), c.pinned);
        for (QWidget* action : c.actions)
            EXPECT_TRUE(action->isVisible());
    }
    // Still holding the last case's icon and text, the header moves from the strip to the wrapped
    // placement by width alone.
    resize(1000, 300);
    EXPECT_TRUE(header->isWide());
    EXPECT_EQ(header->actionPlacement(), PageHeader::ActionPlacement::wrapped);
}

// A wide header gives its labelled actions one line while the title keeps its reserve, and when they must
// wrap it grows to show every action whole.
TEST_F(PageFrameTest, AWideHeadersActionsWrapOnlyWhenTheTitleHasNoMoreToGive)
{
    auto* header = new PageHeader(QStringLiteral("Comunicação Social"));
    header->setSubtitle(QStringLiteral("Caixa de entrada unificada: WhatsApp, e-mail e mais — com tags e SLA."));
    header->setMiddle(new QLabel(QStringLiteral("142 conversas")));
    const QList<QWidget*> actions { makeOutlinedButton(QStringLiteral("E-mail de entrada")),
        makeOutlinedButton(QStringLiteral("Gerenciar tags")), makeOutlinedButton(QStringLiteral("Atualizar")) };
    header->setActions(actions);
    // The widths tried below depend on the buttons' size hints, so the limit is lowered to keep
    // the header wide in both cases.
    header->setWideFrom(400);
    show(header, 1000, 400);
    // Takes up the spare height under the header, so the header gets no more than it asks for. If
    // it were stretched over the window, the check that its actions fit inside it would pass too
    // easily. It has to come after show, which adds the header first.
    static_cast<QVBoxLayout*>(m_window.layout())->addStretch(1);
    // Measured after showing, when the style and fonts are in effect. Each button counts its
    // preferred width plus 8.
    int oneLine = 0;
    for (QWidget* action : actions)
        oneLine += action->sizeHint().width() + 8;
    struct Case
    {
        int width;
        bool oneLine;
    };
    // The two widths differ by 150 pixels only. If the buttons added up to 400, they would be 856,
    // where all share a line, and 706, where they wrap.
    for (const Case c : { Case { 256 + oneLine + 200, true }, Case { 256 + oneLine + 50, false } }) {
        SCOPED_TRACE(c.width);
        resize(c.width, 400);
        ASSERT_TRUE(header->isWide());
        const bool sameLine = std::all_of(
            actions.begin(), actions.end(), [&](QWidget* action) { return action->y() == actions.first()->y(); });
        EXPECT_EQ(sameLine, c.oneLine);
        for (QWidget* action : actions) {
            // Actions may sit in a nested container, so their position is translated to the header
            // before it is compared with its rectangle. The visible region below also catches an
            // action clipped by a parent in between.
            const QRect inHeader(action->mapTo(header, QPoint(0, 0)), action->size());
            EXPECT_TRUE(header->rect().contains(inHeader)) << action->y() << " " << header->height();
            EXPECT_FALSE(action->visibleRegion().isEmpty());
        }
        grabToPng(&m_window, QStringLiteral("page_header_actions_%1").arg(c.width));
    }
}

// Gives its one widget the whole width until told to squeeze it, as a page's layout does when a sibling
// grows or the window's breakpoint changes while the header is being put together.
class SqueezingLayout final : public QLayout
{
public:
    explicit SqueezingLayout(QWidget* parent)
        : QLayout(parent)
    {
        setContentsMargins(0, 0, 0, 0);
    }
    // A layout owns its items, and the base class does not delete them. The widget itself belongs
    // to the host, so only the item goes here.
    ~SqueezingLayout() override { delete m_item; }

    // There is room for one item only, so the layout must be given a single widget.
    void addItem(QLayoutItem* item) override { m_item = item; }
    QSize sizeHint() const override { return m_item ? m_item->sizeHint() : QSize(); }
    // Reports no minimum, so the header's own minimum width cannot stand in the way of the
    // squeeze.
    QSize minimumSize() const override { return {}; }
    int count() const override { return m_item ? 1 : 0; }
    // Qt walks a layout's items until it gets null, so any index but 0 has to return it.
    QLayoutItem* itemAt(int index) const override { return index == 0 ? m_item : nullptr; }
    // Ownership passes to the caller; clearing the member keeps the destructor from deleting the
    // item a second time.
    QLayoutItem* takeAt(int index) override { return index == 0 ? std::exchange(m_item, nullptr) : nullptr; }
    // Only the width is squeezed, the corner and the height stay. In a host 1200 wide the widget
    // gets 1200 while squeezedTo is empty and 520 once it holds 520.
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        if (m_item)
            m_item->setGeometry(QRect(rect.topLeft(), QSize(squeezedTo.value_or(rect.width()), rect.height())));
    }

    // Empty means the full width. Setting it moves nothing by itself; it takes effect the next
    // time the layout is given its geometry.
    std::optional<int> squeezedTo;

private:
    QLayoutItem* m_item = nullptr;
};

TEST_F(PageFrameTest, AHeaderSqueezedWhileItShowsItsNewArrangementTakesTheNarrowOne)
{
    auto* host = show(new QWidget, 1200, 300);
    auto* layout = new SqueezingLayout(host);
    auto* header = new PageHeader(QStringLiteral("Agenda"));
    const QList<QWidget*> actions { makeOutlinedButton(QStringLiteral("Exportar")),
        makeOutlinedButton(QStringLiteral("Bloquear")), makeFilledButton(QStringLiteral("Novo agendamento")) };
    header->setActions(actions);
    layout->addWidget(header);
    // Qt shows a child added to a visible parent through a queued call, and settle delivers only
    // layout requests, so the header has to be shown explicitly.
    header->show();
    settle();
    // The test means something only if the header starts wide; the squeeze then has to carry it
    // over to the narrow arrangement.
    ASSERT_TRUE(header->isWide()) << header->width();

    // The badge's new arrangement, once shown, lays the parents out and they narrow the header: the
    // arrangement being shown must not be taken apart under it.
    layout->squeezedTo = 520;
    auto* badge = new QLabel(QStringLiteral("12 agendamentos"));
    header->setTrailing(badge);
    settle();

    // The width comes from the layout, and 520 is below the header's wide limit. The header must
    // end in the strip with the badge and every action still showing, none lost in the switch.
    EXPECT_EQ(header->width(), 520);
    EXPECT_FALSE(header->isWide());
    EXPECT_EQ(header->actionPlacement(), PageHeader::ActionPlacement::strip);
    EXPECT_TRUE(badge->isVisible());
    for (QWidget* action : actions)
        EXPECT_TRUE(action->isVisible());
}

// Where each part of a header sits, as the user sees it.
struct HeaderLook
{
    PageHeader::ActionPlacement placement;
    QSize size;
    // In the order the caller lists the parts, in header coordinates; a part that is not visible
    // is an empty rectangle.
    QList<QRect> parts;

    bool operator==(const HeaderLook&) const = default;
};

HeaderLook lookOf(PageHeader* header, const QList<QWidget*>& parts)
{
    HeaderLook look { header->actionPlacement(), header->size(), {} };
    // A hidden widget keeps its last geometry, which may differ between two headers that look the
    // same, so it is left out of the comparison.
    for (QWidget* part : parts)
        look.parts.append(part->isVisible() ? QRect(part->mapTo(header, QPoint()), part->size()) : QRect());
    return look;
}

// A page puts its header together before the window shows it, so the header first knows its width when
// shown; a header already on screen is rearranged at once. Both must end up looking the same.
TEST_F(PageFrameTest, AHeaderPutTogetherBeforeItsWindowShowsLooksAsOneChangedOnScreen)
{
    // Builds the same header twice over, with showFirst as the only difference: whether the window
    // is on screen before the parts are given. It returns plain values, so the looks can be
    // compared whatever happens to the widgets.
    const auto build = [](QWidget* window, bool showFirst) {
        window->setLayout(new QVBoxLayout);
        window->layout()->setContentsMargins(0, 0, 0, 0);
        auto* header = new PageHeader(QStringLiteral("Fornecedores"));
        window->layout()->addWidget(header);
        static_cast<QVBoxLayout*>(window->layout())->addStretch(1);
        if (showFirst) {
            window->show();
            settle();
        }
        header->setSubtitle(QStringLiteral("Cadastro de fornecedores usados no estoque e em compras."));
        auto* count = new QLabel(QStringLiteral("12 fornecedores"));
        header->setTrailing(count);
        const QList<QWidget*> actions { makeOutlinedButton(QStringLiteral("Exportar")),
            makeFilledButton(QStringLiteral("Novo fornecedor")),
            new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar")) };
        header->setActions(actions);
        // Has no effect on the window that was shown first; for the other one this is the first
        // showing.
        window->show();
        settle();
        QList<QWidget*> parts = actions;
        parts.append(count);
        auto* title = header->findChild<QWidget*>(QStringLiteral("pageHeaderTitle"));
        EXPECT_EQ(title->font().pixelSize(), 24) << "the headline font";
        EXPECT_EQ(title->font().weight(), QFont::DemiBold);
        parts.append(title);
        parts.append(header->findChild<QWidget*>(QStringLiteral("pageHeaderSubtitle")));
        return lookOf(header, parts);
    };
    // Two widths on each side of 960, where the header turns wide, so both arrangements are
    // compared.
    for (const int width : { 1366, 1024, 700, 420 }) {
        SCOPED_TRACE(width);
        QWidget onScreen;
        // Sized before the header is built, so both windows have their final width from the start
        // and only the moment of showing differs.
        onScreen.resize(width, 400);
        const HeaderLook changed = build(&onScreen, true);
        QWidget before;
        before.resize(width, 400);
        const HeaderLook built = build(&before, false);
        EXPECT_EQ(int(built.placement), int(changed.placement));
        EXPECT_EQ(built.size, changed.size);
        EXPECT_EQ(built.parts, changed.parts);
        EXPECT_EQ(
            built.placement, width >= 960 ? PageHeader::ActionPlacement::wrapped : PageHeader::ActionPlacement::strip);
    }
}

// Every part a page gives its header before the first showing ends up in it, styled once, in the place it
// keeps; a header never shown takes its parts with it.
TEST_F(PageFrameTest, PartsGivenBeforeTheFirstShowingAreStyledOnceWhereTheyEndUp)
{
    for (const int width : { 1366, 420 }) {
        SCOPED_TRACE(width);
        QWidget window;
        window.resize(width, 400);
        auto* column = new QVBoxLayout(&window);
        auto* header = new PageHeader(QStringLiteral("Fornecedores"));
        header->setSubtitle(QStringLiteral("Cadastro de fornecedores"));
        // Hands the widget back, so it can be named in the middle of a call and found by that name
        // once the header has placed it.
        const auto named = [](QWidget* part, const char* name) {
            part->setObjectName(QString::fromLatin1(name));
            return part;
        };
        header->setAbove(named(new QLabel(QStringLiteral("Estoque")), "above"));
        header->setMiddle(named(new QLabel(QStringLiteral("Filtros")), "middle"));
        header->setLeading(named(new QLabel(QStringLiteral("<")), "leading"));
        header->setTrailing(named(new QLabel(QStringLiteral("12")), "trailing"));
        header->setActions({ named(makeOutlinedButton(QStringLiteral("Exportar")), "export"),
            named(makeFilledButton(QStringLiteral("Novo fornecedor")), "new") });
        column->addWidget(header);

        // Started after all the parts are in place, so whatever it lists was styled again by the
        // showing itself.
        RestyleCounter counter;
        window.show();
        settle();
        EXPECT_EQ(header->isWide(), width >= 960);
        EXPECT_TRUE(counter.restyled.isEmpty()) << counter.restyled.join(u' ').toStdString();
        for (const char* name : { "above", "middle", "leading", "trailing", "export", "new", "pageHeaderTitle" }) {
            const auto* part = header->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(part, nullptr) << name;
            EXPECT_TRUE(part->isVisible()) << name;
        }
    }
    // Never shown: its parts go with it (the leak check would tell).
    auto* unshown = new PageHeader(QStringLiteral("Compras"));
    // These parts are given to a header that never arranges them on screen, yet it must still own
    // them so that they are deleted with it.
    unshown->setActions({ makeFilledButton(QStringLiteral("Nova compra")) });
    unshown->setTrailing(new QLabel(QStringLiteral("3")));
    delete unshown;
}

// The content of a scrolling page stays in its scroll area through every change of status: moved out and back,
// each of its widgets would be styled again (a long form took tens of milliseconds more to open). Coming back
// after another status it starts at its top; a placeholder given while it shows leaves its place alone.
TEST_F(PageFrameTest, AScrollingPageKeepsItsContentWhereItIsThroughStatusChanges)
{
    DemoPage page = makeDemoPage(60);
    show(page.scaffold, 1100, 600);
    PageBody* body = page.scaffold->body();
    // Turns null if the area is deleted, so the comparisons below fail on a replaced area and
    // never use a dangling pointer.
    const QPointer<QAbstractScrollArea> area = body->outerScrollArea();
    ASSERT_NE(area, nullptr);
    // The last row lies far below the visible part. isVisible still works for it, since it tells
    // whether the widget or a parent is hidden, not whether it is scrolled into view.
    auto* lastRow = page.content->findChildren<QLabel*>().last();

    RestyleCounter counter;
    area->verticalScrollBar()->setValue(80);
    // Both placeholders arrive while the data is showing, so neither may disturb the scroll
    // position of 80.
    body->setEmptyState(new EmptyState(QStringLiteral("Nenhum paciente"), {}, PageStateIconKind::inbox));
    body->setLoading(LoadingState::list(4));
    settle();
    ASSERT_EQ(body->outerScrollArea(), area.data());
    EXPECT_EQ(area->verticalScrollBar()->value(), 80);
    // Data comes between the other statuses, so the content is hidden and brought back three times
    // and ends up showing.
    for (const PageStatus status : { PageStatus::loading, PageStatus::data, PageStatus::error, PageStatus::data,
             PageStatus::empty, PageStatus::data }) {
        page.scaffold->setStatus(status);
        settle();
        EXPECT_EQ(lastRow->isVisible(), status == PageStatus::data);
    }
    EXPECT_EQ(counter.inside(page.content), 0);
    ASSERT_EQ(body->outerScrollArea(), area.data());
    EXPECT_EQ(area->verticalScrollBar()->value(), area->verticalScrollBar()->minimum());

    // New content takes the old one's place in the same area; a page that stops scrolling holds it itself.
    auto* next = new QLabel(QStringLiteral("Outra lista"));
    // The new content must appear in the very same area; the old content is not used after this.
    page.scaffold->setContent(next);
    settle();
    EXPECT_TRUE(next->isVisible());
    EXPECT_EQ(body->outerScrollArea(), area.data());
    page.scaffold->setScrollable(false);
    settle();
    EXPECT_TRUE(next->isVisible());
    EXPECT_EQ(next->parentWidget(), body);
    EXPECT_EQ(body->outerScrollArea(), nullptr);
    // The area was given up when scrolling stopped, so this one is only required to exist and hold
    // the content, not to be the earlier one.
    page.scaffold->setScrollable(true);
    settle();
    EXPECT_TRUE(next->isVisible());
    ASSERT_NE(body->outerScrollArea(), nullptr);
    EXPECT_TRUE(body->outerScrollArea()->isAncestorOf(next));
}

// A scrolling body's placeholders stay in their own scroll areas through its changes of status, shown again each
// time and styled once; a body that stops scrolling holds them itself, and one that scrolls again fills its
// viewport with them.
TEST_F(PageFrameTest, AScrollingBodysPlaceholdersStayWhereTheyAreThroughStatusChanges)
{
    DemoPage page = makeDemoPage(20);
    show(page.scaffold, 1100, 600);
    PageBody* body = page.scaffold->body();
    body->setEmptyState(new EmptyState(QStringLiteral("Nenhum paciente"), {}, PageStateIconKind::inbox));
    // Each placeholder is shown once before the counter starts, so their first styling is not
    // counted.
    page.scaffold->setStatus(PageStatus::empty);
    page.scaffold->setStatus(PageStatus::error);
    settle();
    const QPointer<EmptyState> empty = body->emptyState();
    const QPointer<ErrorState> error = body->errorState();
    ASSERT_TRUE(empty && error);
    RestyleCounter counter;
    // The order covers both kinds of change: between a placeholder and the data, and from one
    // placeholder directly to another.
    for (const PageStatus status : { PageStatus::data, PageStatus::empty, PageStatus::loading, PageStatus::error,
             PageStatus::empty, PageStatus::data, PageStatus::error }) {
        page.scaffold->setStatus(status);
        settle();
        EXPECT_EQ(empty->isVisible(), status == PageStatus::empty);
        EXPECT_EQ(error->isVisible(), status == PageStatus::error);
        if (status == PageStatus::empty || status == PageStatus::error) {
            // Asked for again on every pass, because the outer area changes with the placeholder
            // being shown.
            ASSERT_NE(body->outerScrollArea(), nullptr);
            // The two guarded pointers have different types, so both branches are cast to the
            // common base for the conditional to compile.
            const QWidget* shown
                = status == PageStatus::empty ? static_cast<QWidget*>(empty) : static_cast<QWidget*>(error);
            EXPECT_TRUE(body->outerScrollArea()->isAncestorOf(shown));
        }
    }
    EXPECT_EQ(counter.inside(empty), 0);
    EXPECT_EQ(counter.inside(error), 0);

    // Stops scrolling while the error shows, so the visible placeholder has to move to the body at
    // once; the empty one is checked when its turn comes.
    page.scaffold->setScrollable(false);
    settle();
    EXPECT_EQ(error->parentWidget(), body);
    EXPECT_TRUE(error->isVisible());
    page.scaffold->setStatus(PageStatus::empty);
    settle();
    EXPECT_EQ(empty->parentWidget(), body);
    EXPECT_TRUE(empty->isVisible());
    page.scaffold->setScrollable(true);
    settle();
    EXPECT_TRUE(empty->isVisible());
    ASSERT_NE(body->outerScrollArea(), nullptr);
    EXPECT_TRUE(body->outerScrollArea()->isAncestorOf(empty));
    // A new placeholder takes the old one's place in its area.
    body->setEmptyState(new EmptyState(QStringLiteral("Nada ainda"), {}, PageStateIconKind::inbox));
    settle();
    // The guarded pointer is null only if the old placeholder is really gone. settle delivers
    // layout requests alone, so a deletion left to the event loop would not have happened yet.
    EXPECT_FALSE(empty);
    ASSERT_TRUE(body->emptyState());
    EXPECT_TRUE(body->emptyState()->isVisible());
    EXPECT_TRUE(body->outerScrollArea()->isAncestorOf(body->emptyState()));
}

// Content built where the body offers is styled once, there, even when its widgets were measured (and so styled)
// while it was being built.
TEST_F(PageFrameTest, ContentBuiltInItsPlaceIsNotStyledAgainWhenGiven)
{
    auto* scaffold = new PageScaffold;
    scaffold->setHeader(new PageHeader(QStringLiteral("Novo paciente")));
    scaffold->setScrollable(true);
    // The parent is asked for after setScrollable(true), so the form is built where a scrolling
    // page keeps its content. The last check confirms that it is still a child of the viewport.
    auto* form = new QWidget(scaffold->contentParent());
    auto* column = new QVBoxLayout(form);
    for (int i = 0; i < 12; ++i) {
        auto* field = new QLineEdit(form);
        field->setPlaceholderText(QStringLiteral("Campo %1").arg(i + 1));
        column->addWidget(field);
    }
    // The result is dropped on purpose: measuring makes Qt style the fields early, and a later
    // change of parent would then style them again.
    form->sizeHint();
    show(scaffold, 1100, 600);
    // Counts from after the page is shown, so only what setContent does to the form is seen.
    RestyleCounter counter;
    scaffold->setContent(form);
    settle();
    EXPECT_EQ(counter.inside(form), 0);
    EXPECT_TRUE(form->findChildren<QLineEdit*>().last()->isVisible());
    ASSERT_NE(scaffold->body()->outerScrollArea(), nullptr);
    EXPECT_EQ(form->parentWidget(), scaffold->body()->outerScrollArea()->viewport());
}

TEST_F(PageFrameTest, SkeletonCardsFitTheArea)
{
    struct Case
    {
        int width;
        int card;
    };
    // Below 420 the expected card is half of the width less 16: (400 - 16) / 2 = 192 and (419 -
    // 16) / 2 = 201, rounded down. From 420 on it is a fixed 200, so the card gets one pixel
    // narrower as the area passes that limit.
    for (const Case& c : { Case { 400, 192 }, Case { 419, 201 }, Case { 420, 200 }, Case { 1000, 200 } }) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(LoadingState::cardWidthFor(c.width), c.card);
    }
    auto* page = new PageScaffold;
    page->setHeader(new PageHeader(QStringLiteral("Relatórios")));
    // Replaces the default list skeleton before the page first shows, so the captured page has
    // cards from the start.
    page->setLoading(LoadingState::cards(6));
    page->setStatus(PageStatus::loading);
    show(page, 1000);
    grabToPng(&m_window, QStringLiteral("page_loading_cards"));
}

} // namespace
} // namespace oravela::tests
