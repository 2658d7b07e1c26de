// The patient record page driven as a user would against the development service: opening a patient,
// the tabs and their counts, the header actions, the timeline and appointments tabs, a failed load, and
// a late answer of an older load.

#include "core/api/error_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/app_tab_scroll_arrow.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patient_record/models/patient_timeline_model.h"
#include "features/patient_record/screens/patient_detail_screen.h"
#include "features/patient_record/widgets/patient_app_invite_dialog.h"
#include "features/patient_record/widgets/patient_appointments_panel.h"
#include "features/patient_record/widgets/patient_details_tab.h"
#include "features/patient_record/widgets/patient_reminder_group_dialog.h"
#include "features/patient_record/widgets/patient_timeline_delegate.h"
#include "features/patient_record/widgets/patient_timeline_tab.h"
#include "features/patient_record/widgets/whatsapp_refused_notice.h"
#include "features/patients/widgets/patient_merge_dialog.h"

#include "card_list_driver.h"
#include "keyboard_focus.h"
#include "lost_answers.h"
#include "patient_picker_driver.h"
#include "restyle_counter.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Drives a PatientDetailScreen in the test window against the fake service. A test prepares
// answers or stored data, opens the page, acts on its widgets and then reads back requests,
// notices and navigation. open() starts the session, shows the screen and waits for the first load
// to settle, while countsLoaded() waits for the further reads behind the numbers on the tabs. The
// spy made by open() is what lastNavigation() reads. Checks go through waitUntil where an answer
// is involved, because answers arrive through the event loop after the call that asked for them
// has returned.
class PatientDetailScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A known starting size matters to checks that depend on width, such as the three columns
        // of the details tab and the 1280 px limit on labels. Tests about other sizes call
        // resizeWindow again, before or after open().
        resizeWindow(1280, 860);
    }

    // Returns once the first read has ended, well or badly, so a caller that needs the patient
    // still has to check for it. A timeout is reported by EXPECT, which does not stop the test,
    // and the screen is returned all the same. `tab` is a name as an address carries it, such as
    // "timeline" or "FOTOS"; without it tab 0 opens.
    PatientDetailScreen* open(const QString& id, std::optional<QString> tab = {})
    {
        session();
        auto* screen = show(new PatientDetailScreen(id, std::move(tab), {}));
        // Attached before the wait below runs the event loop, so a navigation caused by the first
        // answers is already recorded.
        spy = std::make_unique<QSignalSpy>(screen, &PatientDetailScreen::navigationRequested);
        // A failed load counts as settled too: the test of a 503 on the first read opens the page
        // this way and then inspects the error. Waiting for ready alone would run into the time
        // limit there.
        EXPECT_TRUE(waitUntil([screen] {
            return screen->state().status() == LoadStatus::ready || screen->state().status() == LoadStatus::failed;
        }));
        return screen;
    }

    // Takes the key "notas" as the sign that the counts have arrived. It is there even when the
    // invoice list fails, with 0 as its value, whereas a failed photo list leaves counts() empty.
    // Returns false when the time limit passes.
    bool countsLoaded(PatientDetailScreen* screen)
    {
        return waitUntil([screen] { return screen->counts().contains(QStringLiteral("notas")); });
    }

    // Joins a tab's own text and its count with two spaces, so tab 2 reads "Atendimentos  6" once
    // counted and plain "Atendimentos" before. Positions in the list are the tab indexes, which
    // the tests use directly.
    QStringList tabTexts(PatientDetailScreen* screen) const
    {
        QStringList texts;
        const AppTabBar* tabs = screen->findChild<AppTabBar*>(QStringLiteral("patientRecordTabs"));
        for (int i = 0; i < tabs->tabBar()->count(); ++i) {
            const std::optional<QString> count = tabs->tabCountText(i);
            texts.append(tabs->tabBar()->tabText(i) + (count ? QStringLiteral("  ") + *count : QString()));
        }
        return texts;
    }

    // The panel of a tab, built when the tab was first shown; null before.
    static QWidget* tabPanel(PatientDetailScreen* screen, int index)
    {
        // The stack has a slot for the tab before its panel exists, and the panel becomes a direct
        // child of that slot. Searching direct children keeps the panel's inner widgets out of the
        // result; `index` must be one the stack has.
        QWidget* slot = screen->findChild<QStackedWidget*>(QStringLiteral("patientRecordPanels"))->widget(index);
        const auto panels = slot->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        return panels.isEmpty() ? nullptr : panels.first();
    }

    // Searched by name because the page can hold more than one PageHeader: the appointments panel
    // has one of its own, and a search by type could return that one.
    static PageHeader* headerOf(PatientDetailScreen* screen)
    {
        return screen->findChild<PageHeader*>(QStringLiteral("patientRecordHeader"));
    }

    // The first argument of the newest navigation signal, a path such as "/pacientes/34/editar".
    // It is empty both when nothing was emitted and when open() was not used, so an empty result
    // proves that the page stayed only after open().
    QString lastNavigation() const { return spy && !spy->isEmpty() ? spy->last().first().toString() : QString(); }

    // Waits for the menu a click has opened, triggers the entry with exactly this text and closes
    // the menu. True means the entry was found, not that it acted, since Qt ignores trigger() on a
    // disabled action. A menu that does not appear returns false and leaves the failure to the
    // caller's ASSERT; a missing entry is also reported by its text.
    bool chooseMenuEntry(const QString& text)
    {
        QMenu* menu = nullptr;
        if (!waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; }))
            return false;
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                action->trigger();
                // Triggering an action from code does not take its menu down. Left open, this menu
                // could be found by the next search for a visible menu.
                menu->close();
                return true;
            }
        }
        ADD_FAILURE() << "no menu entry " << text.toStdString();
        return false;
    }

    // The "shown of loaded" badge of the appointments tab.
    // The services of the appointment cards shown, in order.
    static QStringList shownServices(QWidget* panel)
    {
        QStringList services;
        const auto* list = panel->findChild<DataCardList*>(QStringLiteral("patientAppointmentsList"));
        // A missing or hidden list gives an empty result, so records held by its model are not
        // mistaken for cards on the page.
        if (!list || !list->isVisible())
            return services;
        for (const QJsonObject& appointment : list->model()->records())
            services.append(appointment.value(u"service").toString());
        return services;
    }

    // Recognises the badge by the " de " in its label, as in "2 de 6": two appointments pass the
    // filters, six were loaded. Without such a badge the result is empty, so a comparison with an
    // expected text fails plainly.
    static QString shownOfLoaded(QWidget* panel)
    {
        for (const auto* badge : panel->findChildren<AppBadge*>()) {
            if (badge->label().contains(u" de "))
                return badge->label();
        }
        return {};
    }

    // Null until open() fills it, and owned by the fixture. Tests that show the screen themselves
    // leave it null, so lastNavigation() has nothing to tell there.
    std::unique_ptr<QSignalSpy> spy;
};

} // namespace

// Requests are counted right after the page is ready: the patient, the timeline and the field
// settings were asked for once each, so an opening that loads something twice fails here.
TEST_F(PatientDetailScreenTest, OpensThePatientWithItsSheetAndCountsOnTheTabs)
{
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/1").size(), 1u);
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/1/timeline").size(), 1u);
    EXPECT_EQ(service().requestsTo("GET", "/v1/patient-field-settings").size(), 1u);
    EXPECT_EQ(screen->findChild<PageScaffold*>(QStringLiteral("patientRecordScaffold"))->status(), PageStatus::data);
    EXPECT_EQ(headerOf(screen)->title(), u"Maria Aparecida da Silva");
    EXPECT_EQ(headerOf(screen)->subtitle(), u"Prontuário nº 1024");
    EXPECT_EQ(screen->currentTab(), 0);
    EXPECT_TRUE(shows(screen, QStringLiteral("Dados pessoais")));
    EXPECT_TRUE(shows(screen, QStringLiteral("Benedita da Silva")));
    EXPECT_TRUE(shows(screen, QStringLiteral("Dipirona"))) << "the clinic's custom field";
    EXPECT_TRUE(shows(screen, QStringLiteral("Sim")));
    EXPECT_TRUE(shows(screen, QStringLiteral("30/06/2026")));
    EXPECT_FALSE(shows(screen, QStringLiteral("O número deste paciente não tem WhatsApp")));
    EXPECT_EQ(qobject_cast<PatientDetailsTab*>(tabPanel(screen, 0))->columns(), 3);

    // Ready speaks for the patient, not for the numbers on the tabs, which come from further
    // reads. Without this wait a tab could still read "Atendimentos" with no number.
    ASSERT_TRUE(countsLoaded(screen));
    const QStringList tabs = tabTexts(screen);
    EXPECT_EQ(tabs.at(2), u"Atendimentos  6");
    EXPECT_EQ(tabs.at(4), u"Orçamentos  1");
    EXPECT_EQ(tabs.at(6), u"Fotos  8");
    EXPECT_EQ(tabs.at(8), u"Assinaturas  2");
    // The start with its two spaces shows that a count is present without fixing its value.
    EXPECT_TRUE(tabs.at(9).startsWith(u"Notas  "));
    EXPECT_EQ(tabs.at(1), u"Timeline");
    // The path of the signature list names no patient, so the id has to travel in the query;
    // without it the count would not be tied to this patient.
    EXPECT_EQ(service().requestsTo("GET", "/v1/signatures").back().queryValue("patient_id"), u"1");
    grabToPng(&window(), "patient_record_sheet_light");
    // The theme is switched on the live page, so the second picture shows the same loaded content
    // styled again.
    readProvider(themeModeProvider).set(ThemeMode::dark);
    grabToPng(&window(), "patient_record_sheet_dark");
}

// On a very wide window the record keeps at most 1600 px in the middle, its header's actions drawn with their own
// icons.
TEST_F(PatientDetailScreenTest, AVeryWideWindowKeepsTheRecordCentredAtMost1600Wide)
{
    // Wider than the 1600 px limit, so that width is left over at the sides and a centred record
    // can be told from one placed at the left.
    resizeWindow(2200, 900);
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    ASSERT_TRUE(countsLoaded(screen));
    auto* tabs = screen->findChild<AppTabBar*>(QStringLiteral("patientRecordTabs"));
    EXPECT_EQ(tabs->width(), 1600);
    const QRect shown(tabs->mapTo(screen, QPoint(0, 0)), tabs->size());
    // QRect::right() is the last pixel inside, hence the extra 1. On a page 2200 px wide, a bar of
    // 1600 px at x = 300 has its right at 1899, and 2200 - 1899 - 1 = 300 equals the left. The
    // tolerance of 2 px takes up rounding.
    EXPECT_NEAR(shown.left(), screen->width() - shown.right() - 1, 2) << "centred";
    QStringList icons;
    // Tip and icon are joined as "tip=icon", so a right icon on the wrong action fails too.
    // Actions of another type give null from the cast and are passed over.
    for (QWidget* action : headerOf(screen)->actions()) {
        if (auto* icon = qobject_cast<AppIconButton*>(action))
            icons.append(icon->toolTip() + u'=' + icon->iconName());
    }
    EXPECT_TRUE(icons.contains(QStringLiteral("Voltar para pacientes=arrow_back"))) << icons.join(u' ').toStdString();
    EXPECT_TRUE(icons.contains(QString::fromUtf8("Mais ações=more_vert"))) << icons.join(u' ').toStdString();
    grabToPng(&window(), "patient_record_wide_light");
}

// On the smaller windows a long name is cut before the status beside it.
TEST_F(PatientDetailScreenTest, ANarrowWindowCutsTheNameBeforeTheStatus)
{
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    ASSERT_TRUE(countsLoaded(screen));
    for (const QSize size : { QSize(1024, 700), QSize(1366, 768) }) {
        // The window is resized with the page open, so the header has to lay itself out again.
        // Widths read straight after the resize could still be the old ones, which is why the
        // layouts settle before the badge is measured.
        resizeWindow(size.width(), size.height());
        settleLayouts();
        const auto* badge = screen->findChild<AppBadge*>(QStringLiteral("patientStatusBadge"));
        ASSERT_NE(badge, nullptr);
        // The badge must have at least the width its content asks for; whatever room is missing
        // has to be taken from the name.
        EXPECT_GE(badge->width(), badge->sizeHint().width()) << size.width();
        grabToPng(&window(), QStringLiteral("patient_record_header_%1_light").arg(size.width()));
    }
}

// The values carry markup that would show itself if it were drawn: a table 30000 px wide, a
// picture of 4000 px and a bold name. Shown as typed they are ordinary text, so no label asks for
// more than the window's width.
TEST_F(PatientDetailScreenTest, MarkupInThePatientsValuesIsShownAsTyped)
{
    const QString wideTable = QStringLiteral("<table width=30000><tr><td>Benedita</td></tr></table>");
    const QString picture = QStringLiteral("<img src=\"file:///etc/hostname\" width=4000 height=4000>");
    // The store is changed before the page opens, so the first read already brings these values.
    devService().store().update("patients", QStringLiteral("1"),
        QJsonObject {
            { "mother_name", wideTable }, { "notes", picture }, { "full_name", QStringLiteral("<b>Maria</b>") } });
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    ASSERT_TRUE(countsLoaded(screen));
    EXPECT_TRUE(shows(screen, wideTable));
    EXPECT_EQ(headerOf(screen)->title(), u"<b>Maria</b>");
    EXPECT_TRUE(labelsDrawingOutsideMarkup().isEmpty());
    // A label that drew the table would ask for far more than 1280 px. Hidden labels are skipped,
    // as they take no room on the page.
    for (const QLabel* label : window().findChildren<QLabel*>()) {
        if (label->isVisible()) {
            EXPECT_LT(label->sizeHint().width(), 1280) << label->text().toStdString();
        }
    }
    // The window's minimum is checked apart from the labels: a single child with a huge minimum
    // width would force the whole window wider.
    EXPECT_LE(window().minimumSizeHint().width(), 1280);
}

// The name is given in capitals to show that case does not matter: "FOTOS" opens tab 6. The first
// tab is then still without a panel, so opening by address does not build the details on the way.
TEST_F(PatientDetailScreenTest, TheTabOfTheAddressOpensFirstAndCountsSurviveAFailedInvoiceList)
{
    // Replaced before open(), because the reads behind the counts follow the opening of the page.
    service().replace("GET", "/v1/fiscal/invoices", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    PatientDetailScreen* screen = open(QStringLiteral("1"), QStringLiteral("FOTOS"));
    EXPECT_EQ(screen->currentTab(), 6);
    EXPECT_TRUE(tabPanel(screen, 6)->isVisible());
    EXPECT_EQ(tabPanel(screen, 0), nullptr) << "a tab's panel is built when the tab is first shown";
    ASSERT_TRUE(countsLoaded(screen));
    // A refused invoice list counts as 0 and leaves the other numbers in place. A failed photo
    // list behaves differently and leaves the tabs without counts, as
    // AnotherFailedCountShowsNoCounts checks.
    EXPECT_EQ(tabTexts(screen).at(9), u"Notas  0");
    EXPECT_EQ(tabTexts(screen).at(2), u"Atendimentos  6");
}

// On a small window the tab the address names is scrolled into view, clear of the bar's arrows.
TEST_F(PatientDetailScreenTest, TheTabTheAddressNamesIsScrolledIntoView)
{
    // Narrow enough that the tabs do not fit side by side, which makes the bar scroll and show an
    // arrow.
    resizeWindow(1024, 700);
    PatientDetailScreen* screen = open(QStringLiteral("1"), QStringLiteral("saude"));
    ASSERT_TRUE(countsLoaded(screen));
    settleLayouts();
    auto* bar = screen->findChild<AppTabBar*>(QStringLiteral("patientRecordTabs"));
    ASSERT_EQ(bar->currentIndex(), 12);
    // tabRect() answers in the coordinates of the inner tab bar. Mapping the corner to the outer
    // bar makes the rectangle comparable with that bar's width and with the arrows.
    const auto tabOnBar = [bar](int index) {
        return QRect(
            bar->tabBar()->mapTo(bar, bar->tabBar()->tabRect(index).topLeft()), bar->tabBar()->tabRect(index).size());
    };
    // Inside the bar and under no arrow shown.
    const auto shownWhole = [&](int index) {
        // Polled rather than checked once, since the bar may still be scrolling when the tab is
        // already the current one.
        return waitUntil([&, index] {
            const QRect tab = tabOnBar(index);
            // right() is the last pixel inside the tab, so in a bar 1000 px wide 999 still fits
            // and 1000 does not.
            if (tab.left() < 0 || tab.right() >= bar->width())
                return false;
            for (const auto* arrow : bar->findChildren<AppTabScrollArrow*>()) {
                if (arrow->isVisible() && arrow->geometry().intersects(tab))
                    return false;
            }
            return true;
        });
    };
    EXPECT_TRUE(shownWhole(12)) << "Saúde clear of the arrows";
    EXPECT_TRUE(bar->leftArrowVisible());
    grabToPng(&window(), "patient_record_last_tab_1024_light");
    // Going from the last tab to the first checks the scrolling in the other direction as well.
    bar->setCurrentIndex(0);
    EXPECT_TRUE(shownWhole(0)) << "back to Dados";
}

TEST_F(PatientDetailScreenTest, AnotherFailedCountShowsNoCounts)
{
    service().replace("GET", "/v1/patients/{id}/clinical-photos", FakeAnswer::json(QJsonObject {}, 500));
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    // The invoice request is the sign that the reads behind the counts are under way. Without it
    // the short wait below could pass merely because nothing had been asked for yet.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("GET", "/v1/fiscal/invoices").empty(); }));
    // This wait is expected to run out: no count may appear within 300 ms. The test therefore
    // spends that whole time when it passes.
    EXPECT_FALSE(waitUntil([&] { return !screen->counts().isEmpty(); }, 300ms));
    EXPECT_EQ(tabTexts(screen).at(2), u"Atendimentos");
}

// The notice depends on the patient's data: patient 34 has it, while the first test finds it
// absent for patient 1. Its button leads to the edit form with the patient's id in the path.
TEST_F(PatientDetailScreenTest, ARefusedWhatsappNumberOffersToCorrectThePhone)
{
    PatientDetailScreen* screen = open(QStringLiteral("34"));
    EXPECT_TRUE(shows(screen, QStringLiteral("O número deste paciente não tem WhatsApp")));
    ASSERT_TRUE(click(screen, QStringLiteral("Corrigir o telefone")));
    EXPECT_EQ(lastNavigation(), u"/pacientes/34/editar");
    grabToPng(&window(), "patient_record_whatsapp_notice_light");
}

TEST_F(PatientDetailScreenTest, AFailedLoadTellsWhyAndLeavesForThePatients)
{
    session();
    auto* screen = show(new PatientDetailScreen(QStringLiteral("99999"), {}, {}));
    // A local spy, since the fixture's one is made by open(), which is not used here. It is
    // attached before the wait, so the navigation that follows the failed read is caught.
    QSignalSpy leave(screen, &PatientDetailScreen::navigationRequested);
    ASSERT_TRUE(waitUntil([&] { return !leave.isEmpty(); }));
    EXPECT_EQ(leave.last().first().toString(), u"/pacientes");
    ASSERT_FALSE(notices().isEmpty());
    EXPECT_TRUE(notices().last().startsWith(u"Erro ao carregar paciente: "));
}

// Only a patient that is gone sends the user away: a refused or lost read keeps the record, says why and
// can be tried again, whether it was the first read or an "Atualizar".
TEST_F(PatientDetailScreenTest, AFailedReadOfAPatientStillThereKeepsTheRecord)
{
    service().replace("GET", "/v1/patients/1", FakeAnswer::json(QJsonObject { { "message", "Instável" } }, 503));
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    ASSERT_EQ(screen->state().status(), LoadStatus::failed);
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().last().startsWith(u"Erro ao carregar paciente: "));
    auto* scaffold = screen->findChild<PageScaffold*>(QStringLiteral("patientRecordScaffold"));
    // With no patient read yet there is nothing to keep on show, so the scaffold turns to its
    // error state. After the failed refresh further down it stays at data, because a record is
    // there by then.
    EXPECT_EQ(scaffold->status(), PageStatus::error);
    ASSERT_FALSE(screen->state().error().isEmpty());
    EXPECT_TRUE(shows(screen, screen->state().error()));

    // The service recovers with a patient named "Ana", not the name stored for patient 1. The
    // title checked later can therefore come from this answer alone.
    service().replace("GET", "/v1/patients/1",
        FakeAnswer::json(QJsonObject { { "patient", QJsonObject { { "id", 1 }, { "full_name", "Ana" } } } }));
    ASSERT_TRUE(click(screen, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
    EXPECT_EQ(scaffold->status(), PageStatus::data);
    EXPECT_EQ(headerOf(screen)->title(), u"Ana");

    // Reads are tried again on their own: every try is lost.
    service().injectFault("GET", "/v1/patients/1", { FakeFault::Kind::dropAfterWork, 0ms }, 10);
    // Both failures give a notice with the same beginning, so the text cannot tell whether a
    // second one came. The value kept here lets the wait below ask for a newer notice.
    const int told = newestNotice();
    QAbstractButton* refresh = nullptr;
    for (QWidget* action : headerOf(screen)->actions()) {
        if (action->toolTip() == u"Atualizar")
            refresh = qobject_cast<QAbstractButton*>(action);
    }
    ASSERT_NE(refresh, nullptr);
    QTest::mouseClick(refresh, Qt::LeftButton);
    // The status was ready before the click, so failed belongs to the refresh. The fault is set
    // for ten requests to outlast the repeated tries; if one got through, the load would succeed
    // instead.
    ASSERT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::failed; }));
    ASSERT_TRUE(waitUntil([&] { return newestNotice() > told; }));
    EXPECT_TRUE(notices().last().startsWith(u"Erro ao carregar paciente: "));
    EXPECT_EQ(scaffold->status(), PageStatus::data);
    EXPECT_EQ(headerOf(screen)->title(), u"Ana");
    // Through the failed opening, the retry and the failed refresh, the page has not asked to go
    // anywhere.
    EXPECT_TRUE(spy->isEmpty());
}

// Before the patient is read nothing is known of it: no status badge ("Ativo" is a guess) and no action on it.
TEST_F(PatientDetailScreenTest, WhileLoadingNoStatusOrActionIsShown)
{
    // An answer that hangs holds the page in its loading state while it is examined. open() would
    // not fit here, as it waits for a load that does not end.
    service().replace("GET", "/v1/patients/1", FakeAnswer::hanging());
    session();
    auto* screen = show(new PatientDetailScreen(QStringLiteral("1"), {}, {}));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/patients/1").empty(); }));
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("patientStatusBadge")), nullptr);
    for (const char* label : { "Editar", "Prontuário" })
        EXPECT_EQ(button(headerOf(screen), QString::fromUtf8(label)), nullptr) << label;
    QStringList tips;
    for (const QWidget* action : headerOf(screen)->actions())
        tips.append(action->toolTip());
    EXPECT_FALSE(tips.contains(QString::fromUtf8("Mais ações")));
    // Going back needs no patient, so this action is offered while those that act on the record
    // are absent.
    EXPECT_TRUE(tips.contains(QStringLiteral("Voltar para pacientes")));

    service().replace("GET", "/v1/patients/1",
        FakeAnswer::json(QJsonObject { { "patient", QJsonObject { { "id", 1 }, { "full_name", "Ana" } } } }));
    // The first request is still unanswered. load() starts another one, and the page takes its
    // answer without waiting for the hanging one.
    screen->load();
    ASSERT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
    EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("patientStatusBadge")), nullptr);
    EXPECT_NE(button(headerOf(screen), QStringLiteral("Editar")), nullptr);
}

// With the program's look, a reload that finds the patient as it was leaves the header's parts as they are: each
// part given again would lay the whole header out anew and style it again.
TEST_F(PatientDetailScreenTest, AReloadOfTheSamePatientLeavesTheHeaderAsItIs)
{
    // Read for its effect, as the value is dropped: the count of restyled widgets below is meant
    // for the program's own look.
    scope().read(appThemeProvider);
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    ASSERT_TRUE(countsLoaded(screen));
    // A QPointer turns null when its button is deleted. A plain pointer could compare equal to a
    // new button created at the freed address, and a rebuilt header would go unnoticed.
    const QPointer<QAbstractButton> edit = button(headerOf(screen), QStringLiteral("Editar"));
    ASSERT_TRUE(edit);
    // Created after the page has settled with its counts, so the styling done while opening is not
    // counted.
    const RestyleCounter counter;
    screen->load();
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
    // Layout and style work queued by the reload has to run before the count is read, or a restyle
    // still pending would be missed.
    settleLayouts();
    EXPECT_EQ(button(headerOf(screen), QStringLiteral("Editar")), edit.data());
    EXPECT_EQ(counter.inside(headerOf(screen)), 0) << counter.restyled.join(u' ').toStdString();
    EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("patientStatusBadge")), nullptr);
}

// The first read is answered after 2500 ms with the old name and the second at once with the new
// one, so the answers come in the reverse order of the requests. The page has to ignore the late
// one.
TEST_F(PatientDetailScreenTest, OnlyTheNewestLoadIsShown)
{
    int calls = 0;
    service().replace("GET", "/v1/patients/1", [&calls](const RecordedRequest&) {
        ++calls;
        const bool first = calls == 1;
        QJsonObject patient { { "id", 1 }, { "full_name", first ? "Versão antiga" : "Versão nova" } };
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "patient", patient } });
        return first ? answer.after(2500ms) : answer;
    });
    session();
    auto* screen = show(new PatientDetailScreen(QStringLiteral("1"), {}, {}));
    // The second load starts after the first has reached the service. Otherwise it would not be
    // certain which of the two gets the slow answer.
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
    screen->load();
    ASSERT_TRUE(waitUntil([&] { return headerOf(screen)->title() == u"Versão nova"; }));
    // 3500 ms is longer than the 2500 ms delay, so the old answer would have come and replaced the
    // title by then. The wait is expected to run out.
    EXPECT_FALSE(waitUntil([&] { return headerOf(screen)->title() != u"Versão nova"; }, 3500ms));
}

// The same entry is chosen twice: the first question is answered with no, the second with yes.
// Requests are checked after each, so a change sent before or in spite of the answer shows up.
TEST_F(PatientDetailScreenTest, DeactivatingAsksFirstThenSendsOnlyTheFlagAndReloads)
{
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    // The answer is set before the entry is chosen, so that the confirm dialog finds it instead of
    // waiting for a user.
    answers().answerNext(confirmDialogKey, false);
    // Clicks the first visible button with this tip and stops there, so the menu is opened once.
    // False means that no such button was found.
    const auto openMenu = [&] {
        for (auto* button : screen->findChildren<AppIconButton*>()) {
            if (button->toolTip() == u"Mais ações" && button->isVisible()) {
                button->click();
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(openMenu());
    ASSERT_TRUE(chooseMenuEntry(QStringLiteral("Inativar paciente")));
    EXPECT_FALSE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/patients/1").empty(); }, 200ms))
        << "a refusal sends nothing";

    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(openMenu());
    ASSERT_TRUE(chooseMenuEntry(QStringLiteral("Inativar paciente")));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/patients/1").empty(); }));
    // The whole body is compared, so a request carrying other fields beside the flag fails too.
    // Sending them along could write older values over newer ones.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/patients/1").back().json().toObject(),
        (QJsonObject { { "is_active", false } }));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Paciente inativado"); }));
    EXPECT_FALSE(screen->state().isLoading()) << "told once the record was read again";
    EXPECT_EQ(headerOf(screen)->findChild<AppBadge*>(QStringLiteral("patientStatusBadge"))->label(), u"Inativo");
    // Two reads in total: the one of the opening and the one after the change. The refused attempt
    // has added none.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/patients/1").size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return screen->state().value() && !screen->state().isLoading(); }));
    ASSERT_TRUE(openMenu());
    EXPECT_TRUE(chooseMenuEntry(QStringLiteral("Reativar paciente"))) << "the reloaded patient is inactive";
}

namespace {

// The first of `texts` among the entries of the header's menu, opened for it (left open).
QAction* headerMenuEntry(PatientDetailScreen* screen, const QStringList& texts)
{
    // Hidden buttons with the same tip are left alone; a click on one would open a menu that the
    // user could not have reached.
    for (auto* button : screen->findChildren<AppIconButton*>()) {
        if (button->toolTip() == u"Mais ações" && button->isVisible())
            button->click();
    }
    // Null stands both for a menu that did not open and for one without the wanted entry, so
    // callers check the entry before they use it. After success they close the menu through
    // visibleDialog<QMenu>() before the next step.
    QMenu* menu = nullptr;
    if (!waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; }))
        return nullptr;
    // More than one text can be given because the status entry changes its name: with "Inativar
    // paciente" and "Reativar paciente" the one present is returned, and the caller reads which it
    // is.
    for (QAction* action : menu->actions()) {
        if (texts.contains(action->text()))
            return action;
    }
    return nullptr;
}

} // namespace

// A change of status on its way takes no second change; one whose answer was lost is said as unknown, and
// the record read again shows the status the service holds.
TEST_F(PatientDetailScreenTest, AStatusChangeWhoseAnswerWasLostShowsTheStatusStored)
{
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    // The service stores the change, then the connection closes before its answer.
    service().replace("PUT", "/v1/patients/{id}", [this](const RecordedRequest&) {
        // The store changes as soon as the request is handled, well before the connection closes.
        // From then on the service holds "Inativo" while the page still waits for an answer.
        devService().store().update(QStringLiteral("patients"), QStringLiteral("1"),
            QJsonObject { { "is_active", false }, { "status", "Inativo" } });
        // The 2 s delay keeps the change on its way long enough to open the menu again and look at
        // the entry. After it, dropConnection ends the request without an answer.
        FakeAnswer lost = FakeAnswer::json(QJsonObject {}).after(2000ms);
        lost.dropConnection = true;
        return lost;
    });
    const auto toggleEntry = [screen] {
        return headerMenuEntry(screen, { QStringLiteral("Inativar paciente"), QStringLiteral("Reativar paciente") });
    };
    answers().answerNext(confirmDialogKey, true);
    QAction* entry = toggleEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), u"Inativar paciente");
    entry->trigger();
    visibleDialog<QMenu>()->close();
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/patients/1").empty(); }));
    entry = toggleEntry();
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->isEnabled()) << "no second change while the first is on its way";
    visibleDialog<QMenu>()->close();

    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // The text of a refused update must be absent, since without an answer the page cannot know
    // that the change failed.
    EXPECT_TRUE(notices().filter(u"Erro ao atualizar paciente").isEmpty());
    ASSERT_TRUE(waitUntil([screen] {
        const auto* badge = headerOf(screen)->findChild<AppBadge*>(QStringLiteral("patientStatusBadge"));
        return badge && badge->label() == u"Inativo";
    })) << "read again, the record shows the change stored";
    // One request in total: a change whose answer was lost is not sent again by itself, whereas
    // reads are repeated.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/patients/1").size(), 1U);
    // The menu is opened and closed on each try, so the entry's text and state are looked at
    // afresh. It is ready when it can be chosen again and offers the opposite change.
    ASSERT_TRUE(waitUntil([&] {
        QAction* again = toggleEntry();
        const bool ready = again && again->isEnabled() && again->text() == u"Reativar paciente";
        visibleDialog<QMenu>()->close();
        return ready;
    }));
}

TEST_F(PatientDetailScreenTest, TheAppInvitationSaysHowItWentAndCopiesItsLink)
{
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    for (auto* button : screen->findChildren<AppIconButton*>()) {
        if (button->toolTip() == u"Mais ações" && button->isVisible())
            button->click();
    }
    ASSERT_TRUE(chooseMenuEntry(QStringLiteral("Convidar para o app")));
    PatientAppInviteDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PatientAppInviteDialog>()) != nullptr; }));
    // Checked after the dialog has appeared, so the request has been made and back() has an
    // element to return. The body is an empty object, as the path already names the patient.
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/app-invite").back().json().toObject(), QJsonObject {});
    EXPECT_TRUE(shows(dialog, QStringLiteral("Convite enviado pelo WhatsApp do paciente.")));
    grabToPng(dialog, "patient_record_app_invite_light");
    ASSERT_TRUE(click(dialog, QStringLiteral("Copiar link")));
    EXPECT_EQ(QApplication::clipboard()->text(), u"https://app.example.com/convite/demo-1");
    EXPECT_TRUE(notices().contains(QStringLiteral("Link copiado.")));
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));

    // The text "true" is not the boolean true. An answer with `sent` as a string counts as not
    // sent, so the user is told to pass the link on rather than that a message went out.
    EXPECT_EQ(PatientAppInviteDialog::headlineFor(QJsonObject { { "sent", "true" } }),
        u"O WhatsApp da clínica está desconectado. Copie o link e mande ao paciente.");
    // Once `sent` is true the channel picks the wording: "email" names the e-mail, and an answer
    // without a channel is told as WhatsApp, as the next check shows.
    EXPECT_EQ(PatientAppInviteDialog::headlineFor(QJsonObject { { "sent", true }, { "channel", "email" } }),
        u"Convite enviado por e-mail.");
    EXPECT_EQ(PatientAppInviteDialog::headlineFor(QJsonObject { { "sent", true } }),
        u"Convite enviado pelo WhatsApp do paciente.");
}

// A link the service sent with markup in it is shown and copied as sent; an invitation the clinic could not
// send still gives its link.
TEST_F(PatientDetailScreenTest, AnInvitationLinkIsShownAndCopiedAsSent)
{
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    // The target of this anchor and the text inside it differ. Drawn as markup, the label would
    // show the one and hide the other; as raw text both can be read.
    const QString link = QStringLiteral("<a href=\"https://outro.exemplo\">https://app.example.com/convite/x</a>");
    service().replace(
        "POST", "/v1/patients/{id}/app-invite", FakeAnswer::json(QJsonObject { { "link", link }, { "sent", false } }));
    QAction* entry = headerMenuEntry(screen, { QStringLiteral("Convidar para o app") });
    ASSERT_TRUE(entry);
    entry->trigger();
    visibleDialog<QMenu>()->close();
    PatientAppInviteDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PatientAppInviteDialog>()) != nullptr; }));
    EXPECT_TRUE(
        shows(dialog, QStringLiteral("O WhatsApp da clínica está desconectado. Copie o link e mande ao paciente.")));
    EXPECT_TRUE(shows(dialog, link));
    EXPECT_TRUE(labelsDrawingOutsideMarkup().isEmpty());
    ASSERT_TRUE(click(dialog, QStringLiteral("Copiar link")));
    EXPECT_EQ(QApplication::clipboard()->text(), link);
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
}

// While an invitation is on its way the entry takes no second choice: the patient gets one message.
TEST_F(PatientDetailScreenTest, AnInvitationOnItsWayIsAskedForOnce)
{
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    // The delay of 4 s leaves time to open the menu a second time while the first invitation is
    // still unanswered.
    service().replace("POST", "/v1/patients/{id}/app-invite",
        FakeAnswer::json(QJsonObject { { "link", "https://app.example.com/convite/x" }, { "sent", true } })
            .after(4000ms));
    const auto inviteEntry = [screen] { return headerMenuEntry(screen, { QStringLiteral("Convidar para o app") }); };
    QAction* entry = inviteEntry();
    ASSERT_TRUE(entry);
    entry->trigger();
    visibleDialog<QMenu>()->close();
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/patients/1/app-invite").empty(); }));
    entry = inviteEntry();
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->isEnabled());
    // Qt ignores a trigger on a disabled action. The request count below confirms that this second
    // choice sent nothing.
    entry->trigger();
    visibleDialog<QMenu>()->close();
    PatientAppInviteDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PatientAppInviteDialog>()) != nullptr; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/app-invite").size(), 1U);
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
    // The entry may come back a moment after the dialog appears, so it is polled. The menu is
    // closed on each try, leaving the next one to open it anew.
    EXPECT_TRUE(waitUntil([&] {
        QAction* again = inviteEntry();
        const bool enabled = again && again->isEnabled();
        if (QMenu* menu = visibleDialog<QMenu>())
            menu->close();
        return enabled;
    })) << "once answered, another invitation may be asked for";
}

// An invitation whose answer was lost may have reached the patient: said as unknown, and asked again it goes
// under its first key (the patient gets one message); one asked after the dialog showed is a new invitation.
TEST_F(PatientDetailScreenTest, AnInvitationAskedAgainAfterALostAnswerIsSentOnce)
{
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    const QString invites = QStringLiteral("/v1/patients/1/app-invite");
    // The service does its work and the answer is lost, so an invitation exists that the page has
    // no link for.
    service().injectFault("POST", invites, { FakeFault::Kind::dropAfterWork });
    // Chooses the entry once it takes a choice (it takes none while an invitation is on its way).
    const auto invite = [screen] {
        QAction* entry = headerMenuEntry(screen, { QStringLiteral("Convidar para o app") });
        // Read before trigger(), because the trigger itself puts the entry out of use while the
        // invitation is on its way.
        const bool chosen = entry && entry->isEnabled();
        if (chosen)
            entry->trigger();
        if (QMenu* menu = visibleDialog<QMenu>())
            menu->close();
        return chosen;
    };
    ASSERT_TRUE(invite());
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_TRUE(notices().filter(u"Não foi possível gerar o convite").isEmpty());
    // Without an answer there is no link, so there is nothing for the dialog to show.
    EXPECT_EQ(visibleDialog<PatientAppInviteDialog>(), nullptr);
    // Round 0 repeats the lost invitation, and round 1 asks for a new one after a dialog was
    // shown. With the lost one that makes three choices, whose keys should run like K1, K1, K2.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(waitUntil([&] { return invite(); }));
        PatientAppInviteDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PatientAppInviteDialog>()) != nullptr; }));
        ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
        // The dialog has to be gone before the next round, or the search there would find the old
        // one and pass without a new answer.
        ASSERT_TRUE(waitUntil([] { return visibleDialog<PatientAppInviteDialog>() == nullptr; }));
    }
    EXPECT_TRUE(retriedUnderFirstKeyThenRenewed(idempotencyKeys(service().requestsTo("POST", invites))));
}

// A 422 is a definite refusal, so the service's own message is told. A lost answer gets the text
// for an unconfirmed save instead, as in the test before this one.
TEST_F(PatientDetailScreenTest, AFailedAppInvitationSaysWhyAndOpensNoDialog)
{
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    service().replace("POST", "/v1/patients/{id}/app-invite",
        FakeAnswer::json(QJsonObject { { "message", "Paciente sem telefone nem e-mail." } }, 422));
    for (auto* button : screen->findChildren<AppIconButton*>()) {
        if (button->toolTip() == u"Mais ações" && button->isVisible())
            button->click();
    }
    ASSERT_TRUE(chooseMenuEntry(QStringLiteral("Convidar para o app")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Paciente sem telefone nem e-mail."); }));
    EXPECT_EQ(visibleDialog<PatientAppInviteDialog>(), nullptr);
}

TEST_F(PatientDetailScreenTest, TheTimelineSearchesFiltersAndCopiesEvents)
{
    PatientDetailScreen* screen = open(QStringLiteral("1"), QStringLiteral("timeline"));
    auto* tab = qobject_cast<PatientTimelineTab*>(tabPanel(screen, 1));
    ASSERT_TRUE(tab);
    auto* list = tab->findChild<QListView*>(QStringLiteral("patientTimelineList"));
    ASSERT_TRUE(list);
    // The titles shown, and the captions under them.
    const auto shownEvents = [list](int role = Qt::DisplayRole) {
        QStringList texts;
        // Rows kept in the model behind an empty state must not count as shown, so a hidden list
        // gives no texts.
        if (!list->isVisible())
            return texts;
        // toStringList() makes a list of one from a plain title and leaves a list of captions as
        // it is. Joined with line breaks, a row becomes one text for either role.
        for (int row = 0; row < list->model()->rowCount(); ++row)
            texts.append(list->model()->index(row, 0).data(role).toStringList().join(u'\n'));
        return texts;
    };
    // The timeline is read together with the page, so nothing further has to be awaited once
    // open() has returned.
    EXPECT_TRUE(shownEvents().contains(u"Cadastro atualizado"));
    EXPECT_TRUE(shownEvents(PatientTimelineModel::CaptionsRole).join(u'\n').contains(u"Por Carla Recepção"));
    // The open filter card floats over the page, outside the tab.
    const auto countShown = [this] {
        const auto* box = window().findChild<QWidget*>(QStringLiteral("patientTimelineCount"));
        const auto* badge = box ? box->findChild<AppBadge*>() : nullptr;
        return badge ? badge->label() : QString();
    };
    EXPECT_EQ(countShown(), u"4 eventos");
    grabToPng(&window(), "patient_record_timeline_light");

    auto* bar = tab->findChild<FilterBar*>(QStringLiteral("patientTimelineFilterBar"));
    bar->setExpanded(true);
    // The author appears in the caption "Por Carla Recepção", not in the title. Finding the event
    // by "CARLA" shows that the search covers captions and ignores case.
    type(bar->searchField(), QStringLiteral("CARLA"));
    EXPECT_TRUE(shownEvents().contains(u"Cadastro atualizado"));
    EXPECT_FALSE(shownEvents().contains(u"Contrato assinado"));
    // The badge follows the filter, not the loaded total, and takes the singular for one: "1
    // evento", against "4 eventos" and "0 eventos".
    EXPECT_EQ(countShown(), u"1 evento");

    retype(bar->searchField(), QStringLiteral("nada disso"));
    EXPECT_TRUE(shows(tab, QStringLiteral("Nenhum evento encontrado")));
    EXPECT_EQ(countShown(), u"0 eventos");

    // The search is emptied before a type is chosen. Its last text matched nothing, so the list
    // would stay empty whatever the type.
    retype(bar->searchField(), QString());
    ASSERT_TRUE(chooseOption(
        window().findChild<AppChipSelect*>(QStringLiteral("patientTimelineTypeChip")), QStringLiteral("Nota")));
    EXPECT_EQ(shownEvents(), QStringList { QStringLiteral("Nota adicionada") });
    // The click position is derived from the row's rectangle, which can be trusted once the
    // filtered list has been laid out.
    settleLayouts();
    const QRect first = list->visualRect(list->model()->index(0, 0));
    // The row's menu button is placed by the delegate and cannot be looked up as a widget. Its
    // rectangle is derived from the row's, and the click goes to the viewport because visualRect()
    // uses the viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, PatientTimelineDelegate::menuButtonRect(first).center());
    ASSERT_TRUE(chooseMenuEntry(QStringLiteral("Copiar texto")));
    // The copied text starts with the title and a line break and ends with the author. What stands
    // between those parts is not fixed by this test.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(u"Nota adicionada\nPediu lembrete"));
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith(u"\nPor: Dra. Helena Prado"));
    EXPECT_TRUE(notices().contains(u"Evento copiado"));
    readProvider(themeModeProvider).set(ThemeMode::dark);
    grabToPng(&window(), "patient_record_timeline_dark");
}

// A title or an author longer than the row wraps rather than losing its end, and a row's menu opens from the
// keyboard too.
TEST_F(PatientDetailScreenTest, ALongTimelineRowWrapsAndItsMenuOpensFromTheKeyboard)
{
    // 16 characters repeated 20 times make 320 before the ending, more than one line of a 1024 px
    // window holds.
    const QString longTitle = QStringLiteral("Retorno marcado ").repeated(20) + QStringLiteral("fim do título");
    const auto event = [](const QString& title, const QString& author, const char* at) {
        return QJsonObject { { "event_type", "note" }, { "title", title }, { "created_at", at },
            { "user", QJsonObject { { "name", author } } } };
    };
    // The dates run from newest to oldest in the order given. The checks rely on the row numbers:
    // row 0 is short in both texts, row 1 has the long author and row 2 the long title.
    const QJsonArray events { event(QStringLiteral("Curta"), QStringLiteral("Ana"), "2026-03-06T17:30:00Z"),
        event(QStringLiteral("Curta"), QStringLiteral("Dra. Helena Prado ").repeated(20), "2026-03-05T17:30:00Z"),
        event(longTitle, QStringLiteral("Ana"), "2026-03-04T17:30:00Z") };
    service().replace("GET", "/v1/patients/1/timeline", FakeAnswer::json(QJsonObject { { "events", events } }));
    resizeWindow(1024, 700);
    PatientDetailScreen* screen = open(QStringLiteral("1"), QStringLiteral("timeline"));
    auto* list = tabPanel(screen, 1)->findChild<QListView*>(QStringLiteral("patientTimelineList"));
    ASSERT_TRUE(list);
    settleLayouts();
    // Row 0 serves as the measure. The long author has to make its row higher than that, and the
    // long title has to add more than one further line of text.
    const auto rowHeight = [list](int row) { return list->visualRect(list->model()->index(row, 0)).height(); };
    EXPECT_GT(rowHeight(1), rowHeight(0)) << "the long author's line wraps";
    EXPECT_GT(rowHeight(2), rowHeight(0) + list->fontMetrics().height()) << "the long title takes lines of its own";
    grabToPng(&window(), "patient_record_timeline_long_rows_light");

    list->setFocus();
    // The key acts on the current row, so row 2 is made current before it is pressed.
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Menu);
    ASSERT_TRUE(chooseMenuEntry(QStringLiteral("Copiar texto")));
    // Wrapping concerns the drawing alone: the copied title is whole and unbroken, followed by the
    // line break that ends it.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(longTitle + u'\n'));
    list->setCurrentIndex(list->model()->index(0, 0));
    // Return opens the same menu as the Menu key; the other row shows that the menu follows the
    // current one.
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(chooseMenuEntry(QStringLiteral("Copiar texto")));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(u"Curta\n"));
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith(u"\nPor: Ana"));
}

// The wheel pulled down at the top of the events list reads the patient and the timeline again.
TEST_F(PatientDetailScreenTest, APullAtTheTopOfTheTimelineReadsThePageAgain)
{
    PatientDetailScreen* screen = open(QStringLiteral("1"), QStringLiteral("timeline"));
    auto* list = tabPanel(screen, 1)->findChild<QListView*>(QStringLiteral("patientTimelineList"));
    ASSERT_TRUE(list);
    settleLayouts();
    // Taken before the wheel is turned, since opening the page has already read the timeline. The
    // test asks for a read beyond this number.
    const size_t reads = service().requestsTo("GET", "/v1/patients/1/timeline").size();
    for (int notch = 0; notch < 2; ++notch) {
        // A positive angle turns the wheel upwards, and 120 is one ordinary step in Qt. The list
        // stands at its top with nothing left to scroll, so two such steps are taken as a pull.
        QWheelEvent wheel(QPointF(10, 10), list->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Sent to the viewport, because that is where a scroll area receives its wheel events.
        QApplication::sendEvent(list->viewport(), &wheel);
    }
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/patients/1/timeline").size() > reads; }));
}

// A timeline without events is told apart from a search without results: the text is "Nenhum
// evento registrado" instead of "Nenhum evento encontrado", and there is no badge where the search
// would show "0 eventos".
TEST_F(PatientDetailScreenTest, ATimelineWithoutEventsSaysSoWithoutACount)
{
    service().replace("GET", "/v1/patients/1/timeline", FakeAnswer::json(QJsonObject { { "events", QJsonArray {} } }));
    PatientDetailScreen* screen = open(QStringLiteral("1"), QStringLiteral("timeline"));
    auto* tab = qobject_cast<PatientTimelineTab*>(tabPanel(screen, 1));
    ASSERT_TRUE(tab);
    EXPECT_TRUE(shows(tab, QStringLiteral("Nenhum evento registrado")));
    EXPECT_TRUE(shows(tab, QString::fromUtf8("A timeline do paciente aparecerá aqui.")));
    const auto* box = window().findChild<QWidget*>(QStringLiteral("patientTimelineCount"));
    // The box itself must exist, or the missing badge checked next would prove nothing.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->findChild<AppBadge*>(), nullptr);
    grabToPng(&window(), "patient_record_timeline_empty_light");
}

TEST_F(PatientDetailScreenTest, TheAppointmentsTabListsFiltersAndOpensTheAgenda)
{
    PatientDetailScreen* screen = open(QStringLiteral("1"), QStringLiteral("atendimentos"));
    auto* panel = qobject_cast<PatientAppointmentsPanel*>(tabPanel(screen, 2));
    ASSERT_TRUE(panel);
    // The panel keeps a load state of its own, so a ready screen does not mean that the
    // appointments are there.
    ASSERT_TRUE(waitUntil([&] { return panel->state().hasValue(); }));
    // The agenda's two appointments of this week and the four kept with the record.
    EXPECT_TRUE(shownServices(panel).contains(u"Retorno"));
    EXPECT_TRUE(shownServices(panel).contains(u"Extração simples"));
    EXPECT_EQ(shownOfLoaded(panel), u"6 de 6");
    {
        // Each card holds its start, its professional and its room on lines of their own.
        const auto* cards = panel->findChild<DataCardList*>(QStringLiteral("patientAppointmentsList"));
        // The card's expected height is built from the delegate's own measures: the base height
        // plus two stacked lines. The check thus follows a change to those constants.
        const QRect firstCard = cards->view()->visualRect(cards->view()->model()->index(0, 0));
        EXPECT_GE(firstCard.height(), RecordCardDelegate::cardHeight + 2 * RecordCardDelegate::stackedLineHeight);
    }
    grabToPng(&window(), "patient_record_appointments_light");

    auto* bar = panel->findChild<FilterBar*>(QStringLiteral("patientAppointmentsFilterBar"));
    auto* status = panel->findChild<AppChipSelect*>(QStringLiteral("patientAppointmentsStatusChip"));
    bar->setExpanded(true);
    // Search and status apply together: "fisio" leaves 2 of 6, "Cancelado" leaves 1 of those, and
    // "Agendado" leaves none, which brings the empty text. The second number stays 6 because it
    // counts what was loaded.
    type(bar->searchField(), QStringLiteral("fisio"));
    EXPECT_EQ(shownOfLoaded(panel), u"2 de 6");
    EXPECT_FALSE(shownServices(panel).contains(u"Retorno"));
    ASSERT_TRUE(chooseOption(status, QStringLiteral("Cancelado")));
    EXPECT_EQ(shownOfLoaded(panel), u"1 de 6");
    ASSERT_TRUE(chooseOption(status, QStringLiteral("Agendado")));
    EXPECT_TRUE(shows(panel, QStringLiteral("Nenhum atendimento encontrado")));

    // Both filters are cleared, otherwise the list would still be empty and there would be no
    // first card to click further down.
    retype(bar->searchField(), QString());
    ASSERT_TRUE(chooseOption(status, QStringLiteral("Todos status")));
    auto* schedule = qobject_cast<AppCreateButton*>(button(panel, QStringLiteral("Agendar")));
    ASSERT_TRUE(schedule);
    EXPECT_EQ(schedule->leadingIcon(), AppIconKind::eventAvailable);
    ASSERT_TRUE(click(panel, QStringLiteral("Agendar")));
    EXPECT_EQ(lastNavigation(), u"/agenda?patient=1");
    auto* list = panel->findChild<DataCardList*>(QStringLiteral("patientAppointmentsList"));
    // The id is read from the model, so the expected address fits whichever appointment stands
    // first.
    const QString first = jsonIdAsString(list->model()->record(0).value(u"id")).value_or(QString());
    ASSERT_TRUE(clickCardPart(*list, 0, RecordCardDelegate::Part::card));
    EXPECT_EQ(lastNavigation(), QStringLiteral("/agenda?appointment=") + first) << "a card opens its appointment";
    readProvider(themeModeProvider).set(ThemeMode::dark);
    grabToPng(&window(), "patient_record_appointments_dark");
}

// The first load shows its spinner alone; one that failed says so (never an empty record) and tries again.
TEST_F(PatientDetailScreenTest, TheAppointmentsTabTellsAFailedFirstLoadAndTriesAgain)
{
    int calls = 0;
    service().replace("GET", "/v1/patients/{id}/appointments", [&calls](const RecordedRequest&) {
        // The first answer is held back for 300 ms, so the loading state lasts long enough to be
        // examined before the 503 ends it. The second request brings a single appointment.
        if (++calls == 1)
            return FakeAnswer::json(QJsonObject { { "message", "Serviço indisponível" } }, 503).after(300ms);
        return FakeAnswer::json(QJsonObject { { "appointments",
            QJsonArray { QJsonObject { { "id", "a1" }, { "service", "Retorno" }, { "status", "scheduled" } } } } });
    });
    PatientDetailScreen* screen = open(QStringLiteral("1"), QStringLiteral("atendimentos"));
    auto* panel = qobject_cast<PatientAppointmentsPanel*>(tabPanel(screen, 2));
    ASSERT_TRUE(panel);
    // The load must still be running here, since the hidden header and filter bar are checked for
    // that state. ASSERT stops the test if it is already over.
    ASSERT_TRUE(panel->state().isLoading());
    EXPECT_FALSE(panel->findChild<PageHeader*>()->isVisible());
    EXPECT_FALSE(panel->findChild<FilterBar*>(QStringLiteral("patientAppointmentsFilterBar"))->isVisible());

    ASSERT_TRUE(waitUntil([panel] { return panel->state().status() == LoadStatus::failed; }));
    EXPECT_TRUE(shows(panel, QStringLiteral("Erro ao carregar atendimentos.")));
    EXPECT_FALSE(shows(panel, QStringLiteral("Nenhum atendimento registrado")));
    EXPECT_TRUE(notices().last().startsWith(u"Erro ao carregar atendimentos: ")) << notices().join(u'|').toStdString();

    ASSERT_TRUE(click(panel, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([panel] { return panel->state().hasValue(); }));
    EXPECT_EQ(shownServices(panel), QStringList { "Retorno" });
    EXPECT_EQ(shownOfLoaded(panel), u"1 de 1");
}

// The notice is shown by itself, without the record page. A fixed local time of 5 March 2026,
// 14:30, has to read "05/03 às 14:30": day before month, no year, 24-hour clock. Its button calls
// the function handed in, here a counter.
TEST_F(PatientDetailScreenTest, TheRefusalNoticeWritesTheLocalDayAndTime)
{
    int fixes = 0;
    auto* notice = show(new WhatsAppRefusedNotice(QDateTime(QDate(2026, 3, 5), QTime(14, 30)), [&fixes] { ++fixes; }));
    EXPECT_TRUE(shows(notice, QStringLiteral("O WhatsApp recusou o envio em 05/03 às 14:30. Confirmação")));
    EXPECT_EQ(notice->findChild<QLabel*>(QStringLiteral("patientRecordNoticeIcon"))->property("iconName"),
        QStringLiteral("phonelink_erase"));
    grabToPng(notice, "patient_record_whatsapp_refused_light");
    ASSERT_TRUE(click(notice, QStringLiteral("Corrigir o telefone")));
    EXPECT_EQ(fixes, 1);
}

// Patient 36 carries a deletion request with the id pdr1. The approval is sent to the request's
// own path rather than as a deletion of the patient, and the page then leaves for the list, as its
// patient is gone.
TEST_F(PatientDetailScreenTest, AnOwnerApprovesAPendingDeletionFromTheNotice)
{
    PatientDetailScreen* screen = open(QStringLiteral("36"));
    EXPECT_TRUE(shows(screen, QStringLiteral("Lúcia Recepção pediu para excluir este paciente")));
    EXPECT_TRUE(shows(screen, QStringLiteral("Motivo: Cadastro feito em duplicidade.")));
    grabToPng(&window(), "patient_record_pending_deletion_light");
    const auto* notice = screen->findChild<QWidget*>(QStringLiteral("pendingDeletionNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->findChild<QLabel*>(QStringLiteral("patientRecordNoticeIcon"))->property("iconName"),
        QStringLiteral("delete_forever"));
    EXPECT_EQ(button(screen, QStringLiteral("Negar"))->property("variant"), QStringLiteral("text"));
    EXPECT_EQ(button(screen, QStringLiteral("Excluir paciente"))->property("variant"), QStringLiteral("tonal"));
    ASSERT_TRUE(click(screen, QStringLiteral("Excluir paciente")));
    ASSERT_TRUE(waitUntil([this] { return lastNavigation() == u"/pacientes"; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/patient-deletion-requests/pdr1/approve").size(), 1U);
    EXPECT_TRUE(notices().contains(QStringLiteral("Paciente excluído.")));
    // Looked up in the store itself, so the check does not rest on what the page says about it.
    EXPECT_FALSE(devService().store().find(QStringLiteral("patients"), QStringLiteral("36")));
}

// The counterpart of the approval: the request is closed through its deny path, the page stays
// where it is and the patient remains in the store.
TEST_F(PatientDetailScreenTest, DenyingADeletionKeepsThePatientAndDropsTheNotice)
{
    PatientDetailScreen* screen = open(QStringLiteral("36"));
    ASSERT_TRUE(click(screen, QStringLiteral("Negar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Exclusão cancelada. O paciente continua na lista."); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/patient-deletion-requests/pdr1/deny").size(), 1U);
    // The notice may go a little later than the message appears, so its disappearance has a wait
    // of its own.
    ASSERT_TRUE(waitUntil([screen] { return !shows(screen, QStringLiteral("Excluir paciente")); }));
    EXPECT_TRUE(lastNavigation().isEmpty());
    EXPECT_TRUE(devService().store().find(QStringLiteral("patients"), QStringLiteral("36")));
}

// A refusal gives the choice back; a decision on its way takes no second click.
TEST_F(PatientDetailScreenTest, ADeletionIsDecidedOnceWhateverTheClicks)
{
    PatientDetailScreen* screen = open(QStringLiteral("36"));
    int denials = 0;
    service().replace("POST", "/v1/patient-deletion-requests/{id}/deny", [&denials](const RecordedRequest&) {
        // The first denial is refused at once and the second accepted after 4 s. One test can so
        // see the buttons given back after a refusal and held while a decision is on its way.
        return ++denials == 1 ? FakeAnswer::json(QJsonObject { { "message", "Tente mais tarde" } }, 422)
                              : FakeAnswer::empty().after(4000ms);
    });
    ASSERT_TRUE(click(screen, QStringLiteral("Negar")));
    ASSERT_TRUE(waitUntil([this] { return !notices().filter(u"Tente mais tarde").isEmpty(); }));
    EXPECT_TRUE(button(screen, QStringLiteral("Negar"))->isEnabled());

    ASSERT_TRUE(click(screen, QStringLiteral("Negar")));
    // Waits until the service has the second denial, so the checks and the extra click below fall
    // into the 4 s before its answer.
    ASSERT_TRUE(waitUntil([&denials] { return denials == 2; }));
    EXPECT_FALSE(button(screen, QStringLiteral("Excluir paciente"))->isEnabled());
    // A click on the button while its request is unanswered. The count at the end stays at 2,
    // which shows that it sent nothing.
    QTest::mouseClick(button(screen, QStringLiteral("Negar")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Exclusão cancelada. O paciente continua na lista."); }));
    EXPECT_EQ(denials, 2);
}

// An approval whose answer was lost may have deleted the patient: told as unknown, and asked again it goes
// under its first key, so the service answers what it did instead of "not found".
TEST_F(PatientDetailScreenTest, AnApprovalWhoseAnswerWasLostIsAskedAgainUnderItsKey)
{
    PatientDetailScreen* screen = open(QStringLiteral("36"));
    const QString approve = QStringLiteral("/v1/patient-deletion-requests/pdr1/approve");
    service().injectFault("POST", approve, { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(screen, QStringLiteral("Excluir paciente")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_TRUE(notices().filter(u"Não foi possível concluir").isEmpty());
    EXPECT_TRUE(lastNavigation().isEmpty());

    // The button is given back once the lost answer has been dealt with. The next click has to
    // wait for that, as a disabled button would ignore it.
    ASSERT_TRUE(waitUntil([screen] { return button(screen, QStringLiteral("Excluir paciente"))->isEnabled(); }));
    ASSERT_TRUE(click(screen, QStringLiteral("Excluir paciente")));
    ASSERT_TRUE(waitUntil([this] { return lastNavigation() == u"/pacientes"; }));
    EXPECT_TRUE(notices().contains(QStringLiteral("Paciente excluído.")));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", approve));
    // The number of keys is settled first: a list with one key would make first() and last() equal
    // by itself, and an empty one has neither.
    ASSERT_EQ(keys.size(), 2);
    // Two requests without a key would compare equal as well, so an empty key is ruled out before
    // the comparison.
    EXPECT_FALSE(keys.first().isEmpty());
    EXPECT_EQ(keys.first(), keys.last());
}

TEST_F(PatientDetailScreenTest, OthersReadWhoMayDecideADeletion)
{
    // Set before open(), so the page is built for this user from the start. A member who may read
    // patients sees the notice but not the button that approves the deletion.
    changeUser({ { "role", "member" }, { "permissions", QJsonArray { "patients.read" } } });
    PatientDetailScreen* screen = open(QStringLiteral("36"));
    EXPECT_TRUE(shows(screen, QStringLiteral("Só o proprietário ou o gestor pode aprovar.")));
    EXPECT_FALSE(button(screen, QStringLiteral("Excluir paciente")));
    EXPECT_FALSE(button(screen, QStringLiteral("WhatsApp do paciente"))) << "the conversations are not theirs to read";
}

// Who asked for the deletion and why are the service's text: shown as typed, never drawn as markup.
TEST_F(PatientDetailScreenTest, TheDeletionNoticeShowsWhoAskedAndWhyAsTyped)
{
    devService().store().update("patients", QStringLiteral("36"),
        QJsonObject { { "pending_deletion",
            QJsonObject {
                { "id", "pdr1" }, { "requested_by", "<b>Ana</b>" }, { "reason", "<img src=x> duplicado" } } } });
    PatientDetailScreen* screen = open(QStringLiteral("36"));
    ASSERT_TRUE(
        waitUntil([screen] { return shows(screen, QStringLiteral("<b>Ana</b> pediu para excluir este paciente")); }));
    EXPECT_TRUE(shows(screen, QStringLiteral("Motivo: <img src=x> duplicado")));
    EXPECT_TRUE(labelsDrawingOutsideMarkup().isEmpty());
}

namespace {

// Clicks the header's WhatsApp button and waits until the dialog is visible and has finished
// reading. The result is null when the button could not be clicked or no dialog appeared, so
// callers assert on it before going on.
PatientReminderGroupDialog* openReminderGroup(PatientDetailScreen* screen)
{
    if (!click(screen, QStringLiteral("WhatsApp do paciente")))
        return nullptr;
    PatientReminderGroupDialog* dialog = nullptr;
    // The order inside the condition matters: loading() is asked once a dialog has been found, and
    // `dialog` keeps the one found for the return.
    waitUntil([&] { return (dialog = visibleDialog<PatientReminderGroupDialog>()) != nullptr && !dialog->loading(); });
    return dialog;
}

} // namespace

TEST_F(PatientDetailScreenTest, TheReminderGroupIsChosenFromTheHeader)
{
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    PatientReminderGroupDialog* dialog = openReminderGroup(screen);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Ana Lima")));
    const auto badges = dialog->findChildren<AppBadge*>();
    EXPECT_TRUE(std::any_of(badges.begin(), badges.end(), [](const AppBadge* b) {
        return b->label() == u"Recebe os lembretes";
    })) << "the chosen group is marked among the linked conversations";
    EXPECT_FALSE(button(dialog, QStringLiteral("Salvar"))->isEnabled()) << "nothing changed yet";
    grabToPng(dialog, "patient_reminder_group_light");
    ASSERT_TRUE(chooseOption(dialog->findChild<AppSelectField*>(QStringLiteral("patient-reminder-group")),
        QStringLiteral("(desconectado) Grupo da clínica antiga · Celular do consultório")));
    // A disconnected group may still be chosen and saved: the text warns of the consequence, and
    // "Salvar" stays in use for the next step.
    EXPECT_TRUE(shows(dialog,
        QStringLiteral("O WhatsApp deste grupo está desconectado. O grupo pode ser salvo, mas só "
                       "receberá lembretes depois da reconexão.")));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"WhatsApp do paciente atualizado."); }));
    // The option is chosen by the text the user sees, while the request names the group by its id,
    // g3.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/patients/1/reminder-group").back().json().toObject(),
        (QJsonObject { { "conversation_id", "g3" } }));
}

// The save is refused throughout this test, but the unlink goes to another path and succeeds.
// Closing with "Cancelar" therefore still has a change to report.
TEST_F(PatientDetailScreenTest, UnlinkingReloadsAndARefusedSaveSaysWhy)
{
    service().replace("PUT", "/v1/patients/{id}/reminder-group",
        FakeAnswer::json(QJsonObject { { "message", "Esse grupo não está disponível." } }, 422));
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    PatientReminderGroupDialog* dialog = openReminderGroup(screen);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(chooseOption(
        dialog->findChild<AppSelectField*>(QStringLiteral("patient-reminder-group")), QStringLiteral("Sem grupo")));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    // The refusal is looked for on the dialog itself, which stays open so that the choice can be
    // corrected there.
    ASSERT_TRUE(waitUntil([dialog] { return noticesOn(*dialog).contains(u"Esse grupo não está disponível."); }));
    EXPECT_TRUE(dialog->isVisible()) << "a refused save keeps the dialog open";
    // "Sem grupo" is sent as an explicit null. A body without the key would not say that the group
    // is to be removed.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/patients/1/reminder-group").back().json().toObject(),
        (QJsonObject { { "conversation_id", QJsonValue::Null } }));

    ASSERT_TRUE(click(dialog, QStringLiteral("Desvincular")));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/atendimento/conversations/c1").empty(); }));
    // Unlinking changes the conversation c1, not the patient: its patient_id becomes null, and
    // nothing else is sent with it.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/atendimento/conversations/c1").back().json().toObject(),
        (QJsonObject { { "patient_id", QJsonValue::Null } }));
    // Both conditions are needed, since the name could be absent during a load without the list
    // having been read again.
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->loading() && !shows(dialog, QStringLiteral("Ana Lima")); }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"WhatsApp do paciente atualizado."); }))
        << "an unlink is a change even when the choice was not saved";
}

// The patient's name and a refusal of the service are shown in the dialog as they came, never as markup.
TEST_F(PatientDetailScreenTest, TheReminderGroupDialogShowsNameAndRefusalAsTyped)
{
    devService().store().update(
        "patients", QStringLiteral("1"), QJsonObject { { "full_name", QStringLiteral("<b>Maria</b> <img src=x>") } });
    const QString refusal = QStringLiteral("<i>Conversa</i> bloqueada");
    // The refusal is set on the unlink path and not on the read of the groups, so the dialog opens
    // as usual and the message appears after the click.
    service().replace(
        "PUT", "/v1/atendimento/conversations/{id}", FakeAnswer::json(QJsonObject { { "message", refusal } }, 422));
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    PatientReminderGroupDialog* dialog = openReminderGroup(screen);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, QStringLiteral("<b>Maria</b> <img src=x>")));
    ASSERT_TRUE(click(dialog, QStringLiteral("Desvincular")));
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, refusal); }));
    EXPECT_TRUE(labelsDrawingOutsideMarkup().isEmpty());
    // The dialog may draw its content anew after the refusal, so its button is waited for before
    // it is clicked.
    ASSERT_TRUE(waitUntil([dialog] { return button(dialog, QStringLiteral("Cancelar")) != nullptr; }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
}

// An unlink whose answer was lost may have been done: said as unknown, not as a refusal, and the list read again
// shows what the service holds; the record is read again when the dialog closes.
TEST_F(PatientDetailScreenTest, AnUnlinkWhoseAnswerWasLostReadsTheListAgain)
{
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    PatientReminderGroupDialog* dialog = openReminderGroup(screen);
    ASSERT_TRUE(dialog);
    service().injectFault("PUT", "/v1/atendimento/conversations/c1", { FakeFault::Kind::dropAfterWork });
    // Counted before the click, because opening the dialog has already read the groups. The wait
    // asks for a read beyond that one and for its end.
    const size_t reads = service().requestsTo("GET", "/v1/patients/1/reminder-group").size();
    ASSERT_TRUE(click(dialog, QStringLiteral("Desvincular")));
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/patients/1/reminder-group").size() > reads && !dialog->loading();
    }));
    EXPECT_TRUE(shows(dialog, ErrorTexts::unconfirmedSave));
    EXPECT_FALSE(shows(dialog, QStringLiteral("Não foi possível desvincular. Tente novamente.")));
    const auto* told = dialog->findChild<QLabel*>(QStringLiteral("reminderGroupActionError"));
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(told->styleSheet().contains(appColors().gold600.name())) << "a warning, not an error";
    EXPECT_FALSE(shows(dialog, QStringLiteral("Ana Lima"))) << "the list shows it unlinked";
    // Closing without a save still reports a change: after a lost answer the unlink may have been
    // done, and here it was.
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    EXPECT_TRUE(waitUntil([this] { return notices().contains(u"WhatsApp do paciente atualizado."); }));
}

// A long group name keeps to one line, and the row being unlinked turns a spinner in place of its label.
TEST_F(PatientDetailScreenTest, ALinkedConversationKeepsToOneLineAndItsUnlinkTurnsWhileSent)
{
    // 23 characters repeated 12 times make 276, more than one line of the dialog holds. A label
    // that wrapped would exceed the single line height plus 4 px allowed below.
    const QString longName = QStringLiteral("Grupo da família Silva ").repeated(12);
    service().replace("GET", "/v1/patients/{id}/reminder-group",
        FakeAnswer::json(QJsonObject { { "groups", QJsonArray {} }, { "conversation", QJsonValue::Null },
            { "linked", QJsonArray { QJsonObject { { "id", "c9" }, { "is_group", true }, { "subject", longName } } } },
            { "can_update", true }, { "unavailable", false } }));
    // The delay of 4 s keeps the unlink on its way while the spinner and the disabled button are
    // examined.
    service().replace("PUT", "/v1/atendimento/conversations/{id}", FakeAnswer::json(QJsonObject {}).after(4000ms));
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    PatientReminderGroupDialog* dialog = openReminderGroup(screen);
    ASSERT_TRUE(dialog);
    // The dialog may still be growing to fit its content when its read ends, so its size is
    // awaited before label and width are measured.
    waitUntilSized(dialog, 2s);
    const auto* label = dialog->findChild<ElidedLabel*>(QStringLiteral("reminderLinkedLabel"));
    ASSERT_TRUE(label);
    EXPECT_LE(label->height(), label->fontMetrics().height() + 4) << "one line";
    EXPECT_LE(dialog->width(), window().width());
    const auto* noGroups = dialog->findChild<EmptyState*>();
    ASSERT_TRUE(noGroups);
    EXPECT_EQ(noGroups->iconName(), u"groups");
    EXPECT_FALSE(button(dialog, QStringLiteral("Atualizar grupos"))->icon().isNull());
    grabDialogToPng(dialog, "patient_reminder_group_long_name_light");
    ASSERT_TRUE(click(dialog, QStringLiteral("Desvincular")));
    QPushButton* unlink = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Looked up again on each try, because a row drawn anew would leave an older pointer
        // behind. An empty text is the sign that the spinner has taken the label's place.
        unlink = dialog->findChild<QPushButton*>(QStringLiteral("reminderUnlink"));
        return unlink && unlink->text().isEmpty();
    })) << "the spinner stands in place of the label";
    EXPECT_FALSE(unlink->isEnabled());
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/atendimento/conversations/c9").empty(); }));
}

// A 403 has wording of its own, about the missing permission, in place of the service's
// "Proibido". Trying again is offered, but there is nothing read that could be saved.
TEST_F(PatientDetailScreenTest, AReminderGroupTheUserMayNotReadSaysSo)
{
    service().replace(
        "GET", "/v1/patients/{id}/reminder-group", FakeAnswer::json(QJsonObject { { "message", "Proibido" } }, 403));
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    PatientReminderGroupDialog* dialog = openReminderGroup(screen);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Você não tem permissão para consultar os grupos deste paciente.")));
    ASSERT_TRUE(button(dialog, QStringLiteral("Tentar novamente")));
    EXPECT_FALSE(button(dialog, QStringLiteral("Salvar"))->isEnabled());
}

TEST_F(PatientDetailScreenTest, MoreActionsMergeAnotherRegistrationIntoThisOneAndReadEveryTabAgain)
{
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    const auto openActions = [screen] {
        for (auto* button : screen->findChildren<AppIconButton*>()) {
            if (button->toolTip() == u"Mais ações" && button->isVisible())
                button->click();
        }
    };
    // Reads the texts of the open menu and closes it. Without an open menu the list is empty, so
    // callers wait for the menu first; otherwise the last check, that an entry is missing, would
    // pass for lack of a menu.
    const auto entries = [] {
        QStringList texts;
        if (QMenu* menu = visibleDialog<QMenu>()) {
            for (QAction* action : menu->actions())
                texts.append(action->text());
            menu->close();
        }
        return texts;
    };
    openActions();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<QMenu>() != nullptr; }));
    // The list is compared whole and in order, so an entry added, dropped or moved shows up here.
    EXPECT_EQ(entries(),
        (QStringList { "Juntar com outro cadastro", "Imprimir pulseira", "Enviar link de cadastro",
            "Convidar para o app", "Inativar paciente" }));
    QWidget* firstPanel = tabPanel(screen, 0);
    ASSERT_NE(firstPanel, nullptr);
    // Watches the panel built before the merge. It turns null once that panel is destroyed, which
    // tells a rebuilt tab from one that was merely refreshed.
    const QPointer<QWidget> before(firstPanel);
    const size_t loads = service().requestsTo("GET", "/v1/patients/1").size();

    openActions();
    ASSERT_TRUE(chooseMenuEntry(QStringLiteral("Juntar com outro cadastro")));
    PatientMergeDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PatientMergeDialog>()) != nullptr; }));
    // The steps depend on one another: the other registration is picked, the preview is asked for
    // and awaited, the confirmation is ticked, and then the merge is sent. The patient of the open
    // page is the one named in the request's path.
    ASSERT_TRUE(choosePatientInPicker(
        dialog->findChild<QWidget*>(QStringLiteral("patientMergeSource")), QStringLiteral("José Carlos")));
    ASSERT_TRUE(click(dialog, QStringLiteral("Conferir junção")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->hasPreview(); }));
    dialog->findChild<QCheckBox*>(QStringLiteral("patientMergeConfirmed"))->setChecked(true);
    ASSERT_TRUE(click(dialog, QStringLiteral("Juntar cadastros")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Cadastros juntados. O histórico está nesta ficha."); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/merge").size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/patients/1").size() > loads; }));
    EXPECT_TRUE(before.isNull()) << "the tab that showed the old history was built anew";
    EXPECT_NE(tabPanel(screen, 0), nullptr);

    // The role changes while the page is open, so the menu has to go by the user's present role
    // and not by the one at opening.
    changeUser({ { "role", "member" } });
    openActions();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<QMenu>() != nullptr; }));
    EXPECT_FALSE(entries().contains(u"Juntar com outro cadastro")) << "only administrators merge";
}

// The reminder group dialog draws its content anew on every choice: Tab reads the rows and the select above
// "Cancelar", before and after a choice, and a group chosen from the keyboard keeps the keyboard on the select.
TEST_F(PatientDetailScreenTest, TheReminderGroupDialogReadsInOrderAndKeepsTheKeyboardOnItsChoice)
{
    PatientDetailScreen* screen = open(QStringLiteral("1"));
    PatientReminderGroupDialog* dialog = openReminderGroup(screen);
    ASSERT_TRUE(dialog);
    // Looked up on each use, because the dialog replaces its content after a choice and a kept
    // pointer would outlive its widget. The combo box inside the field is what takes the keyboard.
    const auto select = [dialog] {
        auto* field = dialog->findChild<AppSelectField*>(QStringLiteral("patient-reminder-group"));
        return field ? field->findChild<QComboBox*>() : nullptr;
    };
    // Follows the Tab stops from the close button onwards and compares them with the expected
    // sequence. An empty text means that the order holds; otherwise it is printed with the
    // failure.
    const auto order = [&] {
        return outOfTabOrder(tabStopsFrom(buttonWithTip(dialog, QStringLiteral("Fechar"))),
            { button(dialog, QStringLiteral("Abrir")), button(dialog, QStringLiteral("Desvincular")), select(),
                button(dialog, QStringLiteral("Cancelar")) });
    };
    EXPECT_TRUE(order().isEmpty()) << order().toStdString();
    ASSERT_NE(select(), nullptr);
    const int chosen = select()->currentIndex();
    select()->setFocus(Qt::TabFocusReason);
    // The key is picked so that the choice moves wherever it stood: from the first entry Down goes
    // to the second, and from entry 2 Up goes to entry 1. Up on the first entry would change
    // nothing.
    QTest::keyClick(select(), chosen > 0 ? Qt::Key_Up : Qt::Key_Down);
    // The select can be absent for a moment while the content is drawn anew, so it is tested
    // before its index is read.
    ASSERT_TRUE(waitUntil([&] { return select() && select()->currentIndex() != chosen; }));
    EXPECT_EQ(dialog->focusWidget(), select()) << "the keyboard stays on the select drawn anew";
    EXPECT_TRUE(button(dialog, QStringLiteral("Salvar"))->isEnabled());
    // Checked a second time because Qt puts new widgets at the end of the Tab order. Rows drawn
    // anew would come after "Cancelar" unless the dialog sets the order again.
    EXPECT_TRUE(order().isEmpty()) << order().toStdString();
}
