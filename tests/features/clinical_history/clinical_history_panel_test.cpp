// The record page's history tab driven as a user would against the demo clinic: the origin sub-tabs,
// filtering by type, period and author, searching, opening entries whose ids collide across sources,
// an open entry surviving a reload, and attachments opened only through the service-link check.

#include "core/api/medical_record/medical_record_api.h"
#include "core/diagnostics/error_message.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "features/clinical_history/widgets/history_origin_chips.h"
#include "features/medical_records/medical_record_signals.h"
#include "features/patient_documents/widgets/deletion_reason_dialog.h"
#include "features/patient_documents/widgets/move_document_dialog.h"

#include "history_panel_fixture.h"
#include "keyboard_focus.h"
#include "screenshot.h"
#include "signal_receivers.h"
#include "text_drag.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Opening the history is enough for the first checks, because "Médico" is the sub-tab shown at the
// start. The titles are compared as an ordered list, so a changed sort order fails here just as a
// missing entry does.
TEST_F(ClinicalHistoryPanelTest, SubTabsSplitTheFourSourcesByOrigin)
{
    open();
    // The counts add up: 18 + 4 + 3 = 25, so every entry belongs to exactly one origin and "Tudo"
    // is their union. Adding an entry to the demo clinic changes these numbers, the title list
    // below and the other tests that count 25.
    EXPECT_EQ(subTabLabels(), (QStringList { "Médico (18)", "Triagem (4)", "Outros (3)", "Tudo (25)" }));
    // The badge's noun depends on the sub-tab: "evoluções" here, "registros" once "Outros" is
    // chosen.
    EXPECT_EQ(findNamed<CountBadge>(panel, "historyCount")->label(), "18 evoluções");
    // Newest first, the prescriptions among the records (one without a title reads "Receita"); an exam
    // request written as a document is there as the document and as its record entry.
    EXPECT_EQ(shownTitles(),
        (QStringList { "Fisioterapia", "Receita", "Atestado de repouso", "Receita de colírio", "Relaxante muscular",
            "Analgesia prolongada", "Perfil lipídico", "Perfil lipídico", "Receita", "Receita escrita na Memed",
            "Solicitação de exames", "Raio X de coluna lombar", "Receita pós-extração", "Retorno",
            "Atestado de comparecimento", "Consulta inicial", "Anamnese", "Controle da ansiedade" }));
    chooseSubTab("Outros");
    EXPECT_EQ(findNamed<CountBadge>(panel, "historyCount")->label(), "3 registros");
    EXPECT_TRUE(shownTitles().contains("Formulário Anamnese inicial preenchido pelo paciente"));
    // A few turns of the event loop let queued layout and paint work finish, so the picture shows
    // the sub-tab just chosen.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    grabToPng(&window(), "clinical_history_tab");
}

// The sub-tabs fit the pane they are given: on one line with a check while they fit so, tighter below that,
// then each label over its count, wrapping when even that does not fit.
TEST_F(ClinicalHistoryPanelTest, TheSubTabsTightenThenStackAsThePaneNarrows)
{
    using Arrangement = HistoryOriginChips::Arrangement;
    // The chips first stand alone in a bare widget, where their width can be set to the pixel. The
    // whole record screen comes afterwards, to check that a squeezed window really passes its
    // width on to them.
    auto* host = show(new QWidget);
    auto* chips = new HistoryOriginChips(host);
    // One count is zero on purpose: it must vanish in both ways of writing a count, so the chip
    // reads "Outros" without "(0)" on one line and has an empty caption when stacked.
    chips->setChips({ { "medico", "Médico" }, { "triagem", "Triagem" }, { "outros", "Outros" }, { "tudo", "Tudo" } },
        { { "medico", 18 }, { "triagem", 4 }, { "outros", 0 }, { "tudo", 22 } }, QStringLiteral("medico"));
    chips->show();
    settleLayouts();
    // The thresholds are asked of the widget instead of being written down as numbers, since the
    // width of a label depends on the font in use.
    const int wideLine = chips->lineWidth(Arrangement::wide);
    const int compactLine = chips->lineWidth(Arrangement::compact);
    const int stackedLine = chips->lineWidth(Arrangement::stacked);
    // The widths must differ strictly, or the cases below would not tell the arrangements apart.
    // If compact were as wide as wide, then one pixel less than wide would already be too narrow
    // for compact.
    ASSERT_LT(compactLine, wideLine);
    ASSERT_LT(stackedLine, compactLine);
    // The cases sit on both sides of each threshold. The exact width still gets the roomier
    // arrangement and one pixel less gets the next: with a wide line of 400, a pane of 400 is wide
    // and one of 399 compact. Half the stacked line leaves no tighter arrangement, so the row has
    // to wrap.
    const struct
    {
        int width;
        Arrangement arrangement;
        // Null for a case whose arrangement is already pictured by another one.
        const char* shot;
    } cases[] = {
        { wideLine, Arrangement::wide, "history_chips_wide" },
        { wideLine - 1, Arrangement::compact, "history_chips_compact" },
        { compactLine, Arrangement::compact, nullptr },
        { compactLine - 1, Arrangement::stacked, "history_chips_stacked" },
        { stackedLine / 2, Arrangement::stacked, "history_chips_stacked_wrapped" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        chips->setFixedWidth(c.width);
        // A row that wraps needs more height at the same width, so the height is derived from the
        // case's width. The layout must settle after both are set, before the arrangement is read.
        chips->setFixedHeight(chips->layout()->heightForWidth(c.width));
        settleLayouts();
        EXPECT_EQ(chips->arrangement(), c.arrangement);
        const AppTabChip* first = chips->chips().first();
        // The count moves between two places: it is part of the text in the one-line arrangements
        // and a caption of its own when stacked.
        if (c.arrangement == Arrangement::stacked) {
            EXPECT_EQ(first->text(), u"Médico");
            EXPECT_EQ(first->caption(), u"18");
            EXPECT_TRUE(chips->chips().at(2)->caption().isEmpty()) << "no count of nothing";
        } else {
            EXPECT_EQ(first->text(), u"Médico (18)");
            EXPECT_EQ(chips->chips().at(2)->text(), u"Outros");
        }
        if (c.shot)
            grabToPng(chips, QString::fromLatin1(c.shot));
    }
    // The chips still have the width of the last case here, half the stacked line. A last chip
    // lower than the first means a second row exists.
    EXPECT_GT(chips->chips().last()->y(), chips->chips().first()->y()) << "the narrowest pane wraps the chips";

    // In the record, a narrow window squeezes the history's pane.
    open();
    // The search starts at the panel because the chips of the first half are still alive under
    // their own host.
    auto* shown = findNamed<HistoryOriginChips>(panel, "historySubTabs");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->arrangement(), Arrangement::wide);
    // The check is that the chips left the wide arrangement, not which one they took, since at 330
    // pixels that depends on the font.
    resizeWindow(330, 700);
    settleLayouts();
    EXPECT_NE(shown->arrangement(), Arrangement::wide);
    grabToPng(&window(), "clinical_history_narrow_chips");
}

TEST_F(ClinicalHistoryPanelTest, SavedDefaultsOpenTheTabFiltered)
{
    // The answer has to be in place before open(), because the panel asks for the saved defaults
    // as it comes up.
    service().replace("GET", "/v1/record-filter-preferences",
        FakeAnswer::json(QJsonObject { { "filters",
            QJsonObject { { "historico",
                QJsonObject { { "sub_tab", "outros" }, { "record_types", QJsonArray { "note" } },
                    { "only_mine", true } } } } } }));
    open();
    EXPECT_EQ(panel->filter().subTab, "outros");
    // The three defaults work together: the sub-tab leaves the 3 entries of "Outros", and the type
    // and author filters cut those down to this one.
    EXPECT_EQ(shownTitles(), QStringList { "Lembrete de retorno enviado" });
    // The saved "only_mine" is not kept as a flag: it becomes an ordinary author filter holding
    // the user's id, so the author picker and the clear button can deal with it like a choice made
    // by hand.
    EXPECT_EQ(panel->filter().authorIds, QStringList { "1" });
    EXPECT_TRUE(panel->filter().isActive());
}

// Defaults answering after the user already chose a sub-tab leave that choice alone.
TEST_F(ClinicalHistoryPanelTest, LateSavedDefaultsKeepWhatTheUserChose)
{
    using namespace std::chrono_literals;
    service().replace("GET", "/v1/record-filter-preferences",
        FakeAnswer::json(QJsonObject { { "filters",
            QJsonObject { { "historico", QJsonObject { { "sub_tab", "outros" }, { "only_mine", true } } } } } }));
    // Three seconds keep the saved defaults travelling while the panel is built and the sub-tab is
    // clicked. A prompt answer would be applied before the click and the test would no longer meet
    // the overlap it is about.
    service().injectFault("GET", "/v1/record-filter-preferences", { FakeFault::Kind::late, 3000ms });
    session();
    MedicalRecordSlots recordSlots;
    // The record screen is put together step by step here, with the history as its one filled
    // slot, because the test has to get hold of the panel while its defaults are still awaited.
    recordSlots.tabs[MedicalRecordTab::history] = createClinicalHistoryPanel;
    MedicalRecordRoute route;
    route.patientId = QStringLiteral("1");
    screen = show(new MedicalRecordScreen(route, std::move(recordSlots)));
    // The tab's content comes from the factory in the slot and may appear some turns of the event
    // loop later, so the panel is looked up only once it exists.
    ASSERT_TRUE(waitUntil([this] { return screen->findChild<ClinicalHistoryPanel*>() != nullptr; }));
    panel = screen->findChild<ClinicalHistoryPanel*>();
    // This pins the order of events: the panel is known to be waiting for the defaults at the
    // moment the user chooses "Tudo".
    ASSERT_TRUE(waitUntil([this] { return panel->awaitsSavedDefaults(); }));
    chooseSubTab("Tudo");
    ASSERT_TRUE(waitUntil([this] { return panel->filter().subTab == u"tudo"; }));
    // Only after the late answer has been dealt with do the checks mean anything. Before that the
    // sub-tab would still be "tudo" even if the defaults were about to overwrite it.
    ASSERT_TRUE(waitUntil([this] { return !panel->awaitsSavedDefaults(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->filter().subTab, "tudo");
    // The defaults are dropped as a whole. An author filter here would mean that the sub-tab was
    // kept but "only_mine" was still applied behind the user's back.
    EXPECT_TRUE(panel->filter().authorIds.isEmpty());
}

// The type and author pickers live in the filter card: what they offer is the current sub-tab's, whether the
// sub-tab changed while the card was open or closed.
TEST_F(ClinicalHistoryPanelTest, ThePickersOfferTheSubTabShownWhenTheCardOpens)
{
    open();
    auto* bar = findNamed<FilterBar>(panel, "historyFilterBar");
    // Found before the card opens: the open card floats over the page.
    const QPointer<AppMultiChipSelect> types = findNamed<AppMultiChipSelect>(panel, "historyTypeFilter");
    // Guarded pointers become null if a picker is destroyed. The check inside the loop therefore
    // also proves that changing the sub-tab refills the same two pickers instead of replacing
    // them.
    const QPointer<AppMultiChipSelect> authors = findNamed<AppMultiChipSelect>(panel, "historyAuthorFilter");
    ASSERT_TRUE(types && authors);
    // Reads the labels the widget offers at this moment, in their order.
    const auto offered = [](const AppMultiChipSelect* chip) {
        QStringList labels;
        for (const AppSelectOption& option : chip->options())
            labels.append(option.label);
        return labels;
    };
    // Works out the labels from the entries of the current sub-tab, taken from all entries and not
    // from the filtered ones. The function that builds the options is a parameter, so types and
    // authors share this helper.
    const auto expected = [this](QList<AppSelectOption> (*options)(const QList<HistoryEntry>&)) {
        QStringList labels;
        for (const AppSelectOption& option :
            options(historySubTab(panel->allEntries(), panel->filter().subTab).entries))
            labels.append(option.label);
        return labels;
    };
    // The flag says whether the card is open while the sub-tab changes. Both states are tried
    // because an open card must be refilled at once, while a closed one may catch up when it
    // opens.
    for (const auto& [subTab, open] : { std::pair { "Tudo", true }, std::pair { "Triagem", false },
             std::pair { "Médico", false }, std::pair { "Outros", true } }) {
        SCOPED_TRACE(subTab);
        bar->setExpanded(open);
        chooseSubTab(QString::fromUtf8(subTab));
        // The card is opened after the change in each round, whatever its state was before, since
        // the rule tested concerns what the user sees in an open card.
        bar->setExpanded(true);
        QCoreApplication::processEvents();
        ASSERT_TRUE(types && authors);
        EXPECT_EQ(offered(types), expected(recordTypeOptions));
        EXPECT_EQ(offered(authors), expected(recordAuthorOptions));
        // Two empty lists would be equal as well. Asking for at least one type in "Tudo" keeps the
        // comparison above from passing on nothing.
        if (QByteArrayView(subTab) == "Tudo") {
            EXPECT_FALSE(offered(types).isEmpty());
        }
    }
}

TEST_F(ClinicalHistoryPanelTest, FiltersNarrowAndClearBringsBack)
{
    open();
    chooseSubTab("Tudo");
    // The type filter and the search apply together: "Anamnese" leaves one entry, and the search
    // for "xyz" then removes that one too, which brings up the empty state with its own clear
    // button.
    pick("historyTypeFilter", "Anamnese");
    EXPECT_EQ(shownTitles(), QStringList { "Anamnese" });
    EXPECT_TRUE(panel->filter().isActive());
    type(findNamed<FilterBar>(panel, "historyFilterBar")->searchField(), "xyz");
    EXPECT_TRUE(shownTitles().isEmpty());
    QCoreApplication::processEvents();
    // The message counts the whole sub-tab, 25, and not just the single entry that the search took
    // away after the type filter.
    EXPECT_TRUE(shows(panel, "25 registros desta aba estão escondidos pelos filtros"));
    // One press has to undo both the picked type and the typed search. The field's text is checked
    // as well, because a leftover "xyz" above a full list would show a search that no longer
    // applies.
    ASSERT_TRUE(click(panel, "Limpar filtros"));
    EXPECT_EQ(shownTitles().size(), 25);
    EXPECT_TRUE(findNamed<FilterBar>(panel, "historyFilterBar")->searchField()->text().isEmpty());
}

// "Limpar filtros" over and over: the bar keeps one listener per signal, so the tenth clear does what the first
// did; and the search field's clear button takes the search off the list too.
TEST_F(ClinicalHistoryPanelTest, ClearingAgainKeepsOneListenerAndTheClearButtonEndsTheSearch)
{
    open();
    chooseSubTab("Tudo");
    auto* bar = findNamed<FilterBar>(panel, "historyFilterBar");
    // Each round picks an author, makes sure that the filter took hold, and clears it from inside
    // the card. Without the check in the middle, a pick that did nothing would let the later
    // rounds pass without clearing anything.
    for (int round = 0; round < 10; ++round) {
        pick("historyAuthorFilter", "Dra. Ana Souza");
        ASSERT_TRUE(panel->filter().isActive()) << round;
        bar->setExpanded(true);
        auto* clear = bar->filtersPanel()->findChild<QAbstractButton*>("filterBarClearFilters");
        ASSERT_NE(clear, nullptr) << round;
        QTest::mouseClick(clear, Qt::LeftButton);
        // The pickers are made again: the ones they replace go first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The filter has to be inactive at the end of each round, or the next pick would act on a
        // picker that still holds the last choice.
        ASSERT_FALSE(panel->filter().isActive()) << round;
        bar->setExpanded(false);
    }
    // The receivers are counted on the bar itself. If every rebuild of the pickers connected the
    // signals once more, the count would grow with the rounds and one press would run the handler
    // many times over.
    EXPECT_EQ(SignalReceivers::of(bar, SIGNAL(clearFiltersRequested())), 1);
    EXPECT_EQ(SignalReceivers::of(bar, SIGNAL(searchTextChanged(QString))), 1);
    EXPECT_EQ(SignalReceivers::of(bar, SIGNAL(clearRequested())), 1);
    EXPECT_EQ(shownTitles().size(), 25);

    type(bar->searchField(), "Perfil lipídico");
    EXPECT_EQ(shownTitles(), QStringList({ "Perfil lipídico", "Perfil lipídico" }));
    // The field's own clear action is a different way in than the card's button. It must take the
    // search out of the panel's filter too, not merely empty the text.
    bar->searchField()->clearAction()->trigger();
    EXPECT_TRUE(bar->searchField()->text().isEmpty());
    EXPECT_FALSE(panel->filter().isActive());
    EXPECT_EQ(shownTitles().size(), 25);
}

TEST_F(ClinicalHistoryPanelTest, SearchFindsBodiesWithoutAccents)
{
    open();
    chooseSubTab("Tudo");
    // The query is in mixed case, has no accents, and names two words that the title found does
    // not contain, so the match has to come from the text of the entry after case and accents are
    // set aside.
    type(findNamed<FilterBar>(panel, "historyFilterBar")->searchField(), "AMOXICILINA capsula");
    EXPECT_EQ(shownTitles(), QStringList { "Receita pós-extração" });
}

TEST_F(ClinicalHistoryPanelTest, PeriodCountsTheClinicsMonths)
{
    open();
    chooseSubTab("Tudo");
    // 16 December 2026 at the clinic: "Mês atual" starts on 1 December.
    auto* period = findNamed<PeriodFilter>(panel, "historyPeriodFilter");
    // The period is picked by its label; the panel turns it into a start date using the clinic's
    // calendar.
    ASSERT_TRUE(chooseOption(period, "Mês atual"));
    EXPECT_EQ(panel->filter().start, QDate(2026, 12, 1));
    // Dates written year first sort correctly as plain text, so no parsing is needed. A value with
    // a time, such as "2026-12-01T08:00", is longer than "2026-12-01" and counts as greater, so
    // the first day of the month is included.
    for (const HistoryEntry& entry : panel->visibleEntries())
        EXPECT_GE(entry.record.value("recorded_at").toString(), QString("2026-12-01")) << entry.key.toStdString();
    // An upper bound well under the 25 entries of "Tudo" shows that the period removed something.
    // The loop above would also accept a list that held December entries to begin with.
    EXPECT_LT(panel->visibleEntries().size(), 16);
}

TEST_F(ClinicalHistoryPanelTest, AuthorFilterKeepsThatProfessional)
{
    open();
    chooseSubTab("Tudo");
    pick("historyAuthorFilter", "Dra. Ana Souza");
    // A loop over an empty list checks nothing, so the filter must leave at least one entry first.
    ASSERT_FALSE(panel->visibleEntries().isEmpty());
    for (const HistoryEntry& entry : panel->visibleEntries())
        EXPECT_EQ(entry.record.value("author").toObject().value("name").toString(), "Dra. Ana Souza");
}

// Record 1, document 1, prescription 1 and form 1 share their id: each opens as itself, and a reload keeps
// the open one.
TEST_F(ClinicalHistoryPanelTest, EntriesOfTheSameIdOpenAsThemselvesAndSurviveAReload)
{
    open();
    chooseSubTab("Tudo");
    RecordViewDialog* viewer = openItem("Atestado de comparecimento");
    ASSERT_NE(viewer, nullptr);
    // An entry's key joins its source and its id, as in "document:1". The id alone would be
    // ambiguous here, because the other sources have an entry 1 as well.
    EXPECT_EQ(viewer->entry().key, "document:1");
    EXPECT_TRUE(shows(viewer, "Atestado de comparecimento"));
    // The reload reads all sources again while the viewer stays open. The viewer must be the same
    // dialog afterwards and still show the same key, which a lookup by bare id could get wrong.
    screen->state()->reload();
    ASSERT_TRUE(waitUntil([this] { return !screen->state()->sources().isLoading(); }));
    ASSERT_EQ(panel->openViewer(), viewer);
    EXPECT_EQ(viewer->entry().key, "document:1");
    QCoreApplication::processEvents();
    grabToPng(viewer, "clinical_history_viewer");
    viewer->close();
    // A filled form opens as its answers, not as a record with a record's actions.
    EXPECT_TRUE(clickPart(
        QStringLiteral("Formulário Anamnese inicial preenchido pelo paciente"), HistoryTimelineDelegate::Part::card));
    QDialog* answers = nullptr;
    // The first visible dialog need not be the right one, so its object name is checked too before
    // the wait ends.
    ASSERT_TRUE(waitUntil([&answers] {
        answers = visibleDialog<QDialog>();
        return answers && answers->objectName() == u"patientFormAnswersDialog";
    }));
    EXPECT_TRUE(shows(answers, "Tem alguma alergia?"));
    EXPECT_TRUE(shows(answers, "Losartana, AAS"));
    // A closed viewer may be gone or merely hidden at this point; both are accepted, and what must
    // not happen is a record viewer showing up for a form.
    EXPECT_TRUE(!panel->openViewer() || !panel->openViewer()->isVisible());
    answers->reject();
}

// An answered form carries no menu: "Ver respostas" opens its answers with the way to the forms tab, which
// its own button takes too; a click on the card opens the answers alone.
TEST_F(ClinicalHistoryPanelTest, AnAnsweredFormOpensItsAnswersAndLeadsToTheFormsTab)
{
    open();
    chooseSubTab("Outros");
    const QString form = QStringLiteral("Formulário Anamnese inicial preenchido pelo paciente");
    // The way to the forms tab makes sense only in a record that has this tab, so its presence is
    // settled before the buttons are tried.
    ASSERT_TRUE(screen->tabLabels().contains(QString::fromUtf8("Formulários")));
    // A part that the card does not draw has an invalid rectangle, which is how the tests ask
    // whether a button is there at all.
    EXPECT_FALSE(partOf(form, HistoryTimelineDelegate::Part::actionsButton).isValid());
    EXPECT_FALSE(partOf(form, HistoryTimelineDelegate::Part::editButton).isValid());
    // Shared by both ways of opening the answers. The wait looks for the dialog by object name,
    // and the callers check the pointer they get back.
    const auto answersDialog = [] {
        QDialog* answers = nullptr;
        waitUntil([&answers] {
            answers = visibleDialog<QDialog>();
            return answers && answers->objectName() == u"patientFormAnswersDialog";
        });
        return answers;
    };
    const QString goToForms = QString::fromUtf8("Ir para Formulários");

    ASSERT_TRUE(clickPart(form, HistoryTimelineDelegate::Part::card));
    QDialog* answers = answersDialog();
    ASSERT_TRUE(answers);
    EXPECT_FALSE(button(answers, goToForms)) << "opened from the card: the answers alone";
    answers->reject();
    // The first dialog has to be gone before the second way is tried, or the next lookup could
    // find the old one and report a button missing that belongs to the new dialog.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<QDialog>() == nullptr; }));

    ASSERT_TRUE(clickPart(form, HistoryTimelineDelegate::Part::answersButton));
    answers = answersDialog();
    ASSERT_TRUE(answers);
    EXPECT_TRUE(shows(answers, "Tem alguma alergia?"));
    grabToPng(answers, "clinical_history_form_answers");
    ASSERT_TRUE(click(answers, goToForms));
    ASSERT_TRUE(waitUntil([this] { return screen->currentTabLabel() == QString::fromUtf8("Formulários"); }));

    // Following the button left the history tab. Its cards can be clicked only once the panel is
    // visible again, hence the wait.
    ASSERT_TRUE(screen->showTab(QString::fromUtf8("Histórico")));
    ASSERT_TRUE(waitUntil([this] { return panel->isVisible(); }));
    ASSERT_TRUE(clickPart(form, HistoryTimelineDelegate::Part::formsTabButton));
    ASSERT_TRUE(waitUntil([this] { return screen->currentTabLabel() == QString::fromUtf8("Formulários"); }));
    // The card's own button goes to the tab without showing the answers on the way, unlike "Ver
    // respostas", which opens them first.
    EXPECT_EQ(visibleDialog<QDialog>(), nullptr) << "straight to the tab";
}

TEST_F(ClinicalHistoryPanelTest, AttachmentOpensOnlyThroughTheServiceLinkCheck)
{
    open();
    RecordViewDialog* viewer = openItem("Solicitação de exames");
    ASSERT_NE(viewer, nullptr);
    // One web address on the service's file host, and two with other schemes, a local file and a
    // script. Only the first may lead to a preview and from there to the desktop.
    const struct
    {
        const char* address;
        bool opens;
    } cases[] = { { "https://files.oravela.dev/pedido.pdf", true }, { "file:///etc/passwd", false },
        { "javascript:alert(1)", false } };
    for (const auto& c : cases) {
        // Emptied in each round so that the size checked below counts this case alone.
        desktop.opened.clear();
        // The address is asked for when the dot is pressed, so replacing the answer before each
        // press is enough to change it; the viewer can stay open through all the cases.
        service().replace(
            "GET", "/v1/files/{id}/download-url", FakeAnswer::json(QJsonObject { { "download_url", c.address } }));
        // The file's dot previews it; the preview hands the address to the desktop.
        QAbstractButton* dot = viewer->findChild<QAbstractButton*>("recordAttachmentDot");
        ASSERT_TRUE(dot);
        // The number of the newest notice is taken before the press. Notices from earlier cases
        // stay around, and only one with a higher number belongs to this press.
        const int noticesBefore = newestNotice();
        QTest::mouseClick(dot, Qt::LeftButton);
        QDialog* preview = nullptr;
        // Either outcome ends the wait: a preview for an accepted address or a new notice for a
        // refused one. Waiting for the preview alone would let the refused cases run into the
        // timeout. The viewer is excluded from the search because it is a visible dialog itself.
        ASSERT_TRUE(waitUntil([&] {
            preview = visibleDialog<QDialog>({ viewer });
            return preview || newestNotice() > noticesBefore;
        })) << c.address;
        if (preview) {
            for (QAbstractButton* candidate : preview->findChildren<QAbstractButton*>())
                if (candidate->toolTip() == "Abrir em nova aba")
                    QTest::mouseClick(candidate, Qt::LeftButton);
            preview->close();
            // The preview must be gone before the next case, or that case would find it and take a
            // refused address for an accepted one.
            ASSERT_TRUE(waitUntil([&] { return visibleDialog<QDialog>({ viewer }) == nullptr; }));
        }
        // The three checks belong together. An accepted address gives a preview, one address
        // handed to the desktop and no notice; a refused one gives no preview, nothing handed over
        // and the notice.
        EXPECT_EQ(preview != nullptr, c.opens) << c.address << ": only the service's own addresses are previewed";
        EXPECT_EQ(desktop.opened.size(), c.opens ? 1 : 0) << c.address;
        EXPECT_EQ(noticesSince(noticesBefore).contains("Não foi possível abrir o anexo."), !c.opens) << c.address;
    }
}

TEST_F(ClinicalHistoryPanelTest, AnEntrysDotsPreviewItsFilesAndTheLastCircleListsThemAll)
{
    // The five attachments differ in name only. They share one stored file and one type, so a
    // single replaced download answer serves whichever dot is pressed.
    QJsonArray five;
    for (const char* name : { "pedido.pdf", "raio-x.png", "laudo.docx", "planilha.csv", "audio.mp3" })
        five.append(QJsonObject { { "name", name }, { "mime_type", "application/pdf" },
            { "stored_file_id", QStringLiteral("demo-file-1") } });
    // Record 2 is the entry titled "Retorno". The store is changed before open(), so the first
    // reading of the history already brings the five attachments.
    devService().store().update("medical_records", "2", { { "attachments", five } });
    service().replace("GET", "/v1/files/{id}/download-url",
        FakeAnswer::json(QJsonObject { { "download_url", "https://files.oravela.dev/pedido.pdf" } }));
    open();
    // A dot previews its file without opening the entry.
    ASSERT_TRUE(clickPart(QString::fromUtf8("Solicitação de exames"), HistoryTimelineDelegate::Part::attachment));
    QDialog* preview = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<QDialog>()) != nullptr; }));
    EXPECT_EQ(preview->objectName(), "attachmentPdfPreview");
    // A press on a dot must not count as a press on the card around it, which would open the entry
    // behind the preview.
    EXPECT_TRUE(!panel->openViewer() || !panel->openViewer()->isVisible());
    preview->close();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<QDialog>() == nullptr; }));

    // Past three dots the circle reads "+2" and lists all five.
    const QRect more = partOf("Retorno", HistoryTimelineDelegate::Part::moreAttachments);
    ASSERT_TRUE(more.isValid());
    EXPECT_FALSE(
        partOf(QString::fromUtf8("Solicitação de exames"), HistoryTimelineDelegate::Part::moreAttachments).isValid())
        << "one file: no circle";
    {
        // What the circle says when the pointer rests on it.
        QListView* view = panel->timeline()->view();
        // The row is found through the entry's key, so the check does not depend on where
        // "Retorno" stands in the list.
        const QModelIndex index = view->model()->index(*panel->timeline()->rowOf(*keyTitled("Retorno")), 0);
        // The delegate is called directly, without a real hover, so the option is filled in by
        // hand. It needs the row's rectangle and the view's font, from which the place of the
        // circle is worked out.
        QStyleOptionViewItem option;
        option.rect = view->visualRect(index);
        option.font = view->font();
        const QRect circle = panel->timeline()->delegate()->partRect(
            option.rect, index, HistoryTimelineDelegate::Part::moreAttachments, option.font);
        // A help event carries the position twice: in the viewport, which the delegate compares
        // with its parts, and on the screen, where the tooltip goes.
        QHelpEvent tip(QEvent::ToolTip, circle.center(), view->viewport()->mapToGlobal(circle.center()));
        panel->timeline()->delegate()->helpEvent(&tip, view, option, index);
        EXPECT_EQ(QToolTip::text(), "Ver todos os 5 anexos");
        QToolTip::hideText();
    }
    grabToPng(&window(), "history_attachment_dots");
    ASSERT_TRUE(clickPart("Retorno", HistoryTimelineDelegate::Part::moreAttachments));
    QDialog* list = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (list = visibleDialog<QDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(list, "Anexos (5)"));
    // The list holds all the files, including the three that already have a dot, and not just the
    // two behind "+2".
    EXPECT_EQ(list->findChildren<QWidget*>("attachmentListRow").size(), 5);
    list->close();
}

// The entry's text is selected with the mouse and copied with its own line breaks; a press elsewhere drops it.
TEST_F(ClinicalHistoryPanelTest, TheEntrysBodyIsSelectedAndCopiedWithItsLines)
{
    const QString body = QStringLiteral("Queixa: dor lombar\nConduta: repouso\nRetorno em 7 dias");
    // The rich form of the text is set to null together with the new plain body, so the record
    // does not carry two texts that disagree.
    devService().store().update("medical_records", "2", { { "body", body }, { "body_delta", QJsonValue::Null } });
    open();
    RecordViewDialog* viewer = openItem("Retorno");
    ASSERT_NE(viewer, nullptr);
    auto* preview = findNamed<RichContentPreview>(viewer, "recordBodyPreview");
    ASSERT_TRUE(preview);
    // The drag is measured from the widget's own size, so the preview must be laid out first; with
    // a height of zero there would be nothing to drag across.
    ASSERT_TRUE(waitUntil([preview] { return preview->isVisible() && preview->height() > 0; }));
    // From the top left corner to the last pixel, so that the selection takes in all three lines,
    // including the end of the last.
    dragAcross(preview, QPoint(0, 2), QPoint(preview->width() - 1, preview->height() - 1));
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text goes into the clipboard first. If the shortcut copied nothing, the comparison
    // would meet "antes" and fail, instead of passing on something left from before.
    clipboard->setText(QStringLiteral("antes"));
    QTest::keyClick(preview, Qt::Key_C, Qt::ControlModifier);
    // The comparison includes the two line feeds. Qt's text cursors report paragraph ends as
    // U+2029, so text taken from a selection has to be brought back to plain lines to match.
    EXPECT_EQ(clipboard->text(), body);
    grabDialogToPng(viewer, QStringLiteral("record_body_selected_1366"));
    resizeWindow(1024, 700);
    grabDialogToPng(viewer, QStringLiteral("record_body_selected_1024"));

    // The title serves as the place to press outside the text. Hidden labels are skipped because a
    // press on them would reach nothing the user could hit.
    QLabel* title = nullptr;
    for (QLabel* label : viewer->findChildren<QLabel*>())
        if (label->isVisible() && label->text() == u"Retorno")
            title = label;
    ASSERT_TRUE(title);
    QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(preview->selectedText().isEmpty());
    viewer->close();
}

TEST_F(ClinicalHistoryPanelTest, ArchiveClosesOnlyAfterTheServiceAgreed)
{
    open();
    RecordViewDialog* viewer = openItem("Retorno");
    ASSERT_NE(viewer, nullptr);
    // The guarded pointer becomes null when the dialog is destroyed. That is how the test tells a
    // viewer that closed from one that stayed, without touching a dead object.
    QPointer<RecordViewDialog> alive(viewer);
    bool refuse = true;
    // One handler plays both answers. It reads the flag by reference at each request, so flipping
    // it later turns the refusal into an agreement, which also marks the record archived in the
    // store for the reload to see.
    service().replace("POST", "/v1/patients/{id}/medical-records/{item}/archive", [&](const RecordedRequest& r) {
        if (refuse)
            return FakeAnswer::json(QJsonObject { { "message", "Registro bloqueado." } }, 422);
        const auto record
            = devService().store().update("medical_records", r.params.value("item"), { { "archived", true } });
        return FakeAnswer::json(QJsonObject { { "record", *record } });
    });
    ASSERT_TRUE(click(viewer, "Arquivar"));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().last().contains("Erro ao arquivar")) << notices().last().toStdString();
    // A refusal must leave the viewer where it was, so that the user can try again from the same
    // dialog, as the next press does.
    ASSERT_TRUE(alive);
    EXPECT_TRUE(viewer->isVisible());
    refuse = false;
    ASSERT_TRUE(click(viewer, "Arquivar"));
    ASSERT_TRUE(waitUntil([&] { return !alive; }));
    ASSERT_TRUE(waitUntil([this] { return !shownTitles().contains("Retorno"); }));
    // Another entry is still listed, so "Retorno" went because it was archived and not because the
    // list was emptied.
    EXPECT_TRUE(shownTitles().contains("Consulta inicial"));
}

// A second press while the archiving is on its way sends nothing; an archiving whose answer was lost is told
// as not known, and the history read again shows that the service archived it.
TEST_F(ClinicalHistoryPanelTest, ArchivePressedTwiceGoesOnceAndALostAnswerReadsTheHistoryAgain)
{
    open();
    RecordViewDialog* viewer = openItem("Retorno");
    ASSERT_NE(viewer, nullptr);
    const QString path = QStringLiteral("/v1/patients/1/medical-records/2/archive");
    // The service archives the record and then drops the connection, so the client cannot know the
    // outcome. It has to say so and may report neither success nor failure.
    service().injectFault("POST", path, FakeFault { FakeFault::Kind::dropAfterWork });
    const auto loads = [this] { return service().requestsTo("GET", "/v1/patients/1/medical-records").size(); };
    // Opening the record has read the history already, so the count is taken now and only a higher
    // one proves a new reading.
    const std::size_t before = loads();
    // The two presses follow each other without a wait, which puts the second one in the time when
    // the first request is still travelling.
    ASSERT_TRUE(click(viewer, "Arquivar"));
    ASSERT_TRUE(click(viewer, "Arquivar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_EQ(service().requestsTo("POST", path).size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return loads() > before; })) << "the history is read again";
    EXPECT_TRUE(waitUntil([this] { return !shownTitles().contains("Retorno"); }))
        << "the archived entry leaves the list";
    // The viewer may still be open after the unknown outcome; closing every other top-level window
    // keeps it out of the tests that follow.
    closeTopLevelsBut(&window());
}

// The entry's menu offers "Arquivar" again while the first archiving is still on its way: nothing more goes.
TEST_F(ClinicalHistoryPanelTest, ArchiveChosenTwiceFromTheMenuGoesOnce)
{
    open();
    const QString path = QStringLiteral("/v1/patients/1/medical-records/2/archive");
    // No answer at all: the second choice meets the first still travelling, until the client gives up.
    service().replace("POST", "/v1/patients/{id}/medical-records/{item}/archive", FakeAnswer::hanging());
    ASSERT_TRUE(chooseFromMenu("Retorno", HistoryTimelineDelegate::Part::actionsButton, "Arquivar"));
    // The first request must have left before the menu is used again. Otherwise the second choice
    // might come before there is anything under way to meet.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", path).size() == 1; }));
    ASSERT_TRUE(chooseFromMenu("Retorno", HistoryTimelineDelegate::Part::actionsButton, "Arquivar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    // Counted after the client has given up, when a second request would have had ample time to
    // show.
    EXPECT_EQ(service().requestsTo("POST", path).size(), 1u);
}

// The header's buttons and the sub-tab chips are made anew with every reload and sub-tab: Tab still reaches them
// above the search and the list, as they stand.
TEST_F(ClinicalHistoryPanelTest, TabReachesTheHeaderAndTheChipsWhereTheyStand)
{
    open();
    chooseSubTab("Tudo");
    screen->state()->reload();
    ASSERT_TRUE(waitUntil([this] { return !screen->state()->sources().isLoading(); }));
    QWidget* pdf = nullptr;
    // The button is looked up anew at every poll, because a reload replaces it and a pointer taken
    // earlier could name the old one.
    ASSERT_TRUE(waitUntil([&] { return (pdf = findNamed<QWidget>(panel, "historyPdf")) && pdf->isVisible(); }));
    // The chips are gathered after the reload for the same reason, and all four must be there
    // before the first and last are used.
    QList<QWidget*> chips;
    for (AppTabChip* chip : findNamed<QWidget>(panel, "historySubTabs")->findChildren<AppTabChip*>())
        chips.append(chip);
    ASSERT_EQ(chips.size(), 4);
    findNamed<QWidget>(screen, "recordBack")->setFocus(Qt::TabFocusReason);
    // Walks the focus with Tab from the back button, for up to 80 stops, and returns the widgets
    // in the order they were reached.
    const QList<QWidget*> stops = tabStops(&window(), 80);
    QStringList walked;
    for (QWidget* stop : stops)
        walked.append(describe(stop));
    // The order as seen on the page: the header's button, the row of chips by its two ends, the
    // search field and then the list. Other stops may lie between them.
    const QList<QWidget*> expected { pdf, chips.first(), chips.last(),
        findNamed<FilterBar>(panel, "historyFilterBar")->searchField(), panel->timeline()->view() };
    // Starts at -1 so that a control at index 0 counts as reached. A control that Tab misses has
    // index -1 and fails the same comparison. Indexes 2, 4, 7, 9 and 12 would pass; 2, 7, 4 would
    // fail at the third.
    qsizetype last = -1;
    for (QWidget* control : expected) {
        const qsizetype at = stops.indexOf(control);
        EXPECT_GT(at, last) << describe(control).toStdString() << " in " << walked.join(u", ").toStdString();
        // Keeping the larger index means that a control out of place does not lower the bar for
        // those after it.
        last = std::max(last, at);
    }
}

TEST_F(ClinicalHistoryPanelTest, ExportAsksThePdfOfTheEntrysOwnSource)
{
    open();
    // A prescription opens as its PDF.
    ASSERT_TRUE(clickPart("Receita pós-extração", HistoryTimelineDelegate::Part::card));
    // The prescription shares its id 1 with a medical record. A lookup by id without the source
    // would ask for the record's PDF, which the next check rules out.
    EXPECT_TRUE(
        waitUntil([this] { return !service().requestsTo("GET", "/v1/patients/1/prescriptions/1/pdf").empty(); }));
    EXPECT_TRUE(service().requestsTo("GET", "/v1/patients/1/medical-records/1/pdf").empty());
    closeTopLevelsBut(&window());
}

// A correction of a procedure record: every metadata key goes back as it was, and a refusal keeps the
// dialog and what was typed.
TEST_F(ClinicalHistoryPanelTest, EditKeepsTheWholeMetadataAndClosesOnlyAfterSaving)
{
    open();
    RecordViewDialog* viewer = openItem("Fisioterapia");
    ASSERT_NE(viewer, nullptr);
    // Taken before the edit, as the measure for both what is sent and what the reload brings back.
    const QJsonObject metadata = viewer->entry().record.value("metadata").toObject();
    ASSERT_TRUE(click(viewer, "Editar"));
    auto* dialog = visibleDialog<RecordEditDialog>();
    ASSERT_NE(dialog, nullptr);
    QPointer<RecordEditDialog> alive(dialog);
    retype(findNamed<QLineEdit>(dialog, "recordEditTitle"), "Fisioterapia corrigida");
    // The first save is refused. The dialog must survive it with the typed title, or the user
    // would have to write the correction again.
    service().replace("PUT", "/v1/patients/{id}/medical-records/{item}",
        FakeAnswer::json(QJsonObject { { "message", "Prazo de edição encerrado." } }, 422));
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    ASSERT_TRUE(alive);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(findNamed<QLineEdit>(dialog, "recordEditTitle")->text(), "Fisioterapia corrigida");
    // The refused request is examined as well: it has to carry the untouched metadata and record
    // type besides the new title, since the dialog shows fields for only part of the record.
    const auto refused = service().requestsTo("PUT", "/v1/patients/1/medical-records/5");
    ASSERT_EQ(refused.size(), 1u);
    const QJsonObject sent = refused.front().json().toObject();
    EXPECT_EQ(sent.value("metadata").toObject(), metadata);
    EXPECT_EQ(sent.value("record_type").toString(), "agendamento");
    EXPECT_EQ(sent.value("title").toString(), "Fisioterapia corrigida");

    // The second handler stores the body exactly as it was sent and answers with the result, so
    // the checks after the reload see what the dialog really submitted.
    service().replace("PUT", "/v1/patients/{id}/medical-records/{item}", [this](const RecordedRequest& r) {
        const auto record = devService().store().update("medical_records", r.params.value("item"), r.json().toObject());
        return FakeAnswer::json(QJsonObject { { "record", *record } });
    });
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return !alive; }));
    ASSERT_TRUE(waitUntil([this] { return shownTitles().contains("Fisioterapia corrigida"); }));
    // The metadata is compared again in the reloaded entry, which closes the circle from the first
    // reading through the save and back.
    EXPECT_EQ(panel->entryOf("record:5")->record.value("metadata").toObject(), metadata);
    // The viewer follows its entry into the reloaded sub-tab.
    ASSERT_EQ(panel->openViewer(), viewer);
    EXPECT_EQ(viewer->entry().record.value("title").toString(), "Fisioterapia corrigida");
}

TEST_F(ClinicalHistoryPanelTest, EditWithoutTitleStaysOpen)
{
    open();
    RecordViewDialog* viewer = openItem("Fisioterapia");
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(click(viewer, "Editar"));
    auto* dialog = visibleDialog<RecordEditDialog>();
    ASSERT_NE(dialog, nullptr);
    // A title of blanks counts as no title, so the check has to trim the text before testing
    // whether it is empty.
    retype(findNamed<QLineEdit>(dialog, "recordEditTitle"), "   ");
    ASSERT_TRUE(click(dialog, "Salvar"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    // The dialog stops the save by itself: no request goes out, and no answer from the service is
    // needed to keep it open.
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/patients/1/medical-records/5").empty());
    grabToPng(dialog, "clinical_history_edit");
    dialog->reject();
}

TEST_F(ClinicalHistoryPanelTest, DeleteAsksFirst)
{
    open();
    RecordViewDialog* viewer = openItem("Fisioterapia");
    ASSERT_NE(viewer, nullptr);
    // The answer to the confirmation is queued before the press, because the question is asked and
    // answered while the click is being handled.
    answers().answerNext(confirmDialogKey, QVariant(false));
    ASSERT_TRUE(click(viewer, "Excluir"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/patients/1/medical-records/5").empty());
    EXPECT_TRUE(viewer->isVisible());
    answers().answerNext(confirmDialogKey, QVariant(true));
    QPointer<RecordViewDialog> alive(viewer);
    ASSERT_TRUE(click(viewer, "Excluir"));
    // After the yes the viewer closes, and the entry then leaves the panel once the history has
    // been read again; each is waited for separately.
    ASSERT_TRUE(waitUntil([&] { return !alive; }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/patients/1/medical-records/5").size(), 1u);
    ASSERT_TRUE(waitUntil([this] { return !panel->entryOf("record:5"); }));
}

// "Excluir" chosen again while the first deletion is still on its way neither asks nor sends again.
TEST_F(ClinicalHistoryPanelTest, DeleteChosenTwiceFromTheMenuGoesOnce)
{
    open();
    const QString path = QStringLiteral("/v1/patients/1/medical-records/5");
    service().replace("DELETE", "/v1/patients/{id}/medical-records/{item}", FakeAnswer::hanging());
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(chooseFromMenu("Fisioterapia", HistoryTimelineDelegate::Part::actionsButton, "Excluir"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("DELETE", path).size() == 1; }));
    // A second yes is queued on purpose. If the question did come up again it would be agreed to,
    // a second request would go out, and the count at the end would be 2.
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(chooseFromMenu("Fisioterapia", HistoryTimelineDelegate::Part::actionsButton, "Excluir"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_EQ(service().requestsTo("DELETE", path).size(), 1u);
}

TEST_F(ClinicalHistoryPanelTest, EditedRecordShowsWhatItSaidBefore)
{
    open();
    // The label uses the same wording for one edit and for several; only the number changes.
    EXPECT_EQ(HistoryTimelineDelegate::editsText(1), "· editado 1x · ver alterações");
    EXPECT_EQ(HistoryTimelineDelegate::editsText(3), "· editado 3x · ver alterações");
    // An entry that was not edited has no link, so the link's presence alone tells the user that
    // older text exists.
    EXPECT_FALSE(partOf("Consulta inicial", HistoryTimelineDelegate::Part::editsLink).isValid());
    ASSERT_TRUE(clickPart("Retorno", HistoryTimelineDelegate::Part::editsLink));
    RecordVersionsDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RecordVersionsDialog>()) != nullptr; }));
    // The line names the version, when it was replaced and by whom. The text under it is what the
    // record said before that edit, not its present body.
    EXPECT_TRUE(shows(dialog, "Versão 1 · substituída em 22/11/2026 11:30 · por Dra. Ana Souza"));
    EXPECT_TRUE(shows(dialog, "Melhora parcial da dor. Mantida a conduta."));
    grabDialogToPng(dialog, "record_versions");
    dialog->reject();
}

// The record assistant's citation of an evolution opens that note from the history.
TEST_F(ClinicalHistoryPanelTest, ACitedEvolutionOpensTheNote)
{
    open();
    // A citation consists of a kind and an id. "EVOLUCAO" with id 2 has to lead to medical record
    // 2, titled "Retorno", and not to an entry 2 of another source.
    screen->openCitation(QStringLiteral("EVOLUCAO"), QStringLiteral("2"));
    RecordViewDialog* viewer = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (viewer = visibleDialog<RecordViewDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(viewer, "Retorno"));
    viewer->close();
}

// A double click on the link asks for the versions once and opens one dialog: the release that ends a double
// click is no second click.
TEST_F(ClinicalHistoryPanelTest, ADoubleClickedLinkOpensOneVersionsDialog)
{
    using namespace std::chrono_literals;
    open();
    // The delayed answer keeps the first request open beyond the whole double click, so a second
    // one would start while no dialog exists yet to stop it.
    service().injectFault(
        "GET", "/v1/patients/{id}/medical-records/{item}/versions", { FakeFault::Kind::late, 300ms }, 2);
    QRect area;
    // The link's rectangle is waited for until it lies fully inside the viewport, since a click at
    // a point that is scrolled out of view would miss it.
    ASSERT_TRUE(waitUntil([&] {
        area = partOf("Retorno", HistoryTimelineDelegate::Part::editsLink);
        return area.isValid() && panel->timeline()->view()->viewport()->rect().contains(area);
    }));
    doubleClickAt(panel->timeline()->view()->viewport(), area.center());
    RecordVersionsDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RecordVersionsDialog>()) != nullptr; }));
    QCoreApplication::processEvents();
    // Children of the window are counted, and not only the visible dialog, so a second dialog
    // hidden behind the first would be found too.
    EXPECT_EQ(window().findChildren<RecordVersionsDialog*>().size(), 1);
    int asked = 0;
    // Requests are matched by the end of their path, so asking for the versions of any record
    // would count, not just of this one.
    for (const auto& request : service().requests())
        asked += request.path.endsWith(u"/versions") ? 1 : 0;
    EXPECT_EQ(asked, 1);
    dialog->reject();
}

// A note just written may be corrected; corrected, it counts as edited and keeps what it said before: its versions
// link comes with the reload and lists the former text.
TEST_F(ClinicalHistoryPanelTest, AnEditedNoteOffersItsVersions)
{
    open();
    // The note is created through the API and not in the panel, so the list learns of it by the
    // reload that follows.
    const QJsonObject written { { "record_type", "note" }, { "title", "Orientação por telefone" },
        { "body", "Paciente orientada a manter o gelo." }, { "metadata", QJsonObject { { "origin", "medico" } } } };
    waitForTask(api().medicalRecords().createMedicalRecord("1", written));
    screen->state()->reload();
    ASSERT_TRUE(waitUntil([this] { return shownTitles().contains("Orientação por telefone"); }));
    // A new note has no earlier text yet, hence no link; it appears after the correction below.
    EXPECT_FALSE(partOf("Orientação por telefone", HistoryTimelineDelegate::Part::editsLink).isValid());
    RecordViewDialog* viewer = openItem("Orientação por telefone");
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(click(viewer, "Editar")) << "a note just written may be corrected";
    auto* dialog = visibleDialog<RecordEditDialog>();
    ASSERT_NE(dialog, nullptr);
    const QPointer<RecordEditDialog> alive(dialog);
    retype(findNamed<QLineEdit>(dialog, "recordEditTitle"), "Orientação por telefone (corrigida)");
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return !alive; }));
    viewer->reject();
    ASSERT_TRUE(waitUntil([this] { return shownTitles().contains("Orientação por telefone (corrigida)"); }));
    ASSERT_TRUE(clickPart("Orientação por telefone (corrigida)", HistoryTimelineDelegate::Part::editsLink));
    RecordVersionsDialog* versions = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (versions = visibleDialog<RecordVersionsDialog>()) != nullptr; }));
    // The time is the test clock's present, at which the correction was saved. The former title
    // and body must both be listed, although only the title was changed.
    EXPECT_TRUE(shows(versions, "Versão 1 · substituída em 16/12/2026 11:30 · por Dra. Ana Souza"));
    EXPECT_TRUE(shows(versions, "Orientação por telefone"));
    EXPECT_TRUE(shows(versions, "Paciente orientada a manter o gelo."));
    versions->reject();
}

TEST_F(ClinicalHistoryPanelTest, SendGoesThroughTheChosenChannel)
{
    open();
    RecordViewDialog* viewer = openItem("Retorno");
    ASSERT_NE(viewer, nullptr);
    // The choice of channel is queued before the press, like the confirmations elsewhere, under
    // the key of the choice dialog.
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("email")));
    ASSERT_TRUE(click(viewer, "Enviar ao paciente"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Registro enviado por e-mail."); }));
    const auto sent = service().requestsTo("POST", "/v1/patients/1/medical-records/2/send");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().json().toObject().value("channel").toString(), "email");
}

// A document of this morning may still be deleted, after the user agreed; a prescription whose deletion
// was asked for only says so.
TEST_F(ClinicalHistoryPanelTest, DeletingADocumentAsksFirst)
{
    open();
    RecordViewDialog* viewer = openItem("Atestado de repouso");
    ASSERT_NE(viewer, nullptr);
    answers().answerNext(confirmDialogKey, QVariant(false));
    ASSERT_TRUE(click(viewer, "Excluir"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/documents/3").empty());
    answers().answerNext(confirmDialogKey, QVariant(true));
    QPointer<RecordViewDialog> alive(viewer);
    ASSERT_TRUE(click(viewer, "Excluir"));
    ASSERT_TRUE(waitUntil([&] { return !alive; }));
    // The count is exactly one: the refused question before it sent nothing, and the agreed one
    // sent a single request.
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/documents/3").size(), 1u);

    // A prescription awaiting its deletion's approval says so in its menu, and offers no deletion.
    ASSERT_TRUE(clickPart("Receita de colírio", HistoryTimelineDelegate::Part::actionsButton));
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    // A disabled line is noted with a leading "~", so one comparison checks both its wording and
    // that it cannot be chosen.
    QStringList lines;
    for (const QAction* action : menu->actions())
        lines.append((action->isEnabled() ? QString() : QStringLiteral("~")) + action->text());
    menu->close();
    EXPECT_TRUE(lines.contains("~Exclusão solicitada, aguardando aprovação")) << lines.join(u'|').toStdString();
    EXPECT_FALSE(lines.contains("Excluir"));
}

TEST_F(ClinicalHistoryPanelTest, MovingAnEntryToAnotherOrigin)
{
    open();
    ASSERT_TRUE(chooseOrigin("Retorno", "Outros"));
    ASSERT_TRUE(waitUntil([this] { return !shownTitles().contains("Retorno"); }));
    // Each source has its own way to change the origin: a record posts to its origin address,
    // while a document is updated with "history_origin", as the next move shows.
    const auto moved = service().requestsTo("POST", "/v1/patients/1/medical-records/2/origin");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.front().json().toObject().value("origin").toString(), "outros");

    ASSERT_TRUE(chooseOrigin("Atestado de comparecimento", "Triagem"));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/documents/1").empty(); }));
    EXPECT_EQ(
        service().requestsTo("PUT", "/v1/documents/1").front().json().toObject().value("history_origin").toString(),
        "triagem");
    // A prescription's origin is shown, never offered.
    ASSERT_TRUE(keyTitled("Receita pós-extração"));
    EXPECT_FALSE(movable("Receita pós-extração"));

    // The refusal is put in place after the successful moves, so it affects only the move of
    // "Consulta inicial".
    service().replace("POST", "/v1/patients/{id}/medical-records/{item}/origin",
        FakeAnswer::json(QJsonObject { { "message", "Sem permissão." } }, 403));
    ASSERT_TRUE(chooseOrigin("Consulta inicial", "Outros"));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().last().startsWith("Erro ao trocar a etiqueta")) << notices().last().toStdString();
}

TEST_F(ClinicalHistoryPanelTest, AnOriginMoveWhoseAnswerWasLostShowsWhereTheServiceKeptIt)
{
    open();
    const auto loads = [this] { return service().requestsTo("GET", "/v1/patients/1/medical-records").size(); };
    const std::size_t before = loads();
    // The service moves it, then the connection closes before the answer.
    service().injectFault(
        "POST", "/v1/patients/{id}/medical-records/{item}/origin", FakeFault { FakeFault::Kind::dropAfterWork });
    // The client learns nothing from the lost answer, so neither the old origin nor the new one
    // may be assumed: the panel says that the save is unconfirmed and reads the history again to
    // find out.
    ASSERT_TRUE(chooseOrigin("Retorno", "Outros"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    ASSERT_TRUE(waitUntil([&] { return loads() > before; })) << "the history is read again";
    EXPECT_TRUE(waitUntil([this] { return !shownTitles().contains("Retorno"); }))
        << "the entry shows where the service put it";
}

// Each type has its own icon, circle and stripe (an automatic entry the robot's, whatever its type); a focused
// card turns cream inside a gold border, the others keep a light tint of their type.
TEST_F(ClinicalHistoryPanelTest, EachTypeHasItsIconAndTintAndAFocusedCardTurnsCream)
{
    struct Case
    {
        const char* type;
        // When set, the entry gets the robot's icon and colours whatever its type. The first two
        // cases share the type "evolution" and differ in this flag alone.
        bool automatic;
        const char* icon;
        QColor background;
        QColor foreground;
    };
    // Some types take their circle's background from the icon's own colour at 14 percent opacity
    // instead of from a fixed light colour.
    const auto tinted = [](QColor color) {
        color.setAlphaF(0.14F);
        return color;
    };
    const Case cases[] = {
        { "evolution", true, "smart_toy", tinted(QColor(0x5A7A9B)), QColor(0x5A7A9B) },
        { "evolution", false, "description", QColor(0xEEF2F0), QColor(0x2D4438) },
        { "note", false, "sticky_note_2", QColor(0xFAF3E8), QColor(0xA07539) },
        { "anamnesis", false, "assignment", QColor(0xE8F0F5), QColor(0x1E4D6B) },
        { "documento", false, "picture_as_pdf", QColor(0xFAF3E8), QColor(0x80602F) },
        { "agendamento", false, "vaccines", tinted(QColor(0x5A8B6C)), QColor(0x5A8B6C) },
        { "formulario", false, "fact_check_outlined", QColor(0xE8F0F5), QColor(0x1E4D6B) },
        { "exam", false, "circle", QColor(0xF1EDE4), QColor(0x6F7873) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto style
            = HistoryTimelineDelegate::styleOf(QJsonObject { { "record_type", c.type }, { "automatic", c.automatic } });
        EXPECT_EQ(style.icon, QString::fromLatin1(c.icon));
        // Compared as 8-bit values, because QColor stores its channels with more precision and two
        // colours that paint alike may differ there.
        EXPECT_EQ(style.background.rgba(), c.background.rgba());
        EXPECT_EQ(style.foreground, c.foreground);
    }

    open();
    // Grabs the viewport and reads two pixels in the middle column of the card: the fill, 4 pixels
    // above its bottom edge and so under the text, and the border, 1 pixel below its top edge.
    const auto sample = [this](const QString& title) {
        const QRect card = partOf(title, HistoryTimelineDelegate::Part::card);
        const QImage shot = panel->timeline()->view()->viewport()->grab().toImage();
        return std::pair { shot.pixelColor(card.center().x(), card.bottom() - 4),
            shot.pixelColor(card.center().x(), card.top() + 1) };
    };
    // The card must have been laid out with enough height for these two points to lie inside it.
    ASSERT_TRUE(waitUntil([&] { return partOf("Retorno", HistoryTimelineDelegate::Part::card).height() > 6; }));
    EXPECT_NE(sample("Retorno").first, QColor(0xFAF3E8));
    // The rail's line runs on in the light border colour under the circle.
    const QRect item = panel->timeline()->itemRect(*keyTitled("Retorno"));
    // The point lies near the middle of the rail and a little below its first square, where the
    // circle has ended and only the line is left.
    const QImage rail = panel->timeline()->view()->viewport()->grab().toImage();
    EXPECT_EQ(rail.pixelColor(item.left() + HistoryTimelineDelegate::railWidth / 2 - 1,
                  item.top() + HistoryTimelineDelegate::railWidth + 6),
        QColor(0xE8E3D8));
    const QList<HistoryEntry> shown = panel->visibleEntries();
    const auto entry = std::find_if(shown.cbegin(), shown.cend(),
        [](const HistoryEntry& each) { return each.record.value("title").toString() == "Retorno"; });
    ASSERT_NE(entry, shown.cend());
    // The focus goes in through the record's state, as it would from another part of the page, and
    // the list's delegate then receives the key to highlight.
    screen->state()->focusRecord(entry->record);
    ASSERT_TRUE(waitUntil([&] { return !panel->timeline()->delegate()->highlightedKey().isEmpty(); }));
    const auto [fill, border] = sample("Retorno");
    EXPECT_EQ(fill, QColor(0xFAF3E8));
    // The border is drawn one pixel wide with smoothed edges, so its colour mixes with its
    // neighbours and a tolerance is needed. The three channel differences are added up: red 205,
    // green 165, blue 110 is 6 + 11 + 16 = 33 away from the gold and still passes.
    EXPECT_LT(std::abs(border.red() - 0xC7) + std::abs(border.green() - 0x9A) + std::abs(border.blue() - 0x5E), 40)
        << border.name().toStdString();
    grabToPng(&window(), "history_focused_entry");
}

} // namespace

namespace oravela::tests {
namespace {

// A month-old document leaves only through a request with a reason; a blank reason sends nothing.
TEST_F(ClinicalHistoryPanelTest, AnOldDocumentIsRequestedForDeletionWithAReason)
{
    open();
    RecordViewDialog* viewer = openItem("Atestado de comparecimento");
    ASSERT_NE(viewer, nullptr);
    // For a document past its deletion window the direct "Excluir" is not offered at all; the
    // request takes its place.
    EXPECT_EQ(button(viewer, "Excluir"), nullptr);
    answers().answerNext(DeletionReasonDialog::dialogKey, QVariant(QStringLiteral("   ")));
    ASSERT_TRUE(click(viewer, "Solicitar exclusão"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("POST", "/v1/documents/1/deletion-requests").empty());

    // The reason has blanks around it, and the request below must carry it without them. The same
    // trimming turns the earlier reason of three blanks into an empty one.
    answers().answerNext(DeletionReasonDialog::dialogKey, QVariant(QStringLiteral(" Paciente errado ")));
    ASSERT_TRUE(click(viewer, "Solicitar exclusão"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Solicitação enviada para aprovação."); }));
    const auto sent = service().requestsTo("POST", "/v1/documents/1/deletion-requests");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().json().toObject().value("reason").toString(), "Paciente errado");
    // The reload shows the request as pending.
    ASSERT_TRUE(waitUntil([&] { return button(viewer, "Exclusão solicitada, aguardando aprovação") != nullptr; }));
}

// A note saved elsewhere reloads the record: the open entry keeps its buttons until what they offer changes.
TEST_F(ClinicalHistoryPanelTest, AReloadKeepsTheViewersButtonsUntilTheDeletionWindowCloses)
{
    open();
    RecordViewDialog* viewer = openItem("Atestado de repouso");
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(button(viewer, "Excluir"));
    // A guarded pointer to one button stands for the whole row: if the buttons were rebuilt, it
    // would become null.
    const QPointer<QAbstractButton> copy = button(viewer, "Copiar tudo");
    ASSERT_TRUE(copy);
    // The focus matters to keyboard users: a rebuilt row would lose it even if the new buttons
    // looked the same.
    copy->setFocus();
    // Announces a save the way another part of the program does, then waits for both a new request
    // and the end of loading. The loading state alone is not enough, since it is also false before
    // the reload has begun.
    const auto reloadAfterASave = [this] {
        const size_t asked = service().requestsTo("GET", "/v1/patients/1/medical-records").size();
        readProvider(medicalRecordSavedProvider).increment();
        return waitUntil([&] {
            return service().requestsTo("GET", "/v1/patients/1/medical-records").size() > asked
                && !screen->state()->sources().isLoading();
        });
    };
    ASSERT_TRUE(reloadAfterASave());
    // Widgets dropped with deleteLater() live on until this event is delivered. Sending it now
    // makes sure that a replaced button is really gone before the pointer is looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(copy) << "the buttons were built again";
    EXPECT_EQ(viewer->focusWidget(), copy.data());

    // A day after it was made, the document leaves only through a request.
    wallClock().setNow(wallClock().now().addSecs(22 * 60 * 60));
    // The 22 hours carry the test clock from 11:30 to 09:30 the next day. The reload that follows
    // makes the viewer work out its offer again, and this time the buttons have to change.
    ASSERT_TRUE(reloadAfterASave());
    ASSERT_TRUE(waitUntil([&] { return button(viewer, "Solicitar exclusão") != nullptr; }));
    EXPECT_EQ(button(viewer, "Excluir"), nullptr);
}

TEST_F(ClinicalHistoryPanelTest, ADocumentMovesToTheTabChosen)
{
    open();
    RecordViewDialog* viewer = openItem("Atestado de comparecimento");
    ASSERT_NE(viewer, nullptr);
    // No value stands for a dialog that was dismissed, which must send nothing.
    answers().answerNext(MoveDocumentDialog::dialogKey, std::nullopt);
    ASSERT_TRUE(click(viewer, "Mover para outra aba"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/documents/1").empty());

    // Offered, in tab order, every tab but "Atestado", where it is: the fourth is "Laudo".
    answers().answerNext(MoveDocumentDialog::dialogKey, QVariant(3));
    ASSERT_TRUE(click(viewer, "Mover para outra aba"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Documento movido para Laudo."); }));
    const auto sent = service().requestsTo("PUT", "/v1/documents/1");
    ASSERT_EQ(sent.size(), 1u);
    // The whole body is compared, so moving a document sends its new type and nothing else that
    // could overwrite other fields.
    EXPECT_EQ(sent.front().json().toObject(), (QJsonObject { { "document_type_id", "dt-laudo" } }));
}

// After a document changed origin the namesakes may follow; "Só este" leaves them.
TEST_F(ClinicalHistoryPanelTest, ADocumentsNewOriginIsOfferedToItsNamesakes)
{
    open();
    answers().answerNext(confirmDialogKey, QVariant(false));
    ASSERT_TRUE(chooseOrigin("Atestado de comparecimento", "Triagem"));
    // The queued answer is used up only when the question is really asked. This wait therefore
    // proves that the offer came up, which the absence of a request alone would not show.
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(confirmDialogKey); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("POST", "/v1/documents/history-origin").empty());

    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(chooseOrigin("Atestado de repouso", "Outros"));
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains("1 documento com esse título agora aparece em Outros."); }));
    const auto sent = service().requestsTo("POST", "/v1/documents/history-origin");
    ASSERT_EQ(sent.size(), 1u);
    // The namesakes are named by their title, not by a list of ids; the service finds them and the
    // notice reports how many were changed.
    EXPECT_EQ(sent.front().json().toObject(),
        (QJsonObject { { "title", "Atestado de repouso" }, { "history_origin", "outros" } }));
}

// Past four entries the list offers its ends; each button shows only away from its end.
TEST_F(ClinicalHistoryPanelTest, LongListsOfferTheirEnds)
{
    open();
    ASSERT_TRUE(
        waitUntil([&] { return !service().requestsTo("GET", "/v1/medical-records/procedure-catalog").empty(); }));
    chooseSubTab("Tudo");
    // A smaller window makes sure that the list is longer than its viewport, without which there
    // would be no end to jump to.
    resizeWindow(1024, 700);
    auto* toTop = panel->findChild<QWidget*>("scrollToTop");
    auto* toEnd = panel->findChild<QWidget*>("scrollToEnd");
    ASSERT_NE(toTop, nullptr);
    ASSERT_NE(toEnd, nullptr);
    ASSERT_GT(panel->visibleEntries().size(), 4);
    auto* list = findNamed<QListView>(panel, "historyList");
    // The scroll range is known only after the layout has run, so the buttons are checked once it
    // has grown.
    ASSERT_TRUE(waitUntil([&] { return list->verticalScrollBar()->maximum() > 4; }));
    EXPECT_FALSE(toTop->isVisible());
    EXPECT_TRUE(toEnd->isVisible());
    QTest::mouseClick(toEnd, Qt::LeftButton);
    // The page's header slides away as the list moves, which changes the list's extent: wait for both.
    ASSERT_TRUE(waitUntil([&] {
        return list->verticalScrollBar()->value() == list->verticalScrollBar()->maximum() && toTop->isVisible()
            && !toEnd->isVisible();
    }));
    grabToPng(&window(), "history_list_end_1024");

    // The search cuts the list to one entry while it stands at its end. Both buttons must go,
    // including the one that was showing for the old position.
    type(findNamed<FilterBar>(panel, "historyFilterBar")->searchField(), "AMOXICILINA capsula");
    ASSERT_EQ(panel->visibleEntries().size(), 1);
    EXPECT_FALSE(toTop->isVisible());
    EXPECT_FALSE(toEnd->isVisible());
}

} // namespace
} // namespace oravela::tests

namespace {

// The procedure category filter belongs to "Triagem" and leaves with it.
TEST_F(ClinicalHistoryPanelTest, TriageFiltersByProcedureCategory)
{
    // A small catalog with one category and one procedure. The two are tied by the category id
    // "c1", the path the filter has to follow from a category's name to the procedures in it.
    service().replace("GET", "/v1/medical-records/procedure-catalog",
        FakeAnswer::json(QJsonObject {
            { "categories",
                QJsonArray { QJsonObject { { "id", "c1" }, { "name", "Estética" }, { "children", QJsonArray() } } } },
            { "procedures",
                QJsonArray { QJsonObject { { "label", "Limpeza de pele" }, { "category_id", "c1" } } } } }));
    open();
    auto* category = findNamed<AppChipSelect>(panel, "historyProcedureCategoryFilter");
    ASSERT_TRUE(
        waitUntil([&] { return !service().requestsTo("GET", "/v1/medical-records/procedure-catalog").empty(); }));
    QCoreApplication::processEvents();
    // The catalog has been asked for, yet the picker stays hidden, because the sub-tab shown at
    // the start is not "Triagem".
    EXPECT_TRUE(category->isHidden());
    chooseSubTab("Triagem");
    ASSERT_TRUE(waitUntil([&] { return !category->isHidden(); }));
    // Counted in "Triagem" before the choice, so that the smaller number afterwards is the work of
    // the category and not of the sub-tab.
    const qsizetype before = panel->visibleEntries().size();
    ASSERT_TRUE(chooseOption(category, "Estética"));
    ASSERT_TRUE(waitUntil([&] { return panel->visibleEntries().size() < before; }));
    // Entries do not name a category themselves. "Estética" leads to "c1", that to the procedure
    // "Limpeza de pele", and its label is compared with the entry's "procedure_name".
    for (const HistoryEntry& entry : panel->visibleEntries())
        EXPECT_EQ(entry.record.value("metadata").toObject().value("procedure_name").toString(), "Limpeza de pele");
    EXPECT_EQ(panel->filter().procedureCategory, "Estética");
    EXPECT_TRUE(panel->filter().isActive());

    chooseSubTab("Médico");
    // The choice is dropped together with the picker. Kept, it would go on narrowing a sub-tab
    // where the user can neither see nor undo it.
    EXPECT_TRUE(panel->filter().procedureCategory.isEmpty());
    EXPECT_TRUE(category->isHidden());
}

} // namespace

namespace {

// "Gerenciar tags" under the tag filter opens the record tags; the record is read again once it closed.
TEST_F(ClinicalHistoryPanelTest, TheTagFilterManagesTheTags)
{
    open();
    auto* tags = findNamed<AppMultiChipSelect>(panel, "historyTagFilter");
    // Toggling an open menu would close it, so it is toggled only when no panel is open yet.
    if (!tags->openPanel())
        tags->toggleMenu();
    ASSERT_NE(tags->openPanel(), nullptr);
    QAbstractButton* manage = button(tags->openPanel(), "Gerenciar tags");
    ASSERT_NE(manage, nullptr);
    ASSERT_TRUE(manage->isEnabled());
    // Taken before the dialog opens, so that the reading after its close can be told from the one
    // made by open().
    const size_t loads = service().requestsTo("GET", "/v1/patients/1/medical-records").size();
    manage->click();
    QWidget* dialog = nullptr;
    // The dialog is searched among all top-level windows by its object name, since it need not be
    // a child of the history panel.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->objectName() == u"appManageDialog")
                dialog = widget;
        }
        return dialog != nullptr;
    }));
    // Dismissing the dialog is enough to bring the new reading: the record is read again without
    // asking whether any tag was changed.
    static_cast<QDialog*>(dialog)->reject();
    EXPECT_TRUE(
        waitUntil([&] { return service().requestsTo("GET", "/v1/patients/1/medical-records").size() > loads; }));
}

} // namespace
