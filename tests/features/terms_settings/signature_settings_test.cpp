// The terms tab's signature settings as a manager uses them: what a stored record shows, what a save sends
// (only this tab's keys), the refusal without a channel, and a failed read that offers no save.

#include "core/diagnostics/error_message.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/error_state.h"
#include "features/terms_settings/models/signature_settings.h"
#include "features/terms_settings/signature_settings_tab.h"
#include "features/terms_settings/terms_settings_tab.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Exercises the signature settings at two levels: as a value converted from and to JSON, and as a
// live tab talking to a fake service. The value tests parse literal records with a small helper
// and compare whole structs or bodies. The screen tests open the terms tab through a shared
// fixture, click controls found by name, then compare the notices shown with the PUT requests the
// service recorded. A replaced GET answer has to be in place before the tab opens, because opening
// starts the read; faults and answers for PUT can be set later, up to the save.
QJsonObject parsed(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

TEST(SignatureSettingsTest, StoredRecordsReadWithTheirDefaults)
{
    // A default value has both channels on; the two variants below are made from it by switching
    // channels off, so their other settings stay at the defaults.
    const SignatureSettings defaults;
    SignatureSettings onlyWhatsApp;
    onlyWhatsApp.emailChannel = false;
    SignatureSettings noChannel;
    noChannel.emailChannel = false;
    noChannel.whatsAppChannel = false;
    // The braces fill the members in declaration order. The third is the single false one and
    // stands for capture_selfie in the matching record, so reordering the struct's members would
    // break this case.
    SignatureSettings everything { true, true, false, true, true, true, true };
    const struct
    {
        const char* record;
        // An empty optional means the record was refused as a whole. Absent and null keys do not
        // lead there, they give the defaults; an empty channel list is also kept as it is, not
        // replaced by both channels.
        std::optional<SignatureSettings> expected;
    } cases[] = {
        { R"({"message": "kept by the other tab"})", defaults },
        { R"({"signature_channels": null, "capture_selfie": null, "bundle_documents": null})", defaults },
        { R"({"signature_channels": ["whatsapp"]})", onlyWhatsApp },
        { R"({"signature_channels": []})", noChannel },
        { R"({"signature_channels": ["sms", "email", "whatsapp"], "capture_selfie": false, "capture_location": true,
              "require_signer_cpf": true, "require_signer_address": true, "bundle_documents": true})",
            everything },
        // Another type is not guessed at.
        { R"({"capture_selfie": "true"})", std::nullopt },
        { R"({"require_signer_cpf": 1})", std::nullopt },
        { R"({"signature_channels": "email"})", std::nullopt },
        { R"({"signature_channels": ["email", 2]})", std::nullopt },
    };
    for (const auto& c : cases) {
        // Names the record in a failure message, since the cases share a single assertion.
        SCOPED_TRACE(c.record);
        EXPECT_EQ(SignatureSettings::fromApi(parsed(c.record)), c.expected);
    }
}

TEST(SignatureSettingsTest, TheBodyHoldsExactlyTheSixKeysWithEmailFirst)
{
    SignatureSettings settings;
    settings.captureLocation = true;
    const QJsonObject body = settings.toBody();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and says nothing
    // about the order in which the body was filled. Comparing the whole list also catches an extra
    // key.
    EXPECT_EQ(body.keys(),
        (QStringList { "bundle_documents", "capture_location", "capture_selfie", "require_signer_address",
            "require_signer_cpf", "signature_channels" }));
    // Channel order matters here, as JSON arrays compare element by element: email comes before
    // whatsapp.
    EXPECT_EQ(body.value(u"signature_channels").toArray(), (QJsonArray { "email", "whatsapp" }));
    EXPECT_TRUE(body.value(u"capture_location").toBool());
    settings.emailChannel = false;
    EXPECT_EQ(settings.toBody().value(u"signature_channels").toArray(), (QJsonArray { "whatsapp" }));
    settings.whatsAppChannel = false;
    // With both channels off the list is empty, which is the state the tab refuses to save.
    EXPECT_TRUE(settings.channels().isEmpty());
}

class SignatureSettingsTabTest : public ScreenTest
{
protected:
    // Shows the whole terms tab and takes its current view, so it relies on the signature settings
    // being the view that opens first. It waits for loading to end, which a failed read does too;
    // tests that need stored values check isLoaded themselves. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    SignatureSettingsTab* openTab()
    {
        session();
        resizeWindow(1366, 768);
        auto* terms = show(new TermsSettingsTab);
        auto* tab = qobject_cast<SignatureSettingsTab*>(terms->currentView());
        EXPECT_TRUE(tab);
        // The null test keeps a failed cast from crashing inside the wait; the wait then fails
        // instead.
        EXPECT_TRUE(waitUntil([tab] { return tab && !tab->isLoading(); }));
        settleLayouts();
        return tab;
    }

    // The two channels are plain checkboxes while the other settings are switches, hence one
    // lookup helper for each control type.
    static QCheckBox* box(SignatureSettingsTab* tab, const char* name)
    {
        return findNamed<QCheckBox>(tab, QString::fromLatin1(name));
    }

    static AppSwitch* toggle(SignatureSettingsTab* tab, const char* name)
    {
        return findNamed<AppSwitch>(tab, QString::fromLatin1(name));
    }

    // Returns once no save is running, whatever its outcome: stored, failed or refused before
    // sending. Callers tell these apart by the notices and the recorded requests. A failed ASSERT
    // in here leaves this helper, not the calling test.
    void saveAndWait(SignatureSettingsTab* tab)
    {
        ASSERT_TRUE(tab->saveButton()->isVisible());
        ASSERT_TRUE(click(tab, QStringLiteral("Salvar ajustes")));
        ASSERT_TRUE(waitUntil([tab] { return !tab->isSaving(); }));
    }

    // Both views of the terms tab write to this one path, so the body, not the address, shows
    // which settings were meant.
    std::vector<RecordedRequest> writes()
    {
        return service().requestsTo("PUT", QStringLiteral("/v1/settings/contract-messages"));
    }
};

} // namespace

TEST_F(SignatureSettingsTabTest, TheStoredSettingsShowAndASaveSendsOnlyTheChangedKeys)
{
    SignatureSettingsTab* tab = openTab();
    ASSERT_TRUE(tab->isLoaded());
    EXPECT_TRUE(box(tab, "signatureChannelEmail")->isChecked());
    EXPECT_TRUE(box(tab, "signatureChannelWhatsApp")->isChecked());
    EXPECT_TRUE(toggle(tab, "signatureSelfie")->isChecked());
    EXPECT_TRUE(toggle(tab, "signatureCpf")->isChecked());
    EXPECT_FALSE(toggle(tab, "signatureLocation")->isChecked());
    for (const char* fixed : { "signatureHandwritten", "signatureFullName" }) {
        SCOPED_TRACE(fixed);
        // These two are shown switched on but disabled, as information the user cannot change.
        EXPECT_TRUE(toggle(tab, fixed)->isChecked());
        EXPECT_FALSE(toggle(tab, fixed)->isEnabled()) << "always required";
    }
    EXPECT_FALSE(tab->saveButton()->icon().isNull()) << "\"Salvar ajustes\" wears its save icon";
    grabToPng(&window(), "signature_settings");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "signature_settings_small");

    // Email was on, so this click switches it off and leaves whatsapp alone in the list. Location
    // was off, so the next one switches it on.
    box(tab, "signatureChannelEmail")->click();
    toggle(tab, "signatureLocation")->click();
    toggle(tab, "signatureBundle")->click();
    // The full name switch is disabled, so this click must leave no trace in the body compared
    // below.
    toggle(tab, "signatureFullName")->click();
    saveAndWait(tab);
    EXPECT_TRUE(notices().contains(QStringLiteral("Ajustes de assinatura salvos.")))
        << notices().join(u'|').toStdString();
    const auto sent = writes();
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject body = sent.front().json().toObject();
    // Only what was changed: a setting left alone is not written again.
    EXPECT_EQ(body,
        (QJsonObject { { "signature_channels", QJsonArray { "whatsapp" } }, { "capture_location", true },
            { "bundle_documents", true } }));

    // The other tab's keys are still in the record: a new tab reads them back with these.
    const auto stored = devService().store().all(QStringLiteral("contract_messages")).first().toObject();
    EXPECT_EQ(stored.value(u"message").toString(), u"Olá, {paciente}! Segue o contrato para assinatura: {link}");
    // The request carried three keys while the stored message survived above, so the partial body
    // was merged into the record and did not replace it.
    EXPECT_EQ(stored.value(u"signature_channels").toArray(), (QJsonArray { "whatsapp" }));
}

TEST_F(SignatureSettingsTabTest, WithoutAChannelNothingIsSent)
{
    SignatureSettingsTab* tab = openTab();
    box(tab, "signatureChannelEmail")->click();
    box(tab, "signatureChannelWhatsApp")->click();
    // Drops the requests made while opening, so what is recorded from here on belongs to the
    // saves.
    service().clearRequests();
    saveAndWait(tab);
    EXPECT_TRUE(notices().contains(QStringLiteral("Escolha ao menos uma forma de envio.")));
    // The refusal comes from the form itself: the notice appears although no PUT reached the
    // service.
    EXPECT_TRUE(writes().empty());

    // One channel is enough to lift the refusal, and the body then names that one, not the stored
    // pair.
    box(tab, "signatureChannelEmail")->click();
    saveAndWait(tab);
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_EQ(writes().front().json().toObject().value(u"signature_channels").toArray(), (QJsonArray { "email" }));
}

TEST_F(SignatureSettingsTabTest, AFailedReadShowsItsErrorAndOffersNoSaveUntilARetryReads)
{
    // Captured by reference in the handler, so flipping it later changes the answer without
    // replacing the route again. It has to outlive the requests, which it does as a local of the
    // test.
    bool reachable = false;
    service().replace("GET", "/v1/settings/contract-messages", [&reachable](const RecordedRequest&) {
        if (!reachable)
            return FakeAnswer::json(QJsonObject { { "message", "fora do ar" } }, 500);
        // The second answer names whatsapp alone. That differs from the defaults, so the checks
        // after the retry can tell a record that was read from a form that was merely reset.
        return FakeAnswer::json(
            QJsonObject { { "settings", QJsonObject { { "signature_channels", QJsonArray { "whatsapp" } } } } });
    });
    SignatureSettingsTab* tab = openTab();
    EXPECT_FALSE(tab->isLoaded());
    auto* error = findNamed<ErrorState>(tab, QStringLiteral("signatureSettingsLoadError"));
    EXPECT_TRUE(error->isVisible());
    EXPECT_FALSE(tab->saveButton()->isVisible());
    const QStringList shown = notices();
    // Matches the start of the notice and leaves open the error text that follows it.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString& text) {
        return text.startsWith(QStringLiteral("Erro ao carregar ajustes: "));
    })) << shown.join(u'|').toStdString();

    reachable = true;
    ASSERT_TRUE(click(tab, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([tab] { return tab->isLoaded(); }));
    settleLayouts();
    EXPECT_TRUE(tab->saveButton()->isVisible());
    // With the defaults this box would be checked; unchecked, it proves the retried record filled
    // the form.
    EXPECT_FALSE(box(tab, "signatureChannelEmail")->isChecked());
    EXPECT_TRUE(box(tab, "signatureChannelWhatsApp")->isChecked());
    // Filling the controls from a record must not count as an edit that gets saved.
    EXPECT_TRUE(writes().empty());
}

TEST_F(SignatureSettingsTabTest, AStoredValueOfAnotherTypeIsAFailedReadNotTheDefaults)
{
    // A text where a boolean belongs makes the whole record unreadable. Falling back to defaults
    // would show the user settings that are not the stored ones, and a save could then write over
    // them.
    service().replace("GET", "/v1/settings/contract-messages",
        FakeAnswer::json(QJsonObject { { "settings", QJsonObject { { "capture_selfie", "sim" } } } }));
    SignatureSettingsTab* tab = openTab();
    EXPECT_FALSE(tab->isLoaded());
    EXPECT_FALSE(tab->saveButton()->isVisible());
}

TEST_F(SignatureSettingsTabTest, AFailedSaveKeepsWhatTheUserChose)
{
    SignatureSettingsTab* tab = openTab();
    // Replaces the write alone; the tab has already read its record normally.
    service().replace(
        "PUT", "/v1/settings/contract-messages", FakeAnswer::json(QJsonObject { { "message", "recusado" } }, 500));
    toggle(tab, "signatureAddress")->click();
    saveAndWait(tab);
    const QStringList shown = notices();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString& text) {
        return text.startsWith(QStringLiteral("Erro ao salvar: "));
    })) << shown.join(u'|').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Ajustes de assinatura salvos.")));
    // The choice stays and the button is enabled again, so the user can repeat the save without
    // redoing the edit.
    EXPECT_TRUE(toggle(tab, "signatureAddress")->isChecked());
    EXPECT_TRUE(tab->saveButton()->isEnabled());
}

// A save whose answer was lost is told as unknown, and trying again sends the key it had, so the service
// answers with the first result; the next change is a save of its own.
TEST_F(SignatureSettingsTabTest, ASaveWhoseAnswerIsLostIsToldAsUnknownAndRetriedUnderItsKey)
{
    SignatureSettingsTab* tab = openTab();
    // The service stores the change and then drops its answer, so the client cannot know the
    // result. The fault hits one request: the second save below gets its answer.
    service().injectFault("PUT", "/v1/settings/contract-messages", { FakeFault::Kind::dropAfterWork });
    toggle(tab, "signatureAddress")->click();
    saveAndWait(tab);
    EXPECT_TRUE(notices().contains(ErrorTexts::unconfirmedSave)) << notices().join(u'|').toStdString();
    EXPECT_FALSE(notices().contains(QStringLiteral("Ajustes de assinatura salvos.")));
    EXPECT_TRUE(toggle(tab, "signatureAddress")->isChecked());

    saveAndWait(tab);
    EXPECT_TRUE(notices().contains(QStringLiteral("Ajustes de assinatura salvos.")));
    toggle(tab, "signatureBundle")->click();
    saveAndWait(tab);
    const auto sent = writes();
    // Three writes: the one whose answer was lost, its repetition, and the bundle change. The
    // first two share a key because nothing was edited between them.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_FALSE(sent[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key")) << "the same save again";
    EXPECT_NE(sent[2].header("Idempotency-Key"), sent[0].header("Idempotency-Key")) << "a save of its own";
}
