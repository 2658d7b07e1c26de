// The kit's board as a user meets it: cards painted in columns, a click reporting the part it hit, a card
// dropped on a filtered column answered with its place in the stored order, the landing strips while a card
// is dragged, and a board of a thousand cards laid out without a widget per card, measured as its cards come
// into view.

#include "core/theme/app_colors.h"
#include "core/utils/board_order.h"
#include "core/widgets/board/board_card_delegate.h"
#include "core/widgets/board/board_card_list.h"
#include "core/widgets/board/board_card_mime.h"
#include "core/widgets/board/board_card_model.h"
#include "core/widgets/board/board_card_painter.h"
#include "core/widgets/board/board_column_header.h"
#include "core/widgets/board/board_column_panel.h"
#include "core/widgets/board/board_view.h"

#include "kit_test.h"
#include "wait_for.h"

#include <QDropEvent>
#include <QJsonArray>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Cards 40 px high (or their "h") with a "remove" button in their right 30 px; counts the cards measured and
// painted.
class BoardTestPainter : public BoardCardPainter
{
public:
    int cardHeight(const QJsonObject& card, int, const QFont&) const override
    {
        ++measured;
        return card.value(u"h").toInt(40);
    }
    void paintCard(QPainter& painter, const QRect& rect, const QJsonObject& card, const BoardCardPaintState&,
        const QFont&) const override
    {
        ++painted;
        painter.fillRect(rect, Qt::white);
        painter.drawText(rect, card.value(u"title").toString());
    }
    QString partAt(const QJsonObject&, const QSize& size, QPoint point, const QFont&) const override
    {
        return point.x() >= size.width() - 30 ? QStringLiteral("remove") : QString();
    }
    // A card's "menu" names its entries, as a module builds them from its records.
    QList<BoardCardMenuEntry> menuEntries(const QJsonObject& card) const override
    {
        QList<BoardCardMenuEntry> entries;
        for (const QJsonValue& label : card.value(u"menu").toArray())
            entries.append({ QStringLiteral("menu"), label.toString() });
        return entries;
    }

    mutable int measured = 0;
    mutable int painted = 0;
};

QJsonObject boardViewCard(const QString& id) { return { { "id", id }, { "title", id.toUpper() } }; }

BoardColumnData boardViewColumn(const QString& id, const QStringList& stored, const QStringList& shown)
{
    BoardColumnData column;
    column.column = { { "id", id }, { "name", id } };
    column.storedCardIds = stored;
    for (const QString& card : shown)
        column.shownCards.append(boardViewCard(card));
    return column;
}

class BoardViewTest : public KitTest
{
protected:
    BoardViewTest()
    {
        resizeWindow(1200, 700);
        m_board = place(new BoardView(m_painter));
        m_board->setHeaderFactory([](const BoardColumnData& column, int) {
            return new BoardColumnHeader(column.id(), QColor(0xFF1565C0), int(column.shownCards.size()));
        });
        QObject::connect(m_board, &BoardView::cardDropped, m_board,
            [this](const QJsonObject& card, const QString& column, int position) {
                m_drops.append(card.value(u"id").toString() + u'>' + column + u'@' + QString::number(position));
            });
        // The page shows what it was given on its next turn.
        waitUntil([this] { return m_board->isVisible(); });
    }

    // Lets the dragged card go at `at` of `target` (a list's viewport or a panel), as a drop of the system would.
    void dropOn(QWidget* target, QPoint at, const QString& cardId, const QString& fromColumn)
    {
        QMimeData* mime = boardCardMime({ cardId, fromColumn });
        QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        delete mime;
    }

    QPoint cardCentre(const QString& columnId, int row)
    {
        settleLayouts();
        return m_board->cardList(columnId)->cardRectAt(row).center();
    }

    std::shared_ptr<BoardTestPainter> m_painter = std::make_shared<BoardTestPainter>();
    BoardView* m_board = nullptr;
    QStringList m_drops;
};

} // namespace

TEST_F(BoardViewTest, DropsAreAnsweredInTheStoredOrderOfTheColumn)
{
    // "todo" holds a…e but shows only c and e (a filter), sorted with e first.
    m_board->setColumns({ boardViewColumn("todo", { "a", "b", "c", "d", "e" }, { "e", "c" }),
        boardViewColumn("done", { "x", "y" }, { "x", "y" }) });
    BoardCardList* todo = m_board->cardList("todo");
    ASSERT_NE(todo, nullptr);
    EXPECT_EQ(listedTitles(todo), (QStringList { "E", "C", "" })) << "the cards, then the end zone";

    // x let go on c: before c in the stored order (index 2), not at the place c is shown (1).
    dropOn(todo->viewport(), cardCentre("todo", 1), "x", "done");
    // y let go on e: index 4.
    dropOn(todo->viewport(), cardCentre("todo", 0), "y", "done");
    // e let go below the cards, on the end zone: the end of its own column counted without it.
    dropOn(todo->viewport(), todo->cardRectAt(1).bottomLeft() + QPoint(10, 12), "e", "todo");
    // On the panel's header: the end as well.
    BoardColumnPanel* done = m_board->panel("done");
    dropOn(done, done->header()->geometry().center(), "c", "todo");
    ASSERT_TRUE(waitUntil([this] { return m_drops.size() == 4; }));
    EXPECT_EQ(m_drops, (QStringList { "x>todo@2", "y>todo@4", "e>todo@4", "c>done@2" }));
}

TEST_F(BoardViewTest, ClicksReportTheCardAndThePartHit)
{
    m_board->setColumns({ boardViewColumn("todo", { "a", "b" }, { "a", "b" }) });
    QStringList clicks;
    QObject::connect(m_board, &BoardView::cardActivated, m_board,
        [&clicks](const QJsonObject& card, const QString& column, const QString& part) {
            clicks.append(card.value(u"id").toString() + u'/' + column + u'/' + part);
        });
    BoardCardList* list = m_board->cardList("todo");
    settleLayouts();
    const QRect second = list->cardRectAt(1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center() - QPoint(second.width() / 4, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(second.right() - 10, second.center().y()));
    list->setCurrentIndex(list->model()->index(0, 0));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(clicks, (QStringList { "b/todo/", "b/todo/remove", "a/todo/" }));
}

// Entries built from outside names show as written: an "&" is no shortcut mark.
TEST_F(BoardViewTest, ACardsMenuShowsItsEntriesAsWritten)
{
    const QStringList labels { "Mover para Orçamento & Retorno", "Silva && Filhos", "&Excluir", "Excluir" };
    BoardColumnData column = boardViewColumn("todo", { "a" }, {});
    column.shownCards.append(QJsonObject { { "id", "a" }, { "menu", QJsonArray::fromStringList(labels) } });
    m_board->setColumns({ column });
    BoardCardList* list = m_board->cardList("todo");
    settleLayouts();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Menu);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu, list] {
        menu = list->findChild<QMenu*>(QStringLiteral("boardCardMenu"));
        return menu && menu->isVisible();
    }));
    QStringList shown;
    for (const QAction* action : menu->actions())
        shown.append(action->iconText());
    EXPECT_EQ(shown, labels);
    menu->close();
}

TEST_F(BoardViewTest, EveryColumnOffersALandingStripWhileACardIsDragged)
{
    m_board->setColumns({ boardViewColumn("todo", { "a" }, { "a" }), boardViewColumn("empty", {}, {}) });
    const auto endZone = [this](const QString& column) {
        BoardCardList* list = m_board->cardList(column);
        settleLayouts();
        const QModelIndex end = list->model()->index(list->model()->rowCount() - 1, 0);
        return list->visualRect(end).height();
    };
    EXPECT_EQ(endZone("todo"), BoardCardDelegate::endZoneIdle);
    m_board->setDraggingCardId("a");
    EXPECT_EQ(endZone("todo"), BoardCardDelegate::endZoneDragging);
    EXPECT_EQ(endZone("empty"), BoardCardDelegate::endZoneDraggingEmpty);
    // A reload during the drag keeps the strips.
    m_board->setColumns({ boardViewColumn("todo", { "a" }, { "a" }), boardViewColumn("empty", {}, {}) });
    EXPECT_EQ(endZone("empty"), BoardCardDelegate::endZoneDraggingEmpty);
    m_board->setDraggingCardId({});
    EXPECT_EQ(endZone("empty"), BoardCardDelegate::endZoneIdle);
}

// An empty column says its empty text, and its drop text while a dragged card hovers it.
TEST_F(BoardViewTest, AnEmptyColumnSaysWhereACardWouldGoWhileOneHoversIt)
{
    m_board->setEmptyColumnText(QStringLiteral("Sem conversas"));
    m_board->setDropColumnText(QStringLiteral("Soltar aqui"));
    m_board->setColumns({ boardViewColumn("todo", { "a" }, { "a" }), boardViewColumn("empty", {}, {}) });
    settleLayouts();
    BoardCardList* list = m_board->cardList("empty");
    auto* delegate = qobject_cast<BoardCardDelegate*>(list->itemDelegate());
    ASSERT_TRUE(delegate);
    EXPECT_EQ(delegate->endZoneText(), QStringLiteral("Sem conversas"));
    m_board->setDraggingCardId("a");
    EXPECT_EQ(delegate->endZoneText(), QStringLiteral("Sem conversas")) << "dragged elsewhere";
    QMimeData* mime = boardCardMime({ "a", "todo" });
    const QPoint at = list->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    EXPECT_EQ(delegate->endZoneText(), QStringLiteral("Soltar aqui"));
    QDragLeaveEvent leave;
    QApplication::sendEvent(list->viewport(), &leave);
    EXPECT_EQ(delegate->endZoneText(), QStringLiteral("Sem conversas"));
    delete mime;
    m_board->setDraggingCardId({});
    EXPECT_TRUE(m_board->cardList("todo")->itemDelegate()
        && qobject_cast<BoardCardDelegate*>(m_board->cardList("todo")->itemDelegate())->endZoneText().isEmpty());
}

TEST_F(BoardViewTest, AThousandCardsAreRowsOfAModelNotWidgets)
{
    QList<BoardColumnData> columns;
    for (int column = 0; column < 4; ++column) {
        QStringList ids;
        for (int card = 0; card < 250; ++card)
            ids.append(QStringLiteral("c%1-%2").arg(column).arg(card));
        columns.append(boardViewColumn(QStringLiteral("col%1").arg(column), ids, ids));
    }
    const int widgetsBefore = int(m_board->findChildren<QWidget*>().size());
    m_board->setColumns(columns);
    settleLayouts();
    for (BoardColumnPanel* panel : m_board->panels())
        EXPECT_EQ(panel->cardList()->model()->rowCount(), 251);
    // Four panels with their headers and lists: a few dozen widgets, whatever the number of cards.
    EXPECT_LT(int(m_board->findChildren<QWidget*>().size()) - widgetsBefore, 120);
    // Columns of another board go; the ones kept are reused.
    BoardCardList* kept = m_board->cardList("col1");
    m_board->setColumns({ columns.at(1) });
    EXPECT_EQ(m_board->cardList("col1"), kept);
    EXPECT_EQ(m_board->panels().size(), 1);
}

TEST_F(BoardViewTest, ALongColumnShowsItsCardsInItsFirstFrameAndLaysOutEveryOne)
{
    QStringList ids;
    for (int card = 0; card < 300; ++card)
        ids.append(QStringLiteral("c%1").arg(card));
    m_painter->painted = 0;
    m_board->setColumns({ boardViewColumn("long", ids, ids) });
    BoardCardList* list = m_board->cardList("long");
    list->viewport()->grab();
    EXPECT_GT(m_painter->painted, 0) << "the first frame of a column draws the cards it shows";
    settleLayouts();
    const int row = 40 + 2 * BoardCardDelegate::cardGap;
    EXPECT_EQ(list->cardRectAt(299).top() - list->cardRectAt(0).top(), 299 * row);
    list->scrollToBottom();
    settleLayouts();
    EXPECT_EQ(list->cardBeforeAt(list->cardRectAt(299).center()), "c299");
    const QRect end = list->visualRect(list->cardModel()->index(300));
    EXPECT_EQ(end.top(), list->cardRectAt(299).bottom() + 1 + BoardCardDelegate::cardGap);
    EXPECT_GE(list->verticalScrollBar()->maximum(), 300 * row - list->viewport()->height());
}

TEST_F(BoardViewTest, AColumnShowsItsScrollBarOnlyWhileItsCardsOverflowIt)
{
    QStringList many;
    for (int card = 0; card < 60; ++card)
        many.append(QStringLiteral("c%1").arg(card));
    // A long column, a short one, and each one given the other's cards on a reload.
    struct Case
    {
        const char* name;
        QStringList first;
        QStringList then;
    };
    const Case cases[] = {
        { "long, then short", many, { "a", "b" } },
        { "short, then long", { "a", "b" }, many },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QStringList& cards : { c.first, c.then }) {
            m_board->setColumns({ boardViewColumn("col", cards, cards) });
            BoardCardList* list = m_board->cardList("col");
            // As the next frame shows it: the view lays out what it was given on its next turn.
            settleLayouts();
            QApplication::processEvents();
            list->viewport()->grab();
            const bool overflows = cards.size() > 2;
            EXPECT_EQ(list->verticalScrollBar()->isVisible(), overflows) << cards.size() << " cards";
            EXPECT_EQ(list->cardRectAt(0).width(), list->viewport()->width()) << "the cards take the room left";
            EXPECT_EQ(list->viewport()->width(), list->width() - (overflows ? list->verticalScrollBar()->width() : 0));
        }
        m_board->setColumns({});
    }
}

// Cards of 30 to 98 px, in a column of 400: the first card's height is no guess for the others.
BoardColumnData boardViewUnevenColumn()
{
    BoardColumnData column = boardViewColumn("uneven", {}, {});
    for (int card = 0; card < 400; ++card) {
        QJsonObject shown = boardViewCard(QStringLiteral("c%1").arg(card));
        shown.insert("h", 30 + card % 5 * 17);
        column.storedCardIds.append(shown.value(u"id").toString());
        column.shownCards.append(shown);
    }
    return column;
}

// Empty when every card of an uneven column in view is drawn at its own height, right below the one before;
// else the first that is not.
std::string unevenCardsOutOfPlace(const BoardCardList* list)
{
    for (int row = 0; row < 400; ++row) {
        const QRect card = list->cardRectAt(row);
        if (card.bottom() < 0 || card.top() >= list->viewport()->height())
            continue;
        if (card.height() != 30 + row % 5 * 17)
            return QStringLiteral("c%1 is %2 px").arg(row).arg(card.height()).toStdString();
        const QRect next = list->visualRect(list->cardModel()->index(row + 1));
        if (next.top() != card.bottom() + 1 + BoardCardDelegate::cardGap)
            return QStringLiteral("c%1 ends at %2, the next row starts at %3")
                .arg(row)
                .arg(card.bottom())
                .arg(next.top())
                .toStdString();
    }
    return std::string();
}

TEST_F(BoardViewTest, ALongColumnMeasuresTheCardsItShowsAndKeepsThemInPlace)
{
    m_painter->measured = 0;
    m_board->setColumns({ boardViewUnevenColumn() });
    BoardCardList* list = m_board->cardList("uneven");
    settleLayouts();
    EXPECT_LT(m_painter->measured, 100) << "a column of 400 cards measures those in view, not every one";
    QScrollBar* bar = list->verticalScrollBar();
    // Every card shown is drawn at its own height, right below the one before, wherever the column was taken.
    const auto shownAtTheirHeights = [list] { return unevenCardsOutOfPlace(list); };
    EXPECT_EQ(shownAtTheirHeights(), "");

    // Scrolled to a card far down (the keyboard's way): it lands in view at its own height.
    list->scrollTo(list->cardModel()->index(300), QAbstractItemView::PositionAtCenter);
    settleLayouts();
    const QRect far = list->cardRectAt(300);
    EXPECT_TRUE(list->viewport()->rect().contains(far)) << far.top() << ' ' << far.bottom();
    EXPECT_EQ(list->cardBeforeAt(far.center()), "c300");
    EXPECT_EQ(shownAtTheirHeights(), "");

    // Scrolling up brings guessed cards into view: the card already seen moves by the scroll only.
    for (const int step : { 40, 120, 300 }) {
        SCOPED_TRACE(step);
        const int top = list->cardRectAt(300).top();
        bar->setValue(bar->value() - step);
        settleLayouts();
        EXPECT_EQ(list->cardRectAt(300).top(), top + step);
        EXPECT_EQ(shownAtTheirHeights(), "");
    }

    // A reload gives the same cards again: the card at the top stays where it was.
    const QString topCard = list->cardBeforeAt(QPoint(20, 1));
    const int topBefore = list->cardRectAt(list->cardModel()->rowOf(topCard)).top();
    m_board->setColumns({ boardViewUnevenColumn() });
    settleLayouts();
    EXPECT_EQ(list->cardRectAt(list->cardModel()->rowOf(topCard)).top(), topBefore);
    EXPECT_EQ(shownAtTheirHeights(), "");

    // Taken to its end, the column shows its last card and the end zone whole.
    list->scrollToBottom();
    settleLayouts();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(shownAtTheirHeights(), "");
    const QRect end = list->visualRect(list->cardModel()->index(400));
    EXPECT_EQ(end.top(), list->cardRectAt(399).bottom() + 1 + BoardCardDelegate::cardGap);
    EXPECT_LE(end.bottom(), list->viewport()->height());
}

TEST_F(BoardViewTest, AColumnMadeTallerOrShorterKeepsItsCardsWhereTheyWereAndMeasuresTheNewOnes)
{
    resizeWindow(1200, 400);
    m_board->setColumns({ boardViewUnevenColumn() });
    BoardCardList* list = m_board->cardList("uneven");
    settleLayouts();
    QScrollBar* bar = list->verticalScrollBar();
    const auto resizedTo = [this, list](int height) {
        resizeWindow(1200, height);
        settleLayouts();
        // Read before anything else of the list runs: the next frame draws what is laid out now.
        return unevenCardsOutOfPlace(list);
    };
    // From the top, and from a card in the middle: taller shows more cards at their own heights, shorter
    // fewer, and the cards already shown do not move.
    for (const int scrolled : { 0, 3000 }) {
        SCOPED_TRACE(scrolled);
        bar->setValue(scrolled);
        settleLayouts();
        const QString topCard = list->cardBeforeAt(QPoint(20, 1));
        const int top = list->cardRectAt(list->cardModel()->rowOf(topCard)).top();
        const int shownBefore = list->viewport()->height();
        EXPECT_EQ(resizedTo(900), "");
        EXPECT_GT(list->viewport()->height(), shownBefore);
        EXPECT_EQ(list->cardRectAt(list->cardModel()->rowOf(topCard)).top(), top);
        EXPECT_EQ(resizedTo(400), "");
        EXPECT_EQ(list->cardRectAt(list->cardModel()->rowOf(topCard)).top(), top);
    }
    // At its end, a taller column still ends with its last card and the end zone, whole.
    list->scrollToBottom();
    settleLayouts();
    EXPECT_EQ(resizedTo(900), "");
    EXPECT_EQ(bar->value(), bar->maximum());
    const QRect end = list->visualRect(list->cardModel()->index(400));
    EXPECT_EQ(end.top(), list->cardRectAt(399).bottom() + 1 + BoardCardDelegate::cardGap);
    EXPECT_LE(end.bottom(), list->viewport()->height());
}

TEST_F(BoardViewTest, AColumnIsDrawnAsOneRoundedOutlinedCard)
{
    m_board->setColumns({ boardViewColumn("col", { "a" }, { "a" }) });
    settleLayouts();
    BoardColumnPanel* panel = m_board->panel("col");
    for (const QSize size : { QSize(300, 640), QSize(300, 12) }) {
        SCOPED_TRACE(size.height());
        panel->resize(size);
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        panel->render(&drawn, QPoint(), QRegion(), {});
        // The same card drawn in one go: the corners, the sides and the middle must meet without a seam.
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(appColors().border, 1));
        painter.setBrush(appColors().surface);
        painter.drawRoundedRect(QRectF(QPoint(), size).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.end();
        EXPECT_EQ(drawn, expected);
    }
}
