// The leads page as a salesperson works it against the demo clinic: the lead the address names, the filters and
// the search, ticking leads and acting on them in bulk, and what a refused bulk action leaves.

#include "core/diagnostics/error_message.h"
#include "core/widgets/buttons/app_chip_shell.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/crm/widgets/crm_assign_dialog.h"
#include "features/crm/widgets/crm_dispatch_dialog.h"
#include "features/crm/widgets/crm_interactions_dialog.h"
#include "features/crm/widgets/crm_lead_editor_dialog.h"
#include "features/crm/widgets/crm_lead_list_model.h"
#include "features/crm/widgets/crm_loss_reason_dialog.h"
#include "features/crm/widgets/crm_option_picker_dialog.h"
#include "features/crm/widgets/crm_value_range_dialog.h"
#include "features/crm/widgets/crm_value_range_filter.h"
#include "features/whatsapp/whatsapp_quick_chat_dialog.h"

#include "crm_leads_fixture.h"
#include "cut_texts.h"
#include "hurried_deletion.h"
#include "screenshot.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Finds the open question by its object name among the top-level widgets, and gives null when none
// is showing. Tests poll it both ways: until it is non-null for the question to appear, and until
// it is null for it to be gone.
AppDialog* crmConfirmDialog()
{
    // The application's top-level widgets include hidden ones, so the name alone is not enough: a
    // closed question that still exists must not count as open.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"confirmDialog" && widget->isVisible())
            return qobject_cast<AppDialog*>(widget);
    }
    return nullptr;
}

} // namespace

// The list answer is cut down to one lead that is not l3, so the editor can only be filled by a
// separate read of l3 itself.
TEST_F(CrmLeadsTest, TheLeadTheAddressNamesOpensEvenWhenTheListHidesIt)
{
    // Must stand before open(), which waits for the first list: a later replacement would leave
    // the demo clinic's full list on the page.
    service().replace("GET", "/v1/crm/leads",
        FakeAnswer::json(
            QJsonObject { { "leads", QJsonArray { QJsonObject { { "id", "l1" }, { "name", "Fernanda" } } } } }));
    CrmLeadsScreen* screen = open(QStringLiteral("l3"));
    EXPECT_EQ(shownNames(screen), QStringList { "Fernanda" });
    auto* editor = waitForDialog<CrmLeadEditorDialog>();
    ASSERT_TRUE(editor);
    // The full name proves where the data came from: the list's answer holds only "Fernanda", so
    // this text must come from the read of /v1/crm/leads/l3.
    EXPECT_EQ(editor->nameField()->text(), u"Helena Duarte");
    // Exactly one read: opening the address's lead must not ask for it twice, for instance once at
    // start and again when the list lands.
    EXPECT_EQ(sent("GET", "/v1/crm/leads/l3").size(), 1u);
}

// An id the service does not know must cost the user a notice and nothing more: no editor opens,
// and the list beside it still loads whole.
TEST_F(CrmLeadsTest, AnAddressLeadNoOneCanReadOpensNothingAndSaysSo)
{
    CrmLeadsScreen* screen = open(QStringLiteral("nao-existe"));
    // Waiting for the request first tells two failures apart: a lead that was never asked for
    // stops here, an answer that raised no notice stops at the next wait.
    ASSERT_TRUE(waitUntil([this] { return !sent("GET", "/v1/crm/leads/nao-existe").empty(); }));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().constFirst().startsWith(QStringLiteral("Não foi possível abrir o lead")))
        << notices().join('|').toStdString();
    EXPECT_FALSE(visibleDialog<CrmLeadEditorDialog>());
    // The eight leads of the demo clinic: the failed read of one lead leaves the list untouched.
    EXPECT_EQ(shownNames(screen).size(), 8);
}

TEST_F(CrmLeadsTest, TheRefreshButtonRestsWhileTheListLoads)
{
    CrmLeadsScreen* screen = open();
    // Looks the button up again at each use instead of keeping a pointer, because the header's
    // actions can be made anew while the screen lives.
    const auto refresh = [screen] { return findNamed<QWidget>(screen, QStringLiteral("crmRefresh")); };
    ASSERT_TRUE(refresh());
    EXPECT_TRUE(refresh()->isEnabled());
    QTest::mouseClick(refresh(), Qt::LeftButton);
    // Checked straight after the click, with no wait between: the button has to go disabled within
    // the click itself, before the answer can land.
    EXPECT_FALSE(refresh()->isEnabled()) << "the reload is under way";
    // settled() counts list requests since the test began, not since the last step. Here 2 is the
    // opening read plus this reload.
    ASSERT_TRUE(settled(screen, 2));
    EXPECT_TRUE(refresh()->isEnabled());
}

// Walks the filters one after another on the same page, so the number given to settled() grows
// with each change: 1 for opening, 2 for "Ganho", 4 after the next two choices, 7 after sort, tag
// and search.
TEST_F(CrmLeadsTest, FiltersAndTheSearchGoToTheServiceAndClearingKeepsTheSort)
{
    CrmLeadsScreen* screen = open();
    EXPECT_EQ(leadRequests().back().queryValue("sort"), u"recent");
    // The options are picked by the label the user sees, and the checks below read the value sent
    // for it: "Ganho" goes out as won, "Sem responsável" as none.
    ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(screen, "crmChip_status"), "Ganho"));
    ASSERT_TRUE(settled(screen, 2));
    EXPECT_EQ(leadRequests().back().queryValue("status"), u"won");
    EXPECT_EQ(shownNames(screen), QStringList { "Igor Santos" });
    ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(screen, "crmChip_status"), "Todos os status"));
    ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(screen, "crmChip_responsible"), "Sem responsável"));
    // Two choices were made since the last wait, clearing the status and picking the responsible,
    // and each brings its own list: 2 + 2 = 4.
    ASSERT_TRUE(settled(screen, 4));
    EXPECT_EQ(leadRequests().back().queryValue("assigned_user_id"), u"none");
    EXPECT_FALSE(leadRequests().back().query.hasQueryItem("status"));
    EXPECT_EQ(shownNames(screen), QStringList { "Karina Lopes" });
    ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(screen, "crmChip_sort"), "Maior valor"));
    ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(screen, "crmChip_tag"), "Quente"));
    FilterBarSearchField* search = screen->findChild<FilterBarSearchField*>();
    // The spaces around the word are deliberate: the request must carry "ana", trimmed.
    search->setText(QStringLiteral("  ana "));
    QTest::keyClick(search, Qt::Key_Return);
    // Sort, tag and search each add a request to the four before: 4 + 3 = 7.
    ASSERT_TRUE(settled(screen, 7));
    // The last two requests leave together, on connections of their own: the service may take the search's first.
    const std::vector<RecordedRequest> asked = leadRequests();
    // Searches from the newest request backwards for one that carries q, so the result does not
    // depend on which of the last two was recorded last.
    const auto searched = std::find_if(asked.rbegin(), asked.rend(),
        [](const RecordedRequest& request) { return request.query.hasQueryItem(QStringLiteral("q")); });
    ASSERT_NE(searched, asked.rend());
    // This one request must carry the search, the tag and the sort together, which shows that a
    // new filter adds to the ones already set instead of replacing them.
    const RecordedRequest filtered = *searched;
    EXPECT_EQ(filtered.queryValue("q"), u"ana");
    EXPECT_EQ(filtered.queryValues("tags[]"), QStringList { "ct1" });
    EXPECT_EQ(filtered.queryValue("sort"), u"value");
    // The count is taken here and compared after the second Return, then reused below: the
    // clearing has to bring exactly the next list, before + 1.
    const size_t before = leadRequests().size();
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(leadRequests().size(), before) << "the same search again asks nothing";

    // Emits the bar's signal directly, so the clearing is tested without first bringing its chip
    // into view; a later test clicks the chip itself.
    Q_EMIT screen->findChild<FilterBar*>()->clearFiltersRequested();
    ASSERT_TRUE(settled(screen, before + 1));
    const RecordedRequest cleared = leadRequests().back();
    // Covers the three filters set above (q, tags[], assigned_user_id) and two this test never
    // sets, so clearing must not introduce those either.
    for (const char* key : { "q", "tags[]", "assigned_user_id", "stage_id", "min_value" })
        EXPECT_FALSE(cleared.query.hasQueryItem(QString::fromLatin1(key))) << key;
    EXPECT_EQ(cleared.queryValue("sort"), u"value") << "the sort is no filter";
    // Clearing also has to empty the field on screen, or the page would show a search that the
    // list no longer follows.
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(shownNames(screen).size(), 8);
}

// The header's count and the empty page follow each list the filters bring, and go when the filters do.
TEST_F(CrmLeadsTest, TheCountAndTheEmptyPageFollowEachList)
{
    // The lists are counted through the whole test: opening 1, status 2, search 3, refresh 4,
    // clearing 5.
    CrmLeadsScreen* screen = open();
    // Reads the badge afresh each time, so the checks below see the text after the latest list and
    // not an earlier copy.
    const auto count = [screen] { return screen->findChild<CountBadge*>()->label(); };
    EXPECT_EQ(count(), u"8 leads");
    EXPECT_FALSE(shows(screen, QStringLiteral("Nenhum lead encontrado")));
    ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(screen, "crmChip_status"), "Ganho"));
    ASSERT_TRUE(settled(screen, 2));
    // One lead takes the singular. The zero further down takes the plural again, "0 leads".
    EXPECT_EQ(count(), u"1 lead");
    FilterBarSearchField* search = screen->findChild<FilterBarSearchField*>();
    // The status filter is still on, so this search narrows a list of one lead down to none.
    search->setText(QStringLiteral("ninguém assim"));
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(settled(screen, 3));
    EXPECT_EQ(count(), u"0 leads");
    EXPECT_TRUE(shows(screen, QStringLiteral("Nenhum lead encontrado")));
    const auto scaffold = [screen] { return findNamed<PageScaffold>(screen, QStringLiteral("crmLeadsScaffold")); };
    // Reloads while the list is empty. The status is read right after the click, before the
    // answer, to catch the loading state between the two empty ones.
    QTest::mouseClick(findNamed<QWidget>(screen, QStringLiteral("crmRefresh")), Qt::LeftButton);
    EXPECT_EQ(scaffold()->status(), PageStatus::loading) << "an empty list reloads behind the placeholder";
    ASSERT_TRUE(settled(screen, 4));
    EXPECT_EQ(scaffold()->status(), PageStatus::empty);
    Q_EMIT screen->findChild<FilterBar*>()->clearFiltersRequested();
    ASSERT_TRUE(settled(screen, 5));
    EXPECT_EQ(count(), u"8 leads");
    EXPECT_FALSE(shows(screen, QStringLiteral("Nenhum lead encontrado")));
}

// Follows one amount from the typed text to the query: text that is no number is stopped in the
// dialog with an error, and "1.500", with the dot as thousands separator, goes out as 1500 and not
// as 1.5.
TEST_F(CrmLeadsTest, AValueRangeThatIsNoAmountStaysInTheDialogAndThousandsAreThousands)
{
    CrmLeadsScreen* screen = open();
    auto* chip = findNamed<AppChipShell>(screen, "crmValueRangeChip");
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->leadingIcon(), AppIconKind::payments);
    QTest::mouseClick(chip, Qt::LeftButton);
    auto* dialog = waitForDialog<CrmValueRangeDialog>();
    ASSERT_TRUE(dialog);
    type(dialog->minField(), QStringLiteral("abc"));
    ASSERT_TRUE(click(dialog, "Aplicar"));
    // The refused amount keeps the dialog open, so the same pointer is used for the second try
    // below.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(fieldFrameOf(dialog->minField())->errorText(), u"Informe um valor como 1.500,00.");
    retype(dialog->minField(), QStringLiteral("1.500"));
    ASSERT_TRUE(click(dialog, "Aplicar"));
    ASSERT_TRUE(settled(screen, 2));
    EXPECT_EQ(leadRequests().back().queryValue("min_value"), u"1500");
    // The upper field was left empty, and an empty bound is left out of the query rather than sent
    // as zero, which would exclude everything above it.
    EXPECT_FALSE(leadRequests().back().query.hasQueryItem("max_value"));
    // A lead whose value is written "1500,50" has to pass a minimum of 1500: read as 1500.5 it is
    // in, while a value cut or misread at the comma could drop out.
    EXPECT_EQ(shownNames(screen), (QStringList { "Fernanda Alves", "Gustavo Pereira", "Helena Duarte" }))
        << "\"1500,50\" is worth 1500.5";
    grabToPng(findNamed<QWidget>(screen, "crmValueRangeFilter"), "crm_value_range_set");
}

// Follows a bulk action through all its stages: selection, reason, request body, notice, new list,
// emptied selection, and at last the record in the service's store.
TEST_F(CrmLeadsTest, SelectAllThenMarkLostWithoutAReasonSendsAnEmptyReason)
{
    CrmLeadsScreen* screen = open();
    ASSERT_TRUE(chooseCrmMenuEntry(screen, "Selecionar todos"));
    EXPECT_EQ(screen->pageState().selection().size(), 8);
    EXPECT_TRUE(shows(screen, "8 selecionados"));
    ASSERT_TRUE(chooseBulkEntry(screen, "Marcar como perdido"));
    auto* reason = waitForDialog<CrmLossReasonDialog>();
    ASSERT_TRUE(reason);
    grabDialogToPng(reason, QStringLiteral("crm_loss_reason"));
    // The reason dialog's own button has the same label as the bulk menu's entry; the click is
    // limited to the dialog, and no reason is picked before it.
    ASSERT_TRUE(click(reason, "Marcar como perdido"));
    ASSERT_TRUE(waitUntil([this] { return !sent("POST", "/v1/crm/leads/bulk").empty(); }));
    const QJsonObject body = sent("POST", "/v1/crm/leads/bulk").front().json().toObject();
    EXPECT_EQ(body.value(u"action").toString(), u"set_status");
    EXPECT_EQ(body.value(u"status").toString(), u"lost");
    // An empty string is compared as a JSON value: a missing key reads as undefined and a null is
    // another type, so either of them would fail here.
    EXPECT_EQ(body.value(u"lost_reason"), QJsonValue(QString())) << "\"Não informar\" is an empty reason";
    EXPECT_EQ(body.value(u"lead_ids").toArray().size(), 8);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("8 leads atualizados.")); }));
    // The bulk action is followed by a fresh read of the list: opening is the first, this the
    // second.
    ASSERT_TRUE(settled(screen, 2));
    EXPECT_TRUE(screen->pageState().selection().isEmpty());
    EXPECT_FALSE(findNamed<QWidget>(screen, "crmBulkBar")->isVisible());
    // Looks in the service's data and not at the page, so a page that merely repainted the rows
    // would not pass.
    EXPECT_EQ(devService().store().find("crm_leads", "l1")->value(u"status").toString(), u"lost");
}

// Chooses the entry a second time while the first is still waiting for the loss reasons. Both
// presses get as far as being answered, yet one request may leave.
TEST_F(CrmLeadsTest, MarkingLostTwiceWhileTheReasonsLoadSendsOneBulkAction)
{
    CrmLeadsScreen* screen = open();
    ASSERT_TRUE(clickRowPart(screen, "Helena Duarte", CrmRowPart::check));
    // The 3.5 second delay keeps the reasons loading long enough for the second press to fall
    // inside the wait. Set after open(), it concerns reads made from here on.
    service().replace("GET", "/v1/crm/dashboard",
        FakeAnswer::json(QJsonObject { { "loss_reason_options", QJsonArray {} } })
            .after(std::chrono::milliseconds(3500)));
    // One prepared answer for each press. With a single one, a second dialog would be left without
    // an answer and the test could not tell whether it was asked for.
    answers().answerNext(CrmLossReasonDialog::dialogKey, QString());
    answers().answerNext(CrmLossReasonDialog::dialogKey, QString());
    ASSERT_TRUE(chooseBulkEntry(screen, "Marcar como perdido"));
    ASSERT_TRUE(chooseBulkEntry(screen, "Marcar como perdido"));
    // No answer left pending means that both presses reached the question, so the single request
    // counted below is not owed to a press that was simply lost.
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(CrmLossReasonDialog::dialogKey); }));
    ASSERT_TRUE(waitUntil([screen] { return !screen->pageState().isBusy(); }));
    // Gives work still queued in the event loop a chance to run before the count, so that a second
    // request about to leave would show.
    QCoreApplication::processEvents();
    ASSERT_EQ(sent("POST", "/v1/crm/leads/bulk").size(), 1u);
    EXPECT_EQ(sent("POST", "/v1/crm/leads/bulk").front().json().toObject().value(u"lead_ids").toArray(),
        (QJsonArray { "l3" }));
}

// Covers ticking as well as assigning: ticks add up in the order they are made, a second click on
// the same box takes the lead out, and the bulk body lists the ids that remain.
TEST_F(CrmLeadsTest, AssigningNobodySendsANullResponsible)
{
    CrmLeadsScreen* screen = open();
    ASSERT_TRUE(clickRowPart(screen, "Fernanda Alves", CrmRowPart::check));
    ASSERT_TRUE(clickRowPart(screen, "Helena Duarte", CrmRowPart::check));
    // The selection holds lead ids, not rows, in the order they were ticked: Fernanda is l1 and
    // Helena is l3.
    EXPECT_EQ(screen->pageState().selection(), (QStringList { "l1", "l3" }));
    EXPECT_TRUE(visibleDialog<CrmLeadEditorDialog>() == nullptr) << "ticking opens nothing";
    ASSERT_TRUE(clickRowPart(screen, "Gustavo Pereira", CrmRowPart::check));
    EXPECT_TRUE(screen->pageState().isSelected(QStringLiteral("l2")));
    ASSERT_TRUE(clickRowPart(screen, "Gustavo Pereira", CrmRowPart::check));
    EXPECT_FALSE(screen->pageState().isSelected(QStringLiteral("l2"))) << "a second tap unticks";
    // Ticking and unticking l2 in between must leave the other two in place and in order.
    EXPECT_EQ(screen->pageState().selection(), (QStringList { "l1", "l3" }));
    ASSERT_TRUE(chooseBulkEntry(screen, "Atribuir responsável"));
    auto* assign = waitForDialog<CrmAssignDialog>();
    ASSERT_TRUE(assign);
    grabDialogToPng(assign, QStringLiteral("crm_bulk_assign"));
    // Pressed without picking anyone: the dialog's initial state stands for nobody.
    ASSERT_TRUE(click(assign, "Atribuir"));
    ASSERT_TRUE(waitUntil([this] { return !sent("POST", "/v1/crm/leads/bulk").empty(); }));
    const QJsonObject body = sent("POST", "/v1/crm/leads/bulk").front().json().toObject();
    EXPECT_EQ(body.value(u"action").toString(), u"assign");
    EXPECT_EQ(body.value(u"lead_ids").toArray(), (QJsonArray { "l1", "l3" }));
    // The key must be present and hold null. A body without it would read as undefined, which says
    // nothing about the responsible, whereas null asks for it to be removed.
    EXPECT_TRUE(body.contains(u"assigned_user_id"));
    EXPECT_EQ(body.value(u"assigned_user_id"), QJsonValue(QJsonValue::Null));
}

// Runs the deletion twice over the same selection: first refused by clicking "Cancelar" in the
// real dialog, then accepted through an answer prepared in advance.
TEST_F(CrmLeadsTest, DeletingThreeAsksNamingThreeAndSendsOnlyAfterConfirming)
{
    CrmLeadsScreen* screen = open();
    for (const char* name : { "Fernanda Alves", "Gustavo Pereira", "Júlia Ramos" })
        ASSERT_TRUE(clickRowPart(screen, QString::fromUtf8(name), CrmRowPart::check));
    ASSERT_TRUE(chooseBulkEntry(screen, "Excluir selecionados"));
    AppDialog* question = nullptr;
    ASSERT_TRUE(waitUntil([&question] { return (question = crmConfirmDialog()) != nullptr; }));
    EXPECT_TRUE(shows(question, "Excluir 3 leads selecionados? Esta ação não pode ser desfeita."));
    ASSERT_TRUE(click(question, "Cancelar"));
    // The question has to be gone before the checks and before the menu is opened again; otherwise
    // the next steps would run beneath an open dialog.
    ASSERT_TRUE(waitUntil([] { return crmConfirmDialog() == nullptr; }));
    EXPECT_TRUE(sent("POST", "/v1/crm/leads/bulk").empty());
    // Cancelling keeps the three ticks, which is why the second round below chooses the entry
    // without ticking again.
    EXPECT_EQ(screen->pageState().selection().size(), 3);

    // The answer has to be queued before the entry is chosen, since the question takes it at the
    // moment it is asked.
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseBulkEntry(screen, "Excluir selecionados"));
    ASSERT_TRUE(waitUntil([this] { return !sent("POST", "/v1/crm/leads/bulk").empty(); }));
    EXPECT_EQ(sent("POST", "/v1/crm/leads/bulk").front().json().toObject().value(u"action").toString(), u"delete");
    // Waits on the rows themselves: eight demo leads less the three deleted leave five.
    ASSERT_TRUE(waitUntil([screen] { return listedTitles(screen->list()).size() == 5; }));
    EXPECT_FALSE(shownNames(screen).contains(QStringLiteral("Gustavo Pereira")));
}

// A refusal that carries its own text must show that text, leave the data as it was and keep the
// ticks, so the user can try again without selecting anew.
TEST_F(CrmLeadsTest, ARefusedBulkActionShowsTheServiceMessageAndKeepsTheSelection)
{
    // Turns on a switch in the demo service's own data, so the refusal comes from the service's
    // handling of the request and not from a canned answer.
    devService().store().update("crm_demo_switches", "bulk", { { "refuse", true } });
    CrmLeadsScreen* screen = open();
    ASSERT_TRUE(clickRowPart(screen, "Helena Duarte", CrmRowPart::check));
    ASSERT_TRUE(chooseBulkEntry(screen, "Marcar como ganho"));
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QStringLiteral("As ações em lote estão pausadas enquanto o funil é reorganizado."));
    }));
    EXPECT_EQ(screen->pageState().selection(), QStringList { "l3" });
    EXPECT_FALSE(screen->pageState().isBusy());
    // The lead is still open in the store, so the kept selection matches what really happened.
    EXPECT_EQ(devService().store().find("crm_leads", "l3")->value(u"status").toString(), u"open");
}

// An answer lost after the service applied the action says the outcome is unknown, reads the list again (a lead
// still listed stays ticked, one deleted leaves the selection); the same action sent again keeps its key,
// another action takes a new one.
TEST_F(CrmLeadsTest, ABulkActionWhoseAnswerWasLostSaysSoAndItsRetryKeepsTheKey)
{
    // Sends three bulk requests in turn: "Marcar como ganho" with its answer dropped, the same
    // again with an answer, then "Reabrir". Their idempotency keys are compared once all three are
    // recorded.
    CrmLeadsScreen* screen = open();
    ASSERT_TRUE(clickRowPart(screen, "Helena Duarte", CrmRowPart::check));
    // The service does the work and then drops the answer. To the page this looks like a failed
    // request, although the lead has already changed.
    service().injectFault("POST", "/v1/crm/leads/bulk", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(chooseBulkEntry(screen, "Marcar como ganho"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_EQ(noticeTypeOf(window(), ErrorTexts::unconfirmedSave), AppNoticeType::warning);
    // The plain failure text would be untrue here, since the action was in fact applied; the page
    // may only say that it does not know.
    EXPECT_FALSE(notices().contains(QStringLiteral("Não foi possível aplicar a ação em lote.")));
    ASSERT_TRUE(settled(screen, 2)) << "the list is read again";
    const QModelIndex helena = listedItem(screen->list(), QStringLiteral("Helena Duarte"));
    ASSERT_TRUE(helena.isValid());
    // The status comes from the newly read list, so it shows both that the service did apply the
    // action and that the page caught up with it.
    EXPECT_EQ(helena.data(CrmLeadListModel::LeadRole).toJsonObject().value(u"status").toString(), u"won");
    EXPECT_EQ(screen->pageState().selection(), QStringList { "l3" });
    // The bulk menu is disabled while an action runs, so the retry has to wait for the page to be
    // free.
    ASSERT_TRUE(waitUntil([screen] { return !screen->pageState().isBusy(); }));
    ASSERT_TRUE(chooseBulkEntry(screen, "Marcar como ganho"));
    // This time the answer arrives, and a confirmed success empties the selection. The ticks
    // staying or going is how the page shows the two outcomes apart.
    ASSERT_TRUE(waitUntil([screen] { return screen->pageState().selection().isEmpty(); }));
    ASSERT_TRUE(settled(screen, 3));
    ASSERT_TRUE(waitUntil([screen] { return !screen->pageState().isBusy(); }));
    // The success just before cleared the ticks, so Helena has to be ticked again for the next
    // action.
    ASSERT_TRUE(clickRowPart(screen, "Helena Duarte", CrmRowPart::check));
    ASSERT_TRUE(chooseBulkEntry(screen, "Reabrir"));
    ASSERT_TRUE(waitUntil([this] { return sent("POST", "/v1/crm/leads/bulk").size() == 3; }));
    const std::vector<RecordedRequest> posts = sent("POST", "/v1/crm/leads/bulk");
    // Checked first because two missing headers would also compare equal on the next line.
    EXPECT_FALSE(posts[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
    EXPECT_NE(posts[1].header("Idempotency-Key"), posts[2].header("Idempotency-Key"));

    // Deleted with a lost answer, the leads gone leave the selection and the bar.
    ASSERT_TRUE(waitUntil([screen] { return screen->pageState().selection().isEmpty(); }));
    // Both flags have to be down before the reads are counted: a list still on its way would be
    // taken for the one that follows the deletion.
    ASSERT_TRUE(waitUntil([screen] { return !screen->pageState().isBusy() && !screen->pageState().isLoading(); }));
    // From here on the wait is relative to this count, so it does not depend on how many lists the
    // steps above brought.
    const size_t reads = leadRequests().size();
    ASSERT_TRUE(clickRowPart(screen, "Gustavo Pereira", CrmRowPart::check));
    service().injectFault("POST", "/v1/crm/leads/bulk", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseBulkEntry(screen, "Excluir selecionados"));
    // The answer is lost again, so it is this new list that tells the page Gustavo is gone, and
    // with him his tick.
    ASSERT_TRUE(settled(screen, reads + 1));
    EXPECT_FALSE(shownNames(screen).contains(QStringLiteral("Gustavo Pereira")));
    EXPECT_TRUE(screen->pageState().selection().isEmpty());
    EXPECT_FALSE(findNamed<QWidget>(screen, "crmBulkBar")->isVisible());
}

// "Limpar" empties the selection; while a bulk action runs the bar spins and nothing starts a second one.
TEST_F(CrmLeadsTest, LimparEmptiesTheSelectionAndARunningBulkActionLocksTheBar)
{
    CrmLeadsScreen* screen = open();
    for (const char* name : { "Fernanda Alves", "Helena Duarte" })
        ASSERT_TRUE(clickRowPart(screen, QString::fromUtf8(name), CrmRowPart::check));
    // The same widget is used to the end of the test: an empty selection hides the bar, and new
    // ticks show it again.
    auto* bar = findNamed<QWidget>(screen, "crmBulkBar");
    EXPECT_TRUE(shows(bar, "2 selecionados"));
    ASSERT_TRUE(click(bar, "Limpar"));
    EXPECT_TRUE(screen->pageState().selection().isEmpty());
    EXPECT_FALSE(bar->isVisible());

    // An answer that never comes keeps the action running for the rest of the test, so the locked
    // state can be examined without racing against its end.
    service().replace("POST", "/v1/crm/leads/bulk", FakeAnswer::hanging());
    for (const char* name : { "Fernanda Alves", "Helena Duarte" })
        ASSERT_TRUE(clickRowPart(screen, QString::fromUtf8(name), CrmRowPart::check));
    ASSERT_TRUE(chooseBulkEntry(screen, "Marcar como ganho"));
    ASSERT_TRUE(waitUntil([this] { return sent("POST", "/v1/crm/leads/bulk").size() == 1; }));
    EXPECT_TRUE(screen->pageState().isBusy());
    ASSERT_TRUE(bar->findChild<BusySpinner*>());
    EXPECT_TRUE(bar->findChild<BusySpinner*>()->isVisible());
    EXPECT_FALSE(findNamed<QWidget>(bar, "crmBulkMenu")->isEnabled());
    // Goes through the bar's push buttons, "Limpar" among them: clearing the selection halfway
    // would leave the running action without the leads it was sent for.
    for (const QPushButton* clear : bar->findChildren<QPushButton*>())
        EXPECT_FALSE(clear->isEnabled()) << clear->text().toStdString();
    // The click itself succeeds, because the row's box is still drawn and has a place to hit; what
    // must not happen is the change of the selection.
    ASSERT_TRUE(clickRowPart(screen, "Gustavo Pereira", CrmRowPart::check));
    EXPECT_EQ(screen->pageState().selection(), (QStringList { "l1", "l3" })) << "rows cannot be ticked meanwhile";
    EXPECT_EQ(sent("POST", "/v1/crm/leads/bulk").size(), 1u);
}

// The program's own words when the service answers without any: a success empties the selection, a failure keeps it.
TEST_F(CrmLeadsTest, BulkAnswersWithoutAMessageShowTheProgramsOwnWords)
{
    // One row of the table: the bulk menu's entry, the endpoint it posts to, the status to answer
    // with and the notice expected.
    struct Case
    {
        const char* entry;
        const char* path;
        int status;
        const char* notice;
    };
    // The four notices all differ, so a notice left over from an earlier case cannot satisfy a
    // later one.
    const Case cases[] = {
        { "Marcar como ganho", "/v1/crm/leads/bulk", 200, "Ação aplicada." },
        { "Marcar como ganho", "/v1/crm/leads/bulk", 422, "Não foi possível aplicar a ação em lote." },
        { "Enviar WhatsApp em lote", "/v1/crm/leads/bulk-whatsapp-dispatch", 200, "Disparo enfileirado." },
        { "Enviar WhatsApp em lote", "/v1/crm/leads/bulk-whatsapp-dispatch", 422,
            "Não foi possível enfileirar o disparo." },
    };
    CrmLeadsScreen* screen = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " answered " + std::to_string(c.status));
        // An empty JSON object carries no message, which makes the page fall back on its own text
        // for both the 200 and the 422.
        service().replace("POST", QString::fromUtf8(c.path), FakeAnswer::json(QJsonObject {}, c.status));
        // A click on a ticked box would untick it, so the tick depends on the case before. After
        // the first case (200) the selection is empty and Helena is ticked; after the second (422)
        // she still is, and the third goes on with her.
        if (screen->pageState().selection().isEmpty()) {
            ASSERT_TRUE(clickRowPart(screen, "Helena Duarte", CrmRowPart::check));
        }
        // Both cases of an endpoint share its request log, so the check below is on one more than
        // before and not on a fixed number.
        const size_t before = sent("POST", QString::fromUtf8(c.path)).size();
        ASSERT_TRUE(chooseBulkEntry(screen, QString::fromUtf8(c.entry)));
        CrmDispatchDialog* dialog = nullptr;
        // The dispatch asks for a message before it sends, while "Marcar como ganho" goes out at
        // once. The end of the path tells them apart.
        if (QString::fromUtf8(c.path).endsWith(u"dispatch")) {
            dialog = waitForDialog<CrmDispatchDialog>();
            ASSERT_TRUE(dialog);
            type(dialog->messageField(), QStringLiteral("Olá {nome}"));
            ASSERT_TRUE(click(dialog, "Enviar"));
        }
        ASSERT_TRUE(waitUntil([this, &c] { return notices().contains(QString::fromUtf8(c.notice)); }));
        EXPECT_EQ(sent("POST", QString::fromUtf8(c.path)).size(), before + 1);
        // Holds for both outcomes in one line: empty after a 200, still ticked after a 422.
        EXPECT_EQ(screen->pageState().selection().isEmpty(), c.status == 200);
        // After a refusal the dialog stays open and has to be dismissed here, or it would cover
        // the next case; after a success it closes by itself.
        if (dialog && c.status != 200) {
            EXPECT_TRUE(dialog->isVisible()) << "the typed message stays for another try";
            ASSERT_TRUE(click(dialog, "Cancelar"));
        }
        // The next case may start only once the action has ended and no dispatch dialog shows; the
        // bar is locked until then.
        ASSERT_TRUE(waitUntil([screen] { return !screen->pageState().isBusy(); }));
        ASSERT_TRUE(waitUntil([] { return visibleDialog<CrmDispatchDialog>() == nullptr; }));
    }
}

// A dispatch whose answer was lost may be queued: the same message sent again, from a dialog opened anew, goes
// under its first key, so nobody gets it twice.
TEST_F(CrmLeadsTest, ADispatchWhoseAnswerWasLostKeepsItsKeyInTheNextDialog)
{
    CrmLeadsScreen* screen = open();
    ASSERT_TRUE(clickRowPart(screen, "Helena Duarte", CrmRowPart::check));
    // As with the bulk actions, the work is done and the answer dropped, so the message may
    // already be queued when the page reports a doubt.
    service().injectFault("POST", "/v1/crm/leads/bulk-whatsapp-dispatch", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(chooseBulkEntry(screen, QStringLiteral("Enviar WhatsApp em lote")));
    auto* dialog = waitForDialog<CrmDispatchDialog>();
    ASSERT_TRUE(dialog);
    type(dialog->messageField(), QStringLiteral("Olá {nome}"));
    ASSERT_TRUE(click(dialog, "Enviar"));
    const QString unknown = unconfirmedSaveText(nullptr);
    // The warning is accepted on the window or on the dialog, since the dialog is still open when
    // it comes.
    ASSERT_TRUE(waitUntil([&] { return notices().contains(unknown) || noticesOn(*dialog).contains(unknown); }));
    ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([screen] { return !screen->pageState().isBusy(); }));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CrmDispatchDialog>() == nullptr; }));
    // The ticks stay because the outcome is unknown, and the second sending needs the same lead to
    // be the same dispatch.
    EXPECT_EQ(screen->pageState().selection(), QStringList { QStringLiteral("l3") });

    ASSERT_TRUE(chooseBulkEntry(screen, QStringLiteral("Enviar WhatsApp em lote")));
    dialog = waitForDialog<CrmDispatchDialog>();
    ASSERT_TRUE(dialog);
    // The same text for the same lead: the key has to outlive the closed dialog, as nothing else
    // links this sending to the first.
    type(dialog->messageField(), QStringLiteral("Olá {nome}"));
    ASSERT_TRUE(click(dialog, "Enviar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CrmDispatchDialog>() == nullptr; }));
    const std::vector<RecordedRequest> posts = sent("POST", "/v1/crm/leads/bulk-whatsapp-dispatch");
    // Stops the test unless there are two requests, because both are read by position below.
    ASSERT_EQ(posts.size(), 2u);
    // Rules out two empty headers, which would pass the comparison that follows.
    EXPECT_FALSE(posts.at(0).header("Idempotency-Key").isEmpty());
    EXPECT_EQ(posts.at(0).header("Idempotency-Key"), posts.at(1).header("Idempotency-Key"));
    ASSERT_TRUE(waitUntil([screen] { return screen->pageState().selection().isEmpty(); }));
}

// The pickers list the page's tags or stages under their titles; a pick sends its id, a dismissal nothing.
TEST_F(CrmLeadsTest, ThePickersSendTheChosenTagOrStageAndADismissalNothing)
{
    // One row of the table: the menu entry, the picker's title, the option to click, and the key,
    // id and action expected in the request body.
    struct Case
    {
        const char* entry;
        const char* title;
        const char* option;
        const char* key;
        const char* id;
        const char* action;
    };
    // Entry and title are kept apart because they can differ: "Mover de estágio" opens a picker
    // titled "Mover para o estágio".
    const Case cases[] = {
        { "Adicionar etiqueta", "Adicionar etiqueta", "Quente", "tag_id", "ct1", "add_tag" },
        { "Remover etiqueta", "Remover etiqueta", "Quente", "tag_id", "ct1", "remove_tag" },
        { "Mover de estágio", "Mover para o estágio", "Proposta", "stage_id", "cs3", "move_stage" },
    };
    CrmLeadsScreen* screen = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        if (screen->pageState().selection().isEmpty()) {
            ASSERT_TRUE(clickRowPart(screen, "Helena Duarte", CrmRowPart::check));
        }
        const size_t before = sent("POST", "/v1/crm/leads/bulk").size();
        ASSERT_TRUE(chooseBulkEntry(screen, QString::fromUtf8(c.entry)));
        auto* picker = waitForDialog<CrmOptionPickerDialog>();
        ASSERT_TRUE(picker);
        EXPECT_TRUE(shows(picker, QString::fromUtf8(c.title)));
        for (const QPushButton* entry : picker->findChildren<QPushButton*>("crmOptionEntry"))
            EXPECT_EQ(entry->property("variant").toString(), u"menuItem") << "plain rows of a list, as in a menu";
        grabDialogToPng(picker, QStringLiteral("crm_bulk_picker_") + QString::fromUtf8(c.action));
        // The first opening is dismissed with Escape, the second ends in a pick, so each case
        // covers both ways out with the same selection.
        QTest::keyClick(picker, Qt::Key_Escape);
        // The dismissed picker has to be gone first, or the next waitForDialog() could return it
        // in place of the new one.
        ASSERT_TRUE(waitUntil([] { return visibleDialog<CrmOptionPickerDialog>() == nullptr; }));
        EXPECT_EQ(sent("POST", "/v1/crm/leads/bulk").size(), before) << "a dismissed picker sends nothing";
        // The ticks must survive the dismissal, since the entry is chosen again right below
        // without ticking.
        EXPECT_FALSE(screen->pageState().selection().isEmpty());

        ASSERT_TRUE(chooseBulkEntry(screen, QString::fromUtf8(c.entry)));
        picker = waitForDialog<CrmOptionPickerDialog>();
        ASSERT_TRUE(picker);
        ASSERT_TRUE(click(picker, QString::fromUtf8(c.option)));
        ASSERT_TRUE(waitUntil([this, before] { return sent("POST", "/v1/crm/leads/bulk").size() == before + 1; }));
        const QJsonObject body = sent("POST", "/v1/crm/leads/bulk").back().json().toObject();
        EXPECT_EQ(body.value(u"action").toString(), QString::fromUtf8(c.action));
        EXPECT_EQ(body.value(QString::fromUtf8(c.key)).toString(), QString::fromUtf8(c.id));
        EXPECT_EQ(body.value(u"lead_ids").toArray(), QJsonArray { "l3" });
        ASSERT_TRUE(waitUntil([screen] { return screen->pageState().selection().isEmpty(); }));
        // The bulk action is followed by a new list. Waiting for both ends here keeps the next
        // case from ticking a row while the rows are being replaced.
        ASSERT_TRUE(waitUntil([screen] { return !screen->pageState().isBusy() && !screen->pageState().isLoading(); }));
    }
}

TEST_F(CrmLeadsTest, AddingATagWithoutAnyTagSaysWhereToMakeOneAndOpensNoPicker)
{
    // Set before open(), since the tags are among the options the page asks for while opening.
    service().replace("GET", "/v1/crm/tags", FakeAnswer::json(QJsonObject { { "tags", QJsonArray {} } }));
    CrmLeadsScreen* screen = open();
    ASSERT_TRUE(clickRowPart(screen, "Helena Duarte", CrmRowPart::check));
    ASSERT_TRUE(chooseBulkEntry(screen, "Adicionar etiqueta"));
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QStringLiteral("Nenhuma etiqueta cadastrada. Use \"Gerenciar etiquetas\"."));
    }));
    EXPECT_EQ(visibleDialog<CrmOptionPickerDialog>(), nullptr);
    EXPECT_TRUE(sent("POST", "/v1/crm/leads/bulk").empty());
    // Nothing was sent, so the tick stays. It also keeps the bulk bar in view for the layout
    // checks that follow.
    EXPECT_EQ(screen->pageState().selection(), QStringList { "l3" });
    // Uses the bar left open by the refused action to check that it fits both a wide and a small
    // window.
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        settleLayouts();
        auto* bar = findNamed<QWidget>(screen, "crmBulkBar");
        ASSERT_TRUE(bar && bar->isVisible());
        EXPECT_TRUE(shows(bar, "1 selecionado"));
        // The abstract button base takes in the text buttons and the icon buttons alike.
        for (const QWidget* control : bar->findChildren<QAbstractButton*>()) {
            // The control's rectangle is brought into the window's coordinates, so that contains()
            // fails as soon as one edge lies outside.
            const QRect shown(control->mapTo(&window(), QPoint()), control->size());
            EXPECT_TRUE(window().rect().contains(shown)) << control->objectName().toStdString() << " is cut";
        }
        EXPECT_TRUE(cutTextsUnder(bar).isEmpty());
        grabToPng(&window(), QStringLiteral("crm_bulk_bar_%1").arg(size.width()));
    }
}

// The window's width decides whether the header carries the tag's sending and the refresh: a 1024 px window keeps
// them beside the sidebar (open or a rail), each whole in sight; a narrower window moves them into the CRM menu.
TEST_F(CrmLeadsTest, TheHeaderActionsFollowTheWindowsWidthNotThePages)
{
    // One layout to try: the window's size, the width taken by the sidebar beside the page, and
    // whether the header should carry the actions itself.
    struct Case
    {
        QSize window;
        int beside;
        bool inHeader;
    };
    // The page gets 1024 − 224 = 800, 964, 1142 and 900 − 60 = 840 px. The last page is wider than
    // the first and still loses its actions, so the page's own width cannot be what decides.
    const Case cases[] = {
        { { 1024, 700 }, 224, true },
        { { 1024, 700 }, 60, true },
        { { 1366, 768 }, 224, true },
        { { 900, 700 }, 60, false },
    };
    session();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.width() - c.beside);
        resizeWindow(c.window.width(), c.window.height());
        // Built here and not through open(), which shows the page without a sidebar; the waits
        // that open() does are therefore repeated below.
        auto* screen = showBeside(new CrmLeadsScreen(std::nullopt), c.beside);
        // The filters' options (the tag offered below) may land after the list.
        ASSERT_TRUE(waitUntil(
            [screen] { return !screen->pageState().isLoading() && !screen->pageState().areOptionsLoading(); }));
        settleLayouts();
        // True only for an action that exists, is shown and lies whole within the page. A missing
        // one gives false instead of a crash, which is what the narrow case expects.
        const auto inSight = [screen](const char* name) {
            auto* action = findNamed<QWidget>(screen, name);
            return action && action->isVisibleTo(screen)
                && screen->rect().contains(QRect(action->mapTo(screen, QPoint()), action->size()));
        };
        EXPECT_EQ(inSight("crmRefresh"), c.inHeader);
        // The tag's own read, not the first one's end: the dispatch button comes with its answer.
        const size_t readsBefore = leadRequests().size();
        // Choosing a tag swaps the refresh for the sending button, so the refresh is checked
        // before this line and the sending after it.
        ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(screen, "crmChip_tag"), "Quente"));
        ASSERT_TRUE(settled(screen, readsBefore + 1));
        settleLayouts();
        EXPECT_EQ(inSight("crmTagDispatch"), c.inHeader);
        EXPECT_TRUE(inSight("crmNewLead"));
        EXPECT_TRUE(inSight("crmActionsMenu"));
        grabToPng(&window(), QStringLiteral("crm_leads_header_%1_%2").arg(c.window.width()).arg(c.beside));
        // The next case builds its own screen at another width, so this one is removed first.
        delete screen;
    }
}

// A lead is ticked beforehand to show that the tag's sending does not depend on the ticks: the
// body names the tag and no leads.
TEST_F(CrmLeadsTest, TheTagsWhatsAppMessageGoesToTheTagAndABlankOneIsRefusedInTheDialog)
{
    CrmLeadsScreen* screen = open();
    ASSERT_TRUE(clickRowPart(screen, "Helena Duarte", CrmRowPart::check));
    ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(screen, "crmChip_tag"), "Quente"));
    ASSERT_TRUE(settled(screen, 2));
    auto* send = findNamed<QWidget>(screen, "crmTagDispatch");
    ASSERT_TRUE(send && send->isVisible());
    EXPECT_FALSE(findNamed<QWidget>(screen, "crmRefresh")) << "the refresh button gives way to the sending";
    const QColor mark(0x25, 0xD3, 0x66);
    // Draws the button and counts the pixels of exactly the mark's green. Blended pixels at the
    // edges do not match, so the check asks for more than ten and not for an exact number.
    const QImage drawn = send->grab().toImage();
    int green = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            green += drawn.pixelColor(x, y) == mark ? 1 : 0;
    }
    EXPECT_GT(green, 10) << "the button carries the WhatsApp mark";
    // Narrowing the window removes the button from the header, so `send` must not be used again
    // until it is looked up anew.
    resizeWindow(900, 700);
    settleLayouts();
    EXPECT_FALSE(findNamed<QWidget>(screen, "crmTagDispatch")) << "a narrow page sends from the CRM menu";
    QTest::mouseClick(findNamed<AppIconButton>(screen, "crmActionsMenu"), Qt::LeftButton);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(popup);
    // The list is kept in a variable so that the search's begin and end belong to the same list.
    const auto entries = popup->actions();
    const auto entry = std::find_if(entries.begin(), entries.end(),
        [](const QAction* action) { return action->text() == u"Enviar WhatsApp para a etiqueta"; });
    ASSERT_NE(entry, entries.end());
    // Icons cannot be compared directly, so both are drawn at 18 px and their images compared; a
    // different glyph or colour would show.
    EXPECT_EQ((*entry)->icon().pixmap(18).toImage(), themedIcon(u"chat", mark).pixmap(18).toImage());
    popup->close();
    resizeWindow(1366, 768);
    settleLayouts();
    send = findNamed<QWidget>(screen, "crmTagDispatch");
    ASSERT_TRUE(send && send->isVisible());
    QTest::mouseClick(send, Qt::LeftButton);
    auto* dialog = waitForDialog<CrmDispatchDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog,
        "Mensagem para todos com a etiqueta \"Quente\": os leads e as conversas do WhatsApp "
        "marcadas com ela. Cada número recebe uma vez só. Use {primeiro_nome} ou {nome} para "
        "personalizar."));
    EXPECT_EQ(findNamed<QLabel>(dialog, "crmDispatchNote")->property("textRole").toString(), u"caption")
        << "the note in small muted type";
    grabDialogToPng(dialog, QStringLiteral("crm_dispatch"));
    EXPECT_FALSE(dialog->findChild<QScrollArea*>()->verticalScrollBar()->isVisible())
        << "a dialog with room for its lines shows them all, the note's last one included";
    // Spaces alone count as an empty message: the error appears in the dialog and no request
    // leaves.
    type(dialog->messageField(), QStringLiteral("   "));
    ASSERT_TRUE(click(dialog, "Enviar"));
    EXPECT_EQ(fieldFrameOf(dialog->messageField())->errorText(), u"Escreva a mensagem.");
    EXPECT_TRUE(sent("POST", "/v1/crm/leads/bulk-whatsapp-dispatch").empty());
    dialog->messageField()->clear();
    // The spaces at both ends are expected to be gone in the request, while the placeholder in
    // braces goes out as typed.
    type(dialog->messageField(), QStringLiteral(" Olá {primeiro_nome} "));
    ASSERT_TRUE(click(dialog, "Enviar"));
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains(QStringLiteral("Disparo enfileirado para 2 contatos.")); }));
    // Compares the whole body, so an extra key, such as the ids of the ticked leads, would fail as
    // well.
    EXPECT_EQ(sent("POST", "/v1/crm/leads/bulk-whatsapp-dispatch").front().json().toObject(),
        (QJsonObject { { "tag_id", "ct1" }, { "message", "Olá {primeiro_nome}" }, { "phone_field", "whatsapp" } }));
    EXPECT_TRUE(screen->pageState().selection().isEmpty());
    EXPECT_FALSE(screen->pageState().isBusy());
}

TEST_F(CrmLeadsTest, RowsShowTheirLeadsAndFitTheSmallWindows)
{
    CrmLeadsScreen* screen = open();
    EXPECT_EQ(screen->findChild<CountBadge*>()->label(), u"8 leads");
    grabToPng(&window(), QStringLiteral("crm_leads_1366"));
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), QStringLiteral("crm_leads_1024"));
    // Narrow enough for compact rows, where the delegate reserves no place for the edit button:
    // its rectangle is invalid, not merely empty to the eye.
    resizeWindow(560, 700);
    settleLayouts();
    EXPECT_FALSE(
        screen->rowDelegate()->partRect(listedItem(screen->list(), "Fernanda Alves"), CrmRowPart::edit).isValid())
        << "compact rows keep only their menu";
    grabToPng(&window(), QStringLiteral("crm_leads_560"));
}

// Measures rows against one that has a name and nothing else, then changes the width back and
// forth to see that the heights are worked out again each time.
TEST_F(CrmLeadsTest, EachLineOfALeadMakesItsRowTallerAndCompactRowsJoinTheContacts)
{
    const QJsonObject person { { "id", "p1" }, { "name", "Pessoa" }, { "email", "p@exemplo.com.br" } };
    // Apart from the first, a lead has at most one kind of line beyond its name, so a taller row
    // can be put down to that line. "Nome em branco" has fields whose texts are blank.
    const QList<std::pair<const char*, QJsonObject>> leads {
        { "Dois contatos", { { "email", "b@exemplo.com.br" }, { "phone", "5511912341234" } } },
        { "Só nome", { { "name", "Só nome" } } },
        { "Nome em branco", { { "email", "   " }, { "phone", "" }, { "source", " " } } },
        { "Com e-mail", { { "email", "a@exemplo.com.br" } } },
        { "Com origem", { { "source", "site" } } },
        { "Com responsável", { { "assigned_user", person } } },
        { "Com etiqueta", { { "tags", QJsonArray { QJsonObject { { "id", "t1" }, { "name", "Quente" } } } } } },
        { "Com conversa", { { "conversation", QJsonObject { { "id", "c1" }, { "last_message", "Oi" } } } } },
    };
    QJsonArray answer;
    // The name doubles as the id, which keeps the ids distinct and lets the rows be found by name.
    for (const auto& [name, fields] : leads) {
        QJsonObject lead = fields;
        lead.insert("id", QString::fromUtf8(name));
        lead.insert("name", QString::fromUtf8(name));
        answer.append(lead);
    }
    service().replace("GET", "/v1/crm/leads", FakeAnswer::json(QJsonObject { { "leads", answer } }));
    CrmLeadsScreen* screen = open();
    QListView* list = screen->list();
    // Measures the row as the list lays it out now, so the same call gives another height after a
    // resize.
    const auto heightOf
        = [list](const char* name) { return list->visualRect(listedItem(list, QString::fromUtf8(name))).height(); };
    const int bare = heightOf("Só nome");
    EXPECT_EQ(heightOf("Nome em branco"), bare) << "blank texts add no line";
    for (const char* name : { "Com e-mail", "Com origem", "Com responsável", "Com etiqueta", "Com conversa" })
        EXPECT_GT(heightOf(name), bare) << name;
    const int oneContact = heightOf("Com e-mail");
    const int twoContacts = heightOf("Dois contatos");
    EXPECT_GT(twoContacts, oneContact);
    EXPECT_TRUE(rowsTile(list));

    resizeWindow(560, 700);
    settleLayouts();
    // Two contacts now take the height that one took at full width, so the second line is gone and
    // not just squeezed.
    EXPECT_EQ(heightOf("Dois contatos"), oneContact) << "compact rows put both contacts on one line";
    EXPECT_TRUE(rowsTile(list));
    ASSERT_TRUE(clickRowPart(screen, "Dois contatos", CrmRowPart::check));
    EXPECT_EQ(heightOf("Dois contatos"), oneContact) << "a tick keeps the row's height";
    resizeWindow(1366, 768);
    settleLayouts();
    // Back at full width the row has to grow again; a height kept from the compact layout would
    // fail here and break the tiling below.
    EXPECT_EQ(heightOf("Dois contatos"), twoContacts);
    EXPECT_EQ(heightOf("Só nome"), bare);
    EXPECT_TRUE(rowsTile(list));
}

TEST_F(CrmLeadsTest, TheClearFiltersChipShowsWhileAFilterIsOnAndClearsIt)
{
    CrmLeadsScreen* screen = open();
    // The chip does not exist while no filter is on, so it is looked up at each use and a null
    // result is the expected answer at the start and the end.
    const auto clearChip = [screen] { return findNamed<QWidget>(screen, "filterBarClearFilters"); };
    EXPECT_FALSE(clearChip());
    ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(screen, "crmChip_status"), "Ganho"));
    ASSERT_TRUE(settled(screen, 2));
    // The bar is unfolded first, so that the chip is in view and can be clicked.
    screen->findChild<FilterBar*>()->setExpanded(true);
    settleLayouts();
    ASSERT_TRUE(clearChip() && clearChip()->isVisible());
    QTest::mouseClick(clearChip(), Qt::LeftButton);
    ASSERT_TRUE(settled(screen, 3));
    EXPECT_FALSE(leadRequests().back().query.hasQueryItem("status"));
    EXPECT_FALSE(clearChip());
    EXPECT_EQ(shownNames(screen).size(), 8);
}

// Each row's lines are those of its own lead, whether the list was read at once or apart, and a list given while
// a long one is still read shows its own.
// A row's "Excluir" pressed in a hurry asks and sends once (see pressDeleteInAHurry).
TEST_F(CrmLeadsTest, ALeadDeletedFromItsRowInAHurryIsAskedAndSentOnce)
{
    CrmLeadsScreen* screen = open();
    // Returns false once Helena's row is gone, so a repeated press after the deletion does not
    // look for a menu on a missing row.
    const auto press = [screen] {
        return listedItem(screen->list(), QStringLiteral("Helena Duarte")).isValid()
            && chooseRowMenuEntry(screen, QStringLiteral("Helena Duarte"), QStringLiteral("Excluir"));
    };
    // The notices are handed over as a function, so the helper reads them as they stand when it
    // checks and not as they were here.
    pressDeleteInAHurry(
        { service(), answers(), [this] { return notices(); }, press, QStringLiteral("/v1/crm/leads/l3") });
}

// Reaches the row's actions from the keyboard alone, by the Menu key and by Shift+F10, for a lead
// without a conversation and for one that has it.
TEST_F(CrmLeadsTest, TheMenuKeyOpensTheCurrentRowsActionsWithItsHistory)
{
    CrmLeadsScreen* screen = open();
    QListView* list = screen->list();
    // The keys act on the current row of the focused list, so both the focus and the current index
    // are set before the key is sent.
    list->setFocus(Qt::OtherFocusReason);
    list->setCurrentIndex(listedItem(list, QStringLiteral("Helena Duarte")));
    QTest::keyClick(list, Qt::Key_Menu);
    QMenu* popup = nullptr;
    ASSERT_TRUE(waitUntil([&popup] { return (popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    QStringList labels;
    // Separators are actions too, but have no label worth comparing.
    for (const QAction* action : popup->actions()) {
        if (!action->isSeparator())
            labels.append(action->text());
    }
    EXPECT_TRUE(labels.contains(QStringLiteral("Interações"))) << labels.join(u',').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("Excluir")));
    EXPECT_FALSE(labels.contains(QStringLiteral("Abrir conversa"))) << "Helena has no conversation";
    const auto interactions = std::find_if(popup->actions().cbegin(), popup->actions().cend(),
        [](const QAction* action) { return action->text() == u"Interações"; });
    ASSERT_NE(interactions, popup->actions().cend());
    (*interactions)->trigger();
    popup->close();
    auto* dialog = waitForDialog<CrmInteractionsDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), u"Interações — Helena Duarte");
    // The history dialog must be closed before the next key, which is meant for the list.
    closeDialogsAndWait(&window());

    // Ana's row shows her conversation's mark: from the keyboard it is the menu's first entry.
    list->setCurrentIndex(listedItem(list, QStringLiteral("Ana Lima")));
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&popup] { return (popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    ASSERT_FALSE(popup->actions().isEmpty());
    EXPECT_EQ(popup->actions().constFirst()->text(), u"Abrir conversa");
    // Prepared before the entry is triggered, so the quick chat is answered at once without a
    // value and no dialog is left open.
    answers().answerNext(WhatsAppQuickChatDialog::dialogKey, std::nullopt);
    popup->actions().constFirst()->trigger();
    popup->close();
    EXPECT_FALSE(answers().hasPending(WhatsAppQuickChatDialog::dialogKey)) << "the quick chat was asked for";
}

// Works on the model alone, without window or service: it gives two lists in a row and compares
// every row's lines with those worked out directly from the second.
TEST(CrmLeadListModel, EachRowHoldsTheLinesOfItsOwnLeadWhateverCameBefore)
{
    // Builds leads whose fields follow from row and shift, so the two lists differ in the same
    // row. Row 0 with shift 0 has a tag and no contact; with shift 1 it has an email, a blank
    // phone and no tag.
    const auto leads = [](int count, int shift) {
        JsonList list;
        for (int i = 0; i < count; ++i) {
            QJsonObject lead { { "id", QString::number(i) }, { "name", QStringLiteral("Lead %1").arg(i) } };
            if ((i + shift) % 2)
                lead.insert("email", "a@b.c");
            // In rows divisible by five the phone is only spaces, which brings blank texts into
            // the comparison too.
            if ((i + shift) % 3)
                lead.insert("phone", i % 5 ? QJsonValue("119") : QJsonValue("  "));
            if ((i + shift) % 7 == 0)
                lead.insert("tags", QJsonArray { QJsonObject { { "name", "Quente" } } });
            list.append(lead);
        }
        return list;
    };
    const auto same = [](const CrmLeadRowLines& a, const CrmLeadRowLines& b) {
        return a.email == b.email && a.phone == b.phone && a.origin == b.origin && a.responsible == b.responsible
            && a.tags == b.tags && a.conversation == b.conversation;
    };
    // Lengths of the first and second list: nothing then long, long then very short, long then
    // long, short then medium. A longer first list also checks that no rows are left over.
    const struct
    {
        int before;
        int given;
    } cases[] = { { 0, 3000 }, { 3000, 5 }, { 3000, 2500 }, { 5, 1200 } };
    for (const auto& c : cases) {
        CrmLeadListModel model;
        model.setLeads(JsonRecords(leads(c.before, 1)));
        const JsonList given = leads(c.given, 0);
        // Follows the first setLeads() with no return to the event loop, so whatever the first
        // list left to be done must not reach the rows of the second.
        model.setLeads(JsonRecords(given));
        ASSERT_EQ(model.rowCount(), c.given);
        // Counts the rows that differ and checks the sum once, so a failure gives one message and
        // not thousands.
        int wrong = 0;
        for (int row = 0; row < c.given; ++row)
            wrong += same(model.lines(row), crmLeadRowLines(given.at(row))) ? 0 : 1;
        EXPECT_EQ(wrong, 0) << c.before << " then " << c.given;
    }
}

// Tab goes from the header's actions to the search and the filters, then to the list, as they stand; also once
// the header's actions were made again (a tag filter turns the refresh into "Enviar WhatsApp").
TEST_F(CrmLeadsTest, TabWalksTheHeaderThenTheFiltersThenTheList)
{
    CrmLeadsScreen* screen = open();
    QWidget* search = screen->findChild<FilterBarSearchField*>();
    ASSERT_TRUE(search);
    for (const char* moment : { "as opened", "with a tag filter" }) {
        SCOPED_TRACE(moment);
        // Looked up in each round, because the tag filter makes the header's actions again and the
        // first round's pointers may be stale.
        QWidget* create = findNamed<QWidget>(screen, "crmNewLead");
        QWidget* menu = findNamed<QWidget>(screen, "crmActionsMenu");
        ASSERT_TRUE(create && menu);
        QList<QWidget*> walked;
        create->setFocus(Qt::TabFocusReason);
        // Presses Tab until the list has the focus, noting each widget on the way. The limit of 40
        // ends the walk if the focus goes round without reaching the list.
        for (int i = 0; i < 40 && window().focusWidget() && !screen->list()->hasFocus(); ++i) {
            walked.append(window().focusWidget());
            QTest::keyClick(window().focusWidget(), Qt::Key_Tab);
        }
        ASSERT_TRUE(screen->list()->hasFocus()) << "the list is reached";
        // The walk starts at the create button, index 0, so the menu must come at 1 or later; a
        // menu never reached gives -1 and fails the same check.
        const qsizetype atMenu = walked.indexOf(menu);
        // The focus may sit on a widget inside the search field, so its descendants count as the
        // search too.
        const auto inSearch = [search](QWidget* widget) { return widget == search || search->isAncestorOf(widget); };
        // If the search was never reached this equals the length of the walk, which the last of
        // the checks below turns into a failure.
        const qsizetype atSearch = std::find_if(walked.cbegin(), walked.cend(), inSearch) - walked.cbegin();
        EXPECT_GE(atMenu, 1) << "the header's menu follows its create button";
        EXPECT_LT(atMenu, atSearch) << "the header before the filters";
        EXPECT_LT(atSearch, walked.size()) << "the search is reached before the list";
        ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(screen, "crmChip_tag"), "Quente"));
        ASSERT_TRUE(settled(screen, 2));
        // The second round may begin only when the header has been rebuilt with the sending
        // button, or it would walk the old order again.
        ASSERT_TRUE(waitUntil([screen] {
            QWidget* dispatch = findNamed<QWidget>(screen, "crmTagDispatch");
            return dispatch && dispatch->isVisible();
        }));
    }
}
