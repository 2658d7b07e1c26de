// The insurers settings tab, its form and one insurer's price table, driven as a user would against the
// development service: a new payer of another kind, an ANS operator found in the list, deactivating, a refused
// delete, and cells of the price table that save as they are left.

#include "app/manual_notice_clock.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/app_clock.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/inline_price_cell.h"
#include "core/widgets/data/json_record_filter_proxy.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/record_card_delegate.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/notices/app_notice_clock.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_select_field.h"
#include "features/convenios/widgets/health_insurer_form_dialog.h"
#include "features/convenios/widgets/health_insurer_prices_view.h"
#include "features/convenios/widgets/health_insurers_settings_tab.h"
#include "features/convenios/widgets/tiss_search_field.h"
#include "features/convenios/widgets/tiss_table_cells.h"

#include "card_list_driver.h"
#include "lost_save_retry.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Drives the insurers tab, its form and the price table opened from it by clicks, typing and
// direct calls, then compares widget state with the recorded requests. The usual path is to load
// the tab, take an insurer from its list, open the form or the prices, act, wait and read what was
// sent. Time for the search field comes from a manual clock installed before any widget exists.
// Replaced answers and faults go in before the write they are meant for. Free helpers read a price
// from a row and measure drawn text by counting pixel rows.
class InsurersSettingsTest : public ScreenTest
{
protected:
    // The base class sets up first, as the scope and the window used here come from it. The clock
    // has to be in place before a tab is built. The window starts wide because a narrow page shows
    // the prices as cards, and several tests click on table cells.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1366, 768);
    }

    // Returns the tab even when the load fails, since the wait is an EXPECT. Looking up an insurer
    // right after relies on the list being there.
    HealthInsurersSettingsTab* openTab()
    {
        session();
        auto* tab = show(new HealthInsurersSettingsTab);
        EXPECT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
        return tab;
    }

    // The price table of Odonto Vida, loaded.
    HealthInsurerPricesView* openOdontoVidaPrices()
    {
        HealthInsurersSettingsTab* tab = openTab();
        // The record is taken from the loaded list, so the tab has to be ready before the prices
        // can be opened.
        tab->openPrices(insurer(tab, QStringLiteral("Odonto Vida")));
        HealthInsurerPricesView* view = tab->pricesView();
        // A tab that opened no view is reported here instead of crashing in the lambda; the
        // callers assert on the pointer as well.
        EXPECT_TRUE(view && waitUntil([view] { return view->state().status() == LoadStatus::ready; }));
        // Callers measure cells straight away, and a rectangle taken before the layout has settled
        // would point to the wrong place.
        settleLayouts();
        return view;
    }

    // Gives a copy of the record as the list holds it now. After a reload it has to be asked for
    // again, which is why waits call it inside their predicate. The first match wins, and an
    // unknown name gives an empty object.
    static QJsonObject insurer(HealthInsurersSettingsTab* tab, const QString& name)
    {
        for (const QJsonObject& record : *tab->state().value()) {
            if (record.value(u"name").toString() == name)
                return record;
        }
        return {};
    }

    // Types into a search field and lets the pause pass.
    void search(TissSearchField* field, const QString& text)
    {
        field->input()->setFocus();
        type(field->input(), text);
        // The manual clock stands still while the letters go in, so the pause ends here and
        // without real waiting.
        clock.advance(TissSearchField::searchPause);
        // Waits for at least one offer, so this helper suits only texts that have a match.
        EXPECT_TRUE(waitUntil([field] { return !field->offered().isEmpty(); }));
    }

    // Moved only by search(); in the other tests the time of this clock does not pass.
    ManualClock clock;
};

// A price table of `count` services, each priced at R$ 10,00, whose saves answer with what they sent.
void serveManyPrices(FakeService& service, int count)
{
    QJsonArray rows;
    for (int at = 1; at <= count; ++at) {
        // The id and the label come from the same counter: 7 gives "p7" and "Serviço 007". Padding
        // to three digits keeps alphabetical and numerical order the same.
        rows.append(QJsonObject { { "procedure_id", QStringLiteral("p%1").arg(at) },
            { "procedure_label", QStringLiteral("Serviço %1").arg(at, 3, 10, QLatin1Char('0')) },
            { "procedure_active", true }, { "private_price_cents", 2000 },
            { "price", QJsonObject { { "price_cents", 1000 } } } });
    }
    service.replace(
        "GET", "/v1/settings/health-insurers/401/prices", FakeAnswer::json(QJsonObject { { "prices", rows } }));
    // Saves are answered here for p1 alone. The body comes back as the whole price, so afterwards
    // the row holds just the keys that were sent.
    service.replace("PUT", "/v1/settings/health-insurers/401/prices/p1", [](const RecordedRequest& request) {
        return FakeAnswer::json(QJsonObject { { "price", request.json().toObject() } });
    });
}

// The row is a position in the loaded list, not an id. A null price turns into an empty object, so
// the lookup needs no check of its own, and comparing an empty optional with a number is simply
// false.
std::optional<qint64> insurerPriceOfRow(HealthInsurerPricesView* view, int row)
{
    return jsonWholePart(view->state().value()->at(row).value(u"price").toObject().value(u"price_cents"));
}

// How many pixel rows of `area` in `shown` hold ink, away from its padding.
int inkRowsIn(const QImage& shown, const QRect& area)
{
    // The background is sampled two pixels inside the corner, so that spot must be free of text
    // and border.
    const QColor paper = shown.pixelColor(area.topLeft() + QPoint(2, 2));
    int rows = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Sixteen pixels at either side are left out, so a border or padding there does not count
        // as ink.
        for (int x = area.left() + 16; x < area.right() - 16; ++x) {
            // Lightness runs from 0 to 255. A difference above 60 counts, so faint shading and the
            // soft edges of letters are passed over.
            if (qAbs(shown.pixelColor(x, y).lightness() - paper.lightness()) > 60) {
                // One dark pixel settles the row. Leaving the inner loop here keeps a row crossed
                // by several letters from counting more than once.
                ++rows;
                break;
            }
        }
    }
    return rows;
}

} // namespace

TEST_F(InsurersSettingsTest, ListsTheThreeKindsWithTheirCounts)
{
    HealthInsurersSettingsTab* tab = openTab();
    EXPECT_EQ(tab->state().value()->size(), 5);
    // The content is a set of functions that take a record, so they can be tried on loaded
    // insurers and on records made up in the test.
    const RecordCardContent content = tab->cardContent();
    EXPECT_EQ(content.subtitle(insurer(tab, QStringLiteral("Odonto Vida"))),
        u"Operadora da ANS · Registro ANS 301337 · 5 serviços com preço");
    EXPECT_EQ(content.subtitle(insurer(tab, QStringLiteral("Caixa dos Servidores Municipais"))),
        u"Outro pagador · 0 serviços com preço");
    EXPECT_EQ(content.titleBadges(insurer(tab, QStringLiteral("Plano Dental Bem Estar"))).first().label, u"Inativo");
    // This record has no kind and is read as an ANS operator. A count of 1 also brings the
    // singular "serviço".
    EXPECT_EQ(content.subtitle(QJsonObject { { "ans_registry", "123456" }, { "prices_count", 1 } }),
        u"Operadora da ANS · Registro ANS 123456 · 1 serviço com preço");
    // A missing count reads as 0, and a registry that is present is still left out because of the
    // kind.
    EXPECT_EQ(content.subtitle(QJsonObject { { "kind", "discount_card" }, { "ans_registry", "123456" } }),
        u"Cartão de desconto · 0 serviços com preço")
        << "no registry for other kinds";
    // The second line's parts are badges: the kind in the info tone, the registry and the count neutral.
    const QList<RecordCardBadge> badges = content.subtitleBadges(insurer(tab, QStringLiteral("Odonto Vida")));
    ASSERT_EQ(badges.size(), 3);
    EXPECT_EQ(badges.at(0).label, u"Operadora da ANS");
    EXPECT_EQ(badges.at(0).tone, BadgeTone::info);
    EXPECT_EQ(badges.at(1).label, u"Registro ANS 301337");
    EXPECT_EQ(badges.at(2).label, u"5 serviços com preço");
    for (const int neutral : { 1, 2 })
        EXPECT_EQ(badges.at(neutral).tone, BadgeTone::neutral) << neutral;
    // Asserted first, because the label on the next line is read through the same lookup.
    ASSERT_TRUE(tab->findChild<CountBadge*>());
    EXPECT_EQ(tab->findChild<CountBadge*>()->label(), u"5 convênios");
    grabToPng(&window(), "insurers_tab");
    // A picture at a narrower width; nothing is asserted after the resize.
    resizeWindow(1024, 700);
    grabToPng(&window(), "insurers_tab_1024");
}

// The status is drawn in the colours of the theme shown: a dark theme gets its own green and grey.
TEST_F(InsurersSettingsTest, TheStatusTakesItsToneInEitherTheme)
{
    HealthInsurersSettingsTab* tab = openTab();
    const RecordCardContent content = tab->cardContent();
    // Carries no is_active at all, so it also covers the rule that a missing state counts as
    // active.
    const QJsonObject active { { "id", "a" }, { "name", "Ativo" } };
    const QJsonObject inactive { { "id", "i" }, { "name", "Inativo" }, { "is_active", false } };
    for (const ThemeMode mode : { ThemeMode::dark, ThemeMode::light }) {
        readProvider(themeModeProvider).set(mode);
        // Lets whatever the change of theme has queued take effect before colours are compared.
        QCoreApplication::processEvents();
        // Asked again in each round, because the palette belongs to the theme just set.
        const AppColorsExt& colors = appColors();
        EXPECT_EQ(badgeColors(content.titleBadges(active).first().tone).text, colors.success) << int(mode);
        EXPECT_EQ(badgeColors(content.titleBadges(inactive).first().tone).text, colors.inkSoft) << int(mode);
        EXPECT_EQ(content.circleColor(active, 0), colors.success) << int(mode);
        EXPECT_EQ(content.circleColor(inactive, 0), colors.inkMuted) << int(mode);
        grabToPng(&window(), mode == ThemeMode::dark ? "insurers_tab_dark" : "insurers_tab_light");
    }
    // If both palettes had the same green, the loop would pass even with the colours stuck in one
    // theme.
    EXPECT_NE(AppColorsExt::light().success, AppColorsExt::dark().success);
}

// Without the settings rights only the price table is offered; "settings.delete" alone adds only "Excluir". A
// missing `is_active` is active; a reload that fails shows the failure, not the list of before.
TEST_F(InsurersSettingsTest, TheRightsDecideTheActionsAndAFailedReloadShowsTheFailure)
{
    HealthInsurersSettingsTab* tab = openTab();
    const QJsonObject unknownState { { "id", "x" }, { "name", "Sem estado" } };
    // Asks for cardContent() on each call, because the actions depend on the user of the moment.
    // An action without shownFor applies to any record, so only those with a condition are tested
    // against it.
    const auto offered = [tab](const QJsonObject& record) {
        QStringList keys;
        for (const RecordAction& action : tab->cardContent().actions) {
            if (!action.shownFor || action.shownFor(record))
                keys.append(action.key);
        }
        return keys;
    };
    // The keys are compared in order. "deactivate" is among them because a record without a state
    // counts as active.
    EXPECT_EQ(offered(unknownState), QStringList({ "prices", "edit", "deactivate", "delete" }));
    EXPECT_EQ(tab->cardContent().titleBadges(unknownState).first().label, u"Ativo");

    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.view" } } });
    // The tab reacts to the change of user, so pending events are run before its actions are read
    // again.
    QCoreApplication::processEvents();
    EXPECT_EQ(offered(unknownState), QStringList({ "prices" }));
    // The button for a new insurer is not just hidden: no widget of that name is left in the tab.
    EXPECT_FALSE(tab->findChild<QWidget*>(QStringLiteral("healthInsurerCreate")));
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "settings.delete" } } });
    QCoreApplication::processEvents();
    EXPECT_EQ(offered(unknownState), QStringList({ "prices", "delete" }));

    service().replace("GET", "/v1/settings/health-insurers", FakeAnswer::json(QJsonObject(), 400));
    // Emitting the scaffold's signal starts a reload while good data is on the page, which is the
    // case where an old list could hide the failure.
    Q_EMIT tab->findChild<PageScaffold*>()->retryRequested();
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::failed; }));
    EXPECT_EQ(tab->findChild<PageScaffold*>()->status(), PageStatus::error);
    EXPECT_TRUE(shows(tab, QString::fromUtf8("Não foi possível carregar os convênios.")));
}

TEST_F(InsurersSettingsTest, ANewOtherPayerGoesWithoutTheAnsKeys)
{
    HealthInsurersSettingsTab* tab = openTab();
    tab->openForm(std::nullopt);
    auto* dialog = visibleDialog<HealthInsurerFormDialog>();
    ASSERT_TRUE(dialog);
    grabDialogToPng(dialog, "insurer_form_new");
    EXPECT_TRUE(dialog->operatorSearch()->isVisible());
    ASSERT_TRUE(chooseOption(
        dialog->findChild<AppSelectField*>(QStringLiteral("insurerKind")), QStringLiteral("Outro pagador")));
    EXPECT_FALSE(dialog->operatorSearch()->isVisible()) << "no ANS search for another payer";
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("insurerName"));
    auto* validity = dialog->findChild<QLineEdit*>(QStringLiteral("insurerAuthorizationValidity"));
    // Zero is the first value below the allowed range of 1 to 365.
    type(validity, QStringLiteral("0"));
    // One press has to mark both fields: the check may not stop at the first error.
    click(dialog, QStringLiteral("Salvar"));
    EXPECT_EQ(fieldFrameOf(name)->errorText(), u"Informe o nome do convênio");
    EXPECT_EQ(fieldFrameOf(validity)->errorText(), u"Use um número de 1 a 365");
    // An empty log here also means that front() further down is the accepted save and not an
    // earlier attempt.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/settings/health-insurers").empty());

    type(name, QStringLiteral("Caixa dos Bancários"));
    // The field still holds the refused 0, so its text is replaced; the name field is empty and
    // can simply be typed into.
    retype(validity, QStringLiteral("45"));
    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<HealthInsurerFormDialog>(); }));
    const QJsonObject sent = service().requestsTo("POST", "/v1/settings/health-insurers").front().json().toObject();
    EXPECT_EQ(sent.value(u"kind").toString(), u"other");
    EXPECT_EQ(sent.value(u"name").toString(), u"Caixa dos Bancários");
    EXPECT_EQ(sent.value(u"authorization_validity_days").toInteger(), 45);
    // These keys have to be missing altogether, not sent as null. The key is printed with the
    // failure to tell which one slipped through.
    for (const char* key : { "ans_registry", "billing_channel", "tiss_version" })
        EXPECT_FALSE(sent.contains(QLatin1String(key))) << key;
    EXPECT_TRUE(sent.value(u"is_active").toBool());
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Convênio salvo")); }));
    // Five insurers were loaded, so the sixth is the new one.
    ASSERT_TRUE(waitUntil([tab] { return tab->state().value()->size() == 6; }));
}

// An insurer whose answer was lost may be stored: saved again it goes under its first key; left with "Cancelar"
// the list is read again and nothing is told as saved.
TEST_F(InsurersSettingsTest, AnInsurerLeftAfterALostAnswerIsReadAgainWithoutASavedNotice)
{
    HealthInsurersSettingsTab* tab = openTab();
    const QString route = QStringLiteral("/v1/settings/health-insurers");
    // Covers both presses of "Salvar" made further down; with a single fault the second save would
    // be answered and the form would not be left unconfirmed.
    service().injectFault("POST", route, { FakeFault::Kind::dropAfterWork }, 2);
    tab->openForm(std::nullopt);
    auto* dialog = visibleDialog<HealthInsurerFormDialog>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(chooseOption(
        dialog->findChild<AppSelectField*>(QStringLiteral("insurerKind")), QStringLiteral("Outro pagador")));
    type(dialog->findChild<QLineEdit*>(QStringLiteral("insurerName")), QStringLiteral("Caixa dos Bancários"));
    // Both POSTs carry the same key, so the service can recognise the second as a repeat and store
    // one insurer.
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, QStringLiteral("Salvar"), "POST", route));
    ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Cancelar")));
    // Five and one make six; a seventh entry would mean the repeated save was stored as an insurer
    // of its own.
    ASSERT_TRUE(waitUntil([tab] {
        return tab->state().status() == LoadStatus::ready && tab->state().value()->size() == 6;
    })) << "the list read again holds the insurer once";
    EXPECT_FALSE(notices().contains(QStringLiteral("Convênio salvo")));
}

// The fields wait while the save travels (typing then would close unsaved); a refusal gives them back.
TEST_F(InsurersSettingsTest, TheFormsFieldsWaitForItsSaveAndARefusalGivesThemBack)
{
    HealthInsurersSettingsTab* tab = openTab();
    tab->openForm(std::nullopt);
    auto* dialog = visibleDialog<HealthInsurerFormDialog>();
    ASSERT_TRUE(dialog);
    // The refusal is in place before "Salvar" is pressed, so it is what answers the first save.
    service().replace("POST", "/v1/settings/health-insurers",
        FakeAnswer::json(QJsonObject { { "message", "Já existe um convênio com esse nome." } }, 422));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("insurerName"));
    type(name, QStringLiteral("Caixa dos Bancários"));
    click(dialog, QStringLiteral("Salvar"));
    // Read with no wait after the press, because the refusal will enable the field again as soon
    // as it is in.
    EXPECT_FALSE(name->isEnabled());
    grabDialogToPng(dialog, "insurer_form_saving");
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Já existe um convênio com esse nome."); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(name->isEnabled());
    // The typing has to survive, so the user can correct the name instead of starting over.
    EXPECT_EQ(name->text(), u"Caixa dos Bancários");
    // A refusal leaves the dialog open, so the test closes it itself.
    dialog->reject();
}

TEST_F(InsurersSettingsTest, AnOperatorOfTheAnsListFillsTheForm)
{
    HealthInsurersSettingsTab* tab = openTab();
    // Opened on a stored insurer, so the save at the end is a PUT that can be compared with what
    // was there before.
    tab->openForm(insurer(tab, QStringLiteral("Sorriso Pleno Saúde")));
    auto* dialog = visibleDialog<HealthInsurerFormDialog>();
    ASSERT_TRUE(dialog);
    search(dialog->operatorSearch(), QStringLiteral("horiz"));
    // Five letters were typed while the clock stood still and the pause passed once, so "h", "ho"
    // and the other beginnings may not appear as requests.
    const auto operators = service().requestsTo("GET", "/v1/tiss/operators");
    ASSERT_EQ(operators.size(), 1u) << "one request for the whole word";
    EXPECT_EQ(operators.front().queryValue(QStringLiteral("q")), u"horiz");
    // Choosing writes to several fields at once; the name and the CNPJ are checked here, the
    // registry in the request.
    dialog->operatorSearch()->choose(dialog->operatorSearch()->offered().first());
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("insurerName"))->text(),
        u"Cooperativa Odontológica Horizonte Ltda.")
        << "a blank trade name gives the legal one";
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("insurerCnpj"))->text(), u"56.789.012/0001-43");
    grabDialogToPng(dialog, "insurer_form_edit");
    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<HealthInsurerFormDialog>(); }));
    const QJsonObject sent = service().requestsTo("PUT", "/v1/settings/health-insurers/402").front().json().toObject();
    // Only what the operator changed travels; the channel, version and terms left alone are not written again.
    EXPECT_EQ(sent,
        (QJsonObject { { "name", "Cooperativa Odontológica Horizonte Ltda." }, { "ans_registry", "355010" },
            { "cnpj", "56.789.012/0001-43" } }));
    // Read from the store and not from the screen: this shows that keys left out of the request
    // kept their stored values, "webservice" and 45 days.
    const QJsonObject stored = *devService().store().find(QStringLiteral("health_insurers"), QStringLiteral("402"));
    EXPECT_EQ(stored.value(u"billing_channel").toString(), u"webservice");
    EXPECT_EQ(stored.value(u"payment_term_days").toInteger(), 45);
}

TEST_F(InsurersSettingsTest, DeactivatingAndARefusedDeleteKeepTheList)
{
    HealthInsurersSettingsTab* tab = openTab();
    // A double click on "Desativar" (the second button from the right of the first card) sends once.
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("healthInsurersCards"));
    // Worked out once and used for both clicks, so the second lands on the same spot whatever the
    // first has changed.
    const std::optional<QPoint> deactivate = cardPartPoint(*cards, 0, RecordCardDelegate::Part::button, 1);
    ASSERT_TRUE(deactivate);
    // Each press and release of a double click reaches the card.
    for (int press = 0; press < 2; ++press)
        QTest::mouseClick(cards->view()->viewport(), Qt::LeftButton, {}, *deactivate);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Convênio desativado")); }));
    ASSERT_EQ(service().requestsTo("PUT", "/v1/settings/health-insurers/401").size(), 1u);
    // The body holds the switch alone; sending the other fields along could write old values back.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/settings/health-insurers/401").front().json().toObject(),
        (QJsonObject { { "is_active", false } }));
    // A missing is_active would not equal false, so this waits for a value that is really there.
    ASSERT_TRUE(waitUntil([&] { return insurer(tab, QStringLiteral("Odonto Vida")).value(u"is_active") == false; }));

    // The confirmation is answered before deleteInsurer asks for it, so the delete does reach the
    // service and is refused there.
    answers().answerNext(confirmDialogKey, true);
    tab->deleteInsurer(insurer(tab, QStringLiteral("Odonto Vida")));
    // The service's own sentence has to reach the user, because it names the way out: deactivate
    // instead.
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(
            QStringLiteral("Este convênio tem carteirinhas de pacientes. Desative-o em vez de excluir."));
    }));
    EXPECT_EQ(tab->state().value()->size(), 5) << "the list stays as it was";
    // A refused delete is not a failed load, so the page may not turn into its error state.
    EXPECT_EQ(tab->findChild<PageScaffold*>(QStringLiteral("healthInsurersScaffold"))->status(), PageStatus::data);
}

// A switch whose answer was lost may be stored: told as unconfirmed and the insurers read again.
TEST_F(InsurersSettingsTest, ADeactivationWhoseAnswerIsLostIsToldAsUnconfirmedAndTheListIsReadAgain)
{
    HealthInsurersSettingsTab* tab = openTab();
    // Written with a placeholder, so the fault meets whichever insurer the click switches.
    service().injectFault("PUT", "/v1/settings/health-insurers/{id}", { FakeFault::Kind::dropAfterWork });
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("healthInsurersCards"));
    // Card 0 and button 1 are the same place as in the test of the double click.
    const std::optional<QPoint> deactivate = cardPartPoint(*cards, 0, RecordCardDelegate::Part::button, 1);
    ASSERT_TRUE(deactivate);
    QTest::mouseClick(cards->view()->viewport(), Qt::LeftButton, {}, *deactivate);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // The service may well have stored the switch, but without an answer no success may be told.
    EXPECT_FALSE(notices().contains(QStringLiteral("Convênio desativado")));
    EXPECT_TRUE(waitUntil([&] { return insurer(tab, QStringLiteral("Odonto Vida")).value(u"is_active") == false; }))
        << "the list read again shows what the service stored";
}

// Under the code the cell edits, a long TUSS term takes a second line before it is cut.
TEST_F(InsurersSettingsTest, ALongTussTermWrapsOntoASecondLineUnderItsCode)
{
    // Changed before the prices are opened, so the long term comes with the first read. The
    // record's id joins insurer and service: 401-102.
    devService().store().update(QStringLiteral("health_insurer_prices"), QStringLiteral("401-102"),
        { { "tuss_term", "Profilaxia: polimento coronário e remoção de placa bacteriana em arcada completa" } });
    HealthInsurerPricesView* view = openOdontoVidaPrices();
    ASSERT_TRUE(view);
    // One picture serves both cells, so they are compared in the same state of the window.
    const QImage shown = window().grab().toImage();
    // How many pixel rows of the TUSS cell hold ink.
    const auto inkRows = [&](const QString& procedureId) {
        const QRect cell = view->table()->cellRect(procedureId, QStringLiteral("tuss"));
        // The cell's rectangle counts from the table's viewport, while the picture shows the whole
        // window; unmapped, the wrong area would be measured.
        const QRect inWindow(view->table()->view()->viewport()->mapTo(&window(), cell.topLeft()), cell.size());
        return inkRowsIn(shown, inWindow);
    };
    const int shortTerm = inkRows(QStringLiteral("101"));
    const int longTerm = inkRows(QStringLiteral("102"));
    // Guards the comparison below: if the first area were blank, any ink at all in the second
    // could pass for a second line.
    EXPECT_GT(shortTerm, 0);
    // The margin of 8 rows leaves room for accents and descenders within one line. With 20 rows
    // for the short term, the long one has to reach 28.
    EXPECT_GE(longTerm, shortTerm + 8) << "a second line of the term";
    grabToPng(&window(), "insurer_prices_long_term");
}

// A long service name goes on to a second line, in the table and on the narrow cards, before it is cut.
TEST_F(InsurersSettingsTest, ALongServiceNameWrapsOntoASecondLine)
{
    // The name belongs to the service and not to its price, so it is changed in the procedures;
    // the price rows show it as their label.
    devService().store().update(QStringLiteral("procedures"), QStringLiteral("102"),
        { { "name",
            "Raspagem supragengival e polimento coronário com aplicação tópica de flúor em arcada completa" } });
    HealthInsurerPricesView* view = openOdontoVidaPrices();
    ASSERT_TRUE(view);
    // Each widget is drawn by itself here, so the rectangles already fit the picture and need no
    // mapping.
    const auto inkRows = [](QWidget* widget, const QRect& area) { return inkRowsIn(widget->grab().toImage(), area); };
    QWidget* cells = view->table()->view()->viewport();
    const int shortName
        = inkRows(cells, view->table()->cellRect(QStringLiteral("101"), QStringLiteral("procedure_label")));
    const int longName
        = inkRows(cells, view->table()->cellRect(QStringLiteral("102"), QStringLiteral("procedure_label")));
    grabToPng(&window(), "insurer_prices_long_name_1366");
    EXPECT_GT(shortName, 0);
    EXPECT_GE(longName, shortName + 8) << "a second line of the name";

    // Below 600 px the page changes to cards, so 560 puts the same services into the other layout.
    resizeWindow(560, 700);
    settleLayouts();
    ASSERT_TRUE(view->cards()->isVisible());
    QListView* list = view->cards()->view();
    // Searches the list's own model by the record's id, so it does not assume an order of the
    // cards. An id that is missing gives an empty rectangle.
    const auto cardOf = [list](const char* id) {
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data(JsonRecordModel::RecordRole).toJsonObject().value(u"procedure_id").toString()
                == QLatin1String(id))
                return list->visualRect(index);
        }
        return QRect();
    };
    // The head of the card, above its links.
    const auto head = [](QRect card) {
        // Cuts the card down to the area of its title: the lowest 24 px go, then 60 on the left
        // and 120 on the right. A card 500 px wide leaves 320. Marks outside the title would
        // otherwise add ink rows of their own.
        card.setHeight(RecordCardDelegate::cardHeight - 24);
        return card.adjusted(60, 0, -120, 0);
    };
    const int shortCard = inkRows(list->viewport(), head(cardOf("101")));
    const int longCard = inkRows(list->viewport(), head(cardOf("102")));
    grabToPng(&window(), "insurer_prices_long_name_560");
    EXPECT_GE(longCard, shortCard + 8) << "the card's title takes a second line";
}

TEST_F(InsurersSettingsTest, APriceLeftAndATickAtOnceReachTheServiceInOrder)
{
    HealthInsurersSettingsTab* tab = openTab();
    tab->openPrices(insurer(tab, QStringLiteral("Odonto Vida")));
    HealthInsurerPricesView* view = tab->pricesView();
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([view] { return view->state().status() == LoadStatus::ready; }));
    // The view is loaded by hand here instead of by the helper, because the pictures and the count
    // come before any editing.
    EXPECT_EQ(view->findChild<CountBadge*>(QStringLiteral("insurerPricesCount"))->label(), u"5 serviços na tabela");
    grabToPng(&window(), "insurer_prices");
    resizeWindow(1024, 700);
    grabToPng(&window(), "insurer_prices_1024");
    // An amount read in part reads wrong: the money columns keep theirs whole, the table scrolling sideways.
    QTableView* table = view->findChild<DataTable*>(QStringLiteral("insurerPricesTable"))->view();
    const auto* names = qobject_cast<TissTwoLineDelegate*>(table->itemDelegateForColumn(0));
    EXPECT_TRUE(names && names->strongFirstLine()) << "the service's name in semi-bold";
    const QFontMetrics metrics(table->font());
    for (const int column : { 2, 4 }) {
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const QString amount = table->model()->index(row, column).data().toString();
            // An empty text is 0 px wide and would pass the width check, so it is ruled out first.
            ASSERT_FALSE(amount.isEmpty());
            // The column needs the text's width and 32 px more: an amount 70 px wide asks for at
            // least 102.
            EXPECT_GE(table->columnWidth(column), metrics.horizontalAdvance(amount) + 32) << amount.toStdString();
        }
    }

    // The first save answers late: the second waits for it.
    service().replace("PUT", "/v1/settings/health-insurers/401/prices/103", [](const RecordedRequest& request) {
        QJsonObject price = request.json().toObject();
        // The two saves are told apart by their keys: the price carries price_cents, the tick does
        // not. The price is answered after 1500 ms and the tick at once, so a tick sent too early
        // would show up as a second request in the meantime.
        const bool first = price.contains(u"price_cents");
        // Put into both answers. The tick's body has no price, and an answer without one could
        // take the new price out of the row again.
        price.insert("price_cents", 21000);
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "price", price } });
        return first ? answer.after(1500ms) : answer;
    });
    // The third row is service 103; its label is checked so that a changed order fails here and
    // not somewhere below.
    const QJsonObject row = view->state().value()->at(2);
    ASSERT_EQ(row.value(u"procedure_label").toString(), u"Restauração em resina");
    view->editCell(
        row, QStringLiteral("price"), view->table()->cellRect(QStringLiteral("103"), QStringLiteral("price")));
    ASSERT_TRUE(view->priceEditor());
    // The digits are read as cents: 21000 stands for 210,00.
    type(view->priceEditor(), QStringLiteral("21000"));
    EXPECT_EQ(view->priceEditor()->text(), formatCents(21000));
    // Moving the focus to the table is what leaves the price field and sends it; no key is
    // pressed.
    view->table()->view()->setFocus();
    // The tick opens no field, so it needs no rectangle. It follows directly on the price, with no
    // wait between them.
    view->editCell(row, QStringLiteral("authorization"), {});
    ASSERT_TRUE(waitUntil(
        [this] { return !service().requestsTo("PUT", "/v1/settings/health-insurers/401/prices/103").empty(); }));
    // Read as soon as the first request shows, well inside its 1500 ms.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/settings/health-insurers/401/prices/103").size(), 1u)
        << "the tick waits for the price";
    ASSERT_TRUE(waitUntil(
        [this] { return service().requestsTo("PUT", "/v1/settings/health-insurers/401/prices/103").size() == 2; }));
    const auto puts = service().requestsTo("PUT", "/v1/settings/health-insurers/401/prices/103");
    // Each save carries just its own key, so neither can overwrite what the other changed.
    EXPECT_EQ(puts.at(0).json().toObject(), (QJsonObject { { "price_cents", 21000 } }));
    EXPECT_EQ(puts.at(1).json().toObject(), (QJsonObject { { "requires_authorization", true } }));
    // Waits for the second answer to land in the row, not just for its request to be sent.
    ASSERT_TRUE(waitUntil([view] {
        return view->state().value()->at(2).value(u"price").toObject().value(u"requires_authorization") == true;
    }));
}

// A price saved or taken out whose answer was lost may be stored: told as unconfirmed, never as refused.
TEST_F(InsurersSettingsTest, APriceWriteWhoseAnswerIsLostIsToldAsUnconfirmed)
{
    HealthInsurerPricesView* view = openOdontoVidaPrices();
    service().injectFault("PUT", "/v1/settings/health-insurers/401/prices/102", { FakeFault::Kind::dropAfterWork });
    // Goes in as the text of the cell and has to become 15000 cents, the number the row is checked
    // for below.
    view->commitPrice(QStringLiteral("102"), QStringLiteral("R$ 150,00"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains(QStringLiteral("Não foi possível salvar.")));
    // The service took the price: the row reads it back rather than keeping the one of before.
    EXPECT_TRUE(waitUntil([view] { return insurerPriceOfRow(view, 1) == 15000; }));

    // The same sentence has already been told for the save above. Only notices after this mark
    // count for the removal.
    const int before = newestNotice();
    service().injectFault("DELETE", "/v1/settings/health-insurers/401/prices/101", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    // The first row is service 101, the one the fault was set for.
    view->remove(view->state().value()->front());
    ASSERT_TRUE(waitUntil([&] { return noticesSince(before).contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains(QStringLiteral("Não foi possível tirar da tabela.")));
    // The service stays in the list with a null price, so the row is still there to be read.
    EXPECT_TRUE(waitUntil([view] { return view->state().value()->front().value(u"price").isNull(); }))
        << "the service took the removal: the row is out of the table";
}

TEST_F(InsurersSettingsTest, BackToThePriceOfBeforeIsSentWhileAnotherIsOnItsWay)
{
    HealthInsurersSettingsTab* tab = openTab();
    tab->openPrices(insurer(tab, QStringLiteral("Odonto Vida")));
    HealthInsurerPricesView* view = tab->pricesView();
    ASSERT_TRUE(waitUntil([view] { return view->state().status() == LoadStatus::ready; }));
    // The delay of 300 ms keeps the first save on its way while the other three prices are
    // committed.
    service().replace("PUT", "/v1/settings/health-insurers/401/prices/102", [](const RecordedRequest& request) {
        return FakeAnswer::json(QJsonObject { { "price", request.json().toObject() } }).after(300ms);
    });
    // Four commits make two requests. 200 is sent. 140 equals the stored price but still has to
    // go, because 200 would otherwise win. The second 140 repeats the last price asked for, and
    // the empty text gives no price, so neither is sent.
    view->commitPrice(QStringLiteral("102"), QStringLiteral("R$ 200,00"));
    view->commitPrice(QStringLiteral("102"), QStringLiteral("R$ 140,00"));
    view->commitPrice(QStringLiteral("102"), QStringLiteral("R$ 140,00"));
    view->commitPrice(QStringLiteral("102"), QString());
    ASSERT_TRUE(waitUntil(
        [this] { return service().requestsTo("PUT", "/v1/settings/health-insurers/401/prices/102").size() == 2; }));
    const auto puts = service().requestsTo("PUT", "/v1/settings/health-insurers/401/prices/102");
    EXPECT_EQ(puts.at(1).json().toObject().value(u"price_cents").toInteger(), 14000)
        << "the stored 140 is asked for again after 200";
    // The row has to end on the last price asked for and not on the 200 answered before it.
    ASSERT_TRUE(waitUntil([view] { return insurerPriceOfRow(view, 1) == 14000; }));
}

TEST_F(InsurersSettingsTest, VoltarSendsTheSavesStillWaitingBeforeTheTableGoes)
{
    HealthInsurersSettingsTab* tab = openTab();
    tab->openPrices(insurer(tab, QStringLiteral("Odonto Vida")));
    // The view is destroyed once the tab lets it go. QPointer then turns null, where a plain
    // pointer would dangle.
    QPointer<HealthInsurerPricesView> view = tab->pricesView();
    ASSERT_TRUE(waitUntil([view] { return view->state().status() == LoadStatus::ready; }));
    service().replace("PUT", "/v1/settings/health-insurers/401/prices/103", [](const RecordedRequest& request) {
        const QJsonObject price = request.json().toObject();
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "price", price } });
        // Only the first price is slow; that is enough to keep what follows waiting at the moment
        // of leaving.
        return price.value(u"price_cents") == 21000 ? answer.after(300ms) : answer;
    });
    const QJsonObject row = view->state().value()->at(2);
    // Three edits in three stages: this price is on its way, the tick waits behind it, and the
    // 25000 below is typed in a field still open.
    view->commitPrice(QStringLiteral("103"), QStringLiteral("R$ 210,00"));
    view->editCell(row, QStringLiteral("authorization"), {});
    view->editCell(
        row, QStringLiteral("price"), view->table()->cellRect(QStringLiteral("103"), QStringLiteral("price")));
    ASSERT_TRUE(view->priceEditor());
    type(view->priceEditor(), QStringLiteral("25000"));

    // Looked up before leaving, because the button belongs to the view and goes with it.
    auto* back = view->findChild<QAbstractButton*>(QStringLiteral("insurerPricesBack"));
    EXPECT_EQ(qobject_cast<AppIconButton*>(back)->iconName(), u"arrow_back");
    back->click();
    EXPECT_EQ(tab->pricesView(), view.data()) << "the table stays while its saves are on their way";
    // Locked while leaving, so a second press cannot start it again.
    EXPECT_FALSE(back->isEnabled());
    // From here on the view and its button may be gone; what follows reads only the service's
    // requests.
    ASSERT_TRUE(waitUntil([tab] { return !tab->pricesView(); }));
    const auto puts = service().requestsTo("PUT", "/v1/settings/health-insurers/401/prices/103");
    // The order counts as well as the number: the tick at position 1, the price from the open
    // field last.
    ASSERT_EQ(puts.size(), 3u);
    EXPECT_EQ(puts.at(1).json().toObject(), (QJsonObject { { "requires_authorization", true } }));
    EXPECT_EQ(puts.at(2).json().toObject(), (QJsonObject { { "price_cents", 25000 } }))
        << "the price typed and not left goes too";
}

TEST_F(InsurersSettingsTest, ASaveRefusedWhileLeavingKeepsTheTableWithTheReason)
{
    HealthInsurersSettingsTab* tab = openTab();
    tab->openPrices(insurer(tab, QStringLiteral("Odonto Vida")));
    QPointer<HealthInsurerPricesView> view = tab->pricesView();
    ASSERT_TRUE(waitUntil([view] { return view->state().status() == LoadStatus::ready; }));
    // Refuses only the tick. The price before it is accepted after 300 ms, so the refusal comes
    // while the view is already trying to close.
    service().replace("PUT", "/v1/settings/health-insurers/401/prices/103", [](const RecordedRequest& request) {
        if (request.json().toObject().contains(u"requires_authorization"))
            return FakeAnswer::json(QJsonObject { { "message", "Serviço fora do contrato." } }, 422);
        return FakeAnswer::json(QJsonObject { { "price", request.json().toObject() } }).after(300ms);
    });
    const QJsonObject row = view->state().value()->at(2);
    view->commitPrice(QStringLiteral("103"), QStringLiteral("R$ 210,00"));
    view->editCell(row, QStringLiteral("authorization"), {});
    auto* back = view->findChild<QAbstractButton*>(QStringLiteral("insurerPricesBack"));
    back->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Serviço fora do contrato.")); }));
    // The QPointer shows that the view was not destroyed, before anything is read through it.
    ASSERT_TRUE(view);
    EXPECT_EQ(tab->pricesView(), view.data());
    // The lock has to come off after the refusal, or there would be no way out of the table.
    EXPECT_TRUE(back->isEnabled());
    // Compared with true because the key may be false or missing; either way the refused tick is
    // not shown as stored.
    EXPECT_NE(view->state().value()->at(2).value(u"price").toObject().value(u"requires_authorization"), true);

    back->click();
    // Checked without a wait: the refused tick is not kept for another try, so the second press
    // closes at once.
    EXPECT_FALSE(tab->pricesView()) << "nothing left to wait for";
}

// The field opened over a service's price goes with its row as the table scrolls; a row scrolled out of sight
// with the keyboard in its field is leaving it, and sends the typed price once. Escape drops the typing.
TEST_F(InsurersSettingsTest, APriceFieldScrollsWithItsRowAndEscapeDropsTheTyping)
{
    HealthInsurersSettingsTab* tab = openTab();
    // Set before the prices are opened; forty rows are enough to scroll the first one out of
    // sight.
    serveManyPrices(service(), 40);
    tab->openPrices(insurer(tab, QStringLiteral("Odonto Vida")));
    HealthInsurerPricesView* view = tab->pricesView();
    ASSERT_TRUE(view && waitUntil([view] { return view->state().status() == LoadStatus::ready; }));
    settleLayouts();
    // Asked anew at each use, because both scrolling and resizing move the cell.
    const auto cell = [view] { return view->table()->cellRect(QStringLiteral("p1"), QStringLiteral("price")); };
    // Opens the field by a real click on the cell. The QPointer follows a field that may be
    // deleted when it closes.
    const auto openField = [&]() -> QPointer<InlinePriceCell> {
        QTest::mouseClick(view->table()->view()->viewport(), Qt::LeftButton, {}, cell().center());
        return view->priceEditor();
    };
    const auto overItsCell = [&](const InlinePriceCell* field) {
        // The cell is mapped into the view, so that its centre and the field's geometry can be
        // compared.
        const QPoint centre = view->table()->view()->viewport()->mapTo(view, cell().center());
        // Two pixels in all are allowed between the centres: one across and one down passes, two
        // across and one down does not.
        return field && field->isVisible() && (field->geometry().center() - centre).manhattanLength() <= 2;
    };
    QPointer<InlinePriceCell> field = openField();
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasFocus());
    retype(field, QStringLiteral("99900"));
    // Resized while the field is open with typing in it, so it has to follow its cell without
    // being opened again.
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        EXPECT_TRUE(waitUntil([&] { return overItsCell(field); })) << "over its cell as the columns change";
        settleLayouts();
        grabToPng(&window(), QStringLiteral("insurer_price_field_%1").arg(size.width()));
    }
    QTest::keyClick(field, Qt::Key_Escape);
    // The field may be deleted or merely hidden; both count as closed.
    EXPECT_TRUE(!field || !field->isVisible());
    EXPECT_FALSE(view->priceEditor());
    EXPECT_EQ(insurerPriceOfRow(view, 0), 1000);

    field = openField();
    ASSERT_TRUE(field);
    // A field opened again starts from the stored price, 1000, and not from the 99900 dropped by
    // Escape.
    EXPECT_EQ(field->text(), formatCents(1000)) << "the typing dropped does not come back";
    retype(field, QStringLiteral("45678"));
    QScrollBar* scroll = view->table()->view()->verticalScrollBar();
    // The range has to go beyond 40 for the two steps to differ: 20 moves the first row a little,
    // the maximum takes it away.
    ASSERT_GT(scroll->maximum(), 40) << "the table scrolls its rows";
    const QRect before = field->geometry();
    scroll->setValue(20);
    EXPECT_TRUE(overItsCell(field)) << "over its row's cell still";
    EXPECT_LT(field->geometry().top(), before.top());
    // Scrolling alone does not count as leaving while the row is still in sight.
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/settings/health-insurers/401/prices/p1").empty());

    // No key is pressed from here on: the row going out of sight is what sends the price.
    scroll->setValue(scroll->maximum());
    ASSERT_TRUE(waitUntil([view] { return insurerPriceOfRow(view, 0) == 45678; }));
    const auto puts = service().requestsTo("PUT", "/v1/settings/health-insurers/401/prices/p1");
    ASSERT_EQ(puts.size(), 1u) << "Escape sent nothing, leaving once";
    EXPECT_EQ(puts.front().json().toObject(), (QJsonObject { { "price_cents", 45678 } }));
    EXPECT_TRUE(!field || !field->isVisible()) << "the field left with its row";
}

// While a price is on its way, the field opened again shows that price: left untouched it sends nothing, and
// the earlier answer landing late neither puts the stored price back nor touches a price being typed.
TEST_F(InsurersSettingsTest, APriceAnsweredLateLeavesTheFieldOpenedAfterItAlone)
{
    ManualNoticeClock noticeClock; // the notices stay until the answers are in
    // The cast hands the clock over as the interface the provider is declared with.
    scope().overrideWithValue(appNoticeClockProvider, static_cast<AppNoticeClock&>(noticeClock));
    HealthInsurersSettingsTab* tab = openTab();
    tab->openPrices(insurer(tab, QStringLiteral("Odonto Vida")));
    HealthInsurerPricesView* view = tab->pricesView();
    ASSERT_TRUE(view && waitUntil([view] { return view->state().status() == LoadStatus::ready; }));
    settleLayouts();
    const QString path = QStringLiteral("/v1/settings/health-insurers/401/prices/103");
    service().replace("PUT", path, [](const RecordedRequest& request) {
        const QJsonObject price = request.json().toObject();
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "price", price } });
        // Only the answer to 21000 is slow, which leaves 1500 ms to open the field twice more;
        // 25000 is answered at once.
        return price.value(u"price_cents") == 21000 ? answer.after(1500ms) : answer;
    });
    const auto openField = [view] {
        const QRect cell = view->table()->cellRect(QStringLiteral("103"), QStringLiteral("price"));
        QTest::mouseClick(view->table()->view()->viewport(), Qt::LeftButton, {}, cell.center());
        return QPointer<InlinePriceCell>(view->priceEditor());
    };
    QPointer<InlinePriceCell> field = openField();
    ASSERT_TRUE(field);
    retype(field, QStringLiteral("21000"));
    QTest::keyClick(field, Qt::Key_Return);
    // The price has to be on its way before the field is opened again, or the next check would not
    // meet its case.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", path).size() == 1; }));

    field = openField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), formatCents(21000)) << "the price asked for, not the stored one";
    // Return on an untouched field: it shows 21000, which is already asked for, so no request may
    // follow.
    QTest::keyClick(field, Qt::Key_Return);
    field = openField();
    ASSERT_TRUE(field);
    retype(field, QStringLiteral("25000"));
    // This notice marks the landing of the first answer, while 25000 is typed and not yet sent.
    ASSERT_TRUE(waitUntil([this] { return notices().count(QStringLiteral("Tabela do convênio atualizada")) == 1; }));
    // The row takes the answered price although the open field shows another one.
    EXPECT_EQ(insurerPriceOfRow(view, 2), 21000);
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isVisible() && field->hasFocus());
    EXPECT_EQ(field->text(), formatCents(25000)) << "the answer leaves the typing alone";
    EXPECT_EQ(service().requestsTo("PUT", path).size(), 1u) << "the untouched field sent nothing";

    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([view] { return insurerPriceOfRow(view, 2) == 25000; }));
    const auto puts = service().requestsTo("PUT", path);
    // The field was opened three times and two prices were sent, as the untouched one adds
    // nothing.
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(puts.back().json().toObject(), (QJsonObject { { "price_cents", 25000 } }));
}

// On a page a side panel narrows below 600 px, each service of the price table is a card: its price typed over
// its link reaches the service as the table's cell does, and its TUSS code, password and guide type stay in view.
TEST_F(InsurersSettingsTest, TheNarrowPriceTableEditsFromItsCards)
{
    // Called once for all widths, so the tab is built by hand in the loop instead of through
    // openTab.
    session();
    for (const SidePanelWidth& width : sidePanelWidths) {
        // Names the width in a failure, which would otherwise look the same in each round.
        SCOPED_TRACE(width.besidePage);
        resizeWindow(width.window, width.window == 1024 ? 700 : 768);
        auto* tab = showBeside(new HealthInsurersSettingsTab, width.besidePage);
        ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
        tab->openPrices(insurer(tab, QStringLiteral("Odonto Vida")));
        HealthInsurerPricesView* view = tab->pricesView();
        ASSERT_TRUE(view);
        ASSERT_TRUE(waitUntil([view] { return view->state().status() == LoadStatus::ready; }));
        settleLayouts();
        // Exactly one of the two layouts may show, and isCompact decides which.
        EXPECT_EQ(view->cards()->isVisible(), view->isCompact());
        EXPECT_EQ(view->table()->isVisible(), !view->isCompact());
        grabToPng(view, QStringLiteral("insurer_prices_beside_panel_%1").arg(view->width()));
        // Wide pages are done after the check of the layout; what follows needs the cards.
        if (!view->isCompact())
            continue;
        const QJsonObject row = view->state().value()->at(2);
        ASSERT_EQ(row.value(u"procedure_label").toString(), u"Restauração em resina");
        // The row is found by id in the source model and then mapped, because the list shows a
        // proxy whose rows may stand elsewhere.
        const QModelIndex index = view->cards()->proxy()->mapFromSource(
            view->cards()->model()->index(*view->cards()->model()->rowOfId(QStringLiteral("103")), 0));
        // The click below lands in the viewport, so the card has to be scrolled into it first.
        view->cards()->view()->scrollTo(index);
        for (const char* key : { "tuss", "price", "authorization", "guide_type" })
            EXPECT_FALSE(view->cards()->delegate()->linkRect(index, QString::fromLatin1(key)).isEmpty()) << key;
        const QRect price = view->cards()->delegate()->linkRect(index, QStringLiteral("price"));
        QTest::mouseClick(view->cards()->view()->viewport(), Qt::LeftButton, {}, price.center());
        ASSERT_TRUE(view->priceEditor());
        EXPECT_GE(view->priceEditor()->height(), 30);
        // Another price each time: the one stored before sends nothing.
        const int cents = 23500 + width.besidePage;
        retype(view->priceEditor(), QString::number(cents));
        QTest::keyClick(view->priceEditor(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil(
            [this] { return !service().requestsTo("PUT", "/v1/settings/health-insurers/401/prices/103").empty(); }));
        // back() is the newest request, and its body holds the price alone, as with the table's
        // cell.
        EXPECT_EQ(service().requestsTo("PUT", "/v1/settings/health-insurers/401/prices/103").back().json().toObject(),
            (QJsonObject { { "price_cents", cents } }));
        // The card shows the stored price once the service has answered, as the table's row does.
        const int shownRow = *view->cards()->model()->rowOfId(QStringLiteral("103"));
        EXPECT_TRUE(waitUntil([&] {
            return jsonWholePart(
                       view->cards()->model()->record(shownRow).value(u"price").toObject().value(u"price_cents"))
                == cents;
        }));
        // Without this the next width would find the old request at once, and its wait would pass
        // before anything was sent.
        service().clearRequests();
    }
}

// Someone who may not change the settings reads each service's TUSS code with its term after it on one line.
TEST_F(InsurersSettingsTest, WithoutTheRightTheTussCodeAndTermReadOnOneLine)
{
    HealthInsurersSettingsTab* tab = openTab();
    // The right goes before the prices are opened, so the view is built for someone who may only
    // read.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.view" } } });
    QCoreApplication::processEvents();
    tab->openPrices(insurer(tab, QStringLiteral("Odonto Vida")));
    HealthInsurerPricesView* view = tab->pricesView();
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([view] { return view->state().status() == LoadStatus::ready; }));
    const JsonRecordModel* model = view->table()->model();
    int column = -1;
    // The column is found by its key, so the test holds wherever the TUSS column stands; -1
    // remains if there is none and fails below.
    for (int i = 0; i < model->columnCount(); ++i) {
        if (model->column(i).key == u"tuss")
            column = i;
    }
    ASSERT_GE(column, 0);
    int checked = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QJsonObject price = model->record(row).value(u"price").toObject();
        const QString code = price.value(u"tuss_code").toString();
        const QString term = price.value(u"tuss_term").toString();
        // A row without a code or a term has nothing to join and is passed over.
        if (code.isEmpty() || term.isEmpty())
            continue;
        EXPECT_EQ(model->index(row, column).data().toString(), code + QStringLiteral(" · ") + term);
        ++checked;
    }
    // If all rows were passed over, the loop would succeed without comparing anything.
    EXPECT_GT(checked, 0) << "the demo clinic's table has codes with their terms";
}
