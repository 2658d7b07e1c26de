// The settings page's "teleconsulta" tab: what it reads, the acceptance rule it explains, the default
// message it offers back, what it sends, and that nothing is offered over settings it could not read.

#include "core/widgets/fields/app_switch.h"
#include "features/agenda_settings/models/telemedicine_settings.h"
#include "features/agenda_settings/widgets/telemedicine_settings_tab.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

// Checks the teleconsultation settings first as a plain model, then through the tab that edits
// them. The model trims what it sends, words the acceptance rule and decides whether the default
// message is worth offering; the tab loads it from the service, shows it and saves it back. Tab
// tests get their tab from open(), which returns once the read was asked for, so they wait for
// isLoaded() or for the error text before touching anything.
TEST(TelemedicineSettings, ReadsWithDefaultsAndTellsTheAcceptanceRule)
{
    const TelemedicineSettings empty = TelemedicineSettings::fromJson({});
    EXPECT_TRUE(empty.consentRequired) << "absent means required";
    EXPECT_TRUE(empty.consentText.isEmpty());
    // The blank text is tested before the switch: with no term to accept, "required" has nothing
    // to act on. With a term, the switch picks between the two other sentences.
    EXPECT_EQ(
        TelemedicineSettings::consentRuleText(QStringLiteral("   "), true), u"Vale quando houver um termo cadastrado.");
    EXPECT_EQ(TelemedicineSettings::consentRuleText(QStringLiteral("Termo"), true),
        u"O paciente só entra na sala depois de aceitar.");
    EXPECT_EQ(TelemedicineSettings::consentRuleText(QStringLiteral("Termo"), false),
        u"O paciente pode entrar sem aceitar, e isso fica registrado no prontuário.");

    TelemedicineSettings typed;
    typed.consentText = QStringLiteral("  ");
    typed.consentRequired = false;
    typed.linkMessage = QStringLiteral(" Olá {link_reuniao} ");
    // Both texts are trimmed on the way out, so a consent text of blanks is sent as "", which is
    // the same as having no term.
    EXPECT_EQ(typed.toJson(),
        (QJsonObject {
            { "consent_text", "" }, { "consent_required", false }, { "link_message", "Olá {link_reuniao}" } }));
    EXPECT_FALSE(typed.offersDefaultMessage(QStringLiteral("x"))) << "no default from the service";
    typed.defaultLinkMessage = QStringLiteral("Padrão {link_reuniao}");
    // The typed text is trimmed before the comparison: the default with blanks around it still
    // counts as the default, and there is nothing to restore.
    EXPECT_FALSE(typed.offersDefaultMessage(QStringLiteral("  Padrão {link_reuniao} ")));
    EXPECT_TRUE(typed.offersDefaultMessage(QStringLiteral("Outra")));
}

namespace {

// Goes through the keyboard, selecting all and deleting, so that the field sees the edits a user
// would make. The focus is set first, as the text is typed into the focused field.
void retypeTelemedicineArea(QPlainTextEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    type(edit, text);
}

class TelemedicineTabTest : public ScreenTest
{
protected:
    // Waits for the request, not for its answer, and a tab opened second in the same test finds
    // the first one's request already recorded. Callers must therefore wait for the loaded state
    // themselves.
    TelemedicineSettingsTab* open()
    {
        session();
        auto* tab = show(new TelemedicineSettingsTab);
        waitUntil([this] { return !service().requestsTo("GET", "/v1/settings/telemedicine").empty(); });
        settleLayouts();
        return tab;
    }
};

} // namespace

TEST_F(TelemedicineTabTest, ShowsTheStoredTextsAndSavesThemTrimmed)
{
    resizeWindow(1366, 768);
    TelemedicineSettingsTab* tab = open();
    ASSERT_TRUE(waitUntil([tab] { return tab->isLoaded(); }));
    EXPECT_TRUE(tab->consentField()->toPlainText().startsWith(u"Eu, {paciente}, autorizo"));
    EXPECT_TRUE(tab->requiredSwitch()->isChecked());
    EXPECT_EQ(tab->ruleText(), u"O paciente só entra na sala depois de aceitar.");
    EXPECT_TRUE(tab->restoreButton()->isVisible()) << "the stored message is not the default";
    grabToPng(&window(), "telemedicine_1366");

    // The rule follows the consent text at once; the message's restore button only at the next redraw.
    retypeTelemedicineArea(tab->consentField(), QStringLiteral("   "));
    EXPECT_EQ(tab->ruleText(), u"Vale quando houver um termo cadastrado.");
    // Restoring makes the message equal to the default, so the button hides itself again.
    tab->restoreButton()->click();
    EXPECT_TRUE(tab->messageField()->toPlainText().contains(u"{link_reuniao}"));
    EXPECT_FALSE(tab->restoreButton()->isVisible());
    retypeTelemedicineArea(tab->messageField(), QStringLiteral(" Entre: {link_reuniao} "));
    EXPECT_FALSE(tab->restoreButton()->isVisible()) << "typing in the message redraws nothing";
    // Any redraw would do here; the click also turns the requirement off, which the saved body
    // below has to show.
    tab->requiredSwitch()->click();
    EXPECT_TRUE(tab->restoreButton()->isVisible());

    tab->saveButton()->click();
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains(QStringLiteral("Configuração da teleconsulta salva.")); }));
    const auto puts = service().requestsTo("PUT", "/v1/settings/telemedicine");
    // One click, one request: the earlier typing, switching and restoring must not have saved
    // anything.
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts.front().json().toObject(),
        (QJsonObject {
            { "consent_text", "" }, { "consent_required", false }, { "link_message", "Entre: {link_reuniao}" } }));
    EXPECT_EQ(tab->messageField()->toPlainText(), u"Entre: {link_reuniao}") << "the form shows what was stored";
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "telemedicine_1024");
}

TEST_F(TelemedicineTabTest, AFailedLoadLeavesOnlyItsReasonAndAFailedSaveKeepsTheTexts)
{
    session();
    // The refusal has an empty body, so the sentence shown has to come from the 403 status itself.
    service().replace("GET", "/v1/settings/telemedicine", FakeAnswer::json(QJsonObject {}, 403));
    TelemedicineSettingsTab* refused = open();
    ASSERT_TRUE(
        waitUntil([refused] { return shows(refused, QStringLiteral("Você não tem permissão para esta ação.")); }));
    EXPECT_FALSE(refused->saveButton()->isVisible()) << "nothing to save over settings that were not read";

    // Only the consent text is answered: the requirement falls back to its default, and there is
    // no default message to offer.
    service().replace("GET", "/v1/settings/telemedicine",
        FakeAnswer::json(QJsonObject { { "settings", QJsonObject { { "consent_text", "Termo" } } } }));
    service().replace(
        "PUT", "/v1/settings/telemedicine", FakeAnswer::json(QJsonObject { { "message", "Indisponível" } }, 500));
    TelemedicineSettingsTab* tab = open();
    ASSERT_TRUE(waitUntil([tab] { return tab->isLoaded(); }));
    EXPECT_FALSE(tab->restoreButton()->isVisible()) << "no default message: never offered";
    retypeTelemedicineArea(tab->messageField(), QStringLiteral("Minha mensagem"));
    tab->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    // Unlike the bare 403 above, this failure brings a message, and the notice shows it word for
    // word.
    EXPECT_EQ(notices().last(), u"Indisponível");
    EXPECT_EQ(tab->messageField()->toPlainText(), u"Minha mensagem");
    // The button is usable again after the failure, so the texts still in the form can be sent
    // once more.
    EXPECT_TRUE(tab->saveButton()->isEnabled());
}

TEST_F(TelemedicineTabTest, WithoutTheRightTheTextsAreReadOnly)
{
    session();
    // open() calls session() again, so the changed user has to outlast that call for the checks to
    // mean anything.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.view" } } });
    TelemedicineSettingsTab* tab = open();
    ASSERT_TRUE(waitUntil([tab] { return tab->isLoaded(); }));
    // Read-only rather than disabled, so the texts can still be selected and read.
    EXPECT_TRUE(tab->consentField()->isReadOnly());
    EXPECT_TRUE(tab->messageField()->isReadOnly());
    EXPECT_FALSE(tab->requiredSwitch()->isEnabled());
    EXPECT_FALSE(tab->saveButton()->isVisible());
    EXPECT_FALSE(tab->restoreButton()->isVisible());
}

TEST_F(TelemedicineTabTest, TheTextsWaitWhileASaveRunsSoItsAnswerDropsNothingTyped)
{
    TelemedicineSettingsTab* tab = open();
    ASSERT_TRUE(waitUntil([tab] { return tab->isLoaded(); }));
    // Replaced after the load, and late, so that the checks below run while the save is still
    // waiting for its answer.
    service().replace("PUT", "/v1/settings/telemedicine",
        FakeAnswer::json(QJsonObject { { "settings", QJsonObject { { "link_message", "Guardada" } } } })
            .after(std::chrono::milliseconds(3500)));
    retypeTelemedicineArea(tab->messageField(), QStringLiteral("Guardada"));
    tab->saveButton()->click();
    // Checked without a wait: the click itself must lock the form, or something could be typed
    // before the lock.
    EXPECT_EQ(tab->saveButton()->text(), u"Salvando…");
    EXPECT_TRUE(tab->consentField()->isReadOnly());
    EXPECT_TRUE(tab->messageField()->isReadOnly());
    EXPECT_FALSE(tab->requiredSwitch()->isEnabled());
    // An ASSERT, because a disabled button proves nothing if it is not on screen.
    ASSERT_TRUE(tab->restoreButton()->isVisible());
    EXPECT_FALSE(tab->restoreButton()->isEnabled()) << "nor is the default put back over it";
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains(QStringLiteral("Configuração da teleconsulta salva.")); }));
    EXPECT_FALSE(tab->messageField()->isReadOnly());
    EXPECT_TRUE(tab->requiredSwitch()->isEnabled());
    // The form is filled again from the save's answer, which would overwrite text typed meanwhile;
    // that is why the fields stay locked until it arrives.
    EXPECT_EQ(tab->messageField()->toPlainText(), u"Guardada");
}
