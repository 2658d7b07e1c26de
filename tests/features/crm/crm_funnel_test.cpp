// The lead funnel as a clinic's team uses it against the development service: leads dragged between
// stages (their own stage sends nothing, a refused move puts the lead back), the default stages restored
// with the leads of the other stages moved where the user chose, a lead created in a column and one marked
// lost from its card's menu; and the board's rules on their own.

#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/board/board_card_delegate.h"
#include "core/widgets/board/board_card_list.h"
#include "core/widgets/board/board_card_mime.h"
#include "core/widgets/board/board_card_model.h"
#include "core/widgets/board/board_column_panel.h"
#include "core/widgets/board/board_view.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/color/color_dot.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_select_field.h"
#include "features/crm/crm_format.h"
#include "features/crm/models/crm_funnel_state.h"
#include "features/crm/screens/crm_funnel_screen.h"
#include "features/crm/screens/crm_stage_restore.h"
#include "features/crm/screens/patient_funnel_screen.h"
#include "features/crm/widgets/crm_call_dialog.h"
#include "features/crm/widgets/crm_convert_lead_dialog.h"
#include "features/crm/widgets/crm_funnel_stages_dialog.h"
#include "features/crm/widgets/crm_interactions_dialog.h"
#include "features/crm/widgets/crm_lead_card_painter.h"
#include "features/crm/widgets/crm_lead_editor_dialog.h"
#include "features/crm/widgets/crm_loss_reason_dialog.h"
#include "features/crm/widgets/crm_new_lead_dialog.h"
#include "features/crm/widgets/crm_subject_search.h"
#include "features/crm/widgets/patient_funnel_add_dialog.h"
#include "features/crm/widgets/patient_funnel_card_painter.h"

#include "hurried_deletion.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QBuffer>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Builds a stage in the shape the board rules read: an id beside a "leads" array. Stages made here
// always have that array, so a stage without one has to be written out by hand, as "s3" is below.
QJsonObject stageOf(const char* id, QJsonArray items) { return { { "id", id }, { "leads", items } }; }

// Reads the ids in stored order, so a comparison checks both who is in the stage and where. A
// stage with no "leads" key gives an empty list, because a missing value turns into an empty
// array; that is why "s3" can be expected as {}.
QStringList idsIn(const QJsonObject& stage)
{
    QStringList ids;
    for (const QJsonValue& item : stage.value(u"leads").toArray())
        ids.append(item.toObject().value(u"id").toString());
    return ids;
}

TEST(CrmFunnelRules, MoveItemToStage)
{
    // The three leads differ in how they carry their stage: "a" has an id and an embedded map, "b"
    // has a plain string where the map would be, and "c" has just the id. The checks after the
    // loop depend on these differences.
    const QJsonObject a { { "id", "a" }, { "stage_id", "s1" },
        { "stage", QJsonObject { { "id", "s1" }, { "name", "Novo" } } } };
    const QJsonObject b { { "id", "b" }, { "stage_id", "s1" }, { "stage", "s1" } };
    const QJsonObject c { { "id", "c" }, { "stage_id", "s2" } };
    // The third stage has no "leads" key at all, so moving "c" there also checks that the list is
    // created on arrival.
    const JsonList board { stageOf("s1", { a, b }), stageOf("s2", { c }), QJsonObject { { "id", "s3" } } };
    struct Case
    {
        const char* name;
        QString item;
        QString to;
        QList<QStringList> ids;
    };
    // Each case starts from the same untouched board, so their order doesn't matter. The ids are
    // listed stage by stage: moving "a" to "s2" leaves { b }, puts "a" behind "c", and keeps "s3"
    // empty.
    const Case cases[] = {
        { "no item matches: the same board", "zz", "s2", { { "a", "b" }, { "c" }, {} } },
        { "to the end of another stage", "a", "s2", { { "b" }, { "c", "a" }, {} } },
        { "into a stage without a list", "c", "s3", { { "a", "b" }, {}, { "c" } } },
        { "to a stage not on the board: gone until the reload", "b", "s9", { { "a" }, { "c" }, {} } },
    };
    for (const Case& c : cases) {
        const JsonList moved = moveItemToStage(board, c.item, QStringLiteral("leads"), c.to);
        QList<QStringList> ids;
        for (const QJsonObject& stage : moved)
            ids.append(idsIn(stage));
        EXPECT_EQ(ids, c.ids) << c.name;
    }
    // The loop compares ids alone and would miss a rewritten field. Here the boards are compared
    // as whole values, so a move that finds no lead must leave every key as it was.
    EXPECT_EQ(moveItemToStage(board, QStringLiteral("zz"), QStringLiteral("leads"), QStringLiteral("s2")), board);
    const JsonList movedA = moveItemToStage(board, QStringLiteral("a"), QStringLiteral("leads"), QStringLiteral("s2"));
    // A moved lead goes to the end, so it is read as the last entry of the second stage. Both its
    // stage_id and the id inside its embedded stage must follow the move; if one lagged, later
    // code could take the lead for one of the old stage.
    const QJsonObject landedA = movedA.at(1).value(u"leads").toArray().last().toObject();
    EXPECT_EQ(landedA.value(u"stage_id"), "s2");
    EXPECT_EQ(landedA.value(u"stage").toObject(), (QJsonObject { { "id", "s2" }, { "name", "Novo" } }))
        << "the stage map keeps its other keys";
    const JsonList movedB = moveItemToStage(board, QStringLiteral("b"), QStringLiteral("leads"), QStringLiteral("s2"));
    EXPECT_EQ(movedB.at(1).value(u"leads").toArray().last().toObject().value(u"stage"), "s1")
        << "a stage that is no map is left alone";
    EXPECT_EQ(board.at(0).value(u"leads").toArray().size(), 2) << "the board given is not changed";
}

// Noun, verb and participle all change with the number, so a single text with the count put in
// would be wrong for 1 or for 3.
TEST(CrmFunnelRules, RestoreTexts)
{
    EXPECT_EQ(crmOrphanLeadsText(1), "1 lead será movido de estágios personalizados.");
    EXPECT_EQ(crmOrphanLeadsText(3), "3 leads serão movidos de estágios personalizados.");
}

// The entries are worked out from the lead's own fields: a phone or a WhatsApp number brings the
// chat entry, a converted_patient_id takes the conversion away, and a won lead is offered
// reopening in place of being marked won.
TEST(CrmFunnelRules, TheCardMenuFollowsTheLead)
{
    const CrmLeadCardPainter painter;
    // Flattens the entries to their labels and writes a dash before an entry that asks for a
    // divider, so one list comparison covers the wording, the order and the divider's place.
    const auto labels = [&painter](const QJsonObject& lead) {
        QStringList shown;
        for (const BoardCardMenuEntry& entry : painter.menuEntries(lead)) {
            if (entry.dividerBefore)
                shown.append(QStringLiteral("—"));
            shown.append(entry.label);
        }
        return shown;
    };
    struct Case
    {
        const char* name;
        QJsonObject lead;
        QStringList labels;
    };
    // The third lead has no status and still gets both "ganho" and "perdido" but no "Reabrir", so
    // a missing status reads like an open one. It also has no number, hence no chat entry.
    const Case cases[] = {
        { "won", { { "status", "won" }, { "phone", "11" } },
            { "Conversar no WhatsApp", "Converter em paciente", "Marcar como perdido", "Reabrir", "—", "Excluir" } },
        { "open, WhatsApp only", { { "status", "open" }, { "whatsapp", "11" } },
            { "Conversar no WhatsApp", "Converter em paciente", "Marcar como ganho", "Marcar como perdido", "—",
                "Excluir" } },
        { "no status, converted", { { "converted_patient_id", "p1" } },
            { "Marcar como ganho", "Marcar como perdido", "—", "Excluir" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(labels(c.lead), c.labels) << c.name;
}

// One painter is used before and after masking, so the second reading shows that the switch acts
// on a painter already in use and not just on a new one.
TEST(CrmFunnelRules, MaskedContactsHideTheStoredText)
{
    CrmLeadCardPainter painter;
    const QJsonObject lead { { "email", "ana@clinica.com.br" }, { "phone", "11987654321" } };
    EXPECT_EQ(painter.detailLines(lead), (QStringList { "ana@clinica.com.br", AppMasks::formatPhone("11987654321") }));
    painter.setMasked(true);
    // The e-mail has 18 characters, so 14 stars stand before its last four, "m.br". The phone is
    // masked from its eleven stored digits, not from the formatted text, so no brackets or dashes
    // show through.
    EXPECT_EQ(painter.detailLines(lead), (QStringList { "**************m.br", "*******4321" }))
        << "eleven digits: seven stars and the last four";
    // A text of exactly four characters is the edge case: showing its last four would show all of
    // it, so it becomes stars throughout.
    EXPECT_EQ(painter.detailLines(QJsonObject { { "email", "a@b." } }), QStringList { "****" });
}

// The card's height must agree with what is painted on it. A conversation value that is not a map
// gives nothing to draw, so reserving a row for it would leave a gap in the card.
TEST(CrmFunnelRules, OnlyAConversationMapTakesARowOnTheCard)
{
    const CrmLeadCardPainter painter;
    const QFont font;
    const QJsonObject plain { { "id", "l1" }, { "name", "Ana" } };
    // The height without a conversation is the yardstick for the checks below. Width and font stay
    // the same in all of them, so a difference can come from the conversation value alone.
    const int bare = painter.cardHeight(plain, 280, font);
    // A string and an array both count as present values but not as maps, so a test for mere
    // presence would wrongly add a row for them.
    for (const QJsonValue& conversation : { QJsonValue(QStringLiteral("c1")), QJsonValue(QJsonArray {}) }) {
        QJsonObject lead = plain;
        lead.insert("conversation", conversation);
        EXPECT_EQ(painter.cardHeight(lead, 280, font), bare) << "no mark to draw, no empty row";
    }
    QJsonObject talking = plain;
    talking.insert("conversation", QJsonObject { { "id", "c1" }, { "last_message", "Oi" } });
    EXPECT_GT(painter.cardHeight(talking, 280, font), bare);
}

// "Registrar ligação" is a text button: the card's own ground until the pointer is over it.
TEST(CrmFunnelRules, TheCallButtonIsShadedOnlyUnderThePointer)
{
    const CrmLeadCardPainter painter;
    const QJsonObject lead { { "id", "l1" }, { "name", "Ana" } };
    const QFont font;
    // The height is asked for the same width and font that are used to paint. A part's rectangle
    // depends on the card's size, so other values here would move the button away from the sampled
    // points.
    const QSize size(280, painter.cardHeight(lead, 280, font));
    const QRect call = painter.partRect(lead, size, crmLeadCardPart::call, font);
    ASSERT_FALSE(call.isEmpty());
    // Makes sure the second sample point, 6 pixels right of the button, still lies more than 12
    // pixels inside the card's edge. Otherwise it could hit the border and the colour comparison
    // would mean nothing.
    ASSERT_LT(call.right() + 6, size.width() - 12) << "card ground beside the button";
    // Paints the card on a fresh transparent image each time, so nothing from an earlier state
    // shows through. An empty optional stands for a pointer that is not over the card.
    const auto paint = [&](std::optional<QPoint> mouse) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter on(&image);
        painter.paintCard(on, QRect(QPoint(), size), lead, BoardCardPaintState { .mouse = mouse }, font);
        return image;
    };
    // Both points lie at the same height, one 3 pixels inside the button's right edge and one 6
    // pixels outside. Near the edge the sample is away from the middle of the button, where its
    // text could be hit.
    const QPoint inside(call.right() - 3, call.center().y());
    const QPoint beside(call.right() + 6, call.center().y());
    const QImage still = paint(std::nullopt);
    EXPECT_EQ(still.pixelColor(inside), still.pixelColor(beside));
    // The pointer is put at the button's centre while the sample is taken near its edge, so the
    // shading has to cover the button and not just the spot under the pointer.
    const QImage hovered = paint(call.center());
    EXPECT_NE(hovered.pixelColor(inside), hovered.pixelColor(beside));
}

// Drives the lead funnel screen inside the test window. Showing the screen is left to open(), not
// SetUp(), so that a test can first change the service's answers or stored data and have the first
// read of the board meet them.
class CrmFunnelTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    // Dialogs are closed and waited for while the window still stands; the base class takes its
    // own things down after that. Swapping the two would leave dialogs open while the fixture
    // under them goes.
    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // Returns once the list of "cs1" is visible, so the tests can use the board right away. The
    // members below use the screen without checking it, so this has to run before them.
    void open()
    {
        m_screen = show(new CrmFunnelScreen);
        ASSERT_TRUE(waitUntil([this] { return list("cs1") != nullptr; }));
    }

    // Answers null for a stage that is not on the board and also for a list that exists but is not
    // visible yet. That makes it fit for polling while the board is being built.
    BoardCardList* list(const QString& stageId) const
    {
        BoardCardList* found = m_screen->board()->cardList(stageId);
        return found && found->isVisible() ? found : nullptr;
    }

    // The ids in the order of the list's model. A list that is missing or not visible gives the
    // same empty answer as an empty stage, so a test that expects emptiness should first know that
    // the board is shown.
    QStringList shown(const QString& stageId) const
    {
        QStringList ids;
        if (BoardCardList* cards = list(stageId)) {
            for (const QJsonObject& card : cards->cardModel()->cards())
                ids.append(card.value(u"id").toString());
        }
        return ids;
    }

    // Lets the lead go on the middle of the stage's column, as the system's drop would.
    void drop(const QString& leadId, const QString& fromStage, const QString& toStage)
    {
        BoardCardList* target = list(toStage);
        const QPoint at(20, 20);
        // The payload carries the lead and the stage it comes from; the target is given by the
        // list that receives the events. A drop on the lead's own stage is therefore one where
        // both are the same.
        QMimeData* mime = boardCardMime({ leadId, fromStage });
        // The enter event goes before the drop, as in a real drag, since the view takes up the
        // drag on entering. sendEvent delivers at once, so the enter has been handled by the time
        // the drop is sent.
        QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &enter);
        QDropEvent dropped(QPointF(at), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &dropped);
        // Drag events point to the mime data without owning it, so it is freed here, after both
        // have been handled. Freeing it earlier would leave the drop reading freed memory.
        delete mime;
    }

    // A point of the lead's card where `part` is drawn, in its list's viewport.
    QPoint partOf(const QString& stageId, const QString& leadId, const QString& part)
    {
        BoardCardList* cards = list(stageId);
        const int row = cards->cardModel()->rowOf(leadId);
        // The card is scrolled into view and the layout settled before its rectangle is taken. The
        // rectangle is in viewport coordinates, so one read before the scroll would give a point
        // where the card no longer is.
        cards->scrollTo(cards->model()->index(row, 0));
        settleLayouts();
        const QRect card = cards->cardRectAt(row);
        // The buttons on a card are painted and are no widgets, so the painter is asked where a
        // part lies for this card's data, size and font.
        const QRect rect
            = cards->painter()->partRect(cards->cardModel()->cards().at(row), card.size(), part, cards->font());
        EXPECT_FALSE(rect.isEmpty()) << part.toStdString();
        // The part's rectangle is relative to the card, so the card's corner is added. With a card
        // at (8, 100) and a part centred on (250, 20) the click goes to (258, 120).
        return card.topLeft() + rect.center();
    }

    // The default stages come back from the stages dialog, which the header's "Estágios" opens.
    void askToRestore()
    {
        // Stops after pressing the restore button and leaves the next wait to the caller, because
        // what follows differs: a confirmation dialog, or a notice when the preview is refused. An
        // ASSERT in here ends just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        QTest::mouseClick(findNamed<QAbstractButton>(m_screen, "crmFunnelStages"), Qt::LeftButton);
        CrmFunnelStagesDialog* stages = nullptr;
        // The condition also stores what it found, so the pointer is set exactly when the wait
        // succeeds. Other waits for dialogs below work the same way.
        ASSERT_TRUE(waitUntil([&] { return (stages = visibleDialog<CrmFunnelStagesDialog>()) != nullptr; }));
        QTest::mouseClick(findNamed<QAbstractButton>(stages, "crmStagesRestore"), Qt::LeftButton);
    }

    // Counts how often the board was read so far. A test notes the number before it acts and waits
    // for it to grow, which tells a new read from the one made on opening.
    qsizetype boardLoads() { return service().requestsTo("GET", "/v1/crm/stages").size(); }

    // "Converter em paciente" from the menu of the lead "l3".
    CrmConvertLeadDialog* openConversion()
    {
        // Opens the screen itself, so a test using this helper does not call open() first.
        open();
        // EXPECT stands here because ASSERT returns without a value and cannot be used in a
        // function that returns one. On failure the answer may be null, which the callers check
        // before going on.
        EXPECT_TRUE(chooseMenuEntry(
            list("cs3")->viewport(), partOf("cs3", "l3", crmLeadCardPart::more), "Converter em paciente"));
        CrmConvertLeadDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<CrmConvertLeadDialog>()) != nullptr; }));
        return dialog;
    }

    // Null until open() has run.
    CrmFunnelScreen* m_screen = nullptr;
};

} // namespace

TEST_F(CrmFunnelTest, TheBoardShowsEachStageWithItsLeadsAndSums)
{
    // The demo data used throughout: "cs1" holds two leads, "cs2" three, "cs3" two and "cs5" none.
    // With 8 leads in the header's badge, that leaves one for "cs4".
    open();
    EXPECT_EQ(shown("cs1"), (QStringList { "l1", "l7" }));
    EXPECT_EQ(shown("cs2"), (QStringList { "l2", "l5", "l6" }));
    EXPECT_TRUE(shown("cs5").isEmpty());
    EXPECT_EQ(m_screen->findChild<CountBadge*>("crmFunnelCount")->label(), "8 leads");
    QStringList tools;
    for (const AppIconButton* button : m_screen->findChild<PageHeader*>()->findChildren<AppIconButton*>())
        tools.append(button->toolTip());
    EXPECT_EQ(tools, (QStringList { "Estágios", "Atualizar" }));
    EXPECT_EQ(findNamed<AppIconButton>(m_screen, "crmFunnelStages")->iconName(), u"view_column");
    // Gives an empty text both when the label is missing and when it is blank, so a stage without
    // a sum may be drawn either way and still pass.
    const auto note = [this](const QString& stage) {
        auto* label = m_screen->board()->panel(stage)->header()->findChild<QLabel*>("boardColumnNote");
        return label ? label->text() : QString();
    };
    // formatCents takes hundredths, so 210050 stands for 2100.50. Building the expected text with
    // the same function keeps the currency format out of this test.
    EXPECT_EQ(note("cs2"), formatCents(210050)) << "a sum said with a decimal comma";
    const AppBadge* count = m_screen->board()->panel("cs2")->header()->findChild<AppBadge*>("boardColumnCount");
    ASSERT_TRUE(count) << "the column's count is a badge";
    EXPECT_EQ(count->label(), "3");
    EXPECT_FALSE(m_screen->board()->panel("cs2")->header()->findChild<QWidget*>("boardColumnName")->font().bold());
    EXPECT_EQ(note("cs5"), "");
    // An empty stage says so, and invites the drop while a card is held over it.
    BoardCardList* empty = list("cs5");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->emptyText(), "Sem leads");
    EXPECT_EQ(empty->dropText(), "Soltar aqui");
    auto* delegate = qobject_cast<BoardCardDelegate*>(empty->itemDelegate());
    ASSERT_TRUE(delegate);
    // No real drag runs here, so the board is told by hand which card is held before the enter
    // event is sent. It is cleared again further down, so the pictures show a board at rest.
    m_screen->board()->setDraggingCardId("l1");
    QMimeData* mime = boardCardMime({ "l1", "cs1" });
    const QPoint at = empty->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(empty->viewport(), &enter);
    EXPECT_EQ(delegate->endZoneText(), "Soltar aqui");
    QDragLeaveEvent leave;
    QApplication::sendEvent(empty->viewport(), &leave);
    // Leaving must bring the resting text back; a column that kept the invitation would look like
    // a target after the drag had moved on.
    EXPECT_EQ(delegate->endZoneText(), "Sem leads");
    delete mime;
    m_screen->board()->setDraggingCardId({});
    // Layouts are settled before each picture, because a resize or a changed text otherwise shows
    // in the image half laid out.
    settleLayouts();
    grabToPng(&window(), "crm_funnel_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "crm_funnel_1024");
}

// Tab walks from the header into the board column by column, each column's "Novo lead" before its cards, also
// once the board was read again and its columns' heads were made anew.
TEST_F(CrmFunnelTest, TabWalksEachColumnsHeadThenItsCardsAlsoAfterAReload)
{
    open();
    const QStringList stages { "cs1", "cs2", "cs3", "cs4", "cs5" };
    // The stops are looked up anew on each call. Reading the board again makes new column heads,
    // so pointers kept from the first round would point to widgets that are gone.
    const auto expected = [&] {
        QList<QWidget*> stops;
        for (const QString& stage : stages) {
            BoardColumnPanel* panel = m_screen->board()->panel(stage);
            stops.append(panel->header()->findChild<AppIconButton*>("crmFunnelNewLead"));
            stops.append(panel->cardList());
        }
        return stops;
    };
    // Sets the focus on the first stop and then presses Tab on whatever has the focus, as a user
    // would. Five columns with two stops each, plus the refresh button and the board, make 12
    // stops, so Tab is pressed eleven times.
    const auto walked = [&](QWidget* from, qsizetype count) {
        from->setFocus(Qt::TabFocusReason);
        QList<QWidget*> stops { QApplication::focusWidget() };
        while (stops.size() < count) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            stops.append(QApplication::focusWidget());
        }
        return stops;
    };
    for (const char* moment : { "first read", "read again" }) {
        SCOPED_TRACE(moment);
        // From the header's last tool on, through the board itself (its arrows scroll it).
        QWidget* refresh = findNamed<QWidget>(m_screen, "crmFunnelRefresh");
        const QList<QWidget*> order = QList<QWidget*> { refresh, m_screen->board() } + expected();
        // A button that was not found would sit in the list as a null pointer. Checking that first
        // gives a clear failure instead of a puzzling difference in the order.
        ASSERT_FALSE(order.contains(nullptr));
        EXPECT_EQ(walked(refresh, order.size()), order);
        const qsizetype reads = boardLoads();
        QTest::mouseClick(findNamed<QAbstractButton>(m_screen, "crmFunnelRefresh"), Qt::LeftButton);
        // The count must have grown and loading must be over. Checking the loading alone could
        // pass at once, before the click had started a read.
        ASSERT_TRUE(waitUntil([&] { return boardLoads() > reads && !m_screen->state().isLoading(); }));
        // The state can be ready before the columns are rebuilt, so the new head's button is
        // waited for as well. The panel is looked up in each try because it may be missing in
        // between.
        ASSERT_TRUE(waitUntil([&] {
            BoardColumnPanel* panel = m_screen->board()->panel("cs1");
            QWidget* add = panel ? panel->header()->findChild<AppIconButton*>("crmFunnelNewLead") : nullptr;
            return add && add->isVisible();
        }));
    }
}

// The responsible member's photo, once it came, in the place of the initial.
TEST_F(CrmFunnelTest, TheMemberRowShowsTheMembersPhoto)
{
    // A plain red square, chosen so that the photo can be recognised by colour: its red of 220 and
    // green of 30 meet the limits used in the scan below.
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(QColor(220, 30, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    service().on("GET", "/fotos/bruno.png", FakeAnswer::text(png, 200, "image/png"));
    const CrmLeadCardPainter painter;
    // The address is built from the fake service's own origin, so the photo is fetched from the
    // answer registered above and not from the network.
    const QString photo = service().origin().toString() + QStringLiteral("/fotos/bruno.png");
    const QJsonObject member { { "name", "Bruno" }, { "avatar_url", photo } };
    const QJsonObject lead { { "id", "l9" }, { "name", "Ana" }, { "assigned_user", member } };
    const QFont font;
    const QSize size(280, painter.cardHeight(lead, 280, font));
    // Paints the whole card again on each try, since the photo arrives some time after it was
    // first asked for. The white ground has a green of 255 and so cannot be taken for the photo.
    const auto avatarCentre = [&] {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter on(&image);
        painter.paintCard(on, QRect(QPoint(), size), lead, BoardCardPaintState {}, font);
        // Painting is ended before the pixels are read, so the scan sees the finished picture.
        on.end();
        // The avatar is the first thing of its row, under the name.
        for (int y = 0; y < size.height(); ++y) {
            // One column of pixels, 20 from the left, is followed from top to bottom. The exact
            // height of the member row is left open, so a change to the rows above does not break
            // the test.
            const QColor pixel = image.pixelColor(20, y);
            if (pixel.red() > 200 && pixel.green() < 60)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(waitUntil(avatarCentre)) << "the photo is drawn once the cache holds it";
    // The card was painted as often as the wait needed, yet one request must be all that reached
    // the service; a painter that asked on each paint would flood it.
    EXPECT_EQ(service().requestsTo("GET", "/fotos/bruno.png").size(), 1U);
}

// A card's "Excluir" pressed in a hurry asks and sends once (see pressDeleteInAHurry).
TEST_F(CrmFunnelTest, ALeadDeletedFromItsCardInAHurryIsAskedAndSentOnce)
{
    open();
    // Opens the card's right-click menu, triggers its last entry and reports whether it got that
    // far. False means that the card or its menu was not there to press, for instance once the
    // lead has left the column.
    const auto press = [this] {
        BoardCardList* cards = list("cs1");
        const int row = cards ? cards->cardModel()->rowOf("l1") : -1;
        if (row < 0)
            return false;
        const QRect card = cards->cardRectAt(row);
        QContextMenuEvent event(QContextMenuEvent::Mouse, card.center(), cards->viewport()->mapToGlobal(card.center()));
        QApplication::sendEvent(cards->viewport(), &event);
        QMenu* menu = nullptr;
        if (!waitUntil([&menu, cards] { return (menu = cards->findChild<QMenu*>("boardCardMenu")) != nullptr; }))
            return false;
        // Deletion is the last entry of this menu, which the next test checks by its text. The
        // action is triggered directly, so the menu has to be closed by hand afterwards.
        menu->actions().last()->trigger();
        menu->close();
        return true;
    };
    pressDeleteInAHurry(
        { service(), answers(), [this] { return notices(); }, press, QStringLiteral("/v1/crm/leads/l1") });
}

TEST_F(CrmFunnelTest, TheCardsRightClickMenuSetsExcluirApart)
{
    open();
    BoardCardList* cards = list("cs1");
    const QRect card = cards->cardRectAt(cards->cardModel()->rowOf("l1"));
    QContextMenuEvent event(QContextMenuEvent::Mouse, card.center(), cards->viewport()->mapToGlobal(card.center()));
    QApplication::sendEvent(cards->viewport(), &event);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu, cards] { return (menu = cards->findChild<QMenu*>("boardCardMenu")) != nullptr; }));
    const QList<QAction*> actions = menu->actions();
    // Guards the index below: with two entries the separator would be at 0, with fewer the index
    // would be negative.
    ASSERT_GE(actions.size(), 2);
    EXPECT_EQ(actions.last()->text(), "Excluir");
    EXPECT_TRUE(actions.at(actions.size() - 2)->isSeparator());
    menu->close();
}

TEST_F(CrmFunnelTest, ALeadDraggedToAnotherStageGoesLastThereAndItsOwnStageSendsNothing)
{
    open();
    drop("l1", "cs1", "cs1");
    // Lets queued work run first. Without it the check for no request could pass just because a
    // request had not been sent yet.
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("PATCH", "/v1/crm/leads/l1/move").empty()) << "its own column";
    EXPECT_EQ(shown("cs1"), (QStringList { "l1", "l7" }));
    drop("l1", "cs1", "cs3");
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PATCH", "/v1/crm/leads/l1/move").empty(); }));
    EXPECT_EQ(shown("cs3"), (QStringList { "l3", "l8", "l1" })) << "shown at once";
    // The position is the index at the end of the target: "cs3" held "l3" and "l8" at 0 and 1, so
    // the lead that arrives gets 2.
    EXPECT_EQ(service().requestsTo("PATCH", "/v1/crm/leads/l1/move").back().json().toObject(),
        (QJsonObject { { "stage_id", "cs3" }, { "position", 2 } }));
    drop("l7", "cs1", "cs5");
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PATCH", "/v1/crm/leads/l7/move").empty(); }));
    EXPECT_EQ(service().requestsTo("PATCH", "/v1/crm/leads/l7/move").back().json().toObject().value(u"position"), 0)
        << "an empty stage";
    // Waits until nothing is loading, so the checks that follow see the settled board and not just
    // the quick local move. Both leads of "cs1" have left by then.
    ASSERT_TRUE(waitUntil([this] { return shown("cs5") == QStringList { "l7" } && !m_screen->state().isLoading(); }));
    EXPECT_EQ(shown("cs3"), (QStringList { "l3", "l8", "l1" }));
    EXPECT_TRUE(shown("cs1").isEmpty());

    // The two places that name the stage disagree on purpose: stage_id says "cs1", the embedded
    // stage says "cs3". A move to "cs3" must count as no move, so moveLead answers false and
    // nothing is sent.
    const QJsonObject stale { { "id", "l3" }, { "stage_id", "cs1" }, { "stage", QJsonObject { { "id", "cs3" } } } };
    EXPECT_FALSE(m_screen->state().moveLead(stale, QStringLiteral("cs3"), 3))
        << "the embedded stage is the lead's own, whatever its stage_id says";
    EXPECT_TRUE(service().requestsTo("PATCH", "/v1/crm/leads/l3/move").empty());
}

TEST_F(CrmFunnelTest, ARefusedMoveIsToldAndTheLeadGoesBack)
{
    // The refusal is switched on in the service's stored data before the screen opens. The move
    // then goes through the service's ordinary path and comes back with its own reason.
    devService().store().update(
        QStringLiteral("crm_demo_switches"), QStringLiteral("lead_move"), QJsonObject { { "refuse", true } });
    open();
    const qsizetype loads = boardLoads();
    drop("l2", "cs2", "cs4");
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PATCH", "/v1/crm/leads/l2/move").empty(); }));
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(
            "Erro ao mover lead: Este lead está travado para revisão e não pode mudar de estágio.");
    }));
    // Asks for a new read as well as for the lead in its old column. The lead alone might be seen
    // there before the move was ever shown, and would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return boardLoads() > loads && shown("cs2").contains("l2"); }));
    EXPECT_FALSE(shown("cs4").contains("l2"));
}

TEST_F(CrmFunnelTest, RestoringTheDefaultMovesTheOtherStagesLeadsWhereChosen)
{
    open();
    ASSERT_NO_FATAL_FAILURE(askToRestore());
    AppFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    QStringList texts;
    // The texts of the dialog's labels are gathered and compared whole, so the test does not
    // depend on which label holds which sentence.
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains("Os estágios voltarão para: Novo, Contato, Proposta e Fechado."));
    EXPECT_TRUE(texts.contains("5 leads serão movidos de estágios personalizados."));
    ASSERT_TRUE(chooseOption(dialog->findChild<AppSelectField*>("crmRestoreOrphanTarget"), "Contato"));
    ASSERT_TRUE(click(dialog, "Restaurar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Funil restaurado para o padrão."); }));
    // The chosen target travels as a stage name, not as an id.
    EXPECT_EQ(service().requestsTo("POST", "/v1/crm/stages/restore-default").back().json().toObject(),
        (QJsonObject { { "orphan_stage_name", "Contato" } }));
    // Four columns are the sign that the default stages have replaced the old ones. The wait also
    // covers loading, because the column data is read right after it.
    ASSERT_TRUE(
        waitUntil([this] { return m_screen->board()->columns().size() == 4 && !m_screen->state().isLoading(); }));
    const BoardColumnData contact = m_screen->board()->columns().at(1);
    EXPECT_EQ(contact.column.value(u"name"), "Contato");
    // Five leads were announced as moving and five are found here, so the chosen stage received
    // them all and held none besides. "Proposta" is a default stage, so its two leads must stay
    // where they were, in the same order.
    EXPECT_EQ(contact.storedCardIds.size(), 5);
    EXPECT_EQ(m_screen->board()->columns().at(2).storedCardIds, (QStringList { "l3", "l8" }))
        << "Proposta kept its leads";
}

TEST_F(CrmFunnelTest, TheRestoreDialogNamesTheFourDefaultStagesWhateverThePreviewLists)
{
    // The preview answered here lists two of the four default stages. The sentence in the dialog
    // must still name all four, while the choice of target offers just the two listed.
    service().replace("GET", QStringLiteral("/v1/crm/stages/restore-default/preview"),
        FakeAnswer::json(QJsonObject { { "has_changes", true }, { "orphan_lead_count", 1 },
            { "default_stages",
                QJsonArray { QJsonObject { { "name", "Novo" } }, QJsonObject { { "name", "Fechado" } } } } }));
    open();
    ASSERT_NO_FATAL_FAILURE(askToRestore());
    AppFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains("Os estágios voltarão para: Novo, Contato, Proposta e Fechado."));
    EXPECT_TRUE(texts.contains("1 lead será movido de estágios personalizados."));
    QStringList offered;
    for (const AppSelectOption& option : dialog->findChild<AppSelectField*>("crmRestoreOrphanTarget")->options())
        offered.append(option.value.toString());
    EXPECT_EQ(offered, (QStringList { "Novo", "Fechado" }));
    // Leaves the restore unconfirmed, since this test is about the dialog's contents alone.
    ASSERT_TRUE(click(dialog, "Cancelar"));
}

TEST_F(CrmFunnelTest, ARefusedRestoreIsToldWithTheServicesReason)
{
    // The two requests that can be refused on the way to a restore: the restore itself, after the
    // confirmation, and the preview that comes before it. Both must be told with the same opening
    // words followed by the service's reason.
    const struct
    {
        QByteArray method;
        QString path;
        QString reason;
    } cases[] = {
        { "POST", QStringLiteral("/v1/crm/stages/restore-default"),
            QStringLiteral("Funil bloqueado por outra edição.") },
        // Last: a refused preview stays refused.
        { "GET", QStringLiteral("/v1/crm/stages/restore-default/preview"),
            QStringLiteral("Prévia indisponível agora.") },
    };
    open();
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.path.toStdString());
        service().replace(
            refused.method, refused.path, FakeAnswer::json(QJsonObject { { "message", refused.reason } }, 409));
        ASSERT_NO_FATAL_FAILURE(askToRestore());
        // Just the refused restore gets as far as the confirmation. With the preview refused there
        // is no dialog to confirm, and the notice must follow straight from pressing the button.
        if (refused.method == "POST") {
            AppFormDialog* dialog = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
            ASSERT_TRUE(click(dialog, "Restaurar"));
        }
        const QString told = QStringLiteral("Erro ao restaurar funil: ") + refused.reason;
        EXPECT_TRUE(waitUntil([&] { return notices().contains(told); })) << notices().join(u'|').toStdString();
    }
    // Checked after both rounds, so neither refusal may have been followed by the message of
    // success.
    EXPECT_FALSE(notices().contains("Funil restaurado para o padrão."));
}

// A restore whose answer was lost may have happened: it is said as unconfirmed and the board is read again.
TEST_F(CrmFunnelTest, ARestoreWhoseAnswerWasLostReadsTheBoardAgain)
{
    open();
    service().injectFault("POST", "/v1/crm/stages/restore-default", { FakeFault::Kind::dropAfterWork });
    ASSERT_NO_FATAL_FAILURE(askToRestore());
    AppFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    // The count is taken with the confirmation already open, so reads made by opening the screen
    // and the dialogs are not mistaken for the one that must follow the lost answer.
    const qsizetype loads = boardLoads();
    ASSERT_TRUE(click(dialog, "Restaurar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(u'|').toStdString();
    EXPECT_TRUE(waitUntil([&] { return boardLoads() > loads; })) << "the board shows what the service keeps";
    EXPECT_FALSE(notices().contains("Funil restaurado para o padrão."));
}

// A restore on its way is not offered again: the stages dialog opened meanwhile has "Restaurar padrão" off.
TEST_F(CrmFunnelTest, ARestoreOnItsWayIsNotOfferedAgain)
{
    open();
    // An answer that never comes keeps the restore under way for the rest of the test, so there is
    // no race between its end and the check of the button.
    service().replace("POST", "/v1/crm/stages/restore-default", FakeAnswer::hanging());
    ASSERT_NO_FATAL_FAILURE(askToRestore());
    AppFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    ASSERT_TRUE(click(dialog, "Restaurar"));
    // The request must have left before the stages dialog is opened again; otherwise the button
    // might be seen still enabled for a restore that had not begun.
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/crm/stages/restore-default").empty(); }));
    QTest::mouseClick(findNamed<QAbstractButton>(m_screen, "crmFunnelStages"), Qt::LeftButton);
    CrmFunnelStagesDialog* stages = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (stages = visibleDialog<CrmFunnelStagesDialog>()) != nullptr; }));
    QAbstractButton* restore = findNamed<QAbstractButton>(stages, "crmStagesRestore");
    ASSERT_TRUE(restore);
    EXPECT_FALSE(restore->isEnabled());
    EXPECT_TRUE(findNamed<QAbstractButton>(stages, "crmStagesAdd")->isEnabled()) << "the rest of the dialog works";
    ASSERT_TRUE(click(stages, "Fechar"));
    // One request in all: opening the dialog a second time must not have sent another restore.
    EXPECT_EQ(service().requestsTo("POST", "/v1/crm/stages/restore-default").size(), 1u);
}

TEST_F(CrmFunnelTest, ANewLeadGoesIntoItsColumnsStage)
{
    open();
    // The button pressed belongs to the head of "cs2", and the dialog is given no stage by the
    // test. The stage_id in the request therefore has to come from the column.
    QTest::mouseClick(
        m_screen->board()->panel("cs2")->header()->findChild<AppIconButton*>("crmFunnelNewLead"), Qt::LeftButton);
    CrmNewLeadDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<CrmNewLeadDialog>()) != nullptr; }));
    type(dialog->nameField(), "Renata Campos");
    // The field takes digits as hundredths: "150000" is 1500.00, so the request must carry 1500.0
    // as a number. Reading the digits as whole units would make the lead a hundred times too dear.
    type(dialog->valueField(), "150000");
    ASSERT_TRUE(click(dialog, "Criar"));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/crm/leads").empty(); }));
    const QJsonObject body = service().requestsTo("POST", "/v1/crm/leads").back().json().toObject();
    EXPECT_EQ(body.value(u"stage_id"), "cs2");
    EXPECT_EQ(body.value(u"name"), "Renata Campos");
    EXPECT_EQ(body.value(u"value").toDouble(), 1500.0);
    // The column held three leads; the reload shows the new one beside them.
    ASSERT_TRUE(waitUntil([this] { return shown("cs2").size() == 4; })) << shown("cs2").join(u',').toStdString();
}

TEST_F(CrmFunnelTest, MarkingALeadLostWithoutAReasonFromItsMenu)
{
    open();
    ASSERT_TRUE(
        chooseMenuEntry(list("cs1")->viewport(), partOf("cs1", "l1", crmLeadCardPart::more), "Marcar como perdido"));
    // Waits inside a lambda called on the spot, so the result can be kept in one variable. A wait
    // that runs out gives null, which the assertion after it catches.
    auto* reason = [] {
        CrmLossReasonDialog* found = nullptr;
        waitUntil([&found] { return (found = visibleDialog<CrmLossReasonDialog>()) != nullptr; });
        return found;
    }();
    ASSERT_TRUE(reason);
    ASSERT_TRUE(click(reason, "Marcar como perdido"));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PATCH", "/v1/crm/leads/l1/status").empty(); }));
    const QJsonObject body = service().requestsTo("PATCH", "/v1/crm/leads/l1/status").back().json().toObject();
    EXPECT_EQ(body.value(u"status"), "lost");
    // The key has to be there with an empty text. A missing key would read as undefined, which is
    // not equal to an empty string.
    EXPECT_EQ(body.value(u"lost_reason"), QJsonValue(QString())) << "\"Não informar\" is an empty reason";
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Lead marcado como perdido."); }));
}

TEST_F(CrmFunnelTest, TheCardMenuMarksItsWhatsAppEntryWithTheMessengersMark)
{
    open();
    QTest::mouseClick(list("cs1")->viewport(), Qt::LeftButton, {}, partOf("cs1", "l1", crmLeadCardPart::more));
    QMenu* popup = nullptr;
    // The menu is found as the application's active popup, so this also shows that the click
    // really opened it on screen.
    ASSERT_TRUE(waitUntil([&popup] { return (popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    const QList<QAction*> entries = popup->actions();
    const auto whatsapp = std::find_if(entries.cbegin(), entries.cend(),
        [](const QAction* action) { return action->text() == u"Conversar no WhatsApp"; });
    ASSERT_NE(whatsapp, entries.cend());
    // Icons have no comparison of their own, so both are drawn at 18 pixels and the images
    // compared. That catches a wrong colour as well as a wrong symbol.
    EXPECT_EQ(
        (*whatsapp)->icon().pixmap(18).toImage(), themedIcon(u"chat", QColor(0x25, 0xD3, 0x66)).pixmap(18).toImage());
    // Counts each entry with an icon, the WhatsApp one included, so 1 means that no other entry
    // has any.
    const auto others = std::count_if(entries.cbegin(), entries.cend(),
        [](const QAction* action) { return !action->isSeparator() && !action->icon().isNull(); });
    EXPECT_EQ(others, 1) << "the other entries stay plain text";
    popup->close();
}

TEST_F(CrmFunnelTest, ConvertingALeadAsksForAWholeCpfAndOffersToSchedule)
{
    CrmConvertLeadDialog* dialog = openConversion();
    ASSERT_TRUE(dialog);
    QPushButton* birth = dialog->birthDateButton();
    EXPECT_EQ(birth->text(), "Data de nascimento (opcional)");
    // A birth date's calendar opens decades back rather than on today, also once a day was picked.
    const auto openCalendar = [&]() -> QCalendarWidget* {
        QTest::mouseClick(birth, Qt::LeftButton);
        AppDialog* calendar = nullptr;
        if (!waitUntil([&] { return (calendar = visibleDialog<AppDialog>({ dialog })) != nullptr; }))
            return nullptr;
        return calendar->findChild<QCalendarWidget*>("appDatePickerCalendar");
    };
    QCalendarWidget* calendar = openCalendar();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->selectedDate(), QDate(1990, 1, 1));
    EXPECT_EQ(calendar->minimumDate(), QDate(1900, 1, 1));
    // The latest day is today by the clinic's clock, read from the provider and not from the
    // system, so the limit follows the same day as the rest of the program.
    EXPECT_EQ(calendar->maximumDate(), readProvider(clinicClockProvider).today());
    calendar->setSelectedDate(QDate(1985, 5, 15));
    ASSERT_TRUE(click(calendar->window(), "OK"));
    ASSERT_TRUE(waitUntil([&] { return birth->text() == u"Nascimento: 15/05/1985"; }));
    // Opened again after 15/05/1985 was picked, the calendar starts on 01/01/1990 once more. The
    // picked day is kept on the button and not in the calendar.
    calendar = openCalendar();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->selectedDate(), QDate(1990, 1, 1));
    ASSERT_TRUE(click(calendar->window(), "Cancelar"));
    ASSERT_TRUE(waitUntil([&] { return !calendar->isVisible(); }));
    EXPECT_EQ(birth->text(), "Nascimento: 15/05/1985") << "dismissing keeps the day picked";
    grabToPng(dialog, "crm_convert_lead");
    EXPECT_TRUE(dialog->cpfField()->inputMethodHints().testFlag(Qt::ImhDigitsOnly)) << "a CPF is typed as digits";
    // Six digits of the eleven a CPF has. The dialog must stop this itself, so no request may go
    // out, which is checked once queued work has run.
    type(dialog->cpfField(), "123456");
    ASSERT_TRUE(click(dialog, "Converter"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("POST", "/v1/crm/leads/l3/convert").empty()) << "a CPF cut short is a field error";
    // Eleven equal digits are long enough to pass the length check. They even satisfy the
    // check-digit sums, 54 × 10 mod 11 = 1 and 65 × 10 mod 11 = 1, so they have to be refused as a
    // repeated digit.
    retype(dialog->cpfField(), "11111111111");
    ASSERT_TRUE(click(dialog, "Converter"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Erro ao converter lead: CPF inválido."); }));
    EXPECT_TRUE(dialog->isVisible()) << "stays open with what was typed";
    EXPECT_EQ(dialog->cpfField()->text(), "111.111.111-11");
    // A number with correct check digits: the weighted sum of the first nine digits is 295, and
    // 2950 mod 11 = 2; with that digit added the sum is 347, and 3470 mod 11 = 5. Hence the ending
    // 25.
    retype(dialog->cpfField(), "52998224725");
    ASSERT_TRUE(click(dialog, "Converter"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Paciente cadastrado a partir do lead."); }));
    // The CPF is sent with its punctuation, as the field shows it, while the date changes from the
    // button's day-first form to year-month-day.
    EXPECT_EQ(service().requestsTo("POST", "/v1/crm/leads/l3/convert").back().json().toObject(),
        (QJsonObject { { "cpf", "529.982.247-25" }, { "birth_date", "1985-05-15" } }));
    // The patient's id is made by the service during the conversion, so it is read back from the
    // stored lead. Going through a variant gives a text whether the id is stored as a number or as
    // a string.
    const QString patientId = devService()
                                  .store()
                                  .find(QStringLiteral("crm_leads"), QStringLiteral("l3"))
                                  ->value(u"converted_patient_id")
                                  .toVariant()
                                  .toString();
    ASSERT_FALSE(patientId.isEmpty());
    ASSERT_TRUE(click(&window(), "Agendar"));
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), "/agenda?patient=" + patientId);
}

TEST_F(CrmFunnelTest, AConversionLeftAfterALostAnswerHasTheBoardReadAgain)
{
    CrmConvertLeadDialog* dialog = openConversion();
    ASSERT_TRUE(dialog);
    service().injectFault("POST", "/v1/crm/leads/l3/convert", { FakeFault::Kind::dropAfterWork });
    // Confirmed with the CPF left empty. That is allowed, unlike a CPF cut short, so the request
    // goes out and meets the fault.
    ASSERT_TRUE(click(dialog, "Converter"));
    const QString unknown = unconfirmedSaveText(nullptr);
    // The notice may appear on the window or on the dialog itself, and either place will do.
    ASSERT_TRUE(waitUntil([&] { return notices().contains(unknown) || noticesOn(*dialog).contains(unknown); }));
    // Counted after the notice and before leaving, so the growth awaited below can be put down to
    // closing the dialog.
    const qsizetype loads = boardLoads();
    // The button may still be disabled while the conversion is winding up, so the click waits
    // until it can be pressed.
    ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CrmConvertLeadDialog>() == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return boardLoads() > loads; }))
        << "the lead may be converted: the board is read again";
    EXPECT_FALSE(notices().contains(QStringLiteral("Lead convertido em paciente.")));
}

namespace {

// Drives the patient funnel inside the test window. Here SetUp() already shows the screen, so a
// test that replaces the board's answer must have the board read again before it sees the change.
class PatientFunnelTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
        m_screen = show(new PatientFunnelScreen);
        // "pf1" starts with two patients. A failed assertion here keeps the test body from running
        // on a board that never loaded.
        ASSERT_TRUE(waitUntil([this] { return cards("pf1").size() == 2; }));
    }

    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // The ids in the order of the column's model. Visibility is not looked at, so a missing column
    // and an empty one both give an empty list.
    QStringList cards(const QString& stageId) const
    {
        QStringList ids;
        if (BoardCardList* list = m_screen->board()->cardList(stageId)) {
            for (const QJsonObject& card : list->cardModel()->cards())
                ids.append(card.value(u"id").toString());
        }
        return ids;
    }

    // Clicks the card's part, found where the painter draws it.
    QPoint partOf(const QString& stageId, const QString& cardId, const QString& part) const
    {
        // Works out a point in the list's viewport and leaves the click to the caller. It does not
        // scroll, so the card has to be in view already; the card's corner turns the part's
        // position into viewport coordinates.
        BoardCardList* list = m_screen->board()->cardList(stageId);
        const int row = list->cardModel()->rowOf(cardId);
        const QRect card = list->cardRectAt(row);
        return card.topLeft()
            + list->painter()->partRect(list->cardModel()->cards().at(row), card.size(), part, list->font()).center();
    }

    PatientFunnelScreen* m_screen = nullptr;
};

} // namespace

TEST_F(PatientFunnelTest, APatientIsAddedMovedAndResolved)
{
    EXPECT_EQ(m_screen->findChild<CountBadge*>("patientFunnelCount")->label(), "3 pacientes");
    // Checked at two window sizes, because the columns must keep their 300 pixels at both instead
    // of stretching or shrinking with the window.
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        settleLayouts();
        for (BoardColumnPanel* panel : m_screen->board()->panels()) {
            EXPECT_EQ(panel->width(), 300) << "columns keep their width on a wide window";
            QWidget* head = panel->header();
            EXPECT_EQ(head->findChild<QWidget*>("boardColumnName")->font().weight(), QFont::Bold);
            const QColor stage = head->findChild<ColorDot*>()->color();
            const QImage drawn = head->grab().toImage();
            // One pixel below the top edge, in the middle: inside the coloured band and above the
            // head's contents.
            const QPoint middle(head->width() / 2, 1);
            // A grabbed image is measured in device pixels. On a screen with a ratio of 2 the
            // point (150, 1) lies at (300, 2), and without the factor the sample would land in the
            // wrong place.
            EXPECT_EQ(drawn.pixelColor(middle * drawn.devicePixelRatio()).rgb(), stage.rgb())
                << "a band of the stage's colour along the top";
            // Three pixels from the right edge and halfway down, where the head's ground shows
            // beside its contents. It must differ from the full colour, or the band would not
            // stand out.
            const QPoint below(head->width() - 3, head->height() / 2);
            EXPECT_NE(drawn.pixelColor(below * drawn.devicePixelRatio()).rgb(), stage.rgb()) << "a light tint under it";
        }
        grabToPng(&window(), QStringLiteral("patient_funnel_%1").arg(size.width()));
    }
    QTest::mouseClick(findNamed<QAbstractButton>(m_screen, "patientFunnelAdd"), Qt::LeftButton);
    PatientFunnelAddDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PatientFunnelAddDialog>()) != nullptr; }));
    EXPECT_FALSE(button(dialog, "Adicionar")->isEnabled()) << "no patient chosen yet";
    type(dialog->patientSearch()->field(), "João");
    ASSERT_TRUE(waitUntil([&] { return !listedTitles(dialog->patientSearch()->results()).isEmpty(); }));
    const QStringList found = listedTitles(dialog->patientSearch()->results());
    // The row is looked up by the start of its text, so it does not matter where in the results it
    // stands or what follows the name.
    const auto joao
        = std::find_if(found.cbegin(), found.cend(), [](const QString& row) { return row.startsWith(u"João Vitor"); });
    ASSERT_NE(joao, found.cend());
    ASSERT_TRUE(clickListed(dialog->patientSearch()->results(), *joao));
    ASSERT_TRUE(chooseOption(dialog->stageSelect(), "Agendado"));
    // Typed with blanks around it on purpose: the request checked below carries the note without
    // them.
    type(dialog->notesField(), "  Ligar na segunda  ");
    ASSERT_TRUE(click(dialog, "Adicionar"));
    // "pf2" held one patient, so two means that the board took in the new card.
    ASSERT_TRUE(waitUntil([this] { return cards("pf2").size() == 2; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/crm/patient-funnel/cards").back().json().toObject(),
        (QJsonObject { { "patient_id", "4" }, { "stage_id", "pf2" }, { "notes", "Ligar na segunda" } }));

    BoardCardList* first = m_screen->board()->cardList("pf1");
    ASSERT_TRUE(
        chooseMenuEntry(first->viewport(), partOf("pf1", "pc1", patientFunnelCardPart::menu), "Mover p/ Concluído"));
    ASSERT_TRUE(waitUntil([this] { return cards("pf3") == QStringList { "pc1" }; }));
    // Unlike a lead's move, this one carries just the stage and no position.
    EXPECT_EQ(service().requestsTo("PATCH", "/v1/crm/patient-funnel/cards/pc1/move").back().json().toObject(),
        (QJsonObject { { "stage_id", "pf3" } }));
    // The list is fetched after the move, and the card is then looked for under its new stage.
    BoardCardList* done = m_screen->board()->cardList("pf3");
    ASSERT_TRUE(chooseMenuEntry(
        done->viewport(), partOf("pf3", "pc1", patientFunnelCardPart::menu), "Resolver (sair do funil)"));
    ASSERT_TRUE(waitUntil([this] { return cards("pf3").isEmpty(); }));
    // The count starts at 3, goes to 4 with the patient added and comes back to 3 with the one
    // resolved. The move in between changes nothing.
    EXPECT_EQ(m_screen->findChild<CountBadge*>("patientFunnelCount")->label(), "3 pacientes");
}

TEST_F(PatientFunnelTest, ANamelessCardsCallIsThePatients)
{
    BoardCardList* list = m_screen->board()->cardList("pf1");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, partOf("pf1", "pc3", patientFunnelCardPart::call));
    CrmCallDialog* call = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (call = visibleDialog<CrmCallDialog>()) != nullptr; }));
    // The call dialog serves leads and patients alike, so a card without a name needs the fallback
    // word of its own funnel.
    EXPECT_TRUE(shows(call, "Paciente"));
    EXPECT_FALSE(shows(call, "Lead"));
    // Shows that the dialog works on the patient behind the card: "pc3" is the card's id, while
    // the history is read for patient 2.
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/crm/patients/2/interactions").empty(); }));
}

// Stage colours are read the program's one way, the accent standing in for one that cannot be; an empty stage
// shows a dash; a card's menu offers every stage but its own, then resolving.
TEST_F(PatientFunnelTest, ColumnsWearTheirColoursOrTheAccentsAndMenusSkipTheCardsOwnStage)
{
    const QJsonObject card { { "id", "c1" }, { "stage_id", "s1" }, { "patient_id", "7" } };
    // This card lies in the list of "s2" but names a stage that is not on the board. It shows that
    // the menu goes by the card's own stage_id and not by the column the card was delivered in.
    const QJsonObject stray { { "id", "c2" }, { "stage_id", "gone" }, { "patient_id", "8" } };
    // The four spellings a colour can take: with a hash, without one and in small letters, one
    // digit short, and missing. The first two must give the same colour, the last two the accent.
    const QJsonArray stages {
        QJsonObject { { "id", "s1" }, { "name", "Um" }, { "color", "#1E88E5" }, { "cards", QJsonArray { card } } },
        QJsonObject { { "id", "s2" }, { "name", "Dois" }, { "color", "1e88e5" }, { "cards", QJsonArray { stray } } },
        QJsonObject { { "id", "s3" }, { "name", "Três" }, { "color", "#1E88E" }, { "cards", QJsonArray {} } },
        QJsonObject { { "id", "s4" }, { "name", "Quatro" } },
    };
    service().replace("GET", "/v1/crm/patient-funnel/board", FakeAnswer::json(QJsonObject { { "stages", stages } }));
    QTest::mouseClick(findNamed<QAbstractButton>(m_screen, "patientFunnelRefresh"), Qt::LeftButton);
    // "s4" exists just in the replaced answer, so its list shows that the new board has arrived.
    ASSERT_TRUE(waitUntil([this] { return m_screen->board()->cardList("s4") != nullptr; }));
    const QColor accent = currentAccent().primary;
    const struct
    {
        const char* stage;
        QColor dot;
        QString empty;
    } expected[] = {
        { "s1", QColor(0x1E, 0x88, 0xE5), QString() },
        { "s2", QColor(0x1E, 0x88, 0xE5), QString() },
        { "s3", accent, QStringLiteral("—") },
        { "s4", accent, QStringLiteral("—") },
    };
    for (const auto& column : expected) {
        BoardCardList* list = m_screen->board()->cardList(QString::fromLatin1(column.stage));
        ASSERT_TRUE(list) << column.stage;
        const QList<BoardColumnPanel*> panels = m_screen->board()->panels();
        // The panel is found through the list it holds, so the colour dot and the empty text
        // checked below belong to the same column.
        const auto panel = std::find_if(
            panels.cbegin(), panels.cend(), [list](BoardColumnPanel* shown) { return shown->cardList() == list; });
        ASSERT_NE(panel, panels.cend());
        auto* dot = (*panel)->header()->findChild<ColorDot*>();
        ASSERT_TRUE(dot) << column.stage;
        EXPECT_EQ(dot->color(), column.dot) << column.stage;
        // A column with cards counts as an empty text whatever its list would say, so the dash is
        // asked for in the empty columns alone.
        EXPECT_EQ(list->cardModel()->cards().isEmpty() ? list->emptyText() : QString(), column.empty) << column.stage;
    }

    // Both cards are put to the same painter, that of "s1", so a difference between their menus
    // comes from the cards and not from the column.
    const auto labels = [this](const QJsonObject& shown) {
        QStringList texts;
        for (const BoardCardMenuEntry& entry : m_screen->board()->cardList("s1")->painter()->menuEntries(shown))
            texts.append(entry.label);
        return texts;
    };
    EXPECT_EQ(labels(card),
        (QStringList { "Mover p/ Dois", "Mover p/ Três", "Mover p/ Quatro", "Resolver (sair do funil)" }));
    // With its own stage not on the board there is nothing to leave out, so all four moves are
    // offered.
    EXPECT_EQ(labels(stray),
        (QStringList {
            "Mover p/ Um", "Mover p/ Dois", "Mover p/ Três", "Mover p/ Quatro", "Resolver (sair do funil)" }));
}

// A lead's editor and a column's new-lead dialog read the service before they show: a second click meanwhile
// opens no second dialog.
TEST_F(CrmFunnelTest, ADoubleClickOpensOneLeadDialog)
{
    // Counts the visible windows of one class. The cast gives null for a widget of another class,
    // and hidden dialogs waiting for deletion are left out.
    const auto shownDialogs = [](const QMetaObject& kind) {
        int shown = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            shown += kind.cast(widget) && widget->isVisible() ? 1 : 0;
        return shown;
    };
    open();
    BoardCardList* cards = list("cs1");
    const int row = cards->cardModel()->rowOf("l1");
    const QRect card = cards->cardRectAt(row);
    QPoint body;
    // Goes down the card in steps of 2 pixels, 12 from its left edge, until the painter reports no
    // part there. A click on a painted button would start that button's action instead of opening
    // the editor.
    for (int y = card.top() + 4; y < card.bottom() && body.isNull(); y += 2) {
        const QPoint at(card.left() + 12, y);
        if (cards->painter()
                ->partAt(cards->cardModel()->cards().at(row), card.size(), at - card.topLeft(), cards->font())
                .isEmpty())
            body = at;
    }
    ASSERT_FALSE(body.isNull());
    // Two separate clicks with no event processing asked for in between, so the second comes while
    // the editor is still reading the service.
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, body);
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, body);
    CrmLeadEditorDialog* editor = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (editor = visibleDialog<CrmLeadEditorDialog>()) != nullptr; }));
    // Gives a second dialog the chance to appear before the count; counting at once could miss one
    // that was just about to open.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownDialogs(CrmLeadEditorDialog::staticMetaObject), 1);
    editor->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CrmLeadEditorDialog>() == nullptr; }));

    auto* add = m_screen->board()->panel("cs2")->header()->findChild<AppIconButton*>("crmFunnelNewLead");
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::mouseClick(add, Qt::LeftButton);
    CrmNewLeadDialog* created = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (created = visibleDialog<CrmNewLeadDialog>()) != nullptr; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownDialogs(CrmNewLeadDialog::staticMetaObject), 1);
    const QPointer<CrmNewLeadDialog> closing(created);
    created->reject();
    // Waits until the dialog is destroyed, not merely hidden, so the click after it meets a screen
    // that has finished with the first dialog.
    ASSERT_TRUE(waitUntil([&closing] { return closing.isNull(); }));
    // Once closed, the next click opens it again.
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CrmNewLeadDialog>() != nullptr; }));
}

// A status whose answer was lost may be stored: said as unconfirmed (not as done), and the board read again.
// A card's menu entry chosen again while its first write travels sends nothing: a second status change, or a
// second conversation window over the first.
TEST_F(CrmFunnelTest, AMenuEntryChosenAgainWhileItsWriteTravelsSendsNothing)
{
    using namespace std::chrono_literals;
    struct Case
    {
        const char* entry;
        QByteArray method;
        QString path;
    };
    // Two entries that write in different ways, a status change and the opening of a conversation.
    // Both must ignore a second choice while the first is under way.
    const Case cases[] = {
        { "Marcar como ganho", "PATCH", QStringLiteral("/v1/crm/leads/l1/status") },
        { "Conversar no WhatsApp", "POST", QStringLiteral("/v1/crm/leads/l1/whatsapp-conversation") },
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The answer is held back for 3.5 seconds to leave time for choosing the entry again, and
        // is then a refusal, which leaves a notice that can be counted.
        service().replace(
            c.method, c.path, FakeAnswer::json(QJsonObject { { "message", "Lead bloqueado." } }, 422).after(3500ms));
        // Both rounds end in the same message, so the notices are counted from here. If the first
        // round left one, the second waits for two.
        const qsizetype told = notices().filter(u"Lead bloqueado.").size();
        ASSERT_TRUE(chooseMenuEntry(list("cs1")->viewport(), partOf("cs1", "l1", crmLeadCardPart::more), c.entry));
        // The first request must be on its way before the entry is chosen again; otherwise the
        // test would not show that a running write blocks the second.
        ASSERT_TRUE(waitUntil([&] { return service().requestsTo(c.method, c.path).size() == 1; }));
        ASSERT_TRUE(chooseMenuEntry(list("cs1")->viewport(), partOf("cs1", "l1", crmLeadCardPart::more), c.entry));
        ASSERT_TRUE(waitUntil([&] { return notices().filter(u"Lead bloqueado.").size() > told; }));
        EXPECT_EQ(service().requestsTo(c.method, c.path).size(), 1u);
        // A single new notice confirms the single request: a second write would have brought a
        // refusal of its own.
        EXPECT_EQ(notices().filter(u"Lead bloqueado.").size(), told + 1);
    }
}

TEST_F(CrmFunnelTest, AStatusWhoseAnswerWasLostIsToldAsUnconfirmedAndTheBoardReadAgain)
{
    open();
    const qsizetype loads = boardLoads();
    // Notes the newest such notice before acting, so that an older one with the same text cannot
    // end the wait below.
    const int before = newestNotice(ErrorTexts::unconfirmedSave);
    // The path has a placeholder for the id, so the fault meets the status change of whichever
    // lead is chosen.
    service().injectFault("PATCH", QStringLiteral("/v1/crm/leads/{id}/status"), { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(
        chooseMenuEntry(list("cs1")->viewport(), partOf("cs1", "l1", crmLeadCardPart::more), "Marcar como ganho"));
    ASSERT_TRUE(waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; }))
        << notices().join(u'|').toStdString();
    ASSERT_TRUE(waitUntil([&] { return boardLoads() > loads; }));
    EXPECT_FALSE(notices().contains("Lead marcado como ganho."));
    // A lost answer is not a refusal. Telling it as an error would suggest that nothing was
    // stored, which nobody knows at this point.
    EXPECT_FALSE(notices().join(u'|').contains(u"Erro ao atualizar status"));
}

namespace {

// Opens the menu of the list's current card with the menu key and answers its entries' texts (dividers as "|").
QStringList keyboardMenuOf(BoardCardList* cards, const QString& cardId)
{
    cards->setFocus();
    // The menu key acts on the current card, so the focus and the current index are set before it
    // is pressed.
    cards->setCurrentIndex(cards->model()->index(cards->cardModel()->rowOf(cardId), 0));
    QTest::keyClick(cards, Qt::Key_Menu);
    QMenu* menu = nullptr;
    // The menu closed before is deleted later: the shown one is the new one.
    if (!waitUntil([&menu, cards] {
            menu = findNamed<QMenu>(cards, QStringLiteral("boardCardMenu"));
            return menu && menu->isVisible();
        }))
        return {};
    // The menu is left open so that a caller can still trigger an entry, and closing it falls to
    // the caller. If no menu appears the answer is an empty list, which the callers' size checks
    // catch.
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

} // namespace

// The card's buttons are painted: the keyboard reaches them through the menu key, which lists them before the
// card's own menu ("Mais ações" and the right click keep that menu alone).
TEST_F(CrmFunnelTest, TheMenuKeyReachesTheCardsPaintedButtons)
{
    open();
    BoardCardList* cards = list("cs1");
    // "l7" has a conversation and "l1" has none, so the first menu has one entry more before the
    // divider: four buttons against three.
    const QStringList withChat = keyboardMenuOf(cards, "l7");
    ASSERT_GE(withChat.size(), 5);
    EXPECT_EQ(withChat.mid(0, 5),
        (QStringList { "Registrar ligação", "Sugerir resposta com IA", "Interações", "Abrir conversa", "|" }));
    EXPECT_EQ(withChat.last(), "Excluir");
    // Closed before the next menu is asked for, so the search for a visible menu cannot find this
    // one again.
    findNamed<QMenu>(cards, QStringLiteral("boardCardMenu"))->close();
    const QStringList plain = keyboardMenuOf(cards, "l1");
    ASSERT_GE(plain.size(), 4);
    EXPECT_EQ(plain.mid(0, 4), (QStringList { "Registrar ligação", "Sugerir resposta com IA", "Interações", "|" }));
    QMenu* menu = findNamed<QMenu>(cards, QStringLiteral("boardCardMenu"));
    const QList<QAction*> actions = menu->actions();
    const auto history = std::find_if(
        actions.cbegin(), actions.cend(), [](const QAction* action) { return action->text() == u"Interações"; });
    ASSERT_NE(history, actions.cend());
    (*history)->trigger();
    // Triggering an action from code does not close the menu as a click would, and an open popup
    // would stand in the way of the dialog.
    menu->close();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CrmInteractionsDialog>() != nullptr; }));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/crm/leads/l1/interactions").empty(); }));
}

TEST_F(PatientFunnelTest, TheMenuKeyReachesTheCardsCallButton)
{
    BoardCardList* cards = m_screen->board()->cardList("pf1");
    const QStringList entries = keyboardMenuOf(cards, "pc3");
    // Makes sure there are two entries before the first two and the last but one are read.
    ASSERT_GE(entries.size(), 2);
    EXPECT_EQ(entries.mid(0, 2), (QStringList { "Registrar ligação", "|" }));
    EXPECT_EQ(entries.last(), "Resolver (sair do funil)");
    EXPECT_EQ(entries.at(entries.size() - 2), "|") << "the resolve is set apart from the moves, as with the mouse";
    QMenu* menu = findNamed<QMenu>(cards, QStringLiteral("boardCardMenu"));
    // The first entry stands for the painted call button, so triggering it must open the same
    // dialog as clicking that button does.
    menu->actions().first()->trigger();
    menu->close();
    CrmCallDialog* call = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (call = visibleDialog<CrmCallDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(call, "Paciente"));
}

// The card's menu opened again before the service answered: the second choice for that card sends nothing.
TEST_F(PatientFunnelTest, ACardChosenAgainWhileItsResolveRunsSendsOneRequest)
{
    // An answer that never comes keeps the resolve running while the menu is used again.
    service().replace("POST", QStringLiteral("/v1/crm/patient-funnel/cards/{id}/resolve"), FakeAnswer::hanging());
    BoardCardList* first = m_screen->board()->cardList("pf1");
    // The second choice is a different entry on the same card. It must be ignored too, so what
    // blocks it is the card's running change and not a repeat of the same action.
    for (const char* entry : { "Resolver (sair do funil)", "Mover p/ Agendado" }) {
        SCOPED_TRACE(entry);
        ASSERT_TRUE(chooseMenuEntry(first->viewport(), partOf("pf1", "pc1", patientFunnelCardPart::menu), entry));
    }
    ASSERT_TRUE(waitUntil(
        [this] { return !service().requestsTo("POST", "/v1/crm/patient-funnel/cards/pc1/resolve").empty(); }));
    // Lets queued work run, so that a move wrongly sent by the second choice would be on record
    // before the counts are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(service().requestsTo("POST", "/v1/crm/patient-funnel/cards/pc1/resolve").size(), 1u);
    EXPECT_TRUE(service().requestsTo("PATCH", "/v1/crm/patient-funnel/cards/pc1/move").empty());
}

// A card resolved or moved whose answer was lost may be so: said as unconfirmed, and the board read again.
TEST_F(PatientFunnelTest, AResolveWhoseAnswerWasLostIsToldAsUnconfirmedAndTheBoardReadAgain)
{
    const int before = newestNotice(ErrorTexts::unconfirmedSave);
    service().injectFault(
        "POST", QStringLiteral("/v1/crm/patient-funnel/cards/{id}/resolve"), { FakeFault::Kind::dropAfterWork });
    BoardCardList* first = m_screen->board()->cardList("pf1");
    ASSERT_TRUE(chooseMenuEntry(
        first->viewport(), partOf("pf1", "pc1", patientFunnelCardPart::menu), "Resolver (sair do funil)"));
    ASSERT_TRUE(waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; }))
        << notices().join(u'|').toStdString();
    // A warning, neither success nor error, because the outcome is not known.
    EXPECT_EQ(noticeTypeOf(window(), ErrorTexts::unconfirmedSave), AppNoticeType::warning);
    // The service did the work before its answer was lost, so the board read again comes back
    // without the card.
    ASSERT_TRUE(waitUntil([this] { return !cards("pf1").contains("pc1"); })) << cards("pf1").join(u',').toStdString();
}

// Chosen again after a lost answer while the board is still being read, the same resolve or move goes under its
// first key: the service answers as it did, and no failure is told for a change that was made.
TEST_F(PatientFunnelTest, ACardChangeChosenAgainAfterALostAnswerKeepsItsKey)
{
    const struct
    {
        const char* entry;
        QByteArray method;
        QString path;
    } cases[] = {
        { "Mover p/ Agendado", "PATCH", QStringLiteral("/v1/crm/patient-funnel/cards/pc1/move") },
        { "Resolver (sair do funil)", "POST", QStringLiteral("/v1/crm/patient-funnel/cards/pc1/resolve") },
    };
    // With the board's read left hanging, the card stays in "pf1" after each change. That is what
    // lets the same entry be chosen a second time.
    service().replace("GET", "/v1/crm/patient-funnel/board", FakeAnswer::hanging());
    BoardCardList* first = m_screen->board()->cardList("pf1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // A choice made while the card's last change still runs is ignored: chosen until it is sent.
        const auto chooseUntilSent = [&](size_t count) {
            // Chooses the entry again in each try and stops once the service has the wanted number
            // of requests. Whether one choice was taken or ignored does not matter, so its result
            // is not used.
            return waitUntil([&] {
                chooseMenuEntry(first->viewport(), partOf("pf1", "pc1", patientFunnelCardPart::menu), c.entry);
                return service().requestsTo(c.method, c.path).size() >= count;
            });
        };
        service().injectFault(c.method, c.path, { FakeFault::Kind::dropAfterWork });
        ASSERT_TRUE(chooseUntilSent(1));
        ASSERT_TRUE(chooseUntilSent(2)) << "chosen again once its answer was lost";
        const std::vector<RecordedRequest> sent = service().requestsTo(c.method, c.path);
        // The key tells the service that the second request repeats the first, so it can answer as
        // before instead of doing the work twice. A new key would make the repeat a change of its
        // own, which could be refused for a card already moved or resolved.
        EXPECT_EQ(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    }
    EXPECT_TRUE(notices().contains(ErrorTexts::unconfirmedSave));
    EXPECT_FALSE(notices().join(u'|').contains(u"Erro ao")) << notices().join(u'|').toStdString();
}
