// The clinic data tab and its address block against the development service: what is shown and saved, a
// failed load that never saves blanks over the clinic's record, the postcode rule every address block
// shares, and the marketing consent switch.

#include "core/api/http_client.h"
#include "core/diagnostics/error_message.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/page/error_state.h"
#include "features/patients/services/cep_lookup_service.h"
#include "features/settings/address_fields.h"
#include "features/settings/widgets/clinic_data_tab.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Each test shows a clinic data tab, or an address block alone, on a service that runs beside it.
// Answers are swapped with service().replace() before the widget asks for them, and saves are
// judged by the requests the service recorded, not by what the form believes it sent. Postcode
// lookups go to the same service, so they can be swapped and counted in the same way.
class ClinicDataTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because scope() and service(), used below, belong to it.
        ScreenTest::SetUp();
        // The postcode lookups go to the development service's stand-in of the public services.
        scope().overrideWith(cepLookupServiceProvider, [this](ProviderScope& s) {
            // Both bases keep the origin's host and port and differ in the path alone, so a
            // request's path tells which source was asked. For CEP 30130010 the primary is asked
            // at /dev/postcode/primary/ws/30130010/json, the route the tests replace.
            QUrl primary = service().origin();
            primary.setPath(QStringLiteral("/dev/postcode/primary"));
            QUrl fallback = service().origin();
            fallback.setPath(QStringLiteral("/dev/postcode/fallback"));
            return std::make_unique<CepLookupService>(
                s.read(httpClientProvider), CepServiceBases { primary, fallback });
        });
        // Comes after the override, so whatever the session and the tests build later finds the
        // lookup service already replaced.
        session();
    }

    // Returns once the first load is over, whether it succeeded or failed; a test that needs the
    // record also waits for organization().hasValue(). The check is an EXPECT because gtest's
    // ASSERT macros can't be used in a function that returns a value.
    ClinicDataTab* openTab()
    {
        auto* tab = show(new ClinicDataTab);
        EXPECT_TRUE(waitUntil([tab] { return tab->hasFinishedFirstLoad(); }));
        return tab;
    }

    // Searches the whole tree under root by object name and gives null when nothing matches. The
    // tests use the result without a check, so the names must be those the tab sets.
    static QLineEdit* field(QWidget* root, const char* name)
    {
        return root->findChild<QLineEdit*>(QLatin1String(name));
    }

    // The body of the latest save, or nullopt when none was sent, which keeps "no save" apart from
    // a save with an empty body.
    std::optional<QJsonObject> lastOrganizationWrite() const
    {
        // The cast lets this const method call service(), which is only read from here.
        const auto writes = const_cast<ClinicDataTest*>(this)->service().requestsTo("PUT", "/v1/settings/organization");
        if (writes.empty())
            return std::nullopt;
        return writes.back().json().toObject();
    }
};

} // namespace

TEST_F(ClinicDataTest, ShowsTheRecordAndSavesWhatIsShown)
{
    // One tab goes through two saves: the first with two fields changed, the second with the
    // address emptied. The later checks count on the first save being the only PUT before them.
    ClinicDataTab* tab = openTab();
    EXPECT_EQ(field(tab, "clinicName")->text(), u"Clínica Demonstração");
    EXPECT_EQ(field(tab, "clinicPhone")->text(), u"(11) 3000-0000") << "a landline in its own form";
    EXPECT_EQ(field(tab, "clinicDocument")->text(), u"12.345.678/0001-95");
    EXPECT_EQ(field(tab, "clinicTimezone")->text(), u"Horário de Brasília (UTC-03:00)");
    AddressFields* address = tab->addressFields();
    ASSERT_TRUE(address);
    EXPECT_EQ(address->cep()->text(), u"01310-100");
    EXPECT_EQ(address->street()->text(), u"Avenida Paulista");
    grabToPng(&window(), "clinic_data");

    // Typed as bare digits. The body must carry the same eleven digits, while the untouched
    // document goes back with its punctuation.
    retype(field(tab, "clinicPhone"), QStringLiteral("21987654321"));
    retype(address->complement(), QStringLiteral("Conjunto 42"));
    click(tab, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Configurações salvas")); }));
    // With no write the empty object stands in, so the checks below fail with a message instead of
    // reading an empty optional.
    const QJsonObject sent = lastOrganizationWrite().value_or(QJsonObject());
    EXPECT_EQ(sent.value(u"name").toString(), u"Clínica Demonstração");
    EXPECT_EQ(sent.value(u"phone").toString(), u"21987654321") << "the digits as typed, the shape the service keeps";
    EXPECT_EQ(sent.value(u"document").toString(), u"12.345.678/0001-95");
    const QJsonObject written = sent.value(u"address").toObject();
    EXPECT_EQ(written.value(u"cep").toString(), u"01310-100") << "the CEP left alone goes back as stored";
    EXPECT_EQ(written.value(u"complement").toString(), u"Conjunto 42");
    // The one-line form is built from the parts: street, number and complement joined by commas,
    // then "city - state", then the CEP. The new complement shows up here too, so the line is
    // rebuilt on saving and not carried over from the record.
    EXPECT_EQ(written.value(u"full").toString(), u"Avenida Paulista, 1000, Conjunto 42, São Paulo - SP, CEP 01310-100");
    EXPECT_FALSE(sent.contains(u"settings")) << "the settings are not this form's";

    // A blank block clears the address rather than writing an empty one.
    for (QLineEdit* edit : { address->cep(), address->street(), address->number(), address->complement(),
             address->neighborhood(), address->city(), address->state() })
        edit->clear();
    click(tab, QStringLiteral("Salvar"));
    // Waits for the second PUT and not for the notice, since the first save has already shown the
    // same text.
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("PUT", "/v1/settings/organization").size() == 2; }));
    // A missing key reads as undefined in Qt, for which isNull() is false, so this passes only
    // when the body holds an explicit null.
    EXPECT_TRUE(lastOrganizationWrite()->value(u"address").isNull());
}

TEST_F(ClinicDataTest, AFailedLoadNeverSavesABlankRecord)
{
    // Replaced before the tab opens, because opening it starts the load.
    service().replace(
        "GET", "/v1/settings/organization", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    // The first load counts as finished here although it failed, so openTab() returns as usual.
    ClinicDataTab* tab = openTab();
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().first().startsWith(QStringLiteral("Erro ao carregar: ")));
    auto* error = tab->findChild<ErrorState*>();
    ASSERT_TRUE(error && error->isVisible());
    EXPECT_FALSE(button(tab, QStringLiteral("Salvar"))) << "nothing to save over the clinic's record";
    // Called directly, since there is no button to click: save() itself has to refuse while no
    // record is loaded.
    tab->save();
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/settings/organization").empty());

    // The same route now answers with a record, so the retry in the same tab can succeed.
    service().replace("GET", "/v1/settings/organization",
        FakeAnswer::json(QJsonObject { { "organization", QJsonObject { { "id", 1 }, { "name", "De volta" } } } }));
    click(tab, QStringLiteral("Tentar novamente"));
    // The first load finished long ago, so the retry is followed by the record's arrival instead.
    ASSERT_TRUE(waitUntil([tab] { return tab->organization().hasValue(); }));
    EXPECT_EQ(field(tab, "clinicName")->text(), u"De volta");
    EXPECT_TRUE(button(tab, QStringLiteral("Salvar")));
}

// Stored phones and documents show in their masks (a phone stored with the country code as the national
// number); a record without a time zone shows no time zone box, and an address kept as plain text fills the
// street.
TEST_F(ClinicDataTest, StoredValuesShowInTheirMasks)
{
    // Thirteen digits starting with 55 lose the country code: 5511987654321 shows as (11)
    // 98765-4321. Ten digits are grouped as a landline, 1133334444 as (11) 3333-4444. A document
    // of 11 digits takes the CPF mask and one of 14 the CNPJ mask. The null address must leave the
    // street empty.
    const struct
    {
        const char* phone;
        const char* document;
        QJsonValue address;
        const char* shownPhone;
        const char* shownDocument;
        const char* shownStreet;
    } cases[] = {
        { "5511987654321", "12345678909", QJsonValue(), "(11) 98765-4321", "123.456.789-09", "" },
        { "1133334444", "12345678000195", QStringLiteral("Rua Velha, 10"), "(11) 3333-4444", "12.345.678/0001-95",
            "Rua Velha, 10" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        // Has to precede openTab(), as each round's tab loads the record once when it opens.
        service().replace("GET", "/v1/settings/organization",
            FakeAnswer::json(QJsonObject { { "organization",
                QJsonObject { { "id", 1 }, { "name", "Clínica" }, { "phone", c.phone }, { "document", c.document },
                    { "address", c.address } } } }));
        ClinicDataTab* tab = openTab();
        ASSERT_TRUE(waitUntil([tab] { return tab->organization().hasValue(); }));
        EXPECT_EQ(field(tab, "clinicPhone")->text(), QString::fromUtf8(c.shownPhone));
        EXPECT_EQ(field(tab, "clinicDocument")->text(), QString::fromUtf8(c.shownDocument));
        ASSERT_TRUE(tab->addressFields());
        EXPECT_EQ(tab->addressFields()->street()->text(), QString::fromUtf8(c.shownStreet));
        // isVisibleTo() asks whether the box would show if the tab did, so the answer depends on
        // the box and its parents up to the tab, not on the window.
        EXPECT_FALSE(field(tab, "clinicTimezone")->isVisibleTo(tab)) << "no time zone stored";
        // The service's log runs on through both rounds, so the wait below needs a count higher
        // than this one; in the second round the log already holds a save.
        const std::size_t writes = service().requestsTo("PUT", "/v1/settings/organization").size();
        click(tab, QStringLiteral("Salvar"));
        ASSERT_TRUE(
            waitUntil([&] { return service().requestsTo("PUT", "/v1/settings/organization").size() > writes; }));
        // The text on screen has lost the 55, so saving from it would silently shorten the stored
        // phone. An untouched field must send 5511987654321 again.
        EXPECT_EQ(lastOrganizationWrite()->value(u"phone").toString(), QString::fromUtf8(c.phone))
            << "left alone, it goes back as stored";
        // Removes this round's tab from the window before the next one is shown.
        delete tab;
    }
}

TEST_F(ClinicDataTest, TheClinicNeedsAName)
{
    ClinicDataTab* tab = openTab();
    // Three spaces, not an empty text: the name has to be trimmed before it is judged.
    retype(field(tab, "clinicName"), QStringLiteral("   "));
    click(tab, QStringLiteral("Salvar"));
    // The message belongs to the frame around the field, so it is reached through fieldFrameOf().
    EXPECT_EQ(fieldFrameOf(field(tab, "clinicName"))->errorText(), u"Informe o nome da clínica.");
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/settings/organization").empty());
}

TEST_F(ClinicDataTest, ThePostcodeFillsOnlyWhatItKnowsAndOnlyForTheCepShown)
{
    // A postcode answered without city or state, and one answered slowly.
    service().replace("GET", "/dev/postcode/primary/ws/69900000/json",
        FakeAnswer::json(QJsonObject { { "cep", "69900000" }, { "logradouro", "Rua do Acre" }, { "bairro", "" },
            { "localidade", "" }, { "uf", "" } }));
    // Held back for 600 ms, long enough for another CEP to be typed while this answer is still on
    // its way.
    service().replace("GET", "/dev/postcode/primary/ws/30130010/json",
        FakeAnswer::json(QJsonObject { { "cep", "30130010" }, { "logradouro", "Avenida Afonso Pena" },
                             { "localidade", "Belo Horizonte" }, { "uf", "MG" } })
            .after(std::chrono::milliseconds(600)));
    // The values run in the order CEP, street, number, complement, neighborhood, city, state. Of
    // the typed ones, only street, number, city and state are put into the block; the CEP comes
    // from its own column.
    const struct
    {
        const char* name;
        const char* cep;
        AddressValues typed;
        AddressValues shown;
    } cases[] = {
        { "a full answer", "01310100", { "", "", "10", "", "", "", "" },
            { "01310-100", "Avenida Paulista", "10", "", "Bela Vista", "São Paulo", "SP" } },
        { "no street in the answer keeps the one typed", "88010400", { "", "Rua Digitada", "", "", "", "", "" },
            { "88010-400", "Rua Digitada", "", "", "", "Florianópolis", "SC" } },
        { "no city or state in the answer keeps the typed ones", "69900000", { "", "", "", "", "", "Rio Branco", "AC" },
            { "69900-000", "Rua do Acre", "", "", "", "Rio Branco", "AC" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* block = show(new AddressFields(QJsonValue()));
        // Filled in before the CEP, because the CEP is what starts the lookup and its answer must
        // meet the typed values.
        block->street()->setText(c.typed.street);
        block->number()->setText(c.typed.number);
        block->city()->setText(c.typed.city);
        block->state()->setText(c.typed.state);
        type(block->cep(), QString::fromLatin1(c.cep));
        ASSERT_TRUE(waitUntil([block] { return !block->isLookingUp(); }));
        // Compares the whole block, so a field that was wrongly filled or wiped fails as well. In
        // the first case the number 10 survives because the postcode answer has none.
        EXPECT_EQ(block->values(), c.shown);
    }

    // The slow answer belongs to a CEP the user has since replaced: it never fills the address.
    auto* block = show(new AddressFields(QJsonValue()));
    type(block->cep(), QStringLiteral("30130010"));
    retype(block->cep(), QStringLiteral("20040002"));
    ASSERT_TRUE(waitUntil([block] { return block->city()->text() == u"Rio de Janeiro"; }));
    // Makes sure the first CEP really was asked. Without this the test would also pass if the slow
    // lookup had never started.
    ASSERT_TRUE(waitUntil(
        [this] { return service().requestsTo("GET", "/dev/postcode/primary/ws/30130010/json").size() == 1; }));
    ASSERT_TRUE(waitUntil([block] { return !block->isLookingUp(); }));
    // The street and state of the second CEP; the late answer would have put Avenida Afonso Pena
    // and MG here.
    EXPECT_EQ(block->street()->text(), u"Rua da Assembleia");
    EXPECT_EQ(block->state()->text(), u"RJ");

    retype(block->cep(), QStringLiteral("99999999"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("CEP não encontrado.")); }));
    EXPECT_EQ(block->city()->text(), u"Rio de Janeiro") << "a failed lookup keeps what is there";
}

TEST_F(ClinicDataTest, TheMarketingSwitchSavesAsItMoves)
{
    ClinicDataTab* tab = openTab();
    AppSwitch* consent = tab->marketingSwitch();
    // The switch has a wait of its own, since the end of the clinic record's load doesn't say that
    // it is shown.
    ASSERT_TRUE(waitUntil([consent] { return consent->isVisible(); }));
    // Read and not assumed, so the expectations below hold whichever way the service starts.
    const bool before = consent->isChecked();
    consent->click();
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PATCH", "/v1/legal/marketing-consent").empty(); }));
    // No save button is involved: the click alone sends the new state with the version of the
    // consent text it refers to.
    const QJsonObject sent = service().requestsTo("PATCH", "/v1/legal/marketing-consent").front().json().toObject();
    EXPECT_EQ(sent.value(u"opted_in").toBool(), !before);
    EXPECT_EQ(sent.value(u"version_id").toString(), u"marketing-2026-01");
    // The notice depends on the direction. A switch that was on has just been turned off, so the
    // text says that no marketing will come.
    ASSERT_TRUE(waitUntil([this, before] {
        return notices().contains(before ? QStringLiteral("Você não receberá comunicações de marketing.")
                                         : QStringLiteral("Preferência de marketing atualizada."));
    }));
    EXPECT_EQ(consent->isChecked(), !before);

    // Refused: the switch goes back to what the service holds.
    service().replace("PATCH", "/v1/legal/marketing-consent", FakeAnswer::json(QJsonObject(), 500));
    // This click asks for the starting state again, but the last state the service accepted is
    // !before, so that is where the switch must end.
    consent->click();
    ASSERT_TRUE(waitUntil([consent] { return consent->isEnabled(); }));
    ASSERT_TRUE(waitUntil([consent, before] { return consent->isChecked() == !before; }));
}

TEST_F(ClinicDataTest, AConsentChangeWhoseAnswerWasLostSaysSoAndShowsWhatTheServiceHolds)
{
    ClinicDataTab* tab = openTab();
    AppSwitch* consent = tab->marketingSwitch();
    ASSERT_TRUE(waitUntil([consent] { return consent->isVisible(); }));
    const bool before = consent->isChecked();
    // Taken before the click, so the wait below can tell a new read of the status from the one
    // made on opening.
    const std::size_t reads = service().requestsTo("GET", "/v1/legal/status").size();
    // The default fault loses the answer after the change was stored; the last check, which
    // expects !before, rests on that.
    service().injectFault("PATCH", "/v1/legal/marketing-consent", FakeFault {});
    consent->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << "not told as a failure";
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/legal/status").size() > reads; }));
    // The switch may be hidden or locked during the new read, so its state is judged only once it
    // can be used again.
    ASSERT_TRUE(waitUntil([consent] { return consent->isVisible() && consent->isEnabled(); }));
    EXPECT_EQ(tab->marketingSwitch()->isChecked(), !before) << "the stored change is shown";
}

// The time zone box is narrow beside a row of paired fields and as wide as the fields once they stack, also
// when the window is wide but the form is not.
TEST_F(ClinicDataTest, TheTimeZoneBoxFollowsThePairsAboveIt)
{
    // At 1366 the name and e-mail boxes share a row. At 940 the window is still wide, yet the form
    // inside it is not, and they stack as they do at 700.
    struct Case
    {
        int windowWidth;
        bool paired;
    };
    for (const Case& c : { Case { 1366, true }, Case { 940, false }, Case { 700, false } }) {
        // The size is set before the tab exists, so the tab is laid out at this width from the
        // start.
        resizeWindow(c.windowWidth, 700);
        ClinicDataTab* tab = openTab();
        // Positions and widths mean nothing until the pending layout passes have run.
        settleLayouts();
        // The field's parent is the box that takes part in the layout, so the boxes are compared
        // and not the edits inside them.
        QWidget* name = field(tab, "clinicName")->parentWidget();
        QWidget* email = field(tab, "clinicEmail")->parentWidget();
        QWidget* zone = field(tab, "clinicTimezone")->parentWidget();
        ASSERT_TRUE(zone->isVisible());
        // Equal tops mean side by side. The width check follows the layout found, not the one
        // expected, so a wrong breakpoint doesn't also produce a misleading width failure.
        const bool paired = name->y() == email->y();
        EXPECT_EQ(paired, c.paired) << c.windowWidth;
        if (paired)
            EXPECT_LT(zone->width(), name->width()) << c.windowWidth;
        else
            EXPECT_EQ(zone->width(), name->width()) << c.windowWidth << ": as wide as the stacked fields";
        delete tab;
    }
}
