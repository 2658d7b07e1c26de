// The clinic's own funnels against the development service: the hub's chips and grid, a funnel's board with
// its cards dragged, advanced, added, edited and taken out, its columns added, renamed, reordered and
// deleted, the funnel renamed and deleted; the patient funnel's columns dialog; the lead funnel's stages
// dialog; and the rules and card look on their own.

#include "core/api/error_texts.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/board/board_card_list.h"
#include "core/widgets/board/board_card_mime.h"
#include "core/widgets/board/board_card_model.h"
#include "core/widgets/board/board_column_panel.h"
#include "core/widgets/board/board_view.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/color/app_color_picker_field.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/crm/models/crm_custom_funnel_rules.h"
#include "features/crm/screens/crm_custom_funnel_board.h"
#include "features/crm/screens/crm_funnel_hub.h"
#include "features/crm/screens/crm_funnel_screen.h"
#include "features/crm/screens/patient_funnel_screen.h"
#include "features/crm/widgets/crm_funnel_card_edit_dialog.h"
#include "features/crm/widgets/crm_funnel_card_painter.h"
#include "features/crm/widgets/crm_funnel_stages_dialog.h"
#include "features/crm/widgets/crm_funnel_subject_picker.h"
#include "features/crm/widgets/crm_funnel_tile.h"
#include "features/crm/widgets/crm_stage_edit_dialog.h"
#include "features/crm/widgets/crm_stages_quick_dialog.h"
#include "features/crm/widgets/crm_subject_search.h"
#include "features/crm/widgets/patient_funnel_add_dialog.h"
#include "features/crm/widgets/patient_funnel_columns_dialog.h"
#include "features/document_folders/name_prompt.h"

#include "lost_answers.h"
#include "manual_clock.h"
#include "restyle_counter.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QDropEvent>
#include <QFont>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <functional>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

// Checks the funnels at two levels: plain rules called with literal values, then pages driven in a
// window against the development service. The page cases share one fixture, whose manual clock
// moves the search pause and whose helpers open the hub, a board or a dialog and click the painted
// parts of cards. A case queues the answer to a prompt before the press that opens it, waits until
// the board has settled with the expected content, and then compares requests, store and widgets.
// Lost answers are injected per path, so a case can tell what was stored from what was said.
TEST(CrmCustomFunnelRules, TheHubsLayoutAndItsWords)
{
    // The number counts the clinic's own funnels, without the built-in one: six still fit as chips
    // and the seventh turns the hub into a grid.
    EXPECT_FALSE(crmFunnelHubUsesGrid(6));
    EXPECT_TRUE(crmFunnelHubUsesGrid(7));
    // Each break is checked from both sides or at its first pixel: 639 gives one column and 640
    // gives two, 1280 gives four, and 4000 still gives four because the count is capped.
    const std::pair<int, int> columns[] = { { 300, 1 }, { 639, 1 }, { 640, 2 }, { 1000, 3 }, { 1280, 4 }, { 4000, 4 } };
    for (const auto& [width, count] : columns)
        EXPECT_EQ(crmFunnelGridColumns(width), count) << width;
    // The gaps take 24 px from the row before it is shared: 1000 - 24 = 976, and 976 / 3 is 325 in
    // whole pixels. Three tiles and their gaps then need 999 px, so rounding down keeps the row
    // from wrapping.
    EXPECT_EQ(crmFunnelTileWidth(1000, 3), (1000 - 24) / 3);
    EXPECT_EQ(crmFunnelCountText(1, crmFunnelNoun("lead")), "1 lead");
    EXPECT_EQ(crmFunnelCountText(0, crmFunnelNoun("lead")), "0 leads");
    EXPECT_EQ(crmFunnelCountText(2, crmFunnelNoun("patient")), "2 pacientes");
    EXPECT_EQ(crmFunnelNoun("whatever"), "paciente") << "any kind but lead holds patients";
    EXPECT_EQ(crmFunnelDeleteText("Implantes", "lead"),
        "O funil \"Implantes\" e as colunas dele somem. Os leads continuam no sistema e nos outros funis.");
    // The stage without a cards key counts as none, so the total is 2 + 0 + 1 = 3.
    const JsonList stages { QJsonObject { { "cards", QJsonArray { 1, 2 } } }, QJsonObject {},
        QJsonObject { { "cards", QJsonArray { 3 } } } };
    EXPECT_EQ(crmFunnelCardTotal(stages), 3);
}

// Two stored positions that are present and different are exchanged as they are, numbers or text
// alike. When they are equal, or one is missing or null, an exchange could not change the order,
// so each column takes the other's place on the board: tied at 4 and 4, the column at place 1
// takes 2 and the one at place 2 takes 1.
TEST(CrmCustomFunnelRules, ColumnsTradingPlacesTradeTheirStoredPositions)
{
    struct Case
    {
        const char* name;
        QJsonValue own;
        QJsonValue other;
        QJsonValue ownTakes;
        QJsonValue otherTakes;
    };
    // The columns sit at board places 1 (own) and 2 (other).
    const Case cases[] = {
        { "stored with gaps", 30, 70, 70, 30 },
        { "stored as text", "b", "c", "c", "b" },
        { "tied", 4, 4, 2, 1 },
        { "one missing", QJsonValue(QJsonValue::Undefined), 5, 2, 1 },
        { "one null", 5, QJsonValue(), 2, 1 },
    };
    for (const Case& c : cases) {
        QJsonObject own;
        QJsonObject other;
        // Undefined stands for a key that is not there and null for a key holding null. The row
        // comes out differently, but both lead to the same fallback on the board's places.
        if (!c.own.isUndefined())
            own.insert("position", c.own);
        if (!c.other.isUndefined())
            other.insert("position", c.other);
        // The extra stage in front puts the pair at indexes 1 and 2, so the fallback values show
        // that places are counted over the whole board and not within the pair.
        const JsonList stages { QJsonObject { { "position", 0 } }, own, other };
        const std::pair<QJsonValue, QJsonValue> taken = crmFunnelStageSwapPositions(stages, 1, 2);
        EXPECT_EQ(taken.first, c.ownTakes) << c.name;
        EXPECT_EQ(taken.second, c.otherTakes) << c.name;
    }
}

// Both keys are in the body whatever was filled in, because a key left out would say nothing about
// the old value while null clears it. The note is trimmed first: "  Ligar  " goes as "Ligar", and
// three blanks go as null.
TEST(CrmCustomFunnelRules, ACardEditSendsBothFieldsWithNullsClearingThem)
{
    struct Case
    {
        const char* name;
        QString note;
        std::optional<QDate> due;
        QJsonObject body;
    };
    const Case cases[] = {
        { "nothing", QString(), std::nullopt, { { "description", QJsonValue() }, { "due_date", QJsonValue() } } },
        { "spaces alone", QStringLiteral("   "), std::nullopt,
            { { "description", QJsonValue() }, { "due_date", QJsonValue() } } },
        { "both", QStringLiteral("  Ligar  "), QDate(2027, 1, 5),
            { { "description", "Ligar" }, { "due_date", "2027-01-05" } } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(crmFunnelCardEditBody(c.note, c.due), c.body) << c.name;
    // 23:30 at -03:00 is already 02:30 of the 6th in UTC, so converting the moment could shift the
    // return by a day. Taking the written date keeps it on the 5th.
    EXPECT_EQ(crmFunnelCardDueDate({ { "due_date", "2027-01-05T23:30:00-03:00" } }), QDate(2027, 1, 5))
        << "the day written, never moved by a zone";
    // Text that is no date gives no value, not a default date, so the caller can tell that the
    // stored return was not understood.
    EXPECT_FALSE(crmFunnelCardDueDate({ { "due_date", "amanhã" } }));
}

TEST(CrmCustomFunnelRules, TheCardOffersWhatItsSubjectHas)
{
    CrmFunnelCardPainter painter;
    // Two stages are enough for both sides of the advance arrow: a card in s1 has a next column
    // and a card in s2 has none.
    painter.setStages({ QJsonObject { { "id", "s1" }, { "name", "Avaliação" } },
        QJsonObject { { "id", "s2" }, { "name", "Fechado" } } });
    // The lead card carries a patient's tag beside its own on purpose, so that the tags check
    // below would show "VIP" if the two sources were mixed.
    const QJsonObject lead { { "id", "c1" }, { "stage_id", "s1" }, { "name", "Fernanda" },
        { "lead",
            QJsonObject { { "id", "l1" }, { "status", "won" }, { "value", "1500,50" },
                { "tags", QJsonArray { QJsonObject { { "name", "Quente" } } } } } },
        { "patient_tags", QJsonArray { "VIP" } } };
    const QJsonObject patient { { "id", "c2" }, { "stage_id", "s2" }, { "name", "Maria" }, { "patient_id", "7" },
        { "patient_tags", QJsonArray { "VIP" } } };
    const QJsonObject nobody { { "id", "c3" }, { "stage_id", "s1" }, { "description", "   " } };
    const QFont font;
    const QSize size(280, painter.cardHeight(lead, 280, font));
    // A part exists for a card when its rectangle is not empty. The height is worked out for each
    // card because the parts shown differ from one card to the next.
    const auto has = [&](const QJsonObject& card, const QString& part) {
        return !painter.partRect(card, QSize(280, painter.cardHeight(card, 280, font)), part, font).isEmpty();
    };
    namespace p = crmFunnelCardPart;
    EXPECT_TRUE(has(lead, p::suggest) && has(lead, p::interactions) && has(lead, p::call) && has(lead, p::advance));
    EXPECT_FALSE(has(lead, p::patient));
    EXPECT_EQ(crmFunnelCardTags(lead), QStringList { "Quente" }) << "a lead card never shows the patient's tags";
    EXPECT_TRUE(has(patient, p::patient) && has(patient, p::call));
    EXPECT_FALSE(has(patient, p::suggest) || has(patient, p::interactions));
    EXPECT_FALSE(has(patient, p::advance)) << "the last column advances nowhere";
    EXPECT_EQ(painter.nextStageName(patient), "");
    EXPECT_EQ(painter.nextStageName(lead), "Fechado");
    // A card with neither a lead nor a patient behind it has nobody to call and no record to open.
    EXPECT_FALSE(has(nobody, p::call) || has(nobody, p::patient));
    EXPECT_FALSE(has(nobody, p::edit)) << "blanks are no note";
    // Drawing and hit testing must agree: the centre of the rectangle given for a part has to be
    // recognised as that same part, or a click would land on something else than what is seen.
    EXPECT_EQ(painter.partAt(lead, size, painter.partRect(lead, size, p::advance, font).center(), font), p::advance);
    const QDate today(2026, 12, 28);
    // Today is passed in, so the tones depend on no real clock: a return before today is danger,
    // today itself is gold, and a later one is info.
    EXPECT_EQ(crmFunnelReturnTone(today.addDays(-1), today), BadgeTone::danger);
    EXPECT_EQ(crmFunnelReturnTone(today, today), BadgeTone::gold);
    EXPECT_EQ(crmFunnelReturnTone(today.addDays(1), today), BadgeTone::info);
}

namespace {

// Adds a clock that a case moves by hand, and helpers for the hub, the boards and the patient and
// lead dialogs. Cards are painted and not built from widgets, so the helpers find their parts
// through the list's painter.
class CrmCustomFunnelTest : public ScreenTest
{
protected:
    // The manual clock is in place before the session and the pages exist, so timers read from the
    // provider wait for clock.advance() and not for real time.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1366, 768);
        session();
    }

    // Several cases end with a dialog still open, so the dialogs are closed and waited for while
    // the window and the service they belong to are still there.
    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // The id picks a row of the service's demo switches and the key one behaviour in it:
    // "funnel_card_move" with "refuse" makes the service turn down the next card moves until it is
    // set to false.
    void setSwitch(const char* id, const char* key, bool on)
    {
        devService().store().update(
            QStringLiteral("crm_demo_switches"), QString::fromLatin1(id), QJsonObject { { key, on } });
    }

    // Sets m_hub, which chipLabels() and tapChip() use without checking, so it has to run before
    // them. The two funnels waited for are the clinic's own; the built-in one, made by the
    // function passed in, is not in that list.
    CrmFunnelHub* openLeadHub()
    {
        m_hub = show(new CrmFunnelHub(QStringLiteral("lead"), [](QWidget* in) { return new CrmFunnelScreen(in); }));
        EXPECT_TRUE(waitUntil([this] { return m_hub->funnels().size() == 2; }));
        return m_hub;
    }

    // The patient funnel's "add a patient" dialog; null when it did not open.
    PatientFunnelAddDialog* openPatientAdd()
    {
        auto* screen = show(new PatientFunnelScreen);
        // Gives up with null and no failure of its own, so the calling case stops at its ASSERT
        // instead of using a missing dialog.
        if (!waitUntil([screen] { return screen->board()->columns().size() == 3; }))
            return nullptr;
        QTest::mouseClick(findNamed<QAbstractButton>(screen, "patientFunnelAdd"), Qt::LeftButton);
        PatientFunnelAddDialog* add = nullptr;
        waitUntil([&] { return (add = visibleDialog<PatientFunnelAddDialog>()) != nullptr; });
        return add;
    }

    // A star after the label marks the selected chip, so one comparison covers the names, their
    // order and the selection, as in "Funil principal *".
    QStringList chipLabels() const
    {
        QStringList labels;
        for (const AppTabChip* chip : m_hub->findChild<AppTabChipBar*>("crmFunnelHubChips")->chips())
            labels.append(chip->text() + (chip->isSelected() ? QStringLiteral(" *") : QString()));
        return labels;
    }

    // Takes the plain label without the star. It returns straight after the click, so a row of
    // chips rebuilt by that click is not walked any further.
    void tapChip(const QString& label)
    {
        for (AppTabChip* chip : m_hub->findChild<AppTabChipBar*>("crmFunnelHubChips")->chips()) {
            if (chip->text() == label) {
                QTest::mouseClick(chip, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no chip " << label.toStdString();
    }

    // Opens the lead funnel's "Estágios" once its five demo stages show.
    CrmFunnelStagesDialog* openLeadFunnelStages(CrmFunnelScreen* screen)
    {
        // The button is pressed only once the board has its five columns, so the dialog opens on
        // loaded stages.
        EXPECT_TRUE(waitUntil([screen] { return screen->board()->columns().size() == 5; }));
        QTest::mouseClick(findNamed<QAbstractButton>(screen, "crmFunnelStages"), Qt::LeftButton);
        CrmFunnelStagesDialog* stages = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (stages = visibleDialog<CrmFunnelStagesDialog>()) != nullptr; }));
        return stages;
    }

    // Types "an" in the add dialog's search and waits, past the pause, for more than `fewer` patients.
    bool searchPatients(PatientFunnelAddDialog* add, int fewer = 0)
    {
        CrmSubjectSearch* search = add->patientSearch();
        // Typing starts the pause and the clock then jumps over its 300 ms, so no real time
        // passes. The text is added to what the field holds, which is why a later "a" makes "ana".
        type(search->field(), "an");
        clock.advance(300ms);
        // With fewer at 1 the wait asks for two patients at least, which a case needs when it goes
        // on to choose a second one.
        return waitUntil([&] { return search->results()->count() > fewer; });
    }

    // Opens the patient funnel's "Gerenciar colunas" and adds the column "Pós-operatório" to its three.
    PatientFunnelColumnsDialog* openPatientColumnsWithANewOne(PatientFunnelScreen* screen)
    {
        EXPECT_TRUE(waitUntil([screen] { return screen->board()->columns().size() == 3; }));
        QTest::mouseClick(findNamed<QAbstractButton>(screen, "patientFunnelColumns"), Qt::LeftButton);
        PatientFunnelColumnsDialog* columns = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (columns = visibleDialog<PatientFunnelColumnsDialog>()) != nullptr; }));
        if (!columns)
            return nullptr;
        // Queued before the click, because the name prompt takes its answer at the moment it would
        // open.
        answers().answerNext(namePromptKey, QStringLiteral("Pós-operatório"));
        EXPECT_TRUE(click(columns, "Nova coluna"));
        EXPECT_TRUE(waitUntil([&] { return columns->stages().size() == 4; }));
        return columns;
    }

    // Opens the custom funnel "Implantes" and waits for its columns.
    CrmCustomFunnelBoard* openImplants()
    {
        // Goes through the hub as a user would, so m_hub is set too. The board belongs to the hub,
        // and a case that switches or deletes funnels has to ask the hub for it again.
        openLeadHub();
        tapChip(QStringLiteral("Implantes"));
        CrmCustomFunnelBoard* board = m_hub->customBoard();
        EXPECT_TRUE(board);
        EXPECT_TRUE(waitUntil([board] { return board->board()->columns().size() == 3; }));
        return board;
    }

    // Gives the ids in the order shown. A column that is not on the board gives an empty list, the
    // same as a column without cards.
    static QStringList cards(CrmCustomFunnelBoard* board, const QString& stageId)
    {
        QStringList ids;
        if (BoardCardList* list = board->board()->cardList(stageId)) {
            for (const QJsonObject& card : list->cardModel()->cards())
                ids.append(card.value(u"id").toString());
        }
        return ids;
    }

    // Sends the drag events straight to the column's viewport, since a real drag would run a loop
    // of its own waiting for the mouse. The enter event goes first, as in a real drag, because
    // that is where the target accepts the card. The events do not own the mime data, so it is
    // deleted here.
    static void drop(CrmCustomFunnelBoard* board, const QString& cardId, const QString& from, const QString& to)
    {
        BoardCardList* target = board->board()->cardList(to);
        const QPoint at(20, 20);
        QMimeData* mime = boardCardMime({ cardId, from });
        QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &enter);
        QDropEvent dropped(QPointF(at), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &dropped);
        delete mime;
    }

    static void clickPart(
        CrmCustomFunnelBoard* board, const QString& stageId, const QString& cardId, const QString& part)
    {
        BoardCardList* list = board->board()->cardList(stageId);
        const int row = list->cardModel()->rowOf(cardId);
        // Rectangles are read only after pending layouts are done; a card that still has to move
        // would make the click miss its part.
        settleLayouts();
        const QRect card = list->cardRectAt(row);
        // The painter answers in the card's own coordinates, so the card's corner is added back
        // for the click.
        const QRect rect
            = list->painter()->partRect(list->cardModel()->cards().at(row), card.size(), part, list->font());
        // A part that the card does not have stops the helper here. The ASSERT leaves only this
        // function, so the case itself goes on and fails at its next wait.
        ASSERT_FALSE(rect.isEmpty()) << part.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, card.topLeft() + rect.center());
    }

    // Menus of all columns share one object name, so the search starts from the header of the
    // column asked for.
    static AppIconButton* columnMenu(CrmCustomFunnelBoard* board, const QString& stageId)
    {
        return board->board()->panel(stageId)->header()->findChild<AppIconButton*>("crmCustomFunnelColumnMenu");
    }

    // True as well before a reload has begun and after one has failed, so cases pair it with the
    // content or the number of reads they expect.
    bool boardSettled(CrmCustomFunnelBoard* board) const { return !board->stages().isLoading(); }

    ManualClock clock;
    // Owned by the window it is shown in. It is set by openLeadHub(), or by cases that need a hub
    // with other funnels or another parent.
    CrmFunnelHub* m_hub = nullptr;
};

} // namespace

TEST_F(CrmCustomFunnelTest, TheHubOffersTheMainFunnelBesideTheClinicsOwn)
{
    openLeadHub();
    EXPECT_EQ(chipLabels(), (QStringList { "Funil principal *", "Implantes", "Ortodontia" }));
    EXPECT_EQ(m_hub->findChild<QWidget*>("crmFunnelHubChips")->isVisible(), true);
    tapChip(QStringLiteral("Implantes"));
    CrmCustomFunnelBoard* board = m_hub->customBoard();
    ASSERT_TRUE(board);
    ASSERT_TRUE(waitUntil([board] { return board->board()->columns().size() == 3; }));
    EXPECT_EQ(chipLabels(), (QStringList { "Funil principal", "Implantes *", "Ortodontia" }));
    // The badge adds up the cards of all three columns: two in fs1, one in fs2 and none in fs3.
    EXPECT_EQ(board->findChild<CountBadge*>("crmCustomFunnelCount")->label(), "3 leads");
    EXPECT_EQ(cards(board, "fs1"), (QStringList { "fc1", "fc2" }));
    EXPECT_EQ(cards(board, "fs3"), QStringList {});
    settleLayouts();
    // A column's head: a line in its colour along the top over a light tint of it, the name in bold.
    QWidget* head = board->board()->panel("fs1")->header();
    const QImage shot = head->grab().toImage();
    // Row 1 lies in the coloured line and row 5 in the tint below it. Sampling in the middle of
    // the width keeps clear of the corners.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, 1), QColor(0x25, 0x63, 0xEB));
    EXPECT_NE(shot.pixelColor(shot.width() / 2, 5), QColor(0x25, 0x63, 0xEB));
    EXPECT_TRUE(head->findChild<QWidget*>("boardColumnName")->font().bold());
    grabToPng(&window(), "crm_custom_funnel_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "crm_custom_funnel_1024");

    // Another funnel is a board of its own; the main one comes back with its chip.
    tapChip(QStringLiteral("Ortodontia"));
    // Only the addresses are compared, so it does not matter whether the earlier board still
    // exists. A new object means that nothing of the first funnel can stay on the second one's
    // board.
    ASSERT_NE(m_hub->customBoard(), board);
    CrmCustomFunnelBoard* other = m_hub->customBoard();
    ASSERT_TRUE(waitUntil([other] { return other->stages().hasValue(); }));
    EXPECT_TRUE(other->board()->columns().isEmpty());
    EXPECT_EQ(other->findChild<CountBadge*>("crmCustomFunnelCount")->label(), "0 leads");
    tapChip(QStringLiteral("Funil principal"));
    EXPECT_FALSE(m_hub->customBoard());
    EXPECT_TRUE(m_hub->mainBoard()->isVisible());

    // A funnel someone else deleted leaves with the next reload, and the main board comes back.
    tapChip(QStringLiteral("Ortodontia"));
    ASSERT_TRUE(m_hub->customBoard());
    // Deleted in the store behind the page's back while its board is open, as another user would
    // do it. The hub learns of it only from the load() that follows.
    ASSERT_TRUE(devService().store().remove(QStringLiteral("crm_funnels"), QStringLiteral("f3")));
    m_hub->load();
    ASSERT_TRUE(waitUntil([this] { return m_hub->funnels().size() == 1; }));
    EXPECT_EQ(chipLabels(), (QStringList { "Funil principal *", "Implantes" }));
    EXPECT_FALSE(m_hub->customBoard());
    EXPECT_TRUE(m_hub->mainBoard()->isVisible());
}

TEST_F(CrmCustomFunnelTest, CardsMoveByDragAndByAdvancingAndARefusalPutsThemBack)
{
    CrmCustomFunnelBoard* board = openImplants();
    // A card held over a column tints it in the column's colour, its edge staying as it was.
    BoardColumnPanel* empty = board->board()->panel("fs3");
    settleLayouts();
    // Near the bottom and in the middle, away from the header and the edges, so the pixel shows
    // the column's bare ground.
    const QPoint inside(empty->width() / 2, empty->height() - 12);
    const QColor plain = empty->grab().toImage().pixelColor(inside);
    QMimeData* held = boardCardMime({ "fc1", "fs1" });
    QDragEnterEvent over(inside, Qt::MoveAction, held, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(empty, &over);
    const QImage tinted = empty->grab().toImage();
    EXPECT_NE(tinted.pixelColor(inside), plain);
    // The leftmost pixel halfway down belongs to the edge, which has to keep the theme's border
    // colour while the inside is tinted.
    EXPECT_EQ(tinted.pixelColor(0, empty->height() / 2), appColors().border);
    // Leaving must undo the tint completely, so the pixel is compared with the one taken before
    // the card came over.
    QDragLeaveEvent away;
    QApplication::sendEvent(empty, &away);
    EXPECT_EQ(empty->grab().toImage().pixelColor(inside), plain);
    delete held;
    drop(board, "fc1", "fs1", "fs1");
    // Lets a request that had been queued go out before its absence is checked; without it the
    // check could pass too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("PATCH", "/v1/crm/funnel-cards/fc1/move").empty()) << "its own column";
    drop(board, "fc1", "fs1", "fs2");
    // Seen before the service has answered: the card joins the end of the column after fc3. The
    // last wait of this step asks for the same order once the board has been read again, so the
    // guess and the stored result must agree.
    ASSERT_TRUE(waitUntil([&] { return cards(board, "fs2") == QStringList { "fc3", "fc1" }; })) << "shown at once";
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PATCH", "/v1/crm/funnel-cards/fc1/move").empty(); }));
    EXPECT_EQ(service().requestsTo("PATCH", "/v1/crm/funnel-cards/fc1/move").back().json().toObject(),
        (QJsonObject { { "stage_id", "fs2" } }));
    ASSERT_TRUE(waitUntil([&] { return boardSettled(board) && cards(board, "fs2") == QStringList { "fc3", "fc1" }; }));

    // The arrow sends the card to the column right after its own, here from fs1 to fs2, with the
    // same request as a drag.
    clickPart(board, "fs1", "fc2", crmFunnelCardPart::advance);
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PATCH", "/v1/crm/funnel-cards/fc2/move").empty(); }));
    ASSERT_TRUE(waitUntil([&] { return boardSettled(board) && cards(board, "fs2").contains("fc2"); }));
    EXPECT_EQ(service().requestsTo("PATCH", "/v1/crm/funnel-cards/fc2/move").back().json().toObject(),
        (QJsonObject { { "stage_id", "fs2" } }));

    // The refusal arrives after the card was already shown in its new column, so the board has to
    // bring it back to fs2, and the words told are the service's own.
    setSwitch("funnel_card_move", "refuse", true);
    drop(board, "fc3", "fs2", "fs3");
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains("Este card está bloqueado enquanto a campanha é revisada."); }));
    ASSERT_TRUE(waitUntil([&] { return boardSettled(board) && cards(board, "fs2").contains("fc3"); }));
    EXPECT_TRUE(cards(board, "fs3").isEmpty());
}

TEST_F(CrmCustomFunnelTest, ALeadIsFoundAddedEditedAndTakenOut)
{
    CrmCustomFunnelBoard* board = openImplants();
    QTest::mouseClick(findNamed<QAbstractButton>(board, "crmCustomFunnelAdd"), Qt::LeftButton);
    CrmFunnelSubjectPicker* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = visibleDialog<CrmFunnelSubjectPicker>()) != nullptr; }));
    type(picker->searchField(), "J");
    // The full pause passes with one letter in the field, so it is the length of the text and not
    // the clock that holds the search back.
    clock.advance(300ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("GET", "/v1/crm/leads").empty()) << "one character asks nothing";
    type(picker->searchField(), "úl");
    // The field now holds "Júl". At 299 ms nothing has gone out and the next millisecond sends the
    // search; the single request recorded shows that the letters typed before it did not ask on
    // their own.
    clock.advance(299ms);
    EXPECT_TRUE(service().requestsTo("GET", "/v1/crm/leads").empty()) << "still typing";
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return picker->results()->count() == 1; }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/crm/leads").size(), 1u);
    EXPECT_EQ(picker->results()->item(0)->text(), "Júlia Ramos\n(11) 95678-5678");
    QTest::mouseClick(picker->results()->viewport(), Qt::LeftButton, {},
        picker->results()->visualItemRect(picker->results()->item(0)).center());
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/crm/funnels/f1/cards").empty(); }));
    // Choosing a row adds the lead at once, with no button to confirm. The body names no column:
    // it is the service that puts the card in the first one.
    EXPECT_EQ(service().requestsTo("POST", "/v1/crm/funnels/f1/cards").back().json().toObject(),
        (QJsonObject { { "lead_id", "l5" } }));
    ASSERT_TRUE(waitUntil([&] { return boardSettled(board) && cards(board, "fs1").size() == 3; }));
    EXPECT_EQ(board->findChild<CountBadge*>("crmCustomFunnelCount")->label(), "4 leads");

    // The note opens the editor; clearing both sends nulls, and a refusal keeps the dialog.
    clickPart(board, "fs1", "fc1", crmFunnelCardPart::edit);
    CrmFunnelCardEditDialog* editor = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (editor = visibleDialog<CrmFunnelCardEditDialog>()) != nullptr; }));
    EXPECT_EQ(editor->noteField()->toPlainText(), "Quer saber do implante unitário");
    EXPECT_EQ(editor->dueField()->value(), readProvider(clinicClockProvider).today());
    editor->noteField()->clear();
    // An invalid QDate is how the field says that there is no date.
    editor->dueField()->setValue(QDate());
    // The first save is refused on purpose: the dialog must stay open with what was typed, so that
    // the second press can send it again.
    setSwitch("funnel_card_edit", "refuse", true);
    ASSERT_TRUE(click(editor, "Salvar"));
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains("Não foi possível salvar: Este card está sendo revisado por outra pessoa.");
    }));
    EXPECT_TRUE(editor->isVisible());
    setSwitch("funnel_card_edit", "refuse", false);
    // The editor may be deleted as it closes. The guarded pointer then turns null, and the wait
    // accepts either a hidden dialog or a deleted one.
    const QPointer<CrmFunnelCardEditDialog> open(editor);
    ASSERT_TRUE(click(editor, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return !open || !open->isVisible(); }));
    EXPECT_EQ(service().requestsTo("PATCH", "/v1/crm/funnel-cards/fc1").back().json().toObject(),
        (QJsonObject { { "description", QJsonValue() }, { "due_date", QJsonValue() } }));

    // The saved edit reads the board again, so the rectangles below are taken only when the rows
    // are the final ones.
    ASSERT_TRUE(waitUntil([&] { return boardSettled(board); }));
    BoardCardList* list = board->board()->cardList("fs1");
    const int row = list->cardModel()->rowOf("fc2");
    const QRect card = list->cardRectAt(row);
    // The three-dot part is painted like the others, so the menu is opened at its position in the
    // list's viewport and not from a button.
    const QRect more = list->painter()->partRect(
        list->cardModel()->cards().at(row), card.size(), crmFunnelCardPart::more, list->font());
    ASSERT_TRUE(chooseMenuEntry(list->viewport(), card.topLeft() + more.center(), "Tirar deste funil"));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("DELETE", "/v1/crm/funnel-cards/fc2").empty(); }));
    ASSERT_TRUE(waitUntil([&] { return boardSettled(board) && !cards(board, "fs1").contains("fc2"); }));
}

// A stored return the editor cannot read shows as written and goes back as stored when only the note changes;
// a date picked then cleared does clear it.
TEST_F(CrmCustomFunnelTest, ACardsReturnThatCannotBeReadIsKeptUnlessADateIsChosen)
{
    // Stored before the board is opened, so the page meets the unreadable date in its very first
    // read.
    devService().store().update(
        QStringLiteral("crm_funnel_cards"), QStringLiteral("fc1"), QJsonObject { { "due_date", "fim do mês" } });
    CrmCustomFunnelBoard* board = openImplants();
    // Opens the editor on fc1, applies the change, saves, and gives back the body of the request
    // that this save sent. An empty object means that the editor did not open or that nothing was
    // sent, so either makes the comparison fail.
    const auto edit = [&](const std::function<void(CrmFunnelCardEditDialog*)>& change) {
        clickPart(board, "fs1", "fc1", crmFunnelCardPart::edit);
        CrmFunnelCardEditDialog* editor = nullptr;
        if (!waitUntil([&] { return (editor = visibleDialog<CrmFunnelCardEditDialog>()) != nullptr; }))
            return QJsonObject();
        // Checked in both passes, so the second one also proves that saving the note alone left
        // the stored text in place.
        EXPECT_EQ(editor->dueField()->box()->valueText(), u"fim do mês") << "shown as it is, never as no date";
        change(editor);
        const size_t sent = service().requestsTo("PATCH", "/v1/crm/funnel-cards/fc1").size();
        const QPointer<CrmFunnelCardEditDialog> open(editor);
        EXPECT_TRUE(click(editor, "Salvar"));
        EXPECT_TRUE(waitUntil([&] { return !open || !open->isVisible(); }));
        EXPECT_TRUE(waitUntil([&] { return boardSettled(board); }));
        const std::vector<RecordedRequest> patches = service().requestsTo("PATCH", "/v1/crm/funnel-cards/fc1");
        return patches.size() > sent ? patches.back().json().toObject() : QJsonObject();
    };
    const QJsonObject kept = edit(
        [](CrmFunnelCardEditDialog* editor) { editor->noteField()->setPlainText(QStringLiteral("Ligar na sexta")); });
    EXPECT_EQ(kept, (QJsonObject { { "description", "Ligar na sexta" }, { "due_date", "fim do mês" } }));
    EXPECT_EQ(devService().store().find("crm_funnel_cards", "fc1")->value(u"due_date").toString(), u"fim do mês");

    // Picking 10 March 2027 replaces the unreadable text and clearing then leaves a real "no
    // date", so null is sent this time. The note comes back from the first pass, which had saved
    // it.
    const QJsonObject cleared = edit([this](CrmFunnelCardEditDialog* editor) {
        answers().answerNext(datePickerKey, QDate(2027, 3, 10));
        editor->dueField()->open();
        ASSERT_TRUE(waitUntil([&] { return editor->dueField()->value() == QDate(2027, 3, 10); }));
        AppIconButton* clear = nullptr;
        for (AppIconButton* candidate : editor->dueField()->findChildren<AppIconButton*>()) {
            // The field holds more than one icon button, so the clearing one is told apart by its
            // tooltip.
            if (candidate->toolTip().startsWith(u"remover", Qt::CaseInsensitive))
                clear = candidate;
        }
        ASSERT_TRUE(clear);
        QTest::mouseClick(clear, Qt::LeftButton);
    });
    EXPECT_EQ(cleared, (QJsonObject { { "description", "Ligar na sexta" }, { "due_date", QJsonValue() } }));
}

TEST_F(CrmCustomFunnelTest, ColumnsAreAddedRenamedReorderedAndDeleted)
{
    CrmCustomFunnelBoard* board = openImplants();
    // The blanks around the name are there to be cut: the request must carry "Retorno".
    answers().answerNext(namePromptKey, QStringLiteral("  Retorno  "));
    EXPECT_EQ(findNamed<AppIconButton>(board, "crmCustomFunnelNewColumn")->iconName(), u"view_week");
    QTest::mouseClick(findNamed<QAbstractButton>(board, "crmCustomFunnelNewColumn"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return boardSettled(board) && board->board()->columns().size() == 4; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/crm/funnels/f1/stages").back().json().toObject(),
        (QJsonObject { { "name", "Retorno" } }));

    answers().answerNext(namePromptKey, QStringLiteral("Primeira consulta"));
    ASSERT_TRUE(chooseMenuEntry(columnMenu(board, "fs1"), "Renomear coluna"));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/crm/funnel-stages/fs1").empty(); }));
    ASSERT_TRUE(waitUntil([&] {
        return boardSettled(board) && board->board()->columns().first().column.value(u"name") == "Primeira consulta";
    }));

    // The two writes carry the columns' places on the board.
    ASSERT_TRUE(chooseMenuEntry(columnMenu(board, "fs1"), "Mover para a direita"));
    // The column that is moved is written first and its neighbour second, so one write for fs2
    // means that both have gone out. For fs1 the latest request is read, because its rename went
    // to the same path.
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("PUT", "/v1/crm/funnel-stages/fs2").size() == 1u; }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/crm/funnel-stages/fs1").back().json().toObject(),
        (QJsonObject { { "position", 1 } }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/crm/funnel-stages/fs2").back().json().toObject(),
        (QJsonObject { { "position", 0 } }));
    ASSERT_TRUE(waitUntil([&] { return boardSettled(board) && board->board()->columns().first().id() == "fs2"; }));

    // Stored positions that do not count from 0 are traded as they are, so the first column stays first.
    const std::pair<QString, int> gapped[]
        = { { "fs2", 10 }, { "fs1", 20 }, { "fs3", 30 }, { board->board()->columns().last().id(), 40 } };
    for (const auto& [id, position] : gapped)
        devService().store().update(QStringLiteral("crm_funnel_stages"), id, { { "position", position } });
    board->load();
    ASSERT_TRUE(waitUntil([&] { return boardSettled(board); }));
    // fs3 takes 20 and fs1 takes 30. Written as places on the board they would have become 1 and
    // 2, both below the 10 of fs2, and the first column would have slid to the third place.
    ASSERT_TRUE(chooseMenuEntry(columnMenu(board, "fs3"), "Mover para a esquerda"));
    // Three writes to fs1 by now: its rename, the first move and this one.
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("PUT", "/v1/crm/funnel-stages/fs1").size() == 3u; }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/crm/funnel-stages/fs3").back().json().toObject(),
        (QJsonObject { { "position", 20 } }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/crm/funnel-stages/fs1").back().json().toObject(),
        (QJsonObject { { "position", 30 } }));
    ASSERT_TRUE(waitUntil([&] { return boardSettled(board) && board->board()->columns().at(1).id() == "fs3"; }));
    EXPECT_EQ(board->board()->columns().first().id(), "fs2");
    EXPECT_EQ(board->board()->columns().at(2).id(), "fs1");
    // Puts fs3 back behind fs1, so the half-stored swap below starts from fs2, fs1, fs3 at 10, 20
    // and 30.
    ASSERT_TRUE(chooseMenuEntry(columnMenu(board, "fs3"), "Mover para a direita"));
    ASSERT_TRUE(waitUntil([&] { return boardSettled(board) && board->board()->columns().at(1).id() == "fs1"; }));

    // Half a swap stored: told, and the board shows the service's order.
    setSwitch("funnel_stage_reorder", "fail_second", true);
    const auto boardReads = [this] { return service().requestsTo("GET", "/v1/crm/funnels/f1/board").size(); };
    const std::size_t readsBefore = boardReads();
    ASSERT_TRUE(chooseMenuEntry(columnMenu(board, "fs1"), "Mover para a direita"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Não foi possível salvar a posição."); }));
    // The count of reads has to grow as well, because the board also looks settled before the
    // reload begins.
    ASSERT_TRUE(waitUntil([&] { return boardReads() > readsBefore && boardSettled(board); }));
    // fs1 took fs3's place but fs3 kept its own: tied, the service lists fs1 first.
    EXPECT_EQ(board->board()->columns().at(1).id(), "fs1");
    EXPECT_EQ(board->board()->columns().at(2).id(), "fs3");

    // A column holding cards asks first; an empty one goes at once.
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(chooseMenuEntry(columnMenu(board, "fs2"), "Excluir coluna"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/crm/funnel-stages/fs2").empty());
    const QString added = board->board()->columns().last().id();
    ASSERT_TRUE(chooseMenuEntry(columnMenu(board, added), "Excluir coluna"));
    ASSERT_TRUE(waitUntil([&] { return boardSettled(board) && board->board()->columns().size() == 3; }));
}

TEST_F(CrmCustomFunnelTest, TheFunnelIsRenamedAndDeletedFromItsMenu)
{
    CrmCustomFunnelBoard* board = openImplants();
    answers().answerNext(namePromptKey, QStringLiteral("Implantes 2027"));
    ASSERT_TRUE(chooseMenuEntry(findNamed<QAbstractButton>(board, "crmCustomFunnelMenu"), "Renomear funil"));
    // The star must still be there: the renamed funnel stays the selected one.
    ASSERT_TRUE(waitUntil([this] { return chipLabels().contains("Implantes 2027 *"); }));
    EXPECT_EQ(m_hub->customBoard(), board) << "the same funnel keeps its board";

    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseMenuEntry(findNamed<QAbstractButton>(board, "crmCustomFunnelMenu"), "Excluir funil"));
    // Deleting the open funnel drops its chip and its board and selects the main one, and the
    // store confirms that the record is gone.
    ASSERT_TRUE(waitUntil([this] { return chipLabels() == QStringList { "Funil principal *", "Ortodontia" }; }));
    EXPECT_FALSE(m_hub->customBoard());
    EXPECT_FALSE(devService().store().find(QStringLiteral("crm_funnels"), QStringLiteral("f1")));
}

// With the program's look, the hub makes its rows, its grid and the built-in funnel's board where they show:
// moved there once styled (the board's waiting cards are), they would be styled all over again.
TEST_F(CrmCustomFunnelTest, ANameThatIsNotSavedIsToldWithTheServicesTextOrTheFunnelsOwn)
{
    const struct
    {
        QByteArray method;
        QString path;
        QString entry; // the column menu's entry, the funnel menu's, or a button's object name
        // An empty answer makes the page fall back on its own words for the action; a message in
        // it is told as written. The two cases on the stages path differ in nothing else.
        QJsonObject answer;
        QString told;
    } cases[] = {
        { "POST", QStringLiteral("/v1/crm/funnels"), QStringLiteral("crmFunnelHubNew"), {},
            QStringLiteral("Não foi possível criar o funil.") },
        { "POST", QStringLiteral("/v1/crm/funnels/f1/stages"), QStringLiteral("crmCustomFunnelNewColumn"), {},
            QStringLiteral("Não foi possível criar a coluna.") },
        { "POST", QStringLiteral("/v1/crm/funnels/f1/stages"), QStringLiteral("crmCustomFunnelNewColumn"),
            QJsonObject { { "message", "Limite de colunas atingido." } },
            QStringLiteral("Limite de colunas atingido.") },
        { "PUT", QStringLiteral("/v1/crm/funnel-stages/fs1"), QStringLiteral("Renomear coluna"), {},
            QStringLiteral("Não foi possível renomear.") },
        { "PUT", QStringLiteral("/v1/crm/funnels/f1"), QStringLiteral("Renomear funil"), {},
            QStringLiteral("Não foi possível renomear.") },
    };
    CrmCustomFunnelBoard* board = openImplants();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told.toStdString() + " " + c.path.toStdString());
        // From here on the path answers 422 with the case's body, so the name is refused and
        // nothing is stored.
        service().replace(c.method, c.path, FakeAnswer::json(c.answer, 422));
        // Two cases tell the same "Não foi possível renomear.", so finding the text is not enough:
        // the newest notice with it must be later than the one seen before this action.
        const int before = newestNotice(c.told);
        answers().answerNext(namePromptKey, QStringLiteral("Outro nome"));
        if (c.entry == u"Renomear coluna")
            ASSERT_TRUE(chooseMenuEntry(columnMenu(board, "fs1"), c.entry));
        else if (c.entry == u"Renomear funil")
            ASSERT_TRUE(chooseMenuEntry(findNamed<QAbstractButton>(board, "crmCustomFunnelMenu"), c.entry));
        else
            QTest::mouseClick(findNamed<QAbstractButton>(m_hub, c.entry), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return newestNotice(c.told) > before; })) << notices().join(u'|').toStdString();
        // Asked of the hub again after each refusal, which also checks that a refused name leaves
        // the open funnel open.
        board = m_hub->customBoard();
        ASSERT_TRUE(board);
    }
}

// A funnel or column whose answer was lost may be stored: told as unconfirmed, never as a failure, and the
// chips or the board read again show it though the prompt was left.
TEST_F(CrmCustomFunnelTest, ANewFunnelOrColumnWhoseAnswerIsLostIsToldAsUnconfirmedAndReadAgain)
{
    const struct
    {
        QString path;
        QString button;
        QString name;
    } cases[] = {
        { QStringLiteral("/v1/crm/funnels"), QStringLiteral("crmFunnelHubNew"), QStringLiteral("Reativação") },
        { QStringLiteral("/v1/crm/funnels/f1/stages"), QStringLiteral("crmCustomFunnelNewColumn"),
            QStringLiteral("Retorno") },
    };
    CrmCustomFunnelBoard* board = openImplants();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const int before = newestNotice(ErrorTexts::unconfirmedSave);
        // The service stores the funnel or column and then drops the answer, so the page cannot
        // know from the reply whether it exists.
        service().injectFault("POST", c.path, { FakeFault::Kind::dropAfterWork });
        answers().answerNext(namePromptKey, c.name);
        // Searched from the hub because one button is the hub's own and the other sits on the
        // board inside it.
        QTest::mouseClick(findNamed<QAbstractButton>(m_hub, c.button), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; }))
            << notices().join(u'|').toStdString();
        EXPECT_FALSE(notices().join(u'|').contains(u"Não foi possível criar"));
        EXPECT_TRUE(waitUntil([&] {
            // Taken again at each try, since reading the funnels may change the board on show. The
            // new funnel's chip is looked for without a star: it is listed after the lost answer
            // but not opened. For the column, the three of the funnel and the new one make four.
            board = m_hub->customBoard();
            if (c.button == u"crmFunnelHubNew")
                return chipLabels().contains(c.name);
            return board && boardSettled(board) && board->board()->columns().size() == 4;
        })) << chipLabels().join(u'|').toStdString();
    }
}

// A column renamed or a card edited whose answer was lost may be stored: leaving the prompt or the editor reads
// the board again.
TEST_F(CrmCustomFunnelTest, ARenameOrCardEditLeftAfterALostAnswerHasTheBoardReadAgain)
{
    CrmCustomFunnelBoard* board = openImplants();
    // Counts the board's reads, because a board at rest looks the same before and after a reload.
    const auto boardReads = [this] { return service().requestsTo("GET", "/v1/crm/funnels/f1/board").size(); };
    int before = newestNotice(ErrorTexts::unconfirmedSave);
    std::size_t reads = boardReads();
    service().injectFault("PUT", QStringLiteral("/v1/crm/funnel-stages/fs1"), { FakeFault::Kind::dropAfterWork });
    answers().answerNext(namePromptKey, QStringLiteral("Primeira consulta"));
    ASSERT_TRUE(chooseMenuEntry(columnMenu(board, "fs1"), "Renomear coluna"));
    ASSERT_TRUE(waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; }))
        << notices().join(u'|').toStdString();
    // The new name can come only from the service here, as the page never received the answer to
    // its rename.
    ASSERT_TRUE(waitUntil([&] {
        return boardReads() > reads && boardSettled(board)
            && board->board()->columns().first().column.value(u"name") == "Primeira consulta";
    }));

    before = newestNotice(ErrorTexts::unconfirmedSave);
    reads = boardReads();
    service().injectFault("PATCH", QStringLiteral("/v1/crm/funnel-cards/fc1"), { FakeFault::Kind::dropAfterWork });
    clickPart(board, "fs1", "fc1", crmFunnelCardPart::edit);
    CrmFunnelCardEditDialog* editor = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (editor = visibleDialog<CrmFunnelCardEditDialog>()) != nullptr; }));
    editor->noteField()->setPlainText(QStringLiteral("Ligar na sexta"));
    ASSERT_TRUE(click(editor, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; }))
        << notices().join(u'|').toStdString();
    // While the editor is open the board is left alone; it is leaving the editor that causes the
    // new read.
    EXPECT_EQ(boardReads(), reads);
    // Cancelling is off while the save travels, so the case waits until the dialog can be left.
    ASSERT_TRUE(waitUntil([&] { return button(editor, "Cancelar")->isEnabled(); }));
    ASSERT_TRUE(click(editor, "Cancelar"));
    EXPECT_TRUE(waitUntil([&] { return boardReads() > reads && boardSettled(board); }));
}

// A card taken out or an empty column deleted, chosen again while its deletion travels, sends nothing more.
TEST_F(CrmCustomFunnelTest, ACardOrColumnDeletedTwiceWhileItTravelsIsSentOnce)
{
    CrmCustomFunnelBoard* board = openImplants();
    // A fresh column holds no cards and is therefore deleted without a question, which lets the
    // second press follow at once.
    answers().answerNext(namePromptKey, QStringLiteral("Retorno"));
    QTest::mouseClick(findNamed<QAbstractButton>(board, "crmCustomFunnelNewColumn"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return boardSettled(board) && board->board()->columns().size() == 4; }));
    const QString added = board->board()->columns().last().id();
    const QString cardPath = QStringLiteral("/v1/crm/funnel-cards/fc2");
    const QString columnPath = QStringLiteral("/v1/crm/funnel-stages/") + added;
    // Answers that do not come keep both deletions on their way for the rest of the case, so the
    // second presses fall in that time.
    service().replace("DELETE", cardPath, FakeAnswer::hanging());
    service().replace("DELETE", columnPath, FakeAnswer::hanging());
    // The rectangles are worked out at each press, so the second one is aimed at wherever the card
    // is then.
    const auto takeOut = [board] {
        BoardCardList* list = board->board()->cardList("fs1");
        const int row = list->cardModel()->rowOf("fc2");
        const QRect card = list->cardRectAt(row);
        const QRect more = list->painter()->partRect(
            list->cardModel()->cards().at(row), card.size(), crmFunnelCardPart::more, list->font());
        return chooseMenuEntry(list->viewport(), card.topLeft() + more.center(), "Tirar deste funil");
    };
    for (int press = 0; press < 2; ++press) {
        ASSERT_TRUE(takeOut());
        ASSERT_TRUE(chooseMenuEntry(columnMenu(board, added), "Excluir coluna"));
    }
    ASSERT_TRUE(waitUntil([&] {
        return !service().requestsTo("DELETE", cardPath).empty() && !service().requestsTo("DELETE", columnPath).empty();
    }));
    // A second request would have been queued by the second press; running the events lets it
    // reach the service before the requests are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(service().requestsTo("DELETE", cardPath).size(), 1u);
    EXPECT_EQ(service().requestsTo("DELETE", columnPath).size(), 1u);
}

// A new funnel whose answer was lost, sent again from its prompt: the same name keeps its key (one funnel stored),
// a name changed meanwhile is another funnel under a key of its own.
TEST_F(CrmCustomFunnelTest, ANewFunnelRetriedFromItsPromptKeepsItsKeyOnlyForTheSameName)
{
    openLeadHub();
    const QString path = QStringLiteral("/v1/crm/funnels");
    // The fault covers two sends, so of the three below the first two lose their answers and the
    // third gets through.
    service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork }, 2);
    QTest::mouseClick(findNamed<QAbstractButton>(m_hub, "crmFunnelHubNew"), Qt::LeftButton);
    AppFormDialog* prompt = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (prompt = visibleDialog<AppFormDialog>()) != nullptr; }));
    auto* name = findNamed<QLineEdit>(prompt, "documentNameField");
    ASSERT_TRUE(name);
    // The first name is sent once and the second twice. That gives three keys: the first differs
    // from the second because the name changed, and the second equals the third because it did
    // not.
    for (const char* typed : { "Reativação", "Reativação 2026", "Reativação 2026" }) {
        SCOPED_TRACE(typed);
        const std::size_t sends = service().requestsTo("POST", path).size();
        retype(name, QString::fromUtf8(typed));
        ASSERT_TRUE(click(prompt, "Salvar"));
        ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", path).size() > sends; }));
        // The field is waited for only after the first two sends. The third one succeeds and
        // closes the prompt, and the field may be gone with it.
        if (service().requestsTo("POST", path).size() < 3)
            ASSERT_TRUE(waitUntil([&] { return name->isEnabled(); }));
    }
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppFormDialog>() == nullptr; }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", path));
    ASSERT_EQ(keys.size(), 3);
    EXPECT_NE(keys[0], keys[1]) << "another name is another funnel";
    EXPECT_EQ(keys[1], keys[2]);
    ASSERT_TRUE(waitUntil([this] { return chipLabels().contains(QStringLiteral("Reativação 2026 *")); }))
        << chipLabels().join(u'|').toStdString();
    // The filter takes the label with or without its star. One match means that the two sends
    // under one key made a single funnel, while the funnel of the first name does not contain
    // "2026".
    EXPECT_EQ(chipLabels().filter(QStringLiteral("Reativação 2026")).size(), 1);
}

// The lead stages dialog beside a lead form and the patient funnel's columns dialog: a new stage or name whose
// answer was lost is told as unconfirmed and the list is read again, so the user sees it stored before typing it
// a second time.
TEST_F(CrmCustomFunnelTest, AStageOrColumnWhoseAnswerIsLostIsToldAsUnconfirmedAndListed)
{
    // A null dialog says that opening failed, and the loop stops there. The first row's id is kept
    // because the rename goes to a path that ends in it.
    struct Opened
    {
        QWidget* dialog = nullptr;
        QString firstId;
    };
    // Each entry says how its dialog is opened, where it writes, which button creates and what its
    // rows are called, so both dialogs go through the same steps below.
    const struct
    {
        const char* what;
        std::function<Opened()> open;
        QString path;
        QString create;
        const char* row;
    } dialogs[] = {
        { "lead stages",
            [this] {
                auto* dialog = new CrmStagesQuickDialog(&window());
                // Nobody else holds this dialog, so it is told to delete itself when closed.
                dialog->setAttribute(Qt::WA_DeleteOnClose);
                dialog->show();
                if (!waitUntil([dialog] { return dialog->stages().hasValue(); }) || dialog->stages().value()->isEmpty())
                    return Opened {};
                return Opened { dialog, dialog->stages().value()->first().value(u"id").toString() };
            },
            QStringLiteral("/v1/crm/stages"), QStringLiteral("Novo estágio"), "crmStageRow" },
        { "patient columns",
            [this] {
                auto* screen = show(new PatientFunnelScreen);
                if (!waitUntil([screen] { return screen->board()->columns().size() == 3; }))
                    return Opened {};
                QTest::mouseClick(findNamed<QAbstractButton>(screen, "patientFunnelColumns"), Qt::LeftButton);
                PatientFunnelColumnsDialog* columns = nullptr;
                if (!waitUntil([&] { return (columns = visibleDialog<PatientFunnelColumnsDialog>()) != nullptr; }))
                    return Opened {};
                return Opened { columns, columns->stages().first().value(u"id").toString() };
            },
            QStringLiteral("/v1/crm/patient-funnel/stages"), QStringLiteral("Nova coluna"), "patientFunnelColumnRow" },
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.what);
        const Opened opened = d.open();
        ASSERT_TRUE(opened.dialog);
        // A creation and then a rename of the first row, each with its answer lost. The names
        // differ, so the row awaited after the rename cannot be mistaken for the one just created.
        const struct
        {
            const char* method;
            QString path;
            QString name;
        } writes[] = { { "POST", d.path, QStringLiteral("Reativação") },
            { "PUT", d.path + u'/' + opened.firstId, QStringLiteral("Primeiro contato feito") } };
        for (const auto& w : writes) {
            SCOPED_TRACE(w.method);
            const int before = newestNotice(ErrorTexts::unconfirmedSave);
            service().injectFault(w.method, w.path, { FakeFault::Kind::dropAfterWork });
            answers().answerNext(namePromptKey, w.name);
            if (QLatin1String(w.method) == u"POST")
                ASSERT_TRUE(click(opened.dialog, d.create));
            else
                QTest::mouseClick(
                    opened.dialog->findChild<QWidget*>(d.row)->findChild<AppIconButton*>(), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; }))
                << notices().join(u'|').toStdString();
            EXPECT_FALSE(notices().join(u'|').contains(u"Erro ao"));
            // Seeing the name is the proof of a new read, since the lost answer brought nothing
            // that the dialog could have shown.
            EXPECT_TRUE(waitUntil([&] { return shows(opened.dialog, w.name); }))
                << shownTexts(opened.dialog).join(u'|').toStdString();
        }
    }
}

TEST_F(CrmCustomFunnelTest, TheHubsPartsAreStyledOnlyWhereTheyShow)
{
    // Read before the counter is made, so that applying the program's look is not counted among
    // the restyles.
    scope().read(appThemeProvider);
    const RestyleCounter counter;
    // The hub is built under the parent where it will be shown. Moving styled widgets to a new
    // parent makes Qt style them again, which is what the zero counts below would catch.
    m_hub = show(new CrmFunnelHub(
        QStringLiteral("lead"), [](QWidget* in) { return new CrmFunnelScreen(in); }, screenParent()));
    ASSERT_TRUE(waitUntil([this] { return m_hub->funnels().size() == 2; }));
    settleLayouts();
    EXPECT_EQ(counter.inside(m_hub->findChild<QWidget*>("crmFunnelHubChips")), 0);
    EXPECT_EQ(counter.inside(m_hub->findChild<QWidget*>("crmFunnelHubGrid")), 0);
    // The board's waiting cards, shown before the hub had it (what the board does with its own parts since is its
    // own matter).
    auto* waiting = m_hub->mainBoard()->findChild<LoadingState*>();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(counter.inside(waiting), 0);
}

TEST_F(CrmCustomFunnelTest, NovoFunilFollowsTheChipsAndStaysInReachWhenTheyScroll)
{
    // Four more beside the two of the demo data make six, the largest number that still uses
    // chips.
    for (int index = 0; index < 4; ++index)
        devService().store().create(QStringLiteral("crm_funnels"),
            { { "kind", "lead" }, { "name", QStringLiteral("Reativação %1").arg(index) } });
    m_hub = show(new CrmFunnelHub(QStringLiteral("lead"), [](QWidget* in) { return new CrmFunnelScreen(in); }));
    ASSERT_TRUE(waitUntil([this] { return m_hub->funnels().size() == 6; }));
    EXPECT_FALSE(m_hub->usesGrid()) << "six keep the chips";
    auto* chips = findNamed<AppTabChipBar>(m_hub, "crmFunnelHubChips");
    QWidget* add = findNamed<QWidget>(m_hub, "crmFunnelHubNew");
    // Gives a widget's right edge in the hub's coordinates, so that widgets with different parents
    // can be compared.
    const auto rightOf = [this](const QWidget* widget) { return widget->mapTo(m_hub, QPoint(widget->width(), 0)).x(); };
    // At 1366 px all chips fit and no arrow shows; at 700 px they scroll, and the button must
    // still be inside the hub.
    const struct
    {
        int width;
        bool scrolls;
    } sizes[] = { { 1366, false }, { 700, true } };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.width);
        resizeWindow(size.width, 700);
        settleLayouts();
        EXPECT_TRUE(add->isVisible());
        EXPECT_LE(rightOf(add), m_hub->width());
        // When the chips scroll the last one may lie beyond the button, which makes the difference
        // negative. The check then still holds, since it only limits the gap.
        EXPECT_LE(add->mapTo(m_hub, QPoint(0, 0)).x() - rightOf(chips->chips().last()), 24)
            << "right after the last chip";
        EXPECT_EQ(chips->rightArrowVisible(), size.scrolls);
    }
}

TEST_F(CrmCustomFunnelTest, SevenFunnelsMakeAGridAndANewFunnelOpensAtOnce)
{
    // Set before the hub is shown, so its first read already brings the seven funnels.
    setSwitch("funnel_grid", "show_extra", true);
    m_hub = show(new CrmFunnelHub(QStringLiteral("lead"), [](QWidget* in) { return new CrmFunnelScreen(in); }));
    ASSERT_TRUE(waitUntil([this] { return m_hub->funnels().size() == 7; }));
    EXPECT_TRUE(m_hub->usesGrid());
    EXPECT_FALSE(m_hub->findChild<QWidget*>("crmFunnelHubChips")->isVisible());
    // The count in words includes the built-in funnel: seven and one make eight, the same as the
    // tiles.
    EXPECT_EQ(findNamed<QLabel>(m_hub, "crmFunnelHubCount")->text(), "8 funis");
    const QList<CrmFunnelTile*> tiles = m_hub->findChildren<CrmFunnelTile*>();
    ASSERT_EQ(tiles.size(), 8);
    QStringList counts;
    for (const CrmFunnelTile* tile : tiles)
        counts.append(tile->countText());
    EXPECT_TRUE(counts.contains("3 leads"));
    EXPECT_TRUE(counts.contains("0 leads"));
    EXPECT_TRUE(counts.contains("")) << "the main funnel has no count";
    settleLayouts();
    grabToPng(&window(), "crm_funnel_hub_grid_1366");
    // Hidden tiles are left out, so the row count below is taken from what is really on the page.
    QList<CrmFunnelTile*> shownTiles;
    for (CrmFunnelTile* tile : m_hub->findChildren<CrmFunnelTile*>()) {
        if (tile->isVisible())
            shownTiles.append(tile);
    }
    ASSERT_EQ(shownTiles.size(), 8);
    const int tileTop = shownTiles.first()->y();
    // Tiles level with the first one form the top row. Four of the eight at this width leave four
    // for a second row.
    EXPECT_EQ(std::count_if(shownTiles.begin(), shownTiles.end(),
                  [tileTop](const CrmFunnelTile* tile) { return tile->y() == tileTop; }),
        4)
        << "four tiles a row from 1280 px";
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "crm_funnel_hub_grid_1024");

    answers().answerNext(namePromptKey, QStringLiteral("Indicações"));
    QTest::mouseClick(findNamed<QAbstractButton>(m_hub, "crmFunnelHubGridNew"), Qt::LeftButton);
    // The new funnel's board opens straight from the grid, without a tile being clicked.
    ASSERT_TRUE(waitUntil([this] { return m_hub->customBoard() != nullptr; }));
    EXPECT_EQ(m_hub->funnels().size(), 8);
    EXPECT_EQ(readText(m_hub->funnels().last(), u"name"), "Indicações");
    EXPECT_EQ(m_hub->customBoard()->funnelId(), readText(m_hub->funnels().last(), u"id"));
    CrmCustomFunnelBoard* fresh = m_hub->customBoard();
    // The fresh board has to finish its first read before the reload is tried, or the loading
    // status seen next could belong to that first read.
    ASSERT_TRUE(waitUntil([fresh] { return fresh->stages().hasValue() && !fresh->stages().isLoading(); }));
    ASSERT_TRUE(fresh->board()->columns().isEmpty());
    // With no columns on the board a reload shows the loading page, checked straight after the
    // call. Once it ends the page goes back to its data status, though there is still nothing in
    // it.
    fresh->load();
    EXPECT_EQ(fresh->findChild<PageScaffold*>()->status(), PageStatus::loading) << "no column to keep in sight";
    ASSERT_TRUE(waitUntil([fresh] { return !fresh->stages().isLoading(); }));
    EXPECT_EQ(fresh->findChild<PageScaffold*>()->status(), PageStatus::data);
    ASSERT_TRUE(click(m_hub, "Todos os funis"));
    EXPECT_FALSE(m_hub->customBoard());
    EXPECT_EQ(findNamed<QLabel>(m_hub, "crmFunnelHubCount")->text(), "9 funis");
}

TEST_F(CrmCustomFunnelTest, AFailedBoardReadIsSaidWithARetry)
{
    // Only reading a board fails; the hub's list of funnels still loads, which is why
    // openLeadHub() can be used as usual.
    setSwitch("funnel_board", "fail_reads", true);
    openLeadHub();
    tapChip(QStringLiteral("Implantes"));
    CrmCustomFunnelBoard* board = m_hub->customBoard();
    ASSERT_TRUE(waitUntil([board] { return board->stages().status() == LoadStatus::failed; }));
    EXPECT_TRUE(shows(board, "Erro ao carregar o funil."));
    // Put right before the retry, so the second read brings the three columns.
    setSwitch("funnel_board", "fail_reads", false);
    ASSERT_TRUE(click(board, "Tentar novamente"));
    ASSERT_TRUE(waitUntil([board] { return board->board()->columns().size() == 3; }));
}

TEST_F(CrmCustomFunnelTest, ThePatientFunnelsColumnsAreManagedAlsoFromTheAddDialog)
{
    auto* screen = show(new PatientFunnelScreen);
    PatientFunnelColumnsDialog* columns = openPatientColumnsWithANewOne(screen);
    ASSERT_TRUE(columns);
    // "Retorno pendente" holds two patients: asked first.
    answers().answerNext(confirmDialogKey, false);
    QTest::mouseClick(columns->findChildren<AppIconButton*>("patientFunnelDeleteColumn").first(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/crm/patient-funnel/stages/pf1").empty());
    ASSERT_TRUE(click(columns, "Fechar"));
    // The board behind the dialog picks up the added column once the dialog has been closed.
    ASSERT_TRUE(waitUntil([screen] { return screen->board()->columns().size() == 4; }));

    // Deleting the chosen column from the add dialog's picker leaves the first one left chosen.
    QTest::mouseClick(findNamed<QAbstractButton>(screen, "patientFunnelAdd"), Qt::LeftButton);
    PatientFunnelAddDialog* add = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (add = visibleDialog<PatientFunnelAddDialog>()) != nullptr; }));
    // The add dialog starts on the first column, pf1, which is the one deleted below.
    EXPECT_EQ(add->stageSelect()->value().toString(), "pf1");
    // Queued well ahead: the question comes only when the column is deleted in the dialog opened
    // from the picker's menu.
    answers().answerNext(confirmDialogKey, true);
    add->stageSelect()->open();
    AppSelectSearchMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    ASSERT_TRUE(menu->findChild<AppManageEntry*>());
    EXPECT_EQ(menu->findChild<AppManageEntry*>()->text(), "Gerenciar colunas");
    menu->findChild<AppManageEntry*>()->click();
    ASSERT_TRUE(waitUntil([&] { return (columns = visibleDialog<PatientFunnelColumnsDialog>()) != nullptr; }));
    QTest::mouseClick(columns->findChildren<AppIconButton*>("patientFunnelDeleteColumn").first(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return columns->stages().size() == 3; }));
    ASSERT_TRUE(click(columns, "Fechar"));
    // The chosen column is gone, so the choice falls to the first one left; keeping pf1 would send
    // a patient to a column that no longer exists.
    ASSERT_TRUE(waitUntil([&] { return add->stageSelect()->value().toString() == "pf2"; }));
    // Cancelled, the dialog still leaves the board with the columns as they are now.
    EXPECT_EQ(screen->board()->columns().size(), 4);
    ASSERT_TRUE(click(add, "Cancelar"));
    ASSERT_TRUE(waitUntil([screen] { return screen->board()->columns().size() == 3; }));
    EXPECT_EQ(screen->board()->cardList("pf1"), nullptr);
    EXPECT_TRUE(service().requestsTo("POST", "/v1/crm/patient-funnel/cards").empty());
}

TEST_F(CrmCustomFunnelTest, ADoubleClickOnAPatientColumnsDeleteSendsOneDeletion)
{
    PatientFunnelColumnsDialog* columns = openPatientColumnsWithANewOne(show(new PatientFunnelScreen));
    ASSERT_TRUE(columns);
    ASSERT_TRUE(
        waitUntil([&] { return columns->findChildren<AppIconButton*>("patientFunnelDeleteColumn").size() == 4; }));
    // Read before the deletion, because afterwards the last row is another column.
    const QString id = jsonIdAsString(columns->stages().last().value(u"id")).value_or(QString());
    ASSERT_FALSE(id.isEmpty());
    // The last row is the column just added; being empty, it is deleted without a question that
    // would come between the two clicks.
    AppIconButton* remove = columns->findChildren<AppIconButton*>("patientFunnelDeleteColumn").last();
    const int noticesBefore = int(notices().size());
    doubleClickAt(remove, remove->rect().center());
    ASSERT_TRUE(waitUntil([&] { return columns->stages().size() == 3; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/crm/patient-funnel/stages/" + id).size(), 1u);
    // A second deletion would have met a column that is already gone and told a failure, so the
    // number of notices must stay the same.
    EXPECT_EQ(int(notices().size()), noticesBefore) << "nothing failed";
    ASSERT_TRUE(click(columns, "Fechar"));
}

// A column that came without a name is still renamed, not created, and its prompt says so.
TEST_F(CrmCustomFunnelTest, ANamelessPatientColumnIsRenamedUnderTheRenameTitle)
{
    // Stored as null before the page loads, so the column arrives without a name.
    devService().store().update(
        QStringLiteral("patient_funnel_stages"), QStringLiteral("pf2"), QJsonObject { { "name", QJsonValue::Null } });
    auto* screen = show(new PatientFunnelScreen);
    ASSERT_TRUE(waitUntil([screen] { return screen->board()->columns().size() == 3; }));
    QTest::mouseClick(findNamed<QAbstractButton>(screen, "patientFunnelColumns"), Qt::LeftButton);
    PatientFunnelColumnsDialog* columns = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (columns = visibleDialog<PatientFunnelColumnsDialog>()) != nullptr; }));
    const QList<AppIconButton*> renames = columns->findChildren<AppIconButton*>("patientFunnelRenameColumn");
    ASSERT_EQ(renames.size(), 3);
    // Rows follow the board's order, so index 1 is pf2, the column without a name.
    QTest::mouseClick(renames.at(1), Qt::LeftButton);
    QWidget* prompt = nullptr;
    // No answer is queued here, so the real prompt opens. It is looked for among the top-level
    // windows by its object name, and the variable is reset at each try so that a prompt seen
    // earlier and closed since is not kept.
    ASSERT_TRUE(waitUntil([&] {
        prompt = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == u"documentNamePrompt" && widget->isVisible())
                prompt = widget;
        }
        return prompt != nullptr;
    }));
    EXPECT_TRUE(shows(prompt, "Renomear coluna"));
    EXPECT_FALSE(shows(prompt, "Nova coluna"));
    auto* name = findNamed<QLineEdit>(prompt, "documentNameField");
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->text().isEmpty());
    type(name, QStringLiteral("Em tratamento"));
    ASSERT_TRUE(click(prompt, "Salvar"));
    ASSERT_TRUE(
        waitUntil([this] { return !service().requestsTo("PUT", "/v1/crm/patient-funnel/stages/pf2").empty(); }));
    // The column's id is in the path and only the name is in the body. Together with the absence
    // of any creation this shows that an empty name was not taken for a new column.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/crm/patient-funnel/stages/pf2").back().json().toObject(),
        (QJsonObject { { "name", "Em tratamento" } }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/crm/patient-funnel/stages").empty());
    ASSERT_TRUE(waitUntil([&] { return shows(columns, "Em tratamento"); }));
    ASSERT_TRUE(click(columns, "Fechar"));
}

TEST_F(CrmCustomFunnelTest, AFailedPatientSearchClearsTheEarlierResultsAndSaysSo)
{
    PatientFunnelAddDialog* add = openPatientAdd();
    ASSERT_TRUE(add);
    CrmSubjectSearch* search = add->patientSearch();
    // There must be results first, otherwise the empty list after the failure would prove nothing.
    ASSERT_TRUE(searchPatients(add));

    // From now on the search fails with 500, and the text of the service's message ends up in the
    // notice after the page's own "Erro ao buscar".
    service().replace("GET", "/v1/patients", FakeAnswer::json(QJsonObject { { "message", "Sem rede" } }, 500));
    type(search->field(), "a");
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Erro ao buscar: Sem rede")); }))
        << notices().join('|').toStdString();
    EXPECT_EQ(search->results()->count(), 0) << "no list of \"an\" passes for \"ana\"";
    EXPECT_FALSE(search->results()->isVisible());
}

TEST_F(CrmCustomFunnelTest, ThePatientToAddIsFoundByNameAndCanBeChangedBeforeAdding)
{
    PatientFunnelAddDialog* add = openPatientAdd();
    ASSERT_TRUE(add);
    CrmSubjectSearch* search = add->patientSearch();
    EXPECT_EQ(search->field()->placeholderText(), "Nome (mín. 2 letras)");
    EXPECT_TRUE(shows(add, "Buscar paciente"));
    const auto searches = [this] { return service().requestsTo("GET", "/v1/patients").size(); };
    // Patients may have been asked for before the dialog was used, so the searches are counted
    // from here.
    const std::size_t before = searches();
    type(search->field(), "a");
    clock.advance(300ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(searches(), before) << "one letter asks nothing";
    // The field now holds "an", the shortest text that is searched. Only when the whole 300 ms
    // have passed since this letter does the one request go out.
    type(search->field(), "n");
    clock.advance(299ms);
    EXPECT_EQ(searches(), before) << "still typing";
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return search->results()->count() > 0; }));
    EXPECT_EQ(searches(), before + 1);
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients").back().queryValue("q"), "an");
    EXPECT_LE(search->results()->count(), 8);
    // Results alone do not allow adding: a patient has to be chosen first.
    EXPECT_FALSE(button(add, "Adicionar")->isEnabled());

    const QString first = search->results()->item(0)->text();
    QTest::mouseClick(search->results()->viewport(), Qt::LeftButton, {},
        search->results()->visualItemRect(search->results()->item(0)).center());
    ASSERT_TRUE(add->patient().has_value());
    EXPECT_FALSE(search->isVisible());
    // A row's text has the name on its first line and more below it; only the name is shown for
    // the chosen patient.
    EXPECT_EQ(add->findChild<QLabel*>("patientFunnelChosenName")->text(), first.section(u'\n', 0, 0));
    EXPECT_TRUE(button(add, "Adicionar")->isEnabled());
    grabToPng(add, "patient_funnel_add_chosen");

    // "Trocar paciente" brings the search back as it was left.
    QTest::mouseClick(findNamed<QAbstractButton>(add, "patientFunnelChangePatient"), Qt::LeftButton);
    EXPECT_FALSE(add->patient().has_value());
    ASSERT_TRUE(search->isVisible());
    // The text and the results come back as they were, so the user can pick another row without
    // searching again, and adding is off until that is done.
    EXPECT_EQ(search->field()->text(), "an");
    EXPECT_EQ(search->results()->item(0)->text(), first);
    EXPECT_FALSE(button(add, "Adicionar")->isEnabled());
    QTest::mouseClick(search->results()->viewport(), Qt::LeftButton, {},
        search->results()->visualItemRect(search->results()->item(0)).center());
    const QString patientId = jsonIdAsString(add->patient()->value(u"id")).value_or(QString());
    ASSERT_TRUE(click(add, "Adicionar"));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/crm/patient-funnel/cards").empty(); }));
    // The column was not touched, so the first one, pf1, goes with the patient.
    EXPECT_EQ(service().requestsTo("POST", "/v1/crm/patient-funnel/cards").back().json().toObject(),
        (QJsonObject { { "patient_id", patientId }, { "stage_id", "pf1" } }));
}

// A card whose answer was lost may be stored: told as unconfirmed, and the board is read again though the
// dialog is then left.
TEST_F(CrmCustomFunnelTest, APatientAddedWithALostAnswerShowsOnTheBoardAfterTheDialogIsLeft)
{
    PatientFunnelAddDialog* add = openPatientAdd();
    ASSERT_TRUE(add);
    // The helper gives back only the dialog, so the page behind it is found through the window.
    auto* screen = window().findChild<PatientFunnelScreen*>();
    ASSERT_TRUE(screen);
    // Adds up the card ids of all columns, so the new card is noticed whichever column the service
    // puts it in.
    const auto cardsShown = [screen] {
        qsizetype shown = 0;
        for (const BoardColumnData& column : screen->board()->columns())
            shown += column.storedCardIds.size();
        return shown;
    };
    const qsizetype cardsBefore = cardsShown();
    CrmSubjectSearch* search = add->patientSearch();
    type(search->field(), "an");
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return search->results()->count() > 0; }));
    QTest::mouseClick(search->results()->viewport(), Qt::LeftButton, {},
        search->results()->visualItemRect(search->results()->item(0)).center());
    ASSERT_TRUE(add->patient().has_value());
    const int before = newestNotice(ErrorTexts::unconfirmedSave);
    service().injectFault("POST", QStringLiteral("/v1/crm/patient-funnel/cards"), { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(add, "Adicionar"));
    ASSERT_TRUE(waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; }))
        << notices().join(u'|').toStdString();
    EXPECT_FALSE(notices().join(u'|').contains(u"Erro ao adicionar paciente"));
    ASSERT_TRUE(waitUntil([&] { return button(add, "Cancelar")->isEnabled(); }));
    ASSERT_TRUE(click(add, "Cancelar"));
    // Exactly one more: the card was stored although its answer was lost, and leaving through
    // "Cancelar" still has the board read again.
    EXPECT_TRUE(waitUntil([&] { return cardsShown() == cardsBefore + 1; })) << cardsShown();
}

// After a lost answer the same patient sent again keeps the first key (one card), but another patient chosen
// meanwhile is another card: sent under a key of its own, it is added too.
TEST_F(CrmCustomFunnelTest, AnotherPatientChosenAfterALostAnswerIsAddedUnderANewKey)
{
    PatientFunnelAddDialog* add = openPatientAdd();
    ASSERT_TRUE(add);
    CrmSubjectSearch* search = add->patientSearch();
    // Asks for more than one result, because rows 0 and 1 are both chosen below.
    ASSERT_TRUE(searchPatients(add, 1));
    // Clicks a row and gives the chosen patient's id, or an empty text when the click chose
    // nobody, which the callers check.
    const auto pick = [&](int row) {
        QTest::mouseClick(search->results()->viewport(), Qt::LeftButton, {},
            search->results()->visualItemRect(search->results()->item(row)).center());
        return jsonIdAsString(add->patient().value_or(QJsonObject()).value(u"id")).value_or(QString());
    };
    const QString first = pick(0);
    ASSERT_FALSE(first.isEmpty());
    const QString path = QStringLiteral("/v1/crm/patient-funnel/cards");
    // Covers the first patient's two sends; the second patient's send is then answered and closes
    // the dialog.
    service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork }, 2);
    for (size_t sent = 1; sent <= 2; ++sent) {
        ASSERT_TRUE(click(add, "Adicionar"));
        ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", path).size() == sent; }));
        // Cancelling comes back on when the send is over, so the next press is not lost on a
        // dialog that is still busy.
        ASSERT_TRUE(waitUntil([&] { return button(add, "Cancelar")->isEnabled(); }));
    }
    QTest::mouseClick(findNamed<QAbstractButton>(add, "patientFunnelChangePatient"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return search->isVisible(); }));
    const QString second = pick(1);
    ASSERT_FALSE(second.isEmpty());
    ASSERT_NE(first, second);
    const QPointer<PatientFunnelAddDialog> open(add);
    ASSERT_TRUE(click(add, "Adicionar"));
    ASSERT_TRUE(waitUntil([&] { return !open || !open->isVisible(); }));
    const std::vector<RecordedRequest> posts = service().requestsTo("POST", path);
    // Three sends under two keys: the first two share one, so the service can take the repeat for
    // the same card, and the third has its own.
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key")) << "the same patient again";
    EXPECT_EQ(posts[2].json().toObject().value(u"patient_id").toString(), second);
    EXPECT_NE(posts[2].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
    // The store is read directly, since the page cannot tell whether the answer to the second
    // patient was in truth a repeat of the first one's.
    QStringList stored;
    for (const QJsonValue& card : devService().store().all(QStringLiteral("patient_funnel_cards")))
        stored.append(jsonIdAsString(card.toObject().value(u"patient_id")).value_or(QString()));
    EXPECT_TRUE(stored.contains(first));
    EXPECT_TRUE(stored.contains(second)) << "the second patient was not lost to the first one's answer";
}

TEST_F(CrmCustomFunnelTest, ThePatientFunnelWithoutColumnsOffersToManageThem)
{
    // Emptied before the page is shown, so it has no columns from its first read on.
    devService().store().replaceAll(QStringLiteral("patient_funnel_stages"), {});
    auto* screen = show(new PatientFunnelScreen);
    ASSERT_TRUE(waitUntil([screen] { return screen->stages().hasValue(); }));
    EXPECT_TRUE(shows(screen, "Nenhuma coluna configurada"));
    EXPECT_EQ(screen->findChild<EmptyState*>()->iconName(), u"view_column");
    QTest::mouseClick(findNamed<QAbstractButton>(screen, "patientFunnelRefresh"), Qt::LeftButton);
    // Checked straight after the click, before the answer can arrive. With no columns to leave in
    // view, the page goes to its loading state.
    EXPECT_EQ(screen->findChild<PageScaffold*>()->status(), PageStatus::loading) << "no columns to keep in sight";
    ASSERT_TRUE(waitUntil([screen] { return !screen->stages().isLoading(); }));
    EXPECT_TRUE(shows(screen, "Nenhuma coluna configurada"));
    QAbstractButton* manage = findNamed<QAbstractButton>(screen, "patientFunnelEmptyColumns");
    ASSERT_TRUE(manage->isVisible());
    EXPECT_EQ(manage->text(), "Gerenciar colunas");
    QTest::mouseClick(manage, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visibleDialog<PatientFunnelColumnsDialog>() != nullptr; }));
}

TEST_F(CrmCustomFunnelTest, TheLeadFunnelsStagesAreEditedAddedAndDeletedWhenEmpty)
{
    auto* screen = show(new CrmFunnelScreen);
    CrmFunnelStagesDialog* stages = openLeadFunnelStages(screen);
    ASSERT_TRUE(stages);
    EXPECT_EQ(stages->findChildren<AppIconButton*>("crmFunnelStageEdit").size(), 5);
    EXPECT_EQ(stages->findChildren<AppIconButton*>("crmFunnelStageDelete").size(), 1) << "only Reativação is empty";
    grabDialogToPng(stages, "crm_funnel_stages_dialog");

    // A stage without a colour edits on the default one; a blank name is an error on the field.
    QTest::mouseClick(stages->findChildren<AppIconButton*>("crmFunnelStageEdit").last(), Qt::LeftButton);
    CrmStageEditDialog* edit = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (edit = visibleDialog<CrmStageEditDialog>({ stages })) != nullptr; }));
    EXPECT_EQ(edit->colorField()->color(), "#6366f1");
    retype(edit->nameField(), "  ");
    ASSERT_TRUE(click(edit, "Salvar"));
    // The error belongs to the field and not to a notice, and the dialog stays open for the name
    // to be typed again.
    EXPECT_EQ(fieldFrameOf(edit->nameField())->errorText(), "Informe o nome do estágio.");
    retype(edit->nameField(), "Reconquista");
    ASSERT_TRUE(click(edit, "Salvar"));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/crm/stages/cs5").empty(); }));
    // The default colour is an offer for the eye alone. Sending it would store a choice that the
    // user did not make, so the body holds only the name.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/crm/stages/cs5").back().json().toObject(),
        (QJsonObject { { "name", "Reconquista" } }))
        << "the colour offered to a stage without one is stored only once picked";
    ASSERT_TRUE(waitUntil([&] { return shows(stages, "Reconquista"); }));

    ASSERT_TRUE(click(stages, "Adicionar"));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/crm/stages").empty()) << "a blank name sends nothing";
    type(stages->newNameField(), "Pós-venda");
    ASSERT_TRUE(click(stages, "Adicionar"));
    ASSERT_TRUE(waitUntil([&] { return stages->findChildren<AppIconButton*>("crmFunnelStageEdit").size() == 6; }));
    // A new stage is different: the colour shown in the add row is sent with it, even when it was
    // left at its default.
    EXPECT_EQ(service().requestsTo("POST", "/v1/crm/stages").back().json().toObject(),
        (QJsonObject { { "name", "Pós-venda" }, { "color", "#6366f1" } }));
    EXPECT_TRUE(stages->newNameField()->text().isEmpty());
    // The stage just added has no cards, so it can be deleted; its button is the last one.
    QTest::mouseClick(stages->findChildren<AppIconButton*>("crmFunnelStageDelete").last(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return stages->findChildren<AppIconButton*>("crmFunnelStageEdit").size() == 5; }));
    // The board behind the dialog follows as well and is back at five columns after the stage has
    // come and gone.
    ASSERT_TRUE(waitUntil([screen] { return screen->board()->columns().size() == 5; }));
}

// The lead funnel's stages dialog: a stage renamed or deleted whose answer was lost is told as unconfirmed and the
// rows read again (also when the rename is then left); another name added after a lost one takes a key of its own.
TEST_F(CrmCustomFunnelTest, TheLeadFunnelsStageChangesWhoseAnswerIsLostAreReadAgain)
{
    auto* screen = show(new CrmFunnelScreen);
    CrmFunnelStagesDialog* stages = openLeadFunnelStages(screen);
    ASSERT_TRUE(stages);
    // Compares positions of notices and not mere presence, because the same text is told three
    // times in this case.
    const auto lostNoticeShown
        = [this](int before) { return waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; }); };

    int before = newestNotice(ErrorTexts::unconfirmedSave);
    service().injectFault("PUT", QStringLiteral("/v1/crm/stages/cs5"), { FakeFault::Kind::dropAfterWork });
    QTest::mouseClick(stages->findChildren<AppIconButton*>("crmFunnelStageEdit").last(), Qt::LeftButton);
    CrmStageEditDialog* edit = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (edit = visibleDialog<CrmStageEditDialog>({ stages })) != nullptr; }));
    retype(edit->nameField(), "Reconquista");
    ASSERT_TRUE(click(edit, "Salvar"));
    ASSERT_TRUE(lostNoticeShown(before)) << notices().join(u'|').toStdString();
    // Leaving through cancel is the point here: the rename may be stored, so the rows have to be
    // read again although the editor reports no success.
    ASSERT_TRUE(click(edit, "Cancelar"));
    EXPECT_TRUE(waitUntil([&] { return shows(stages, "Reconquista"); }))
        << "left after a lost answer, still read again";

    before = newestNotice(ErrorTexts::unconfirmedSave);
    service().injectFault("POST", QStringLiteral("/v1/crm/stages"), { FakeFault::Kind::dropAfterWork });
    type(stages->newNameField(), "Pós-venda");
    ASSERT_TRUE(click(stages, "Adicionar"));
    ASSERT_TRUE(lostNoticeShown(before)) << notices().join(u'|').toStdString();
    // The add button is off while a stage travels, and a press before it is back on would do
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return findNamed<QAbstractButton>(stages, "crmStagesAdd")->isEnabled(); }));
    retype(stages->newNameField(), "Retorno");
    ASSERT_TRUE(click(stages, "Adicionar"));
    // Five at first, the stage whose answer was lost but which was stored, and the second one make
    // seven.
    ASSERT_TRUE(waitUntil([&] { return stages->findChildren<AppIconButton*>("crmFunnelStageEdit").size() == 7; }));
    const std::vector<RecordedRequest> posts = service().requestsTo("POST", "/v1/crm/stages");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_NE(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key")) << "another stage";

    before = newestNotice(ErrorTexts::unconfirmedSave);
    // The path is given as a pattern, so the fault meets the deletion of whichever stage is last
    // without its id being known.
    service().injectFault("DELETE", QStringLiteral("/v1/crm/stages/{id}"), { FakeFault::Kind::dropAfterWork });
    QTest::mouseClick(stages->findChildren<AppIconButton*>("crmFunnelStageDelete").last(), Qt::LeftButton);
    ASSERT_TRUE(lostNoticeShown(before)) << notices().join(u'|').toStdString();
    EXPECT_FALSE(notices().join(u'|').contains(u"Erro ao excluir estágio"));
    // One row less shows that the deletion was done in spite of the lost answer and that the rows
    // were read afterwards.
    EXPECT_TRUE(waitUntil([&] { return stages->findChildren<AppIconButton*>("crmFunnelStageEdit").size() == 6; }));
    EXPECT_TRUE(waitUntil([screen] { return screen->board()->columns().size() == 6; }));
}

TEST_F(CrmCustomFunnelTest, ADoubleClickOnAStagesDeleteSendsOneDeletion)
{
    auto* screen = show(new CrmFunnelScreen);
    CrmFunnelStagesDialog* stages = openLeadFunnelStages(screen);
    ASSERT_TRUE(stages);
    // The deletion stays on its way for the whole case, so the state of its button can be checked
    // at leisure.
    service().replace("DELETE", "/v1/crm/stages/{id}", FakeAnswer::hanging());
    AppIconButton* remove = stages->findChild<AppIconButton*>("crmFunnelStageDelete");
    ASSERT_TRUE(remove);
    QTest::mouseClick(remove, Qt::LeftButton);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("DELETE", "/v1/crm/stages/cs5").empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/crm/stages/cs5").size(), 1u);
    EXPECT_FALSE(remove->isEnabled()) << "off while the deletion runs";

    // Another stage added meanwhile reads the rows again: the new row of the stage on its way out stays off.
    type(stages->newNameField(), "Pós-venda");
    ASSERT_TRUE(click(stages, "Adicionar"));
    ASSERT_TRUE(waitUntil([&] { return stages->findChildren<AppIconButton*>("crmFunnelStageEdit").size() == 6; }));
    // The buttons are fetched anew because the rows have been rebuilt since; the earlier pointer
    // may lead to a deleted widget.
    const QList<AppIconButton*> deletes = stages->findChildren<AppIconButton*>("crmFunnelStageDelete");
    ASSERT_EQ(deletes.size(), 2);
    // The block has to be remembered by stage and not by button: the new row is a new widget, and
    // it must come up disabled for the stage still being deleted.
    EXPECT_FALSE(deletes.first()->isEnabled()) << "the stage whose deletion runs";
    EXPECT_TRUE(deletes.last()->isEnabled()) << "the new stage";
    QTest::mouseClick(deletes.first(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/crm/stages/cs5").size(), 1u);
}

// A stage whose answer was lost may be made: the rows are read again, and the same stage added again goes
// under the first key, so the service makes it once.
TEST_F(CrmCustomFunnelTest, AStageAddedAgainAfterALostAnswerKeepsItsKeyAndIsMadeOnce)
{
    auto* screen = show(new CrmFunnelScreen);
    CrmFunnelStagesDialog* stages = openLeadFunnelStages(screen);
    ASSERT_TRUE(stages);
    type(stages->newNameField(), "Pós-venda");
    service().injectFault("POST", "/v1/crm/stages", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(stages, "Adicionar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    ASSERT_TRUE(waitUntil([&] { return stages->findChildren<AppIconButton*>("crmFunnelStageEdit").size() == 6; }))
        << "the rows read again show the stage made";
    // Keeping the text is what makes the second press a repeat of the same stage, and so lets it
    // go under the same key.
    EXPECT_EQ(stages->newNameField()->text(), "Pós-venda") << "what was typed stays";

    ASSERT_TRUE(waitUntil([&] { return findNamed<QAbstractButton>(stages, "crmStagesAdd")->isEnabled(); }));
    ASSERT_TRUE(click(stages, "Adicionar"));
    // An emptied field is the sign of a successful add, so the second answer has arrived when this
    // holds.
    ASSERT_TRUE(waitUntil([&] { return stages->newNameField()->text().isEmpty(); }));
    const std::vector<RecordedRequest> sent = service().requestsTo("POST", "/v1/crm/stages");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    ASSERT_TRUE(waitUntil([screen] { return screen->board()->columns().size() == 6; }));
    // Still six after the second add: the service recognised the key and made no seventh stage.
    EXPECT_EQ(stages->findChildren<AppIconButton*>("crmFunnelStageEdit").size(), 6) << "one Pós-venda";
}

// A stage deleted again after a lost answer, while the rows are still being read, goes under the first key: the
// service answers as it did, and no failure is told for a stage that is gone.
TEST_F(CrmCustomFunnelTest, AStageDeletedAgainAfterALostAnswerKeepsItsKey)
{
    auto* screen = show(new CrmFunnelScreen);
    CrmFunnelStagesDialog* stages = openLeadFunnelStages(screen);
    ASSERT_TRUE(stages);
    // Set once the dialog is filled, so the reload after the lost answer does not finish and the
    // row of the deleted stage remains to be pressed again.
    service().replace("GET", "/v1/crm/stages", FakeAnswer::hanging());
    service().injectFault("DELETE", QStringLiteral("/v1/crm/stages/{id}"), { FakeFault::Kind::dropAfterWork });
    QTest::mouseClick(stages->findChild<AppIconButton*>("crmFunnelStageDelete"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(u'|').toStdString();
    AppIconButton* remove = nullptr;
    // Found again at each try and not kept from the first press, since the button may be rebuilt
    // or switched off while the deletion runs.
    ASSERT_TRUE(waitUntil([&] {
        remove = stages->findChild<AppIconButton*>("crmFunnelStageDelete");
        return remove && remove->isVisible() && remove->isEnabled();
    })) << "the rows not read yet still offer the stage";
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("DELETE", "/v1/crm/stages/cs5").size() == 2; }));
    const std::vector<RecordedRequest> sent = service().requestsTo("DELETE", "/v1/crm/stages/cs5");
    // Checked for a value first, because two missing keys would be equal as well.
    EXPECT_FALSE(sent[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("GET", "/v1/crm/stages").size() >= 3; }))
        << "read again after the second answer too";
    EXPECT_FALSE(notices().join(u'|').contains(u"Erro ao excluir estágio")) << notices().join(u'|').toStdString();
}

// The next stage typed and coloured while the first one travels is not cleared by the first one's answer.
TEST_F(CrmCustomFunnelTest, AStageTypedWhileTheLastOneTravelsStaysInTheField)
{
    auto* screen = show(new CrmFunnelScreen);
    CrmFunnelStagesDialog* stages = openLeadFunnelStages(screen);
    ASSERT_TRUE(stages);
    // The answer is delayed by 3.5 s, which leaves time to type and colour the next stage before
    // it arrives.
    service().replace("POST", "/v1/crm/stages",
        FakeAnswer::json(QJsonObject { { "id", "cs9" }, { "name", "Pós-venda" } }, 201).after(3500ms));
    type(stages->newNameField(), "Pós-venda");
    ASSERT_TRUE(click(stages, "Adicionar"));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/crm/stages").empty(); }));
    retype(stages->newNameField(), "Retorno");
    stages->newColorField()->setColor(QStringLiteral("#22c55e"));
    QAbstractButton* add = findNamed<QAbstractButton>(stages, "crmStagesAdd");
    // Only the button is off; the name and the colour stay open for the next stage.
    ASSERT_FALSE(add->isEnabled()) << "off while the first stage travels";
    ASSERT_TRUE(waitUntil([add] { return add->isEnabled(); }));
    // A success normally empties the field, as long as it still holds the stage that was sent.
    // Here it holds another one, so the name and the colour must be left alone.
    EXPECT_EQ(stages->newNameField()->text(), "Retorno");
    EXPECT_EQ(stages->newColorField()->color(), "#22c55e");
}

// "Avançar" moves its card away at once, so the second press of a double click lands on the card that took its
// place: it must not advance that one too.
TEST_F(CrmCustomFunnelTest, ADoubleClickOnAdvanceMovesOneCard)
{
    CrmCustomFunnelBoard* board = openImplants();
    ASSERT_EQ(cards(board, "fs1"), (QStringList { "fc1", "fc2" }));
    BoardCardList* list = board->board()->cardList("fs1");
    settleLayouts();
    // Measured once, before the first click: the second press has to fall on the same spot, where
    // fc2 has moved up by then.
    const QRect card = list->cardRectAt(0);
    const QRect advance = list->painter()->partRect(
        list->cardModel()->cards().at(0), card.size(), crmFunnelCardPart::advance, list->font());
    ASSERT_FALSE(advance.isEmpty());
    const QPoint at = card.topLeft() + advance.center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // The system's double click: a press told as a double click, then the release.
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &twice);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PATCH", "/v1/crm/funnel-cards/fc1/move").empty(); }));
    ASSERT_TRUE(waitUntil([&] { return boardSettled(board) && cards(board, "fs2").contains("fc1"); }));
    // fc2 stayed where it was, although the second press landed on its arrow.
    EXPECT_TRUE(service().requestsTo("PATCH", "/v1/crm/funnel-cards/fc2/move").empty());
    EXPECT_EQ(cards(board, "fs1"), QStringList { "fc2" });
}

// The card's arrow and tools are painted: the menu key, or Shift+F10, lists them before the card's own entries.
TEST_F(CrmCustomFunnelTest, TheMenuKeyReachesTheCardsArrowAndTools)
{
    CrmCustomFunnelBoard* board = openImplants();
    BoardCardList* list = board->board()->cardList("fs1");
    // The key acts on the list's current card, so the list needs the focus and fc1 has to be made
    // current first.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(list->cardModel()->rowOf("fc1"), 0));
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu, list] {
        menu = list->findChild<QMenu*>("boardCardMenu");
        return menu && menu->isVisible();
    }));
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    // Four entries for the painted parts and at least one of the card's own are needed for the
    // checks that follow.
    ASSERT_GE(texts.size(), 5);
    EXPECT_TRUE(texts.first().startsWith(u"Avançar para ")) << texts.join(u',').toStdString();
    // The arrow comes first, then the tools in the order shown, and the card's own entries close
    // the list.
    EXPECT_EQ(texts.mid(1, 3), (QStringList { "Registrar ligação", "Sugerir resposta com IA", "Interações" }));
    EXPECT_EQ(texts.last(), "Tirar deste funil");
    // Triggering the entry moves the card to fs2 with the same request as a click on the painted
    // arrow.
    menu->actions().first()->trigger();
    menu->close();
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PATCH", "/v1/crm/funnel-cards/fc1/move").empty(); }));
    EXPECT_EQ(service().requestsTo("PATCH", "/v1/crm/funnel-cards/fc1/move").back().json().toObject(),
        (QJsonObject { { "stage_id", "fs2" } }));
}

// A stage's name keeps its "&" in the card's menu: it is no shortcut mark.
TEST_F(CrmCustomFunnelTest, TheNextStagesNameShowsAsWrittenInTheCardsMenu)
{
    devService().store().update(
        QStringLiteral("crm_funnel_stages"), QStringLiteral("fs2"), QJsonObject { { "name", "Orçamento & Retorno" } });
    CrmCustomFunnelBoard* board = openImplants();
    ASSERT_TRUE(waitUntil([&] { return boardSettled(board); }));
    BoardCardList* list = board->board()->cardList("fs1");
    list->setFocus();
    list->setCurrentIndex(list->model()->index(list->cardModel()->rowOf("fc1"), 0));
    QTest::keyClick(list, Qt::Key_Menu);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu, list] {
        menu = list->findChild<QMenu*>("boardCardMenu");
        return menu && menu->isVisible();
    }));
    // iconText() gives an action's text without its shortcut marks. A single "&" in the text would
    // vanish there, so finding it in the result shows that it was escaped for the menu.
    EXPECT_EQ(menu->actions().first()->iconText(), u"Avançar para Orçamento & Retorno");
    menu->close();
}

// A change whose answer was lost may be stored: it is said as unconfirmed, not as the change's failure, and the
// board is read again so it shows what the service keeps.
TEST_F(CrmCustomFunnelTest, ACardTakenOutWithALostAnswerIsToldAsUnconfirmedAndTheBoardReadAgain)
{
    CrmCustomFunnelBoard* board = openImplants();
    // The rectangle of the menu part is measured below, so the board must have finished its reads
    // by now.
    ASSERT_TRUE(waitUntil([&] { return boardSettled(board); }));
    BoardCardList* list = board->board()->cardList("fs1");
    const int row = list->cardModel()->rowOf("fc2");
    settleLayouts();
    const QRect card = list->cardRectAt(row);
    const QRect more = list->painter()->partRect(
        list->cardModel()->cards().at(row), card.size(), crmFunnelCardPart::more, list->font());
    const int before = newestNotice(ErrorTexts::unconfirmedSave);
    // A pattern instead of the card's id: the fault meets the next deletion of any funnel card,
    // which is the one chosen from the menu.
    service().injectFault("DELETE", QStringLiteral("/v1/crm/funnel-cards/{id}"), { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(chooseMenuEntry(list->viewport(), card.topLeft() + more.center(), "Tirar deste funil"));
    ASSERT_TRUE(waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; }))
        << notices().join(u'|').toStdString();
    // The page's usual words for a failed removal would be wrong here, since the card may well be
    // gone.
    EXPECT_FALSE(notices().join(u'|').contains(u"Não foi possível tirar do funil."));
    // The card leaves the column only because the service, asked again, no longer lists it.
    ASSERT_TRUE(waitUntil([&] { return boardSettled(board) && !cards(board, "fs1").contains("fc2"); }))
        << cards(board, "fs1").join(u',').toStdString();
}
