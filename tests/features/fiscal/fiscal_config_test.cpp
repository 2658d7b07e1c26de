// The fiscal page's configuration as a user meets it on the demo clinic: switching emitters (an emitter that
// cannot be read locks its form, and nothing is saved over it), the fiscal address filled from the CEP, and
// the certificate sent with its password.

#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/select/app_select_field.h"
#include "features/fiscal/screens/fiscal_screen.h"
#include "features/fiscal/widgets/fiscal_config_tab.h"
#include "features/fiscal/widgets/fiscal_profile_form.h"
#include "features/fiscal/widgets/fiscal_provider_status_card.h"
#include "features/patients/postcode_lookup.h"

#include "chosen_file_picker.h"
#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Fixture for the tests below. SetUp swaps two providers in the scope before a screen exists,
// openConfiguration brings the page to its configuration tab, and the static helpers find widgets
// by name on each call. What the page did is then judged in three places: the widgets, the
// requests recorded by service(), and the records kept in devService().store(). A test that wants
// a fault or a failing read sets it before the click that triggers the request.
class FiscalConfigTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the overrides below work on the scope() it
        // provides.
        ScreenTest::SetUp();
        // The postcode lookups go to the development service's stand-in of the public services.
        scope().overrideWith(cepLookupServiceProvider, [this](ProviderScope& s) {
            // The origin is asked for inside the factory, so it is read when the lookup service is
            // built and not when the override is registered. Only the path is changed: scheme,
            // host and port stay those of the development service, which is why the lookups show
            // up in its recorded requests.
            QUrl primary = service().origin();
            primary.setPath(QStringLiteral("/dev/postcode/primary"));
            QUrl fallback = service().origin();
            fallback.setPath(QStringLiteral("/dev/postcode/fallback"));
            return std::make_unique<CepLookupService>(
                s.read(httpClientProvider), CepServiceBases { primary, fallback });
        });
        // SafeFilePicker stays in the chain and just the picker inside it is exchanged, so a
        // chosen file still passes through the wrapper on its way to the certificate card.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ChosenFilePicker>(m_chosen));
        });
        // The starting size for each test; the screenshots named 1366 count on it, and the test
        // that shrinks the window comes back to it.
        resizeWindow(1366, 768);
    }

    // Signs in, shows the page and waits until the state says the configuration may be edited, so
    // a caller can read fields right away. The wait uses EXPECT_TRUE because gtest's ASSERT macros
    // cannot stand in a function that returns a value: on a timeout the failure is noted and the
    // test goes on with the screen as it is.
    FiscalScreen* openConfiguration()
    {
        session();
        auto* screen = show(new FiscalScreen);
        EXPECT_TRUE(waitUntil([screen] { return screen->state().configEditable(); }));
        // The configuration is the second tab, at index 1. The tab is changed after the load, and
        // settle() then lets its layout reach the final width before something is measured,
        // clicked or captured.
        screen->tabBar()->setCurrentIndex(1);
        settle();
        return screen;
    }

    // Lets the layouts that hang on the width (wrapping badges, two columns) finish, as the event loop would.
    static void settle()
    {
        // Handling one layout request can post another, for example when a badge wraps and changes
        // its parent's height, so a single pass could leave the widgets half placed. The passes
        // are bounded at three, so a layout that keeps posting requests cannot hang the test.
        for (int pass = 0; pass < 3; ++pass) {
            QApplication::processEvents();
            settleLayouts();
        }
    }

    // The keys are the names the profile has in its JSON, such as default_iss_rate, so one word
    // links a field on screen to the value in the request. Callers use the result without a null
    // check: a key the form does not have would crash the test rather than fail it.
    static QLineEdit* field(FiscalScreen* screen, const char* key)
    {
        return screen->configTab()->form()->textField(QString::fromLatin1(key));
    }

    // Found again by object name on each call, so a test holds no pointer to the button across a
    // reload. The result is used unchecked, which makes the object name part of what the page has
    // to keep.
    static QPushButton* saveButton(FiscalScreen* screen)
    {
        return findNamed<QPushButton>(screen->configTab(), "fiscalConfigSave");
    }

    // Clicks the first visible chip whose text is exactly the name, since a hidden chip is not one
    // the user could press. If none matches, ADD_FAILURE records the name that was looked for
    // without stopping the test, and the false returned lets the caller's ASSERT stop it.
    static bool chooseEmissor(FiscalScreen* screen, const QString& name)
    {
        for (QAbstractButton* chip :
            screen->configTab()->findChildren<QAbstractButton*>(QStringLiteral("emissorChip"))) {
            if (chip->text() == name && chip->isVisible()) {
                chip->click();
                return true;
            }
        }
        ADD_FAILURE() << "no chip " << name.toStdString();
        return false;
    }

    // Counts the profile writes recorded so far to both emitters and to the clinic-wide settings.
    // Adding the three up means that a zero also rules out a save that went to the wrong place,
    // which a count for one address would miss.
    qsizetype profileSaves()
    {
        return service().requestsTo("PUT", "/v1/fiscal/emissores/em1").size()
            + service().requestsTo("PUT", "/v1/fiscal/emissores/em2").size()
            + service().requestsTo("PUT", "/v1/fiscal/settings").size();
    }

    // Sets a flag on the stored emitter record: with true the service fails the reads of that
    // emitter, with false they work again. The other emitters are untouched, so em1 can open
    // normally while em2 fails.
    void failEmissorReads(const char* id, bool fail)
    {
        devService().store().update(
            QStringLiteral("fiscal_emissores"), QString::fromLatin1(id), { { "demo_fail_reads", fail } });
    }

    // Full path of the file the picker hands back. It starts empty, and a test sets it, with the
    // file already written, before clicking the button that chooses a certificate.
    QString m_chosen;
};

} // namespace

// The status card as it reads before the first load, once the service says it is ready, for eNotas and for
// the national issuer's restricted production.
TEST_F(FiscalConfigTest, TheStatusCardSumsUpWhatIsDoneAndWhatIsMissing)
{
    // Collects the labels in the order findChildren meets the badges. The expectations compare
    // whole lists, so they check the order and number of the badges along with their words.
    const auto badgeTexts = [](QWidget* card) {
        QStringList texts;
        for (const AppBadge* badge : card->findChildren<AppBadge*>())
            texts.append(badge->label());
        return texts;
    };
    // The label shows a picture, from which the icon's name cannot be read back, so the name is
    // taken from a dynamic property set on it. Without that property the result is an empty text
    // and the comparison fails.
    const auto headerIcon
        = [](QWidget* card) { return findNamed<QLabel>(card, "fiscalStatusIcon")->property("iconName").toString(); };
    auto* empty = show(new FiscalProviderStatusCard(FiscalStatus {}));
    EXPECT_TRUE(shows(empty, QStringLiteral("Integração fiscal em configuração")));
    EXPECT_EQ(headerIcon(empty), u"settings_suggest");
    EXPECT_EQ(badgeTexts(empty),
        QStringList({ "Provedor pendente", "Perfil pendente", "Adesão pendente", "Sem certificado" }));
    // A status with no certificate has no holder to name, and one with no environment must not
    // claim to be a test one, so both lines are absent rather than shown empty.
    EXPECT_FALSE(shows(empty, QStringLiteral("Titular: ")));
    EXPECT_FALSE(shows(empty, QStringLiteral("Ambiente de teste")));

    FiscalStatus ready;
    // The flag alone turns the title to ready: this status has no certificate and its badge still
    // says so. The card repeats the service's word here and does not work readiness out from the
    // badges.
    ready.readyToEmitFlag = true;
    ready.provider = QStringLiteral("enotas");
    ready.empresaProvisioned = true;
    ready.message = QStringLiteral("Tudo certo com a prefeitura.");
    auto* card = show(new FiscalProviderStatusCard(ready));
    EXPECT_TRUE(shows(card, QStringLiteral("Pronto para emitir NFS-e")));
    EXPECT_TRUE(shows(card, QStringLiteral("Tudo certo com a prefeitura.")));
    EXPECT_EQ(headerIcon(card), u"verified");
    // The first two badges, provider and profile, are skipped. From the third on, the company's
    // badge stands where the national route shows the adhesion.
    EXPECT_EQ(badgeTexts(card).mid(2), QStringList({ "Empresa no eNotas", "Sem certificado" }));

    // std::pair deduces const char* for both texts, so the two pairs have one type and can share
    // an initializer list, although the texts differ in length.
    for (const auto& [ambiente, shown] : { std::pair { "producao", false }, std::pair { "homologacao", true } }) {
        // The provider keeps its default and the test row still appears for homologacao, so a
        // default status is treated as the national one. For eNotas the same environment shows
        // nothing of the kind, as the status records test checks.
        FiscalStatus nacional;
        nacional.ambiente = QString::fromLatin1(ambiente);
        auto* row = show(new FiscalProviderStatusCard(nacional));
        EXPECT_EQ(shows(row, QStringLiteral("Ambiente de teste (produção restrita)")), shown) << ambiente;
        if (shown)
            grabToPng(row, "fiscal_status_card_test_environment_light");
    }
}

// The company row follows the saved provider: its hint by whether the profile is configured, its button with
// that provider's label and mark, offered only once the profile is configured.
TEST_F(FiscalConfigTest, TheCompanyRowOffersTheSavedProvidersStep)
{
    // One row of the table: the saved provider and whether its profile is configured go in, and
    // the hint, label and icon come out.
    struct Case
    {
        const char* provider;
        bool configured;
        const char* hint;
        const char* label;
        AppIconKind icon;
    };
    // Two providers crossed with configured or not. The label and the icon change with the
    // provider alone, the hint with both, and whether the button is enabled with the configured
    // flag alone.
    const Case cases[] = {
        { "nacional", true, "Confirme a adesão do município ao Emissor Nacional para habilitar a emissão.",
            "Habilitar Emissor Nacional", AppIconKind::verified },
        { "nacional", false, "Salve o perfil fiscal para habilitar o Emissor Nacional.", "Habilitar Emissor Nacional",
            AppIconKind::verified },
        { "enotas", true, "Crie a empresa no provedor fiscal (eNotas).", "Criar empresa no eNotas",
            AppIconKind::addBusiness },
        { "enotas", false, "Salve o perfil fiscal para criar a empresa.", "Criar empresa no eNotas",
            AppIconKind::addBusiness },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.provider) + (c.configured ? " configured" : " not configured"));
        // The tab is built by itself, without the page around it, and anew for each row, so
        // nothing a previous row showed can satisfy the next one.
        auto* tab = show(new FiscalConfigTab({}));
        FiscalConfigInputs inputs;
        inputs.status.provider = QString::fromLatin1(c.provider);
        inputs.status.profileConfigured = c.configured;
        // Editable is true in all four rows, so a disabled button can only come from the profile
        // not being configured and not from a locked form.
        inputs.editable = true;
        tab->setInputs(inputs);
        settle();
        // The texts hold accents and are UTF-8 in the source; fromLatin1 would turn each accented
        // letter into two characters and the hint would not be found.
        EXPECT_TRUE(shows(tab, QString::fromUtf8(c.hint)));
        auto* button = findNamed<AppCreateButton>(tab, "fiscalCreateEmpresa");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(button->leadingIcon(), c.icon);
        EXPECT_EQ(button->isEnabled(), c.configured);
    }
}

TEST_F(FiscalConfigTest, AnEmitterThatCannotBeReadLocksItsFormAndNothingIsSavedOverIt)
{
    // Set before the page opens, so no earlier read of em2 can succeed and leave usable values
    // behind. The page opens on em1, which still reads.
    failEmissorReads("em2", true);
    FiscalScreen* screen = openConfiguration();
    EXPECT_EQ(field(screen, "legal_name")->text(), u"Clínica Demo Odontologia Ltda");
    grabToPng(&window(), "fiscal_config_1366");
    grabToPng(screen->configTab()->form(), "fiscal_profile_form_1366");
    // The narrower window is for the captures. The first size is restored and settled before a
    // chip is chosen, because chooseEmissor skips chips that are not visible.
    resizeWindow(1024, 700);
    settle();
    grabToPng(&window(), "fiscal_config_1024");
    grabToPng(screen->configTab()->form(), "fiscal_profile_form_1024");
    resizeWindow(1366, 768);
    settle();

    ASSERT_TRUE(chooseEmissor(screen, QStringLiteral("Bruno Lima Serviços Odontológicos")));
    // Two waits, since a request that has arrived is not yet an answer on screen: the first shows
    // that em2 was really asked for, the second that its failure reached the tab.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("GET", "/v1/fiscal/emissores/em2").empty(); }));
    ASSERT_TRUE(
        waitUntil([&] { return shows(screen->configTab(), QStringLiteral("Emissor indisponível no momento.")); }));
    // The lock is checked at each level: the state that decides it, the button that would save,
    // and a field that would take typing.
    EXPECT_FALSE(screen->state().configEditable());
    EXPECT_FALSE(saveButton(screen)->isEnabled());
    EXPECT_FALSE(field(screen, "legal_name")->isEnabled());
    EXPECT_NE(field(screen, "legal_name")->text(), u"Clínica Demo Odontologia Ltda")
        << "another emitter's values never stand in for this one's";
    EXPECT_TRUE(service().requestsTo("GET", "/v1/fiscal/settings").empty()) << "no clinic profile in its place";
    // A click on a disabled button does nothing in Qt. The events are run before the count,
    // because a request still waiting in the loop would not have been recorded yet and the zero
    // would prove little.
    saveButton(screen)->click();
    settle();
    EXPECT_EQ(profileSaves(), 0);
    grabToPng(&window(), "fiscal_config_locked");

    // Once it reads, the form holds that emitter's own values and saves to it alone.
    failEmissorReads("em2", false);
    ASSERT_TRUE(click(screen->configTab(), QStringLiteral("Tentar novamente")));
    // The retry clears the lock through the same state flag that set it, so once this holds the
    // fields can be read as em2's.
    ASSERT_TRUE(waitUntil([&] { return screen->state().configEditable(); }));
    EXPECT_EQ(field(screen, "legal_name")->text(), u"Bruno Lima Serviços Odontológicos");
    EXPECT_EQ(field(screen, "default_iss_rate")->text(), u"3,0");
    EXPECT_EQ(screen->configTab()->form()->chosenProvider(), u"enotas");
    // Two fields are changed and the rest are left, so the request can show both that edits are
    // taken and that an untouched value such as the legal name still goes along.
    retype(field(screen, "default_iss_rate"), QStringLiteral("2,5"));
    retype(field(screen, "rps_serie"), QStringLiteral("A"));
    saveButton(screen)->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Configuração fiscal salva.")); }));
    // Stops here unless exactly one save was sent: the next line takes the last request, and
    // back() on an empty list is undefined behaviour.
    ASSERT_EQ(service().requestsTo("PUT", "/v1/fiscal/emissores/em2").size(), 1);
    const QJsonObject saved = service().requestsTo("PUT", "/v1/fiscal/emissores/em2").back().json().toObject();
    // Typed with a decimal comma as "2,5", it travels as the JSON number 2.5.
    EXPECT_EQ(saved.value(u"default_iss_rate").toDouble(), 2.5);
    EXPECT_EQ(saved.value(u"rps_serie").toString(), u"A");
    EXPECT_EQ(saved.value(u"legal_name").toString(), u"Bruno Lima Serviços Odontológicos");
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/fiscal/emissores/em1").empty());
}

// Covers the two ways a rate can be absent as a number: text that does not parse stops the whole
// save, while an emptied field is a valid answer that has to reach the service as a clearing.
TEST_F(FiscalConfigTest, APercentageThatDoesNotReadIsRefusedAndAnEmptiedRateIsCleared)
{
    FiscalScreen* screen = openConfiguration();
    QLineEdit* rate = field(screen, "default_iss_rate");
    EXPECT_EQ(rate->text(), u"2,0");
    retype(rate, QStringLiteral("2,,5"));
    saveButton(screen)->click();
    // Read straight after the click with no wait, so the check has to run on the form itself,
    // before a request is made. The notice that follows is waited for.
    EXPECT_EQ(fieldFrameOf(rate)->errorText(), u"Informe um número, como 2,5");
    ASSERT_TRUE(waitUntil([&] {
        return notices().contains(QStringLiteral("Faltam campos obrigatórios. Veja o que ficou em vermelho."));
    }));
    settleLayouts();
    EXPECT_EQ(profileSaves(), 0);

    // The same field is now empty, which is allowed, so its red error no longer holds the save
    // back.
    retype(rate, QString());
    saveButton(screen)->click();
    ASSERT_TRUE(waitUntil([&] { return profileSaves() == 1; }));
    // The comparison is with an explicit null. QJsonObject gives Undefined, a different value, for
    // a key that is absent, so leaving the rate out of the body would fail here.
    EXPECT_EQ(
        service().requestsTo("PUT", "/v1/fiscal/emissores/em1").back().json().toObject().value(u"default_iss_rate"),
        QJsonValue(QJsonValue::Null));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Configuração fiscal salva.")); }));
    // The store is read after the success notice, when the write has been done. find() is
    // dereferenced at once, so em1 has to exist in the demo data.
    const QJsonObject stored = devService()
                                   .store()
                                   .find(QStringLiteral("fiscal_emissores"), QStringLiteral("em1"))
                                   ->value(u"profile")
                                   .toObject();
    // isNull() is false for a missing key, so this also asks that the stored profile keeps the key
    // with a null in it.
    EXPECT_TRUE(stored.value(u"default_iss_rate").isNull()) << "the service no longer holds the old rate";
}

// What is typed while the profile travels would be neither saved nor replaced by the saved values: the form
// waits for the answer.
TEST_F(FiscalConfigTest, TheFormIsLockedWhileItsProfileIsSaving)
{
    using namespace std::chrono_literals;
    FiscalScreen* screen = openConfiguration();
    QLineEdit* serie = field(screen, "rps_serie");
    retype(serie, QStringLiteral("B"));
    // The answer is held back for 3000 ms, which leaves time to look at the locked form. The fault
    // must be in place before the click, or the save could finish before its locked state is seen.
    service().injectFault("PUT", "/v1/fiscal/emissores/em1", { FakeFault::Kind::late, 3000ms });
    saveButton(screen)->click();
    ASSERT_TRUE(waitUntil([&] { return screen->configTab()->isSaving(); }));
    // The button keeps its label and turns its icon into a spinner while it is off.
    const auto spinning = [&] { return saveButton(screen)->findChild<BusyButtonIcon*>()->isBusy(); };
    EXPECT_FALSE(saveButton(screen)->isEnabled());
    EXPECT_EQ(saveButton(screen)->text(), QString::fromUtf8("Salvar configuração"));
    EXPECT_TRUE(spinning());
    EXPECT_FALSE(serie->isEnabled());
    EXPECT_FALSE(field(screen, "legal_name")->isEnabled());

    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Configuração fiscal salva.")); }));
    // The notice and the unlocking are waited for separately, so the test does not rely on their
    // coming in one step. The field is looked up anew each time in case the reload replaces it.
    ASSERT_TRUE(waitUntil([&] { return !screen->configTab()->isSaving() && field(screen, "rps_serie")->isEnabled(); }));
    EXPECT_FALSE(spinning());
    EXPECT_EQ(field(screen, "rps_serie")->text(), u"B");
    EXPECT_EQ(service().requestsTo("PUT", "/v1/fiscal/emissores/em1").back().json().toObject().value(u"rps_serie"),
        QJsonValue(QStringLiteral("B")));
}

// Follows one field through its cases in order, and each step starts from what the previous one
// left: the stored postcode, a new one that fills the gaps, its repeat, and an answer that comes
// too late. Moving a step changes the request counts the later ones expect.
TEST_F(FiscalConfigTest, ACepFillsTheEmptyAddressFieldsOnce)
{
    FiscalScreen* screen = openConfiguration();
    // The stored postcode was never looked up: typed again, it is (and fills nothing already filled).
    const auto storedLookups
        = [this] { return service().requestsTo("GET", "/dev/postcode/primary/ws/01310100/json").size(); };
    ASSERT_EQ(field(screen, "address_cep")->text(), u"01310-100");
    const QString street = field(screen, "address_street")->text();
    // Removing the last digit leaves 01310-10, seven digits, which is not looked up. Typing the 0
    // back makes it 01310100 again, so exactly one request is due.
    QTest::keyClick(field(screen, "address_cep"), Qt::Key_Backspace);
    type(field(screen, "address_cep"), QStringLiteral("0"));
    ASSERT_TRUE(waitUntil([&] { return storedLookups() == 1u; }));
    // Waits for the end of the lookup and not just for its request; comparing the street earlier
    // would pass even if the answer were about to overwrite it.
    ASSERT_TRUE(waitUntil([&] { return !screen->configTab()->form()->isLookingUpCep(); }));
    EXPECT_EQ(field(screen, "address_street")->text(), street);

    // Four fields are emptied and city_name is left filled on purpose, so one answer can show both
    // a gap being filled and a typed value being kept.
    for (const char* key : { "address_street", "address_neighborhood", "city_ibge_code", "address_number" })
        retype(field(screen, key), QString());
    const auto lookups
        = [this] { return service().requestsTo("GET", "/dev/postcode/primary/ws/30130010/json").size(); };
    retype(field(screen, "address_cep"), QStringLiteral("30130010"));
    ASSERT_TRUE(waitUntil([&] { return field(screen, "address_street")->text() == u"Avenida Afonso Pena"; }));
    EXPECT_EQ(field(screen, "address_neighborhood")->text(), u"Centro");
    EXPECT_EQ(field(screen, "city_ibge_code")->text(), u"3106200");
    EXPECT_EQ(field(screen, "city_name")->text(), u"São Paulo") << "a city already typed stays";
    EXPECT_TRUE(field(screen, "address_number")->text().isEmpty()) << "the number is never filled";
    ASSERT_TRUE(waitUntil([&] { return !screen->configTab()->form()->isLookingUpCep(); }));

    // The same postcode typed again is not looked up again.
    QTest::keyClick(field(screen, "address_cep"), Qt::Key_Backspace);
    type(field(screen, "address_cep"), QStringLiteral("0"));
    // The repeat is 30130010 once more, the last postcode looked up, so after the pending layouts
    // the count must still be 1.
    settleLayouts();
    EXPECT_EQ(lookups(), 1);

    // An answer for a postcode no longer in the field fills nothing.
    retype(field(screen, "address_street"), QString());
    // The delay of three seconds keeps the lookup open while the postcode is changed, and the
    // answer carries a street and a district that would show in the emptied field if it were
    // applied.
    service().replace("GET", "/dev/postcode/primary/ws/01310100/json",
        FakeAnswer::json(QJsonObject { { "logradouro", "Avenida Paulista" }, { "bairro", "Bela Vista" } })
            .after(std::chrono::seconds(3)));
    auto* spinner = findNamed<QWidget>(screen, "fiscalCepSpinner");
    auto* search = findNamed<QWidget>(screen, "fiscalCepSearch");
    ASSERT_TRUE(spinner && search);
    EXPECT_TRUE(search->isVisible() && !spinner->isVisible()) << "a search mark while nothing is looked up";
    // 30130010 was looked up in between, so 01310100 no longer repeats the last postcode and is
    // asked for again; that makes the second request counted below.
    retype(field(screen, "address_cep"), QStringLiteral("01310100"));
    EXPECT_TRUE(spinner->isVisible() && !search->isVisible()) << "a small spinner while the lookup runs";
    // Four digits are no postcode to look up, so this starts no new request and leaves the one
    // under way without a field it belongs to.
    retype(field(screen, "address_cep"), QStringLiteral("0131"));
    ASSERT_TRUE(waitUntil([&] { return storedLookups() == 2u; }));
    ASSERT_TRUE(waitUntil([&] { return !screen->configTab()->form()->isLookingUpCep(); }));
    EXPECT_TRUE(field(screen, "address_street")->text().isEmpty());
    EXPECT_TRUE(search->isVisible() && !spinner->isVisible());
}

TEST_F(FiscalConfigTest, TheCertificateGoesWithItsFileAndPassword)
{
    FiscalScreen* screen = openConfiguration();
    FiscalConfigTab* tab = screen->configTab();
    auto* send = findNamed<QPushButton>(tab, "fiscalCertificateSend");
    ASSERT_TRUE(send);
    EXPECT_EQ(send->text(), u"Substituir certificado");
    // QIcon has no comparison by content, so both icons are drawn at 18 pixels and their images
    // compared. That checks the drawing and its colour in one go.
    const auto wears = [](const QPushButton* button, const char* icon, const QColor& color) {
        return button->icon().pixmap(18).toImage() == themedIcon(QString::fromLatin1(icon), color).pixmap(18).toImage();
    };
    // Without the resource both sides might draw nothing, and two blank images compare equal, so
    // the icon file is required before the comparison means something.
    ASSERT_TRUE(QFile::exists(QStringLiteral(":/icons/cloud_upload.svg")));
    EXPECT_TRUE(wears(send, "cloud_upload", appColors().surface));
    EXPECT_TRUE(wears(findNamed<QPushButton>(tab, "fiscalCertificateChoose"), "upload_file", currentAccent().primary));
    auto* password = findNamed<QLineEdit>(tab, "fiscalCertificatePassword");
    send->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Selecione o certificado (.pfx/.p12).")); }));
    EXPECT_TRUE(fieldFrameOf(password)->errorText().isEmpty()) << "the file is asked for before the password";
    EXPECT_TRUE(service().requestsTo("POST", "/v1/fiscal/emissores/em1/certificate").empty());

    // The folder and the file in it are deleted when this object goes out of scope, so it lives to
    // the end of the test, past the send.
    QTemporaryDir folder;
    m_chosen = folder.filePath(QStringLiteral("clinica.pfx"));
    QFile file(m_chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The literal has eleven characters, and the length 12 also takes its ending zero; the
    // expected body further down is built from the same twelve bytes. The space after \x0a ends
    // the hex escape, which would otherwise take in following hex digits.
    file.write(QByteArray("\x30\x82\x01\x0a pkcs12", 12));
    // Closing writes out what QFile still buffers, so the picker finds the whole file.
    file.close();
    ASSERT_TRUE(click(tab, QStringLiteral("Selecionar certificado (.pfx/.p12)")));
    ASSERT_TRUE(waitUntil([&] { return button(tab, QStringLiteral("clinica.pfx")) != nullptr; }));
    // With a file chosen and no password the send stops at the field's error, which is there
    // straight after the click.
    send->click();
    EXPECT_EQ(fieldFrameOf(password)->errorText(), u"Informe a senha do certificado.");
    type(password, QStringLiteral("s3nha"));
    send->click();
    // While it goes, the button turns its icon into a spinner and keeps its label.
    EXPECT_FALSE(send->isEnabled());
    EXPECT_EQ(send->text(), u"Substituir certificado");
    grabToPng(send, "fiscal_certificate_sending");
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Certificado enviado.")); }));
    // The objects are compared whole, so a further key in the body would fail as surely as a wrong
    // value. The file travels as base64 text because JSON cannot carry raw bytes.
    EXPECT_EQ(service().requestsTo("POST", "/v1/fiscal/emissores/em1/certificate").back().json().toObject(),
        (QJsonObject { { "pfx_base64", QString::fromLatin1(QByteArray("\x30\x82\x01\x0a pkcs12", 12).toBase64()) },
            { "password", "s3nha" } }));
    // The page reloads and shows the new validity, a year from now.
    ASSERT_TRUE(waitUntil([&] {
        // The badge is searched for on each try and may be missing for a moment while the page
        // reloads. The expected day is written out, so it holds while the demo clinic's today is
        // 16/12/2026.
        const AppBadge* badge = findNamed<AppBadge>(screen->configTab(), "fiscalCertificateBadge");
        return badge && badge->label() == u"Válido até 16/12/2027";
    }));
    auto* passwordAfter = findNamed<QLineEdit>(screen->configTab(), "fiscalCertificatePassword");
    EXPECT_TRUE(passwordAfter->text().isEmpty());
}

// A second file replaces the first: the button names the last one, "&" as written, and its bytes are sent.
TEST_F(FiscalConfigTest, ASecondCertificateFileReplacesTheFirst)
{
    FiscalScreen* screen = openConfiguration();
    FiscalConfigTab* tab = screen->configTab();
    QTemporaryDir folder;
    // Writes the bytes under the name, points the picker at the file and clicks. It reports
    // trouble through its result, since an ASSERT cannot be used in a lambda that returns a value.
    const auto choose = [&](const QString& name, const QByteArray& bytes) {
        m_chosen = folder.filePath(name);
        QFile file(m_chosen);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(bytes);
        file.close();
        QAbstractButton* chooser = findNamed<QPushButton>(tab, "fiscalCertificateChoose");
        chooser->click();
        // This tells that a first file was taken. For a second one the button already shows a
        // name, so the wait ends at once and the caller has to wait for the new name itself.
        return waitUntil([&] { return chooser->text() != u"Selecionar certificado (.pfx/.p12)"; });
    };
    ASSERT_TRUE(choose(QStringLiteral("clinica.pfx"), QByteArray("first")));
    auto* chooser = findNamed<QPushButton>(tab, "fiscalCertificateChoose");
    ASSERT_TRUE(choose(QStringLiteral("Silva & Souza.p12"), QByteArray("second")));
    ASSERT_TRUE(waitUntil([chooser] { return chooser->text().contains(u"Souza"); }));
    // In a button's text a single & marks the shortcut letter and is not drawn, so the file name's
    // & has to be doubled to be seen.
    EXPECT_EQ(chooser->text(), u"Silva && Souza.p12") << "a button shows a doubled & as one";
    type(findNamed<QLineEdit>(tab, "fiscalCertificatePassword"), QStringLiteral("s3nha"));
    findNamed<QPushButton>(tab, "fiscalCertificateSend")->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Certificado enviado.")); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/fiscal/emissores/em1/certificate").back().json()["pfx_base64"],
        QString::fromLatin1(QByteArray("second").toBase64()));
}

// A certificate whose answer was lost may be on file already: that is what is said, the file and the
// password stay, and the try again goes under the first send's key, so the service stores it once.
TEST_F(FiscalConfigTest, ACertificateWhoseAnswerWasLostIsSentAgainUnderItsKey)
{
    FiscalScreen* screen = openConfiguration();
    FiscalConfigTab* tab = screen->configTab();
    QTemporaryDir folder;
    m_chosen = folder.filePath(QStringLiteral("clinica.p12"));
    QFile file(m_chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("pkcs12 bytes"));
    file.close();
    ASSERT_TRUE(click(tab, QStringLiteral("Selecionar certificado (.pfx/.p12)")));
    ASSERT_TRUE(waitUntil([&] { return button(tab, QStringLiteral("clinica.p12")) != nullptr; }));
    auto* password = findNamed<QLineEdit>(tab, "fiscalCertificatePassword");
    type(password, QStringLiteral("s3nha"));
    const QString path = QStringLiteral("/v1/fiscal/emissores/em1/certificate");
    // The service does its work and then drops the answer, so the certificate is stored while the
    // page cannot know it. The fault is set just before the click that should meet it.
    service().injectFault("POST", path, FakeFault { FakeFault::Kind::dropAfterWork });
    auto* send = findNamed<QPushButton>(tab, "fiscalCertificateSend");
    send->click();
    // The button has to be enabled again as well as the notice shown: clicking it while it is
    // still off would do nothing, and the retry would not be sent.
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave) && send->isEnabled(); }));
    EXPECT_FALSE(notices().contains(QStringLiteral("Erro ao enviar certificado.")));
    EXPECT_EQ(password->text(), u"s3nha");
    ASSERT_TRUE(button(tab, QStringLiteral("clinica.p12")));

    send->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Certificado enviado.")); }));
    const std::vector<RecordedRequest> sent = service().requestsTo("POST", path);
    ASSERT_EQ(sent.size(), 2u);
    // Checked before the two keys are compared, because two requests without the header would have
    // equal, empty keys.
    EXPECT_FALSE(sent[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
}

// The configuration's writes pressed again after a lost answer go under their first key; the press after a
// definite answer is a new one. What the user typed stays through the reload that follows the lost answer.
TEST_F(FiscalConfigTest, AWriteWhoseAnswerWasLostIsSentAgainUnderItsKey)
{
    FiscalScreen* screen = openConfiguration();
    // Each row holds the request to watch and the action that causes it. The press returns whether
    // it could be done: a plain click always says true, while the menu one says whether its entry
    // was found.
    const QList<PressedWrite> cases {
        { "profile", "PUT", QStringLiteral("/v1/fiscal/emissores/em1"),
            [screen] {
                saveButton(screen)->click();
                return true;
            } },
        { "default", "PATCH", QStringLiteral("/v1/fiscal/emissores/em2/default"),
            [screen] {
                return chooseMenuEntry(findNamed<QAbstractButton>(screen->configTab(), "emissorMore"),
                    QStringLiteral("Definir como padrão"));
            } },
    };
    // Typed before the first press, so it must survive the reload after the lost answer for the
    // second press to carry it.
    retype(field(screen, "rps_serie"), QStringLiteral("C"));
    for (const PressedWrite& write : cases) {
        SCOPED_TRACE(write.name);
        const std::shared_ptr<int> calls = loseFirstAnswerBeforeWork(service(), write.method, write.path);
        // Marks the newest notice so far, so that the second row does not take the first row's
        // notices for its own.
        const int shown = newestNotice();
        // The first press loses its answer, the second retries and is answered, the third is a new
        // write. With keys K1 and K2 the three requests should carry K1, K1, K2.
        for (int press = 1; press <= 3; ++press) {
            // Counted before the press, so the reload that this press causes is told apart from
            // earlier ones. Pressing again before it ends could meet a form that is still locked.
            const qsizetype loads = service().requestsTo("GET", "/v1/fiscal/status").size();
            ASSERT_TRUE(write.press());
            ASSERT_TRUE(waitUntil([&] { return *calls == press; }));
            ASSERT_TRUE(waitUntil([&] {
                return service().requestsTo("GET", "/v1/fiscal/status").size() > std::size_t(loads)
                    && screen->state().configEditable();
            }));
            settle();
        }
        // value(0) gives an empty text when no notice came, so the check fails in words where an
        // index would go out of range.
        EXPECT_EQ(noticesSince(shown).value(0), ErrorTexts::unconfirmedSave);
        EXPECT_TRUE(retriedUnderFirstKeyThenRenewed(idempotencyKeys(service().requestsTo(write.method, write.path))));
    }
    // The second PUT, at index 1, is the retry made after the reload.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/fiscal/emissores/em1").at(1).json().toObject().value(u"rps_serie"),
        QJsonValue(QStringLiteral("C")))
        << "the retry after the reload sends what was typed";
}

// Under the national issuer the service code has a menu of the most used codes (a list icon); choosing one
// puts its code in the field. Another provider has no menu.
TEST_F(FiscalConfigTest, TheMostUsedServiceCodesFillTheCodeField)
{
    FiscalScreen* screen = openConfiguration();
    auto* menu = findNamed<QPushButton>(screen->configTab(), "fiscalServiceCodesMenu");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->isVisible()) << "the profile is for the national issuer";
    EXPECT_EQ(menu->text(), QString::fromUtf8("Ver códigos mais usados"));
    EXPECT_EQ(menu->icon().pixmap(18).toImage(), themedIcon(u"list", currentAccent().primary).pixmap(18).toImage());
    ASSERT_TRUE(menu->menu());
    const QList<QAction*> entries = menu->menu()->actions();
    ASSERT_EQ(entries.size(), 10);
    EXPECT_EQ(entries.first()->text(), QString::fromUtf8("040101 — Medicina e biomedicina (consultas)"));
    EXPECT_EQ(entries.last()->text(), QString::fromUtf8("060201 — Estética, tratamento de pele e depilação"));
    // A code that is not the one chosen later, so the final value can only come from the menu
    // entry.
    retype(field(screen, "default_service_code"), QStringLiteral("999999"));
    // The button's own menu runs a loop of its own: its entry is triggered as a click on it would.
    const auto odontologia = std::find_if(entries.begin(), entries.end(),
        [](const QAction* entry) { return entry->text() == QString::fromUtf8("041201 — Odontologia"); });
    ASSERT_NE(odontologia, entries.end());
    (*odontologia)->trigger();
    // Only the digits before the dash reach the field; the description is for reading.
    EXPECT_EQ(field(screen, "default_service_code")->text(), u"041201");

    // The provider is changed in the form and nothing is saved, yet the menu goes: it follows the
    // provider chosen on screen, whereas the company row follows the saved one.
    ASSERT_TRUE(chooseOption(findNamed<AppSelectField>(screen->configTab(), "fiscalProvider"), "eNotas"));
    settle();
    EXPECT_FALSE(findNamed<QPushButton>(screen->configTab(), "fiscalServiceCodesMenu")->isVisible());
    EXPECT_EQ(field(screen, "default_service_code")->text(), u"041201") << "the code stays as chosen";
}
