/*
 * Drives the dialog that asks for a patient's e-mail when the record has none, and checks the
 * error test that tells this case apart. The dialog tests start the coroutine without waiting for
 * it, poll until its dialog is on screen, act on the fields as a user would and then collect the
 * answer from the task. The last test opens no dialog: it feeds hand-built exceptions straight to
 * the check.
 */
#include "core/api/request_failure.h"
#include "features/patient_documents/ad_hoc_email_dialog.h"

#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

class AdHocEmailDialogTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1024, 700);
        session();
    }
};

TEST_F(AdHocEmailDialogTest, TheTypedAddressAndTheStoreChoiceAreAnswered)
{
    struct Case
    {
        bool keepTicked;
        bool save;
    };
    for (const Case& c : { Case { true, true }, Case { false, false } }) {
        SCOPED_TRACE(c.keepTicked);
        QCoro::Task<std::optional<AdHocEmail>> task = askAdHocEmail(&window());
        // Assigned inside the polling lambda, so the wait both detects the dialog and hands it
        // over; it stays null on a timeout, which the assertion stops on.
        AdHocEmailDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AdHocEmailDialog>()) != nullptr; }));
        EXPECT_LE(dialog->frameGeometry().height(), 700);
        EXPECT_TRUE(shows(dialog, QStringLiteral("Paciente sem e-mail na ficha")));
        EXPECT_TRUE(waitUntil([&] { return dialog->emailField()->hasFocus(); }));
        EXPECT_FALSE(dialog->sendButton()->isEnabled());
        EXPECT_FALSE(dialog->sendButton()->icon().isNull()) << "the send mark";
        EXPECT_FALSE(dialog->saveBox()->isVisible()) << "nothing typed, nothing to store";

        type(dialog->emailField(), QStringLiteral("ana@clinica"));
        EXPECT_TRUE(shows(dialog, QStringLiteral("Digite um e-mail válido")));
        EXPECT_FALSE(dialog->sendButton()->isEnabled());
        EXPECT_TRUE(dialog->saveBox()->isVisible());
        EXPECT_TRUE(dialog->saveBox()->isChecked());

        retype(dialog->emailField(), QStringLiteral("  ana@clinica.com  "));
        EXPECT_FALSE(shows(dialog, QStringLiteral("Digite um e-mail válido")));
        ASSERT_TRUE(dialog->sendButton()->isEnabled());
        // The box starts ticked, so a single click clears it; the second case therefore expects
        // save to be false.
        if (!c.keepTicked)
            dialog->saveBox()->click();
        ASSERT_TRUE(click(dialog, QStringLiteral("Enviar")));
        const std::optional<AdHocEmail> answer = waitForTask(std::move(task));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->email, QStringLiteral("ana@clinica.com"));
        EXPECT_EQ(answer->save, c.save);
    }
}

TEST_F(AdHocEmailDialogTest, CancellingAnswersNothing)
{
    QCoro::Task<std::optional<AdHocEmail>> task = askAdHocEmail(&window());
    AdHocEmailDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AdHocEmailDialog>()) != nullptr; }));
    type(dialog->emailField(), QStringLiteral("ana@clinica.com"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    EXPECT_FALSE(waitForTask(std::move(task)));
}

TEST_F(AdHocEmailDialogTest, OnlyTheServicesMissingAddressRefusalIsRecognised)
{
    // Builds a service refusal with a chosen status and body. The cases below vary one thing at a
    // time from the accepted pair, 422 with patient_email_missing.
    const auto failure = [](int status, QJsonValue body) {
        return std::make_exception_ptr(
            RequestFailure(ApiRequest::post("/v1/documents/7/send"), status, std::move(body), {}));
    };
    const QJsonObject missing { { QStringLiteral("code"), QStringLiteral("patient_email_missing") } };
    const QJsonObject other { { QStringLiteral("code"), QStringLiteral("patient_phone_missing") } };
    EXPECT_TRUE(isPatientEmailMissing(failure(422, missing)));
    EXPECT_FALSE(isPatientEmailMissing(failure(400, missing)));
    EXPECT_FALSE(isPatientEmailMissing(failure(422, other)));
    // The right code wrapped in an array does not count: the body itself has to be the object that
    // holds the code.
    EXPECT_FALSE(isPatientEmailMissing(failure(422, QJsonArray { missing })));
    EXPECT_FALSE(isPatientEmailMissing(
        std::make_exception_ptr(RequestFailure(RequestFailure::Kind::ConnectionError, ApiRequest {}))));
    EXPECT_FALSE(isPatientEmailMissing(std::make_exception_ptr(std::runtime_error("x"))));
    // A null exception_ptr holds nothing to rethrow, so it has to be answered as no match.
    EXPECT_FALSE(isPatientEmailMissing(nullptr));
}

} // namespace
