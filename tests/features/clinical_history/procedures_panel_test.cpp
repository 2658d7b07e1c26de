// The record page's procedures tab driven as a user would against the demo clinic: one row per
// appointment with the guide's signature state, filtering by professional, and correcting a recorded
// procedure without losing its supplies' lots, expiry or kit components; plus the tab's ranking and
// correction rules.

#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/clinical_history/clinical_history_panels.h"
#include "features/clinical_history/models/procedure_correction.h"
#include "features/clinical_history/models/procedure_rows.h"
#include "features/clinical_history/models/record_instant.h"
#include "features/clinical_history/widgets/procedure_edit_dialog.h"
#include "features/clinical_history/widgets/procedure_row_delegate.h"
#include "features/clinical_history/widgets/procedures_panel.h"
#include "features/clinical_history/widgets/record_view_dialog.h"
#include "features/clinical_history/widgets/supply_search_dialog.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/medical_records/medical_record_state.h"
#include "features/medical_records/screens/medical_record_screen.h"

#include "keyboard_focus.h"
#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "signal_receivers.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>
#include <vector>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the procedures tab through its painted rows, its dialogs and the requests it sends, and
// checks the rules behind it as plain functions. Panel tests start with open(), which waits for
// the demo rows and their signatures, or with showTab() when they supply their own records, and
// then find rows by the beginning of their title. Server behaviour is arranged with
// service().replace() and injectFault(), which must come before the step that sends the request.
// The rule tests need no page: they feed small JSON records, parsed by procedureJson(), to the
// ranking, filter, correction, badge and catalogue functions.
QJsonObject procedureJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// Rows and their buttons are painted by a delegate, not made of widgets, so the helpers read the
// row model's records and click at rectangles the delegate reports.
class ProceduresPanelTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        service().replace(
            "GET", "/v1/treatment-plans/final-stretch", FakeAnswer::json(QJsonObject { { "rows", QJsonArray() } }));
        // The demo owner's saved filters are their own test's business.
        service().replace(
            "GET", "/v1/record-filter-preferences", FakeAnswer::json(QJsonObject { { "filters", QJsonObject() } }));
    }

    // The record page signed in, on its procedures tab.
    void showTab(const QString& appointment = {})
    {
        // Only puts the page up and waits for nothing. Tests whose records differ from the demo's
        // use it directly and wait for their own rows, because open() waits on a demo row.
        session();
        MedicalRecordSlots recordSlots;
        recordSlots.tabs[MedicalRecordTab::procedures] = createProceduresPanel;
        MedicalRecordRoute route;
        route.patientId = QStringLiteral("1");
        route.tab = QStringLiteral("procedimentos");
        route.appointmentId = appointment;
        screen = show(new MedicalRecordScreen(route, std::move(recordSlots)));
    }

    // Returns once the signatures have reached the rows, so a test can read badges and buttons at
    // once. It relies on the demo's "Limpeza de pele" row, whose badge stops saying "Assinatura
    // não consultada" when the answer is in.
    ProceduresPanel* open(const QString& appointment = {})
    {
        showTab(appointment);
        EXPECT_TRUE(waitUntil([this] { return screen->findChild<ProceduresPanel*>() != nullptr; }));
        panel = screen->findChild<ProceduresPanel*>();
        // This shows only that the request went out, not that it was answered; the wait on the
        // badge covers the answer.
        EXPECT_TRUE(waitUntil(
            [this] { return !service().requestsTo("GET", "/v1/appointments/execution-signatures").empty(); }));
        // The signatures answer after the rows are drawn.
        EXPECT_TRUE(waitUntil([this] { return rowBadge("Limpeza de pele") != "Assinatura não consultada"; }));
        QCoreApplication::processEvents();
        return panel;
    }

    // Empty when no shown row starts with the text, which includes rows that a filter has taken
    // out.
    std::optional<QJsonObject> row(const QString& titleStart) const
    {
        const auto shown = panel->rowOfTitle(titleStart);
        return shown ? std::optional(panel->rowModel()->record(*shown)) : std::nullopt;
    }

    // Reads one field of the badge flagged as the signature. A missing row and a row without such
    // a badge both give an empty string, so a test that expects "" must first check that the row
    // exists.
    QString rowBadge(const QString& titleStart, const char* key = "label") const
    {
        const auto found = row(titleStart);
        for (const QJsonObject& badge : found ? readList(*found, u"procedure_badges") : JsonList()) {
            if (badge.value("signature").toBool())
                return badge.value(QLatin1String(key)).toString();
        }
        return {};
    }

    // The icons of a row's badges, in their order.
    QStringList rowBadgeIcons(const QString& titleStart) const
    {
        QStringList icons;
        const auto found = row(titleStart);
        for (const QJsonObject& badge : found ? readList(*found, u"procedure_badges") : JsonList())
            icons.append(badge.value("icon").toString());
        return icons;
    }

    // Whether the row shows the button of `key`, and whether it reacts.
    std::optional<bool> action(const QString& titleStart, const QString& key) const
    {
        // The result has three states: empty when the button is not shown or the row is missing,
        // false when it is shown but disabled, true when it reacts. EXPECT_FALSE on the result
        // therefore checks that the button is absent; a disabled one has to be compared with
        // std::optional(false).
        const auto found = row(titleStart);
        for (const RecordAction& each : panel->rowDelegate()->buttons().actions()) {
            if (found && each.key == key && each.isShownFor(*found))
                return each.isEnabledFor(*found);
        }
        return std::nullopt;
    }

    // True means that the button was there and got a click, not that anything happened: a disabled
    // button is clicked as well, which the copy test relies on.
    bool clickAction(const QString& titleStart, const QString& key)
    {
        const auto shown = panel->rowOfTitle(titleStart);
        if (!shown)
            return false;
        const QModelIndex index = panel->rowModel()->index(*shown, 0);
        // The row is scrolled into view and pending events are run before its rectangle is read,
        // since the click needs the row's final place in the viewport.
        panel->list()->scrollTo(index);
        QCoreApplication::processEvents();
        const auto rect = panel->rowDelegate()->actionRect(panel->list()->visualRect(index), *row(titleStart), key);
        if (!rect)
            return false;
        QTest::mouseClick(panel->list()->viewport(), Qt::LeftButton, {}, rect->center());
        return true;
    }

    MedicalRecordScreen* screen = nullptr;
    ProceduresPanel* panel = nullptr;
};

TEST_F(ProceduresPanelTest, RowsShowTheGuidesSignatureState)
{
    open();
    EXPECT_EQ(panel->header()->subtitle(), "5 procedimentos registrados");
    // Each badge carries its mark: the dose a vaccine, the extra procedures a plus, the signature a pen.
    const struct
    {
        const char* title;
        // An empty text stands for a row without a signature badge, as for "Avaliação postural",
        // which has no guide.
        const char* badge;
        QStringList icons;
    } cases[] = {
        { "Aplicação de toxina + Bioestimulador", "Visualizada · enviada 15/12/26", { "vaccines", "add", "draw" } },
        { "Fisioterapia + Crioterapia", "Assinado 15/12/26", { "vaccines", "add", "draw" } },
        { "Limpeza de pele", "Recusado · enviada 07/12/26", { "draw" } },
        { "Drenagem linfática", "Não enviada", { "vaccines", "draw" } },
        { "Avaliação postural", "", {} },
    };
    for (const auto& c : cases) {
        // Checked first because rowBadge() also answers "" for a row that is not there.
        ASSERT_TRUE(row(QString::fromUtf8(c.title))) << c.title;
        EXPECT_EQ(rowBadge(QString::fromUtf8(c.title)), QString::fromUtf8(c.badge)) << c.title;
        EXPECT_EQ(rowBadgeIcons(QString::fromUtf8(c.title)), c.icons) << c.title;
        // Comparing names alone would accept an icon that is not registered and so could not be
        // drawn.
        for (const QString& icon : c.icons)
            EXPECT_TRUE(hasIcon(icon)) << icon.toStdString();
    }
    grabToPng(&window(), "procedures_tab");
}

// A pending signature without any address offers no copy that would claim success.
TEST_F(ProceduresPanelTest, SigningLinkCopiesOnlyARealAddress)
{
    const struct
    {
        // An address made only of spaces counts as none: the button stays on the row but does not
        // react.
        const char* signUrl;
        bool enabled;
    } cases[] = { { "https://oravela.dev/assinar/guia-9003", true }, { "   ", false } };
    for (const auto& c : cases) {
        // The stored signature is changed before the page opens, because the page reads the
        // signatures as it loads.
        devService().store().update("execution_signatures", "2", { { "sign_url", c.signUrl } });
        open();
        // Cleared on each round, so the address copied in the first case cannot pass for a copy in
        // the second.
        QGuiApplication::clipboard()->clear();
        // Notices pile up over both rounds, so the test compares counts: one more after a real
        // copy, none after a click on the disabled button.
        const qsizetype told = notices().count("Link de assinatura copiado.");
        EXPECT_EQ(action("Aplicação de toxina", "copyLink"), std::optional(c.enabled)) << c.signUrl;
        ASSERT_TRUE(clickAction("Aplicação de toxina", "copyLink"));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.enabled ? QString::fromUtf8(c.signUrl) : QString());
        EXPECT_EQ(notices().count("Link de assinatura copiado."), told + (c.enabled ? 1 : 0));
        // A refused guide has no copy button at all, which is different from the disabled one
        // above.
        EXPECT_FALSE(action("Limpeza de pele", "copyLink"));
    }
}

TEST_F(ProceduresPanelTest, GuideIsSentAgainOnlyWhileUnsigned)
{
    open();
    for (const char* title : { "Fisioterapia", "Avaliação postural" }) { // signed; legacy: no guide at all
        EXPECT_FALSE(action(QString::fromUtf8(title), "send")) << title;
        EXPECT_FALSE(action(QString::fromUtf8(title), "resend")) << title;
    }
    EXPECT_FALSE(action("Avaliação postural", "view"));
    // A guide that never went out offers "send", a refused one "resend"; a row does not show both.
    EXPECT_EQ(action("Drenagem linfática", "send"), std::optional(true));
    EXPECT_FALSE(action("Drenagem linfática", "resend"));
    EXPECT_EQ(action("Limpeza de pele", "resend"), std::optional(true));

    ASSERT_TRUE(clickAction("Limpeza de pele", "resend"));
    // The badge changes without the page being opened again, so the answer to the sending has
    // reached the row.
    ASSERT_TRUE(waitUntil([this] { return rowBadge("Limpeza de pele").startsWith("Aguardando assinatura"); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/appointments/9004/execution-signature/resend").size(), 1u);
    EXPECT_TRUE(notices().contains("Guia reenviada ao paciente."));

    // The pattern covers the appointments in general, and it is replaced only now, after the
    // successful sending above has been answered.
    service().replace("POST", "/v1/appointments/{id}/execution-signature/resend",
        FakeAnswer::json(QJsonObject { { "message", "WhatsApp desconectado." } }, 422));
    ASSERT_TRUE(clickAction("Drenagem linfática", "send"));
    // Read straight after the click, while the request is still on its way: the button is disabled
    // so that a second click cannot send the guide twice.
    EXPECT_EQ(action("Drenagem linfática", "send"), std::optional(false));
    ASSERT_TRUE(waitUntil([this] { return notices().last().startsWith("Erro ao enviar para assinatura"); }));
    // A refusal gives the button back for another try, and the badge below still says that nothing
    // was sent.
    EXPECT_EQ(action("Drenagem linfática", "send"), std::optional(true));
    EXPECT_EQ(rowBadge("Drenagem linfática"), "Não enviada");
}

// The answer of a sending was lost (the guide may have gone out): the badges are asked again, and the next
// sending goes under the first one's key, so the patient gets the guide once; after an answer, a new key.
TEST_F(ProceduresPanelTest, AGuideSentAgainAfterALostAnswerKeepsItsKey)
{
    open();
    const QString path = QStringLiteral("/v1/appointments/9004/execution-signature/resend");
    const auto signatureReads
        = [this] { return service().requestsTo("GET", "/v1/appointments/execution-signatures").size(); };
    // Counted before the sending, so that only a read caused by the lost answer can raise the
    // number.
    const std::size_t before = signatureReads();
    // The service does its work but the answer never arrives, so the page cannot tell whether the
    // patient got the guide.
    service().injectFault("POST", path, FakeFault { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(clickAction("Limpeza de pele", "resend"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_TRUE(waitUntil([&] { return signatureReads() > before; })) << "the badges are asked again";
    // The next click has to wait for the button to react again; one made too early would land on a
    // disabled button and send nothing.
    ASSERT_TRUE(waitUntil([this] { return action("Limpeza de pele", "resend") == std::optional(true); }));
    ASSERT_TRUE(clickAction("Limpeza de pele", "resend"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", path).size() == 2; }));
    // This second sending is answered normally, which closes the attempt; the third click is then
    // a new sending.
    ASSERT_TRUE(waitUntil([this] { return action("Limpeza de pele", "resend") == std::optional(true); }));
    ASSERT_TRUE(clickAction("Limpeza de pele", "resend"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", path).size() == 3; }));
    // With three requests the keys should run A, A, B: the retry repeats the first key, and the
    // sending after an answer takes a new one.
    EXPECT_TRUE(retriedUnderFirstKeyThenRenewed(idempotencyKeys(service().requestsTo("POST", path))));
}

// A guide sent from its preview (the entry's viewer) asks the rows' signatures again, as one sent from its row;
// a second click while it goes out sends nothing more.
TEST_F(ProceduresPanelTest, GuideSentFromItsPreviewRefreshesTheBadges)
{
    using namespace std::chrono_literals;
    open();
    ASSERT_TRUE(clickAction("Drenagem linfática", "view"));
    RecordViewDialog* viewer = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (viewer = visibleDialog<RecordViewDialog>()) != nullptr; }));
    ASSERT_TRUE(click(viewer, "Expandir"));
    DocumentPrintPreviewDialog* preview = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
    // The page already asked once while opening, so the refresh is proved by a count above this
    // one.
    const size_t asked = service().requestsTo("GET", "/v1/appointments/execution-signatures").size();
    // The delay of 300 ms keeps the first sending open long enough for the second click to fall
    // inside it.
    service().injectFault("POST", "/v1/appointments/{id}/execution-signature/resend", { FakeFault::Kind::late, 300ms });
    ASSERT_TRUE(click(preview, "Enviar para assinatura"));
    ASSERT_TRUE(click(preview, "Enviar para assinatura"));
    ASSERT_TRUE(waitUntil(
        [this] { return !service().requestsTo("POST", "/v1/appointments/9005/execution-signature/resend").empty(); }));
    EXPECT_TRUE(
        waitUntil([&] { return service().requestsTo("GET", "/v1/appointments/execution-signatures").size() > asked; }));
    // Counted after the badges were asked again, so the first sending has run its full course and
    // a second one would have been recorded by now.
    EXPECT_EQ(service().requestsTo("POST", "/v1/appointments/9005/execution-signature/resend").size(), 1u);
    preview->reject();
    viewer->close();
}

TEST_F(ProceduresPanelTest, PageOpenedForAnAppointmentShowsItsRow)
{
    // Theme and window size are set before the page is built, so the image shows a page laid out
    // for them from the start.
    readProvider(themeModeProvider).set(ThemeMode::dark);
    resizeWindow(1024, 700);
    // 9005 is the appointment behind "Drenagem linfática"; its row alone should carry the opened
    // mark.
    open("9005");
    const auto opened = row("Drenagem linfática");
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->value("procedure_opened").toBool());
    EXPECT_FALSE(row("Limpeza de pele")->value("procedure_opened").toBool());
    // Scrolled to once, a fifth of the way down.
    const QModelIndex index = panel->rowModel()->index(*panel->rowOfTitle("Drenagem linfática"), 0);
    // Touching the viewport is enough: the check is that the list scrolled to the row, not that
    // the row is wholly visible.
    EXPECT_TRUE(
        waitUntil([&] { return panel->list()->viewport()->rect().intersects(panel->list()->visualRect(index)); }));
    settleLayouts();
    QCoreApplication::processEvents();
    grabToPng(&window(), "procedures_tab_dark_1024");
}

TEST_F(ProceduresPanelTest, ProfessionalFilterKeepsTheirRows)
{
    open();
    ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(panel, "proceduresPerformerFilter"), "Dr. Bruno Lima"));
    QStringList titles;
    for (const QJsonObject& entry : panel->shownRows())
        titles.append(procedureName(entry));
    // procedureName() gives the main procedure alone, so the row titled "Aplicação de toxina +
    // Bioestimulador" appears here without its addition.
    EXPECT_EQ(titles, (QStringList { "Aplicação de toxina", "Limpeza de pele", "Drenagem linfática" }));
}

// "Limpar filtros" again and again leaves one listener per signal of the bar, and its clear button ends the search.
TEST_F(ProceduresPanelTest, ClearingAgainKeepsOneListenerAndTheClearButtonEndsTheSearch)
{
    open();
    const qsizetype all = panel->shownRows().size();
    auto* bar = findNamed<FilterBar>(panel, "proceduresFilterBar");
    // A listener added on each clearing would go unnoticed in one round; after five, the counts
    // below would show it.
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(panel, "proceduresPerformerFilter"), "Dr. Bruno Lima"));
        // Makes sure that the choice really narrowed the list, otherwise the return to the full
        // count would prove nothing.
        ASSERT_LT(panel->shownRows().size(), all) << round;
        Q_EMIT bar->clearFiltersRequested();
        QCoreApplication::processEvents();
        ASSERT_EQ(panel->shownRows().size(), all) << round;
    }
    // The count takes in whatever is connected to the signal, so one means that clearing neither
    // added a connection nor lost the panel's own.
    EXPECT_EQ(SignalReceivers::of(bar, SIGNAL(clearFiltersRequested())), 1);
    EXPECT_EQ(SignalReceivers::of(bar, SIGNAL(searchTextChanged(QString))), 1);

    type(bar->searchField(), "Limpeza");
    ASSERT_EQ(panel->shownRows().size(), 1);
    // The field's own clear action is triggered, not setText(), because the button's path to the
    // filter is what is tested.
    bar->searchField()->clearAction()->trigger();
    EXPECT_TRUE(bar->searchField()->text().isEmpty());
    EXPECT_EQ(panel->shownRows().size(), all);
}

// The performer picker sits in the filter card: once the card shows it, it offers each performer once, in
// character order, and marks the one chosen.
TEST_F(ProceduresPanelTest, ThePerformerPickerOffersThePerformersWhenTheFiltersShow)
{
    open();
    // Found before the card opens: the open card floats over the page.
    const QPointer<AppChipSelect> performers = findNamed<AppChipSelect>(panel, "proceduresPerformerFilter");
    ASSERT_TRUE(performers);
    EXPECT_FALSE(performers->isHidden());
    // Expanding the bar moves its content into a floating card. The guarded pointer is checked
    // again afterwards, as it would turn null if the picker were destroyed and built anew.
    findNamed<FilterBar>(panel, "proceduresFilterBar")->setExpanded(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(performers);
    QStringList offered;
    for (const AppSelectOption& option : performers->options())
        offered.append(option.label);
    QStringList expected { QStringLiteral("Todos os profissionais") };
    // The expected names come from the same records through the model functions, so the test holds
    // when the demo data changes.
    expected += procedurePerformers(rankedProcedures(screen->state()->records()));
    EXPECT_EQ(offered, expected);
    // Guards against agreement by emptiness: two lists with no performers would also be equal.
    EXPECT_TRUE(offered.contains("Dr. Bruno Lima"));
}

// The user's saved defaults open the tab filtered: the service, a period on the clinic's calendar, and
// "only mine" as the user's own name; a custom period is left to the user.
TEST_F(ProceduresPanelTest, SavedDefaultsOpenTheTabFiltered)
{
    // This answer takes the place of the empty one from SetUp(), and must do so before open()
    // because the tab reads the preferences while loading.
    service().replace("GET", "/v1/record-filter-preferences",
        FakeAnswer::json(QJsonObject { { "filters",
            QJsonObject { { "procedimentos",
                QJsonObject {
                    { "period", "this_year" }, { "only_mine", true }, { "procedure", "Limpeza de pele" } } } } } }));
    open();
    ASSERT_TRUE(waitUntil([this] { return !panel->awaitsSavedDefaults(); }));
    const QString me = readProvider(authProvider).user().value_or(QJsonObject()).value("name").toString();
    ASSERT_FALSE(me.isEmpty());
    // "only_mine" is stored as a flag but applied as a name, so it works by matching the
    // performer's name on the rows.
    EXPECT_EQ(panel->filter().professional, me);
    EXPECT_EQ(panel->filter().procedure, "Limpeza de pele");
    EXPECT_EQ(panel->filter().periodPreset, "this_year");
    const QDate today = readProvider(clinicClockProvider).now().date();
    // The year is taken from the clinic's clock, not the computer's, and the period runs to 31
    // December even though that may lie ahead of today.
    EXPECT_EQ(panel->filter().start, QDate(today.year(), 1, 1));
    EXPECT_EQ(panel->filter().end, QDate(today.year(), 12, 31));

    // Called directly for the cases the page cannot easily show: a custom period stays "all", and
    // a user name of blanks sets no performer even with "only_mine" on.
    ProcedureFilter filter;
    applySavedProcedureDefaults(filter, QJsonObject { { "period", "custom" }, { "only_mine", true } },
        QDate(2026, 12, 18), QStringLiteral("  "));
    EXPECT_EQ(filter.periodPreset, "all");
    EXPECT_TRUE(filter.professional.isEmpty());
}

// The dose is corrected; every supply goes back with its lot, expiry and kit components.
TEST_F(ProceduresPanelTest, CorrectionKeepsLotsAndComponents)
{
    open();
    ASSERT_TRUE(clickAction("Aplicação de toxina", "edit"));
    ProcedureEditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ProcedureEditDialog>()) != nullptr; }));
    QCoreApplication::processEvents();
    grabToPng(dialog, "procedure_edit");
    // Fields take and show a decimal comma; the payload checked below carries plain numbers, so
    // "2,5" has to arrive as 2.5.
    retype(findNamed<QLineEdit>(dialog, "procedureDosage"), "2,5");
    const auto quantities = dialog->findChildren<QLineEdit*>("procedureSupplyQuantity");
    ASSERT_EQ(quantities.size(), 2);
    EXPECT_EQ(quantities[0]->text(), "0,5");
    retype(quantities[0], "0,75");
    // The dialog is deleted after a successful save. The guarded pointer turns null at that
    // moment, while the raw one must not be used any more.
    QPointer<ProcedureEditDialog> alive(dialog);
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return !alive; }));
    const auto puts = service().requestsTo("PUT", "/v1/patients/1/medical-records/13");
    // One save sends one request. Record 13 is the entry behind the "Aplicação de toxina" row,
    // while 9003 in its metadata is the appointment.
    ASSERT_EQ(puts.size(), 1u);
    const QJsonObject sent = puts.front().json().toObject();
    const QJsonObject metadata = sent.value("metadata").toObject();
    EXPECT_EQ(metadata.value("dosage_amount").toDouble(), 2.5);
    EXPECT_EQ(metadata.value("dosage_unit").toString(), "U");
    // The appointment and the performer are not changed in this test, so they have to come back
    // from the original entry; dropping them would cut the record's tie to both.
    EXPECT_EQ(metadata.value("appointment_id").toInt(), 9003);
    EXPECT_EQ(metadata.value("performed_by_user_name").toString(), "Dr. Bruno Lima");
    const QJsonArray supplies = sent.value("supplies").toArray();
    ASSERT_EQ(supplies.size(), 2);
    EXPECT_EQ(supplies[0].toObject().value("lot").toString(), "TX-2291");
    EXPECT_EQ(supplies[0].toObject().value("expiry_date").toString(), "2027-08-31");
    EXPECT_EQ(supplies[0].toObject().value("quantity").toDouble(), 0.75);
    EXPECT_EQ(supplies[1].toObject().value("lot").toString(), "KA-77");
    // The second supply is a kit that was not touched, and its two components still have to travel
    // with it.
    EXPECT_EQ(supplies[1].toObject().value("components").toArray().size(), 2);
    // The save makes the page load its record again. Waiting until the row is back and loading has
    // ended keeps that work from running on into the teardown.
    ASSERT_TRUE(waitUntil(
        [this] { return row("Aplicação de toxina").has_value() && !screen->state()->sources().isLoading(); }));
}

// A supply is found by typing: the clinic's hidden categories are left out, and the one clicked joins the list.
TEST_F(ProceduresPanelTest, ASupplyIsPickedBySearchWithoutHiddenCategories)
{
    open();
    ASSERT_TRUE(clickAction("Aplicação de toxina", "edit"));
    ProcedureEditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ProcedureEditDialog>()) != nullptr; }));
    ASSERT_TRUE(click(dialog, "Adicionar insumo"));
    SupplySearchDialog* search = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (search = visibleDialog<SupplySearchDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(search, "Digite para buscar."));
    EXPECT_EQ(search->searchField()->placeholderText(), "Buscar item do estoque...");
    const QList<QAction*> marks = search->searchField()->actions();
    // A line edit lists its embedded icons as actions; the first one is expected to be the
    // magnifier.
    EXPECT_TRUE(!marks.isEmpty() && !marks.front()->icon().isNull()) << "the field opens with a magnifier";
    type(search->searchField(), "p");
    EXPECT_TRUE(service().requestsTo("GET", "/v1/stock/items").empty()) << "one letter searches nothing";

    // type() adds to what is in the field, so "p" followed by "apel" makes "papel", which the
    // query checked below confirms.
    type(search->searchField(), "apel");
    // The text and the end of the search are both awaited, since an earlier message alone could be
    // read while a request is still running.
    ASSERT_TRUE(waitUntil([&] { return shows(search, "Nenhum item encontrado.") && !search->isSearching(); }))
        << "paper is filed under a hidden category";
    const auto asked = service().requestsTo("GET", "/v1/stock/items");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().queryValue("q"), "papel");
    // The service does the leaving out; the dialog's part is to ask for it with this parameter.
    EXPECT_EQ(asked.back().queryValue("exclude_hidden_categories"), "1");

    // retype() replaces the text, where type() would have made "papelluva".
    retype(search->searchField(), "luva");
    ASSERT_TRUE(waitUntil([&] { return search->results()->count() == 1 && !search->isSearching(); }));
    const QListWidgetItem* item = search->results()->item(0);
    ASSERT_TRUE(item->text().startsWith("Luva nitrílica M"));
    QTest::mouseClick(
        search->results()->viewport(), Qt::LeftButton, {}, search->results()->visualItemRect(item).center());
    ASSERT_TRUE(waitUntil([] { return visibleDialog<SupplySearchDialog>() == nullptr; }));
    // The row already had two supplies, so a third quantity field shows that the pick was added to
    // them.
    ASSERT_TRUE(
        waitUntil([dialog] { return dialog->findChildren<QLineEdit*>("procedureSupplyQuantity").size() == 3; }));
    // A picked supply starts with a quantity of 1, so it can be saved without typing anything.
    EXPECT_EQ(dialog->findChildren<QLineEdit*>("procedureSupplyQuantity").value(2)->text(), "1");
    EXPECT_FALSE(button(dialog, "Adicionar insumo")->icon().isNull()) << "the add button carries its plus";
    const auto* rule = dialog->findChild<DividerLine*>("procedureSuppliesRule");
    EXPECT_TRUE(rule && rule->isVisible()) << "a rule parts the supplies from the fields";

    // Each row's "Remover" is a cross that takes out that supply alone.
    const auto removes = dialog->findChildren<AppIconButton*>("procedureSupplyRemove");
    ASSERT_EQ(removes.size(), 3);
    EXPECT_EQ(removes[0]->toolTip(), "Remover");
    EXPECT_EQ(removes[0]->iconKind(), AppIconKind::close);
    QTest::mouseClick(removes[0], Qt::LeftButton);
    // A widget given to deleteLater() stays a child until its deletion event is handled, which
    // processEvents() alone may not do. Without this call the removed row could still be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(
        waitUntil([dialog] { return dialog->findChildren<QLineEdit*>("procedureSupplyQuantity").size() == 2; }));
    QPointer<ProcedureEditDialog> alive(dialog);
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return !alive; }));
    const auto puts = service().requestsTo("PUT", "/v1/patients/1/medical-records/13");
    ASSERT_EQ(puts.size(), 1u);
    const QJsonArray supplies = puts.front().json().toObject().value("supplies").toArray();
    ASSERT_EQ(supplies.size(), 2);
    // The first supply, lot TX-2291, was removed, so the kit with lot KA-77 moves up to first
    // place and the glove added last follows it.
    EXPECT_EQ(supplies[0].toObject().value("lot").toString(), "KA-77");
    EXPECT_EQ(supplies[1].toObject().value("stock_item_id").toString(), "si1");
    EXPECT_EQ(supplies[1].toObject().value("item_name").toString(), "Luva nitrílica M");
}

// A supply added from the picker is reached by Tab where it stands, among the other supplies, before
// "Adicionar insumo" and the dialog's buttons.
TEST_F(ProceduresPanelTest, AnAddedSupplyTakesItsPlaceInTheTabOrder)
{
    open();
    ASSERT_TRUE(clickAction("Aplicação de toxina", "edit"));
    ProcedureEditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ProcedureEditDialog>()) != nullptr; }));
    // A prepared answer stands in for the picker, so no search runs. It has to be queued before
    // the click that would open the dialog.
    answers().answerNext(SupplySearchDialog::dialogKey,
        QVariant(QVariantMap { { "stock_item_id", "si1" }, { "item_name", "Luva nitrílica M" }, { "unit", "un" } }));
    ASSERT_TRUE(click(dialog, "Adicionar insumo"));
    ASSERT_TRUE(waitUntil([dialog] {
        const QList<QLineEdit*> shown = dialog->findChildren<QLineEdit*>("procedureSupplyQuantity");
        // Existing is not enough: a field that is still hidden is passed over by Tab and would be
        // missing from the order.
        return shown.size() == 3 && shown[2]->isVisible();
    }));
    const QList<QLineEdit*> quantities = dialog->findChildren<QLineEdit*>("procedureSupplyQuantity");
    const QList<AppIconButton*> removes = dialog->findChildren<AppIconButton*>("procedureSupplyRemove");
    ASSERT_EQ(removes.size(), 3);
    // The observations field comes just before the supplies, so with the focus here the list of
    // stops begins at the first supply.
    findNamed<QPlainTextEdit>(dialog, "procedureObservations")->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> stops = tabStops(dialog);
    const QList<QWidget*> expected { quantities[0], removes[0], quantities[1], removes[1], quantities[2], removes[2],
        button(dialog, "Adicionar insumo"), button(dialog, "Cancelar"), button(dialog, "Salvar") };
    // Nine stops are expected: three supplies with a quantity and a remove button each, then three
    // buttons. Stops after those are not compared.
    ASSERT_GE(stops.size(), expected.size());
    QStringList shown;
    for (QWidget* stop : stops)
        shown.append(describe(stop));
    EXPECT_EQ(stops.mid(0, expected.size()), expected) << shown.join(u", ").toStdString();
    dialog->reject();
}

// The dialog closes with the correction it sent: the supplies take no change while it is saving.
TEST_F(ProceduresPanelTest, SuppliesAreLockedWhileTheCorrectionSaves)
{
    using namespace std::chrono_literals;
    open();
    ASSERT_TRUE(clickAction("Aplicação de toxina", "edit"));
    ProcedureEditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ProcedureEditDialog>()) != nullptr; }));
    // Three seconds of delay hold the dialog in its saving state while the checks below run.
    service().injectFault("PUT", "/v1/patients/{id}/medical-records/{item}", { FakeFault::Kind::late, 3000ms });
    QPointer<ProcedureEditDialog> alive(dialog);
    ASSERT_TRUE(click(dialog, "Salvar"));
    // Once the request is recorded, the values have been taken from the fields; a change after
    // this point would be shown but not sent.
    ASSERT_TRUE(
        waitUntil([this] { return !service().requestsTo("PUT", "/v1/patients/1/medical-records/13").empty(); }));
    QLineEdit* quantity = dialog->findChildren<QLineEdit*>("procedureSupplyQuantity").value(0);
    ASSERT_TRUE(quantity);
    retype(quantity, "3");
    // The typing must leave no trace: the field still holds the quantity that was sent.
    EXPECT_EQ(quantity->text().toStdString(), "0,5");
    const QList<QAbstractButton*> controls { dialog->findChild<AppIconButton*>("procedureSupplyRemove"),
        button(dialog, "Adicionar insumo") };
    for (QAbstractButton* control : controls) {
        ASSERT_TRUE(control);
        EXPECT_FALSE(control->isEnabled()) << control->toolTip().toStdString() << control->text().toStdString();
    }
    // The delayed answer is awaited to the end, which also shows that the locked dialog still
    // closes by itself.
    ASSERT_TRUE(waitUntil([&] { return !alive; }));
}

// "Editar" clicked again while the execution's supplies load opens one correction, not two; a quantity
// takes digits and a decimal separator only.
// A row's buttons are painted: from the keyboard, Enter opens the row as a click does and the menu key lists its
// buttons, each doing what the button does.
TEST_F(ProceduresPanelTest, TheKeyboardReachesARowAndItsButtons)
{
    open();
    const auto shown = panel->rowOfTitle("Aplicação de toxina");
    ASSERT_TRUE(shown);
    QListView* list = panel->list();
    list->setFocus(Qt::TabFocusReason);
    // The keys act on the current row, so focus alone is not enough.
    list->setCurrentIndex(panel->rowModel()->index(*shown, 0));
    QTest::keyClick(list, Qt::Key_Return);
    RecordViewDialog* viewer = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (viewer = visibleDialog<RecordViewDialog>()) != nullptr; }));
    viewer->close();
    // The viewer has to be gone before the list is used again, or the next keys could go to the
    // closing window.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<RecordViewDialog>() == nullptr; }));

    list->setFocus(Qt::TabFocusReason);
    // Shift+F10 is the keyboard's way to ask for a context menu, so this takes the route of the
    // menu key.
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    QStringList lines;
    QAction* edit = nullptr;
    for (QAction* action : menu->actions()) {
        lines.append(action->text());
        // The loop runs on after the match, because the texts of the remaining lines are checked
        // as well.
        edit = action->text() == u"Editar" ? action : edit;
    }
    EXPECT_TRUE(lines.contains("Resumo da guia")) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains("Excluir (disponível por 24h)")) << lines.join(u'|').toStdString();
    ASSERT_TRUE(edit);
    // The line is clicked with the mouse instead of triggered, so the menu closes and hands over
    // as it does for a user.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(edit).center());
    ProcedureEditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ProcedureEditDialog>()) != nullptr; }));
    dialog->reject();
}

TEST_F(ProceduresPanelTest, ASecondClickWhileLoadingOpensOneCorrection)
{
    using namespace std::chrono_literals;
    open();
    // The supplies are fetched before the dialog opens. Holding that answer back for three seconds
    // leaves time for the second click.
    service().injectFault(
        "GET", "/v1/patients/{id}/medical-records/{item}/execution-details", { FakeFault::Kind::late, 3000ms });
    ASSERT_TRUE(clickAction("Aplicação de toxina", "edit"));
    ASSERT_TRUE(clickAction("Aplicação de toxina", "edit"));
    ProcedureEditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ProcedureEditDialog>()) != nullptr; }));
    QCoreApplication::processEvents();
    // A single request shows that the second click was ignored at once, not merely that its dialog
    // was dropped later.
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/1/medical-records/13/execution-details").size(), 1u);
    // findChildren() also lists dialogs that are not visible, so a second one hidden behind the
    // first would be counted.
    EXPECT_EQ(screen->window()->findChildren<ProcedureEditDialog*>().size(), 1);
    dialog->reject();
    // Once closed, the entry may be corrected again.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<ProcedureEditDialog>() == nullptr; }));
    // The block set by the first click has to end with the dialog; if it stayed, this click would
    // open nothing.
    ASSERT_TRUE(clickAction("Aplicação de toxina", "edit"));
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ProcedureEditDialog>()) != nullptr; }));
    QLineEdit* quantity = dialog->findChildren<QLineEdit*>("procedureSupplyQuantity").value(0);
    ASSERT_TRUE(quantity);
    retype(quantity, "1a,5");
    // Only the letter is dropped from "1a,5"; the digits and the comma around it stay.
    EXPECT_EQ(quantity->text().toStdString(), "1,5");
    dialog->reject();
}

TEST_F(ProceduresPanelTest, RefusedCorrectionKeepsTheDialogAndWhatWasTyped)
{
    open();
    ASSERT_TRUE(clickAction("Aplicação de toxina", "edit"));
    ProcedureEditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ProcedureEditDialog>()) != nullptr; }));
    retype(findNamed<QLineEdit>(dialog, "procedureDosage"), "60");
    // The refusal is set up after the dialog is open, so only the save meets it.
    service().replace("PUT", "/v1/patients/{id}/medical-records/{item}",
        FakeAnswer::json(QJsonObject { { "message", "Prazo encerrado." } }, 422));
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(dialog->isVisible());
    // The user's typing survives the refusal, so the correction can be sent again without starting
    // over.
    EXPECT_EQ(findNamed<QLineEdit>(dialog, "procedureDosage")->text(), "60");
    dialog->reject();
}

// A correction whose answer was lost may be stored: leaving the dialog then reads the record again.
TEST_F(ProceduresPanelTest, ACorrectionLeftAfterALostAnswerIsReadAgain)
{
    open();
    ASSERT_TRUE(clickAction("Aplicação de toxina", "edit"));
    ProcedureEditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ProcedureEditDialog>()) != nullptr; }));
    retype(findNamed<QLineEdit>(dialog, "procedureDosage"), "60");
    service().injectFault(
        "PUT", "/v1/patients/{id}/medical-records/{item}", FakeFault { FakeFault::Kind::dropAfterWork });
    // Nothing closes the dialog here: the save may or may not have been stored, and the user
    // decides what to do next.
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    const auto loads = [this] { return service().requestsTo("GET", "/v1/patients/1/medical-records").size(); };
    // Counted after the notice and before leaving, so a higher number can come only from closing
    // the dialog.
    const std::size_t before = loads();
    QPointer<ProcedureEditDialog> alive(dialog);
    // Leaving this way normally means that nothing changed. After a lost answer that is not
    // certain, so the page must load the record instead of keeping its old rows.
    ASSERT_TRUE(click(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([&] { return !alive; }));
    EXPECT_TRUE(waitUntil([&] { return loads() > before; })) << "the record is read again";
}

// Dates and day headings are the clinic's, three hours behind UTC: an evening in the clinic is the next day
// in UTC, a time with its own offset reads as that instant, and an undated row comes last under "—".
TEST_F(ProceduresPanelTest, AnEmptyPageSaysWhetherNothingWasRecordedOrNothingMatches)
{
    open();
    EXPECT_NE(findNamed<QLabel>(panel, "proceduresHeaderIcon"), nullptr);
    // The two empty states are separate widgets that exist from the start and are only shown or
    // hidden, so both can be fetched while rows are on show.
    auto* none = findNamed<EmptyState>(panel, "proceduresEmpty");
    auto* noMatch = findNamed<EmptyState>(panel, "proceduresNoMatch");
    ASSERT_NE(none, nullptr);
    ASSERT_NE(noMatch, nullptr);
    EXPECT_FALSE(none->isVisible());
    EXPECT_FALSE(noMatch->isVisible());

    // The record still has procedures, only none with this text, so the message must speak of the
    // search and not of an empty record.
    type(findNamed<FilterBar>(panel, "proceduresFilterBar")->searchField(), "nada disso");
    EXPECT_TRUE(panel->shownRows().isEmpty());
    EXPECT_FALSE(none->isVisible());
    EXPECT_TRUE(noMatch->isVisible());
    EXPECT_EQ(noMatch->title(), QStringLiteral("Nenhum procedimento encontrado"));
    EXPECT_EQ(noMatch->message(), QStringLiteral("Tente ajustar a busca ou os filtros."));
    EXPECT_EQ(noMatch->iconName(), QStringLiteral("medical_services"));
    settleLayouts();
    grabToPng(panel, QStringLiteral("procedures_no_match"));

    // The answer is replaced before a new page is opened, since the page on show has already
    // loaded its records.
    service().replace(
        "GET", "/v1/patients/1/medical-records", FakeAnswer::json(QJsonObject { { "records", QJsonArray() } }));
    showTab();
    ASSERT_TRUE(waitUntil([this] {
        // Looked up on each pass because the old panel belongs to the previous page; the one of
        // the new page may take a while to appear.
        panel = screen->findChild<ProceduresPanel*>();
        const auto* empty = panel ? findNamed<EmptyState>(panel, "proceduresEmpty") : nullptr;
        return empty && empty->isVisible();
    }));
    // The earlier pointer belonged to the first page and cannot be used for this one.
    none = findNamed<EmptyState>(panel, "proceduresEmpty");
    EXPECT_EQ(none->title(), QStringLiteral("Nenhum procedimento registrado"));
    EXPECT_TRUE(none->message().isEmpty());
    EXPECT_EQ(none->iconName(), QStringLiteral("medical_services"));
    EXPECT_FALSE(findNamed<EmptyState>(panel, "proceduresNoMatch")->isVisible());
}

TEST_F(ProceduresPanelTest, RowsFallOnTheClinicsDays)
{
    // At three hours behind UTC, record 1 (15:00Z) falls at 12:00 on the 9th and record 2 (02:30Z
    // on the 10th) at 23:30 on the 9th. Record 4 carries its own offset and stays at 00:30 on the
    // 10th, which makes it the newest. Record 3 has no time.
    service().replace("GET", "/v1/patients/1/medical-records", FakeAnswer::json(procedureJson(R"({"records": [
        {"id": 1, "record_type": "agendamento", "recorded_at": "2026-12-09T15:00:00.250Z",
         "metadata": {"procedure_name": "Peeling"}},
        {"id": 2, "record_type": "agendamento", "recorded_at": "2026-12-10T02:30:00Z",
         "metadata": {"procedure_name": "Limpeza"}},
        {"id": 3, "record_type": "agendamento", "metadata": {"procedure_name": "Sem data"}},
        {"id": 4, "record_type": "agendamento", "recorded_at": "2026-12-10T00:30:00-03:00",
         "metadata": {"procedure_name": "Drenagem"}}]})")));
    showTab();
    ASSERT_TRUE(waitUntil([this] {
        panel = screen->findChild<ProceduresPanel*>();
        return panel && panel->shownRows().size() == 4;
    }));
    QStringList lines;
    for (int each = 0; each < panel->rowModel()->rowCount(); ++each) {
        const QJsonObject& shown = panel->rowModel()->record(each);
        // A day's heading is stored on its first row alone, so in the expected lines "Peeling"
        // begins with an empty heading under "Limpeza".
        lines.append(QStringList {
            readText(shown, u"procedure_day"), readText(shown, u"procedure_date"), readText(shown, u"procedure_title") }
                         .join(" | "));
    }
    EXPECT_EQ(lines,
        (QStringList { "Quinta-feira, 10 de dezembro de 2026 | 10/12/26 · 00:30 | Drenagem",
            "Quarta-feira, 09 de dezembro de 2026 | 09/12/26 · 23:30 | Limpeza", " | 09/12/26 · 12:00 | Peeling",
            "— | — | Sem data" }));
}

TEST(ProcedureRulesTest, OneRowPerAppointmentAndFoldedProceduresHidden)
{
    // Records 1 and 2 are 40 seconds apart, and 2 names "PEELING" among its additions, so 1 is
    // folded into it whatever the letter case. Records 3 and 4 share appointment 7, written once
    // as a number and once as text; 4 wins although older, as it lists additional procedures.
    // Records 5 and 6 share appointment 8 with nothing to tell them apart, and the newer one
    // stays. Record 7 is a note and is left out.
    const JsonList records {
        procedureJson(R"({"id": 1, "record_type": "agendamento", "recorded_at": "2026-12-10T10:00:30Z",
                          "metadata": {"procedure_name": "Peeling"}})"),
        procedureJson(R"({"id": 2, "record_type": "agendamento", "recorded_at": "2026-12-10T10:01:10Z",
                          "metadata": {"procedure_name": "Limpeza", "additional_procedures": ["PEELING"]}})"),
        procedureJson(R"({"id": 3, "record_type": "agendamento", "recorded_at": "2026-12-11T10:00:00Z",
                          "metadata": {"appointment_id": 7, "dosage_amount": 1}})"),
        procedureJson(R"({"id": 4, "record_type": "agendamento", "recorded_at": "2026-12-11T09:00:00Z",
                          "metadata": {"appointment_id": "7", "additional_procedures": ["X"]}})"),
        procedureJson(R"({"id": 5, "record_type": "agendamento", "recorded_at": "2026-12-12T09:00:00Z",
                          "metadata": {"appointment_id": 8}})"),
        procedureJson(R"({"id": 6, "record_type": "agendamento", "recorded_at": "2026-12-12T10:00:00Z",
                          "metadata": {"appointment_id": 8}})"),
        procedureJson(R"({"id": 7, "record_type": "note"})"),
    };
    const auto idsOf = [](const JsonList& list) {
        QStringList ids;
        for (const QJsonObject& entry : rankedProcedures(list))
            ids.append(entry.value("id").toVariant().toString());
        return ids;
    };
    EXPECT_EQ(idsOf(records), (QStringList { "6", "4", "2" }));
    // This count is taken before the merging: six appointment records, even though only three rows
    // remain.
    EXPECT_EQ(procedureRecordCount(records), 6);
    // A long history is read in runs: each pair sits across a seam between two runs, and the ranking is the
    // same. Pairs at both ends of the list are in different runs however short the runs are.
    const std::vector<std::vector<std::pair<int, int>>> placements {
        { { 999, 0 }, { 1000, 1 }, { 1999, 2 }, { 2000, 3 }, { 2999, 4 }, { 3000, 5 } },
        { { 0, 0 }, { 3999, 1 }, { 1, 2 }, { 3998, 3 }, { 2, 4 }, { 3997, 5 } },
    };
    for (const auto& placement : placements) {
        // The other places are filled with notes, which the ranking skips, so the six placed
        // records must give the result of the short list.
        JsonList history(4000, procedureJson(R"({"id": 0, "record_type": "note"})"));
        // Each pair is a position in the long list and an index into records, counted from zero: {
        // 999, 0 } puts the record with id 1 at position 999.
        for (const auto& [at, record] : placement)
            history[at] = records.at(record);
        SCOPED_TRACE(placement.front().first);
        EXPECT_EQ(idsOf(history), (QStringList { "6", "4", "2" }));
        EXPECT_EQ(procedureRecordCount(history), 6);
        // The last row has no appointment in its metadata, so its place in the parallel list holds
        // an empty string instead of being left out.
        EXPECT_EQ(rankProcedures(history).appointments, (QStringList { "8", "7", "" }))
            << "each kept row's appointment, the winner's, in the rows' order";
    }
}

// The tab filters the ranking with the times the ranking read: the rows kept are those the entry filter keeps,
// each with its own time (none when undated); 23:30 at the clinic on the 15th is the 16th in UTC.
TEST(ProcedureRulesTest, TheRankingsFilterKeepsEachRowsTime)
{
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    // With the clock at -180 minutes, record 1 (02:30Z) is 23:30 on the 15th and record 2 (03:30Z)
    // is 00:30 on the 16th, so a filter for the 15th keeps only the first. Both would pass for the
    // 16th if the UTC date were used.
    const JsonList records {
        procedureJson(R"({"id": 1, "record_type": "agendamento", "recorded_at": "2026-12-16T02:30:00Z",
                          "metadata": {"procedure_name": "Peeling", "performed_by_user_name": "Ana"}})"),
        procedureJson(R"({"id": 2, "record_type": "agendamento", "recorded_at": "2026-12-16T03:30:00Z",
                          "metadata": {"procedure_name": "Toxina", "performed_by_user_name": "Bruno"}})"),
        procedureJson(R"({"id": 3, "record_type": "agendamento", "title": "Sem data",
                          "metadata": {"performed_by_user_name": "Ana"}})"),
    };
    const ProcedureRanking ranking = rankProcedures(records);
    ProcedureFilter byDay;
    byDay.start = QDate(2026, 12, 15);
    byDay.end = QDate(2026, 12, 15);
    ProcedureFilter byPerformer;
    byPerformer.professional = QStringLiteral("Ana");
    ProcedureFilter bySearch;
    // The spaces and the small first letter are there on purpose: the search still has to find
    // "Toxina".
    bySearch.search = QStringLiteral(" toxina ");
    ProcedureFilter byProcedure;
    byProcedure.procedure = QStringLiteral("Peeling");
    ProcedureFilter onlyPreset;
    onlyPreset.periodPreset = QStringLiteral("custom");
    // A start without an end does not limit anything, so even the undated record stays in the
    // result.
    onlyPreset.start = QDate(2026, 12, 15);
    const struct
    {
        const char* what;
        ProcedureFilter filter;
        QStringList ids;
    } cases[] = {
        { "no filter", ProcedureFilter(), { "2", "1", "3" } },
        { "the clinic's day", byDay, { "1" } },
        { "performer", byPerformer, { "1", "3" } },
        { "search", bySearch, { "2" } },
        { "procedure", byProcedure, { "1" } },
        { "a period without its end", onlyPreset, { "2", "1", "3" } },
    };
    for (const auto& c : cases) {
        const ProcedureRows rows = filterProcedureRanking(ranking, c.filter, clock, ProcedureCatalog());
        // The two lists are read side by side by index, so they must have the same length before
        // the loop below may use at(i).
        ASSERT_EQ(rows.recordedAt.size(), rows.entries.size()) << c.what;
        QStringList ids;
        for (qsizetype i = 0; i < rows.entries.size(); ++i) {
            const QJsonObject& entry = rows.entries.at(i);
            ids.append(entry.value("id").toVariant().toString());
            // The time is worked out again from the entry itself; a list shifted by one after
            // filtering would show up here.
            EXPECT_EQ(rows.recordedAt.at(i), recordInstantMsecs(entry.value("recorded_at"))) << c.what;
        }
        EXPECT_EQ(ids, c.ids) << c.what;
        // Both ways of filtering must agree, entry by entry and in the same order.
        EXPECT_EQ(rows.entries, filterProcedures(ranking.ranked, c.filter, clock, ProcedureCatalog())) << c.what;
    }
    // Undated rows come last, and they carry no time at all instead of zero, which would read as a
    // real instant.
    EXPECT_EQ(filterProcedureRanking(ranking, {}, clock, ProcedureCatalog()).recordedAt.back(), std::nullopt);
}

TEST(ProcedureRulesTest, CorrectionPayload)
{
    // The photo ids have no field in the correction, so they show whether unrelated metadata gets
    // through.
    const QJsonObject entry = procedureJson(R"({"id": 9, "body": "x", "metadata": {"appointment_id": 3,
        "dosage_amount": 1, "dosage_unit": "ml", "additional_procedures": ["A"], "photo_file_ids": ["f1"]}})");
    const QJsonObject lot = procedureJson(R"({"stock_item_id": 1, "item_name": "Ácido", "lot": "L1", "quantity": 1})");
    const QJsonObject free = procedureJson(R"({"item_name": "Sem item", "quantity": 1})");
    // " abc " is not a number, so the amount goes and the unit goes with it. " B , ,C ," is split
    // at the commas, trimmed and freed of blanks, leaving B and C. Of the four supplies only the
    // first stays: the others have a quantity too small to keep, no stock item, or no quantity.
    ProcedureCorrection correction { " abc ", "ml", " B , ,C ,", "  obs  ",
        QList<std::pair<QJsonObject, QString>> { { lot, "1,5" }, { lot, "0,0004" }, { free, "2" }, { lot, "" } } };
    QJsonObject payload = procedureCorrectionPayload(entry, correction);
    QJsonObject metadata = payload.value("metadata").toObject();
    EXPECT_FALSE(metadata.contains("dosage_amount"));
    EXPECT_FALSE(metadata.contains("dosage_unit"));
    EXPECT_EQ(metadata.value("additional_procedures").toArray(), (QJsonArray { "B", "C" }));
    EXPECT_EQ(metadata.value("photo_file_ids").toArray(), QJsonArray { "f1" });
    EXPECT_EQ(payload.value("body").toString(), "obs");
    ASSERT_EQ(payload.value("supplies").toArray().size(), 1);
    EXPECT_EQ(payload.value("supplies").toArray()[0].toObject().value("lot").toString(), "L1");
    EXPECT_EQ(payload.value("supplies").toArray()[0].toObject().value("quantity").toDouble(), 1.5);

    // Without a supplies list the payload has no such key, which is not the same as sending an
    // empty list. The blank additions, on the other hand, remove the "A" that the entry had.
    correction = { "2,5", " U ", "", "", std::nullopt };
    payload = procedureCorrectionPayload(entry, correction);
    metadata = payload.value("metadata").toObject();
    EXPECT_EQ(metadata.value("dosage_amount").toDouble(), 2.5);
    EXPECT_EQ(metadata.value("dosage_unit").toString(), "U");
    EXPECT_FALSE(metadata.contains("additional_procedures"));
    EXPECT_FALSE(payload.contains("supplies"));
}

// A state the service did not report, or one the program does not know, is a question; every other a pen.
TEST(ProcedureRulesTest, SignatureBadgeMarksWhatIsUnknown)
{
    const ClinicClock clock;
    const struct
    {
        // No value means that the service reported nothing for the guide. An unknown state such as
        // "archived" gets the same text and icon, while "not_sent" is a known answer and keeps the
        // pen.
        std::optional<QJsonObject> signature;
        const char* text;
        const char* icon;
    } cases[] = {
        { std::nullopt, "Assinatura não consultada", "help_outline" },
        { procedureJson(R"({"status": "archived"})"), "Assinatura não consultada", "help_outline" },
        { procedureJson(R"({"status": "not_sent"})"), "Não enviada", "draw" },
        { procedureJson(R"({"status": "refused"})"), "Recusado", "draw" },
    };
    for (const auto& c : cases) {
        const ProcedureSignatureBadge badge = procedureSignatureBadge(c.signature, clock);
        EXPECT_EQ(badge.text, QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(badge.icon, QString::fromUtf8(c.icon)) << c.text;
    }
}

TEST(ProcedureRulesTest, PerformerLine)
{
    const struct
    {
        // In the second case the creator's id 2 and the performer's id "2" are the same person, so
        // the recorder is not named although the names differ. Without a performer the author
        // takes the place, as in the third case. A blank performer with no author gives an empty
        // line.
        const char* entry;
        const char* line;
    } cases[] = {
        { R"({"author": {"name": "Ana"}, "metadata": {"performed_by_user_name": "Bruno"}})",
            "Realizado por Bruno · registrado por Ana" },
        { R"({"author": {"name": "Ana"}, "created_by": 2, "metadata": {"performed_by_user_name": "Bruno", "performed_by_user_id": "2"}})",
            "Realizado por Bruno" },
        { R"({"author": {"name": "Ana"}, "editor": {"name": "Caio"}})", "Realizado por Ana · editado por Caio" },
        { R"({"metadata": {"performed_by_user_name": "  "}})", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(procedurePerformerLine(procedureJson(c.entry)), QString::fromUtf8(c.line)) << c.entry;
}

} // namespace

namespace {

// The reply mixes what a reader has to cope with: ids as text and as numbers, a label with spaces
// around it, a blank category_id beside a filled category_ids, and a category without a name.
const char* catalogReply = R"({
    "categories": [
        {"id": "c1", "name": "Estética", "children": [{"id": "s1", "name": "Pele"}, {"id": 7, "name": "Injetáveis"}]},
        {"id": "c2", "name": "Odontologia", "children": []},
        {"id": "c3", "name": "", "children": []}],
    "procedures": [
        {"label": " limpeza de pele ", "category_ids": ["s1"]},
        {"label": "Aplicação de toxina", "category_id": "", "category_ids": [7]},
        {"label": "Drenagem linfática", "category_id": "c1"}]})";

// A category takes its own procedures and its subcategories'; a subcategory only its own; a name the
// catalogue does not know filters nothing; a blank procedure never passes a category.
TEST(ProcedureCatalogTest, CategoriesAdmitTheirProcedures)
{
    const ProcedureCatalog catalog = ProcedureCatalog::fromReply(procedureJson(catalogReply));
    // The category with the blank name is dropped, as it could not be offered as a choice.
    EXPECT_EQ(catalog.categoryNames(), (QStringList { "Estética", "Odontologia" }));
    EXPECT_EQ(catalog.subcategoryNames("Estética"), (QStringList { "Pele", "Injetáveis" }));
    const struct
    {
        const char* procedure;
        const char* category;
        const char* subcategory;
        // "Drenagem linfática" hangs directly on c1, so "Estética" admits it but its subcategory
        // "Pele" does not. "LIMPEZA DE PELE" matches the label " limpeza de pele " because letter
        // case and outer spaces are ignored.
        bool admitted;
    } cases[] = {
        { "Limpeza de pele", "Estética", "", true },
        { "Aplicação de toxina", "Estética", "", true },
        { "Drenagem linfática", "Estética", "", true },
        { "Drenagem linfática", "Estética", "Pele", false },
        { "LIMPEZA DE PELE", "Estética", "Pele", true },
        { "Aplicação de toxina", "Estética", "Injetáveis", true },
        { "Limpeza de pele", "Odontologia", "", false },
        { "Limpeza de pele", "Removida", "", true },
        { "", "Estética", "", false },
        { "Consulta", "", "", true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(catalog.admits(
                      QString::fromUtf8(c.procedure), QString::fromUtf8(c.category), QString::fromUtf8(c.subcategory)),
            c.admitted)
            << c.procedure << " / " << c.category << " / " << c.subcategory;
    }
}

TEST_F(ProceduresPanelTest, CategoryNarrowsTheRowsAndTheServices)
{
    // Set before open(), since the category picker stays hidden until a catalogue with categories
    // has arrived.
    service().replace("GET", "/v1/medical-records/procedure-catalog", FakeAnswer::json(procedureJson(catalogReply)));
    open();
    auto* category = findNamed<AppChipSelect>(panel, "proceduresCategoryFilter");
    auto* subcategory = findNamed<AppChipSelect>(panel, "proceduresSubcategoryFilter");
    ASSERT_TRUE(waitUntil([&] { return !category->isHidden(); }));
    EXPECT_TRUE(subcategory->isHidden());
    // Each pill carries its mark: the category, the tree of subcategories, the service, the person.
    const std::pair<const char*, AppIconKind> marks[] = { { "proceduresCategoryFilter", AppIconKind::category },
        { "proceduresSubcategoryFilter", AppIconKind::accountTree }, { "proceduresNameFilter", AppIconKind::vaccines },
        { "proceduresPerformerFilter", AppIconKind::person } };
    for (const auto& [name, icon] : marks) {
        EXPECT_EQ(findNamed<AppChipSelect>(panel, name)->leadingIcon(), icon) << name;
        EXPECT_TRUE(hasIcon(appIconName(icon))) << name;
    }
    ASSERT_TRUE(chooseOption(category, "Estética"));
    // The subcategory picker appears only under a category that has children, so it has to be
    // awaited before anything is chosen in it.
    ASSERT_TRUE(waitUntil([&] { return !subcategory->isHidden(); }));
    ASSERT_TRUE(chooseOption(subcategory, "Pele"));
    ASSERT_TRUE(waitUntil([&] { return panel->shownRows().size() == 1; }));
    QStringList titles;
    for (const QJsonObject& entry : panel->shownRows())
        titles.append(procedureName(entry));
    EXPECT_EQ(titles, QStringList { "Limpeza de pele" });
    QStringList services;
    for (const AppSelectOption& option : findNamed<AppChipSelect>(panel, "proceduresNameFilter")->options())
        services.append(option.label);
    // The services on offer follow the category too: only the one service of "Pele" is left beside
    // the line for all of them.
    EXPECT_EQ(services, (QStringList { "Todos os serviços", "Limpeza de pele" }));

    // Another category drops the subcategory chosen under the first.
    ASSERT_TRUE(chooseOption(category, "Odontologia"));
    // "Odontologia" has no procedures in the catalogue, so an empty list shows that the new
    // category is in force.
    ASSERT_TRUE(waitUntil([&] { return panel->shownRows().isEmpty(); }));
    EXPECT_EQ(panel->filter().category, "Odontologia");
    EXPECT_TRUE(panel->filter().subcategory.isEmpty());
    // With no children under the new category there is nothing to choose, so the picker goes away
    // along with its value.
    EXPECT_TRUE(subcategory->isHidden());
}

} // namespace

// A long list is read in runs: a day that spans two runs still opens with one heading, on its newest row.
TEST_F(ProceduresPanelTest, ALongListHasOneHeadingPerDay)
{
    constexpr int rows = 1300;
    constexpr int perDay = 6;
    // The newest at 23:00 of the clinic's 10 December, then every four hours: six rows a day.
    const QDateTime newest(QDate(2026, 12, 11), QTime(2, 0), Qt::UTC);
    // Four-hour steps put a day's rows at 23:00, 19:00, 15:00, 11:00, 07:00 and 03:00 at the
    // clinic; the next one is 23:00 of the day before. Each day therefore begins at a multiple of
    // six.
    QJsonArray records;
    for (int each = 0; each < rows; ++each) {
        records.append(QJsonObject { { "id", each + 1 }, { "record_type", "agendamento" },
            { "recorded_at", newest.addSecs(-4 * 3600 * each).toString(Qt::ISODate) },
            { "metadata", QJsonObject { { "procedure_name", QStringLiteral("Sessão %1").arg(each) } } } });
    }
    service().replace(
        "GET", "/v1/patients/1/medical-records", FakeAnswer::json(QJsonObject { { "records", records } }));
    showTab();
    // open() cannot serve here, because the demo row it waits for is not among these records.
    ASSERT_TRUE(waitUntil([this] {
        panel = screen->findChild<ProceduresPanel*>();
        return panel && panel->shownRows().size() == rows;
    }));
    QList<int> headings;
    for (int each = 0; each < rows; ++each) {
        if (!readText(panel->rowModel()->record(each), u"procedure_day").isEmpty())
            headings.append(each);
    }
    // The division rounds up: 1300 rows make 216 full days and a last one with 4 rows, so 217
    // headings.
    ASSERT_EQ(headings.size(), (rows + perDay - 1) / perDay);
    for (int day = 0; day < headings.size(); ++day)
        EXPECT_EQ(headings.at(day), day * perDay);
    EXPECT_EQ(readText(panel->rowModel()->record(0), u"procedure_day"), "Quinta-feira, 10 de dezembro de 2026");
}
