// The partner network as a clinic uses it on the demo service: referring a patient with a catalogue payout and
// with a typed one (charged the exact fee), taking another clinic's request through to its rating, the
// page's load failures and the tabs.

#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/star_rating_row.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/segment_button.h"
#include "core/widgets/page/page_status.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/patient_picker_field.h"
#include "features/sorvena/screens/sorvena_screen.h"
#include "features/sorvena/widgets/sorvena_rating_dialog.h"
#include "features/sorvena/widgets/sorvena_request_card.h"
#include "features/sorvena/widgets/sorvena_request_dialog.h"

#include "cut_texts.h"
#include "painted_pixels.h"
#include "patient_picker_driver.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Each test gets a fresh fixture, and with it its own recording desktop. The helpers wait for a
// state to be reached instead of sleeping, because loads and answers arrive through the event
// loop.
class SorvenaScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        session();
        resizeWindow(1366, 768);
        // Replaced before a test opens the screen, so files and links the page opens are recorded
        // here and do not start an application.
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
    }

    // Waits for the given page status; a test of a failed load passes the error status. A timeout
    // is recorded as a failure, but the screen is still returned and the test goes on.
    SorvenaScreen* open(PageStatus expected = PageStatus::data)
    {
        auto* screen = show(new SorvenaScreen);
        EXPECT_TRUE(waitUntil([screen, expected] { return screen->pageStatus() == expected; }));
        return screen;
    }

    // Gives the first card that shows the text, or null, so it can be polled inside a wait. Look
    // the card up again after the list was reloaded instead of keeping an old pointer.
    static SorvenaRequestCard* cardOf(SorvenaScreen* screen, const QString& title)
    {
        for (SorvenaRequestCard* card : screen->cards()) {
            if (shows(card, title))
                return card;
        }
        return nullptr;
    }

    static QStringList titles(SorvenaScreen* screen)
    {
        QStringList shown;
        for (SorvenaRequestCard* card : screen->cards())
            shown.append(card->request().value("title").toString());
        return shown;
    }

    // The box name alone does not prove that the new list is shown. The wait also asks that the
    // latest list call was for this box, that loading ended and that cards are there. It therefore
    // suits tabs that hold at least one card, and not the network tab, which makes no list call.
    // The emptiness check comes first because back() on an empty list is undefined.
    void selectTab(SorvenaScreen* screen, const QString& label, const QString& box)
    {
        click(screen, label);
        EXPECT_TRUE(waitUntil([this, screen, box] {
            return screen->box() == box && !service().requestsTo("GET", "/v1/sorvena/requests").empty()
                && service().requestsTo("GET", "/v1/sorvena/requests").back().queryValue("box") == box
                && screen->pageStatus() != PageStatus::loading && !screen->cards().isEmpty();
        }));
    }

    // Returns null after a timeout without recording a failure itself, so callers have to assert
    // on the result before using it.
    template <typename T> static T* waitForDialog()
    {
        T* dialog = nullptr;
        waitUntil([&] { return (dialog = visibleDialog<T>()) != nullptr; });
        return dialog;
    }

    SorvenaRequestDialog* openDialog(SorvenaScreen* screen)
    {
        click(screen, "Novo pedido");
        return waitForDialog<SorvenaRequestDialog>();
    }

    // Leaves the service, payout and consent alone, so that each test decides on them. The fatal
    // assertion needs a void function and ends just this helper: the calling test carries on after
    // a failed patient choice.
    static void fillReferral(SorvenaRequestDialog* dialog, const QString& patient)
    {
        ASSERT_TRUE(choosePatientInPicker(dialog->patientField(), patient));
        type(findNamed<QLineEdit>(dialog, "sorvenaTitle"), "Infusão semanal");
        const QList<QLineEdit*> lines = dialog->findChildren<QLineEdit*>();
        // The city is found by the label of its frame. Line edits without a frame are passed over,
        // since asking for their label would dereference null.
        for (QLineEdit* line : lines) {
            if (fieldFrameOf(line) && fieldFrameOf(line)->label() == u"Cidade")
                type(line, "Campinas");
        }
        for (QPlainTextEdit* area : dialog->findChildren<QPlainTextEdit*>()) {
            const QString label = fieldFrameOf(area) ? fieldFrameOf(area)->label() : QString();
            if (label == u"Indicação" || label == QString::fromUtf8("Prescrição"))
                type(area, "Texto clínico");
        }
    }

    // An empty object means that no create request has reached the service, which tests use to
    // prove that nothing was sent. After several requests it is the latest one.
    QJsonObject lastCreated()
    {
        const auto sent = service().requestsTo("POST", "/v1/sorvena/requests");
        return sent.empty() ? QJsonObject() : sent.back().json().toObject();
    }

    // Records every address it is asked to open, in "opened". Setting "opens" to false makes the
    // attempt fail, yet the address is still recorded.
    RecordingDesktopService desktop;
};

} // namespace

TEST_F(SorvenaScreenTest, AReferralWithTheServicesPayoutAndOneWithATypedPayoutAreChargedToTheCent)
{
    SorvenaScreen* screen = open();
    settleLayouts();
    grabToPng(screen, "sorvena_available");
    SorvenaRequestDialog* dialog = openDialog(screen);
    ASSERT_NE(dialog, nullptr);
    settleLayouts();
    grabToPng(dialog, "sorvena_request_dialog");
    EXPECT_FALSE(findNamed<QLineEdit>(dialog, "sorvenaPayout")->isVisibleTo(dialog))
        << "the first service has its own payout";
    fillReferral(dialog, "Maria");
    // The sums in this test fit a fee of 5.6 percent of the total: 25000 * 5.6 / 94.4 = 1483.05,
    // so 1483, and 25000 + 1483 = 26483 cents.
    EXPECT_TRUE(
        findNamed<QLabel>(dialog, "sorvenaSummary")
            ->text()
            .startsWith(QString::fromUtf8(
                "Você paga R$\u00a0264,83: R$\u00a0250,00 para a clínica que atender + R$\u00a014,83 de taxa.")))
        << findNamed<QLabel>(dialog, "sorvenaSummary")->text().toStdString();
    // The sum to pay stands out in the accent colour.
    EXPECT_GT(pixelsNear(findNamed<QLabel>(dialog, "sorvenaSummary")->grab(), currentAccent().primary), 10);

    // Sent on purpose with the consent box unticked and everything else filled in, so that the
    // missing consent is what stops the request.
    click(dialog, "Enviar pedido");
    ASSERT_TRUE(waitUntil([this] {
        return noticesOn(window()).join('|').contains(u"autorizou enviar os dados") || !notices().isEmpty();
    }));
    EXPECT_TRUE(lastCreated().isEmpty()) << "nothing leaves without the patient's consent";
    dialog->consentBox()->setChecked(true);
    click(dialog, "Enviar pedido");
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Pedido enviado para a rede."); }));
    EXPECT_EQ(lastCreated().value("payout_cents").toInteger(), 25000);
    EXPECT_EQ(lastCreated().value("service_key").toString(), u"infusao");
    EXPECT_EQ(lastCreated().value("patient_id").toInteger(), 1);
    // Sending moves the page to the clinic's own requests. The fifth card is the new one, and the
    // second referral below makes it six.
    ASSERT_TRUE(waitUntil([screen] { return screen->box() == u"sent" && screen->cards().size() == 5; }));

    dialog = openDialog(screen);
    ASSERT_NE(dialog, nullptr);
    fillReferral(dialog, "José Carlos");
    // This service has no payout of its own, so the amount field appears and becomes required.
    ASSERT_TRUE(chooseOption(findNamed<AppSelectField>(dialog, "sorvenaService"), "Soroterapia (valor combinado)"));
    auto* payout = findNamed<QLineEdit>(dialog, "sorvenaPayout");
    ASSERT_TRUE(payout->isVisibleTo(dialog));
    dialog->consentBox()->setChecked(true);
    click(dialog, "Enviar pedido");
    ASSERT_TRUE(waitUntil([payout] { return fieldFrameOf(payout)->errorText() == u"Informe o valor"; }));
    // The digits are read as cents, so "10089" means 100,89. With the fee of 599 the total is
    // 10688.
    type(payout, "10089");
    EXPECT_EQ(dialog->feeCents(), 599);
    EXPECT_TRUE(
        findNamed<QLabel>(dialog, "sorvenaSummary")
            ->text()
            .startsWith(QString::fromUtf8(
                "Você paga R$\u00a0106,88: R$\u00a0100,89 para a clínica que atender + R$\u00a05,99 de taxa.")));
    click(dialog, "Enviar pedido");
    // Waits for the body and not for the sent notice, because the first referral already produced
    // the same notice and could satisfy the wait too early.
    ASSERT_TRUE(waitUntil([this] { return lastCreated().value("payout_cents").toInteger() == 10089; }));
    ASSERT_TRUE(waitUntil([screen] { return screen->cards().size() == 6; }));
    // The newest request is expected at the end of the list.
    SorvenaRequestCard* created = screen->cards().last();
    EXPECT_TRUE(waitUntil([created] {
        return shows(created,
            QString::fromUtf8("Você paga R$\u00a0106,88 (R$\u00a0100,89 para a clínica + R$\u00a05,99 de taxa)"));
    })) << shownTexts(created).join(" | ").toStdString();
}

// A material request asks for the material and where, with no patient, consent or clinical texts, and sends
// nothing of the patient chosen before the kind changed.
TEST_F(SorvenaScreenTest, AMaterialRequestAsksOnlyForTheMaterialAndSendsNoPatient)
{
    SorvenaScreen* screen = open();
    SorvenaRequestDialog* dialog = openDialog(screen);
    ASSERT_NE(dialog, nullptr);
    // Patient and consent are set before the kind changes. Without them the missing keys at the
    // end would prove nothing, as there would have been nothing to drop.
    ASSERT_TRUE(choosePatientInPicker(dialog->patientField(), "Maria"));
    dialog->consentBox()->setChecked(true);
    auto* title = findNamed<QLineEdit>(dialog, "sorvenaTitle");
    // Finds a field frame by its label among those shown in the dialog, and gives null when it is
    // hidden or absent. The next helper treats null as "not beside", so a missing field fails the
    // check and does not crash it.
    const auto line = [dialog](const QString& label) -> QWidget* {
        for (AppFieldFrame* frame : dialog->findChildren<AppFieldFrame*>())
            if (frame->label() == label && frame->isVisibleTo(dialog))
                return frame;
        return nullptr;
    };
    // Both positions are mapped to the dialog, because frames with different parents have
    // coordinates that cannot be compared directly. Side by side means the same top edge with the
    // first one further left.
    const auto besides = [dialog](QWidget* left, QWidget* right) {
        return left && right && left->mapTo(dialog, QPoint()).y() == right->mapTo(dialog, QPoint()).y()
            && left->mapTo(dialog, QPoint()).x() < right->mapTo(dialog, QPoint()).x();
    };
    // The shown fields pair up in order on the wide window: a hidden one holds no place.
    settleLayouts();
    EXPECT_TRUE(besides(line("Detalhe do atendimento"), line("Cidade")));
    EXPECT_TRUE(besides(line("Quem pode aceitar"), line("Data desejada (opcional)")));
    click(dialog, "Pedir material");
    settleLayouts();
    EXPECT_TRUE(besides(line("Material"), line("Quantidade")));
    EXPECT_TRUE(besides(line("Cidade"), line("UF")));
    EXPECT_TRUE(besides(line("Data desejada (opcional)"), line(QString::fromUtf8("Quanto você paga pelo material"))));
    EXPECT_EQ(fieldFrameOf(title)->label(), u"Material");
    EXPECT_EQ(title->placeholderText(), QString::fromUtf8("Ex.: implante de silástico"));
    auto* payout = findNamed<QLineEdit>(dialog, "sorvenaPayout");
    EXPECT_TRUE(payout->isVisibleTo(dialog));
    EXPECT_EQ(fieldFrameOf(payout)->label(), QString::fromUtf8("Quanto você paga pelo material"));
    // Asking for visibility relative to the dialog also counts a hidden container between the two,
    // so a field counts as hidden when its whole group is.
    for (const char* hidden : { "sorvenaService", "sorvenaConsentText", "sorvenaRecordsPicker", "sorvenaExamsPicker" })
        EXPECT_FALSE(findNamed<QWidget>(dialog, hidden)->isVisibleTo(dialog)) << hidden;
    EXPECT_FALSE(dialog->patientField()->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->consentBox()->isVisibleTo(dialog));
    for (const char* label : { "Indicação", "Prescrição" })
        EXPECT_FALSE(shows(dialog, QString::fromUtf8(label))) << label;
    // An empty amount counts as a payout of 0, and the fee of 300 cents is still due, so the total
    // is 3,00.
    EXPECT_TRUE(findNamed<QLabel>(dialog, "sorvenaSummary")
                    ->text()
                    .startsWith(QString::fromUtf8(
                        "Você paga R$\u00a03,00: R$\u00a00,00 para a clínica que atender + R$\u00a03,00 de taxa.")))
        << findNamed<QLabel>(dialog, "sorvenaSummary")->text().toStdString();

    // The title is what the form asks for here. The empty payout is accepted, unlike in a referral
    // with an agreed value.
    click(dialog, "Enviar pedido");
    ASSERT_TRUE(waitUntil([title] { return fieldFrameOf(title)->errorText() == u"Diga qual material"; }));
    type(title, QString::fromUtf8("Implante de silástico"));
    for (QLineEdit* line : dialog->findChildren<QLineEdit*>()) {
        const QString label = fieldFrameOf(line) ? fieldFrameOf(line)->label() : QString();
        if (label == u"Cidade")
            type(line, "Campinas");
        // Typed in small letters to show that the state is sent in capitals.
        if (label == u"UF")
            type(line, "sp");
    }
    click(dialog, "Enviar pedido");
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Pedido enviado para a rede."); }));
    const QJsonObject sent = lastCreated();
    EXPECT_EQ(sent.value("kind").toString(), u"material");
    EXPECT_EQ(sent.value("title").toString(), QString::fromUtf8("Implante de silástico"));
    EXPECT_EQ(sent.value("state").toString(), u"SP");
    EXPECT_TRUE(sent.value("quantity").isNull());
    // The default of -1 separates a real 0 from a missing or non-numeric value, which would
    // otherwise read as 0 too.
    EXPECT_EQ(sent.value("payout_cents").toInteger(-1), 0);
    // The keys must be absent and not merely null, as the quantity is. The desired date belongs in
    // the list because none was chosen.
    for (const char* key : { "patient_id", "service_key", "consent", "indication", "prescription", "attachment_ids",
             "record_ids", "desired_date" })
        EXPECT_FALSE(sent.contains(QString::fromLatin1(key))) << key;
}

// On the smaller window the form fits its dialog: the long consent sentence wraps beside its box instead of
// widening the form past the dialog's edge, and a click on the sentence ticks the box.
TEST_F(SorvenaScreenTest, TheRequestFormFitsTheSmallWindowAndItsConsentSentenceWraps)
{
    // The window shrinks before the page and dialog are opened, so both are laid out for the small
    // size from the start.
    resizeWindow(1024, 700);
    SorvenaScreen* screen = open();
    SorvenaRequestDialog* dialog = openDialog(screen);
    ASSERT_NE(dialog, nullptr);
    settleLayouts();
    auto* sentence = findNamed<QLabel>(dialog, "sorvenaConsentText");
    ASSERT_TRUE(sentence);
    // Two levels up from the sentence: its parent is the row shared with the box, and that row's
    // parent is the form body, whose width is compared with the dialog's.
    const QWidget* body = sentence->parentWidget()->parentWidget();
    for (QWidget* field : { static_cast<QWidget*>(sentence), static_cast<QWidget*>(dialog->patientField()) }) {
        // The field's right edge in dialog coordinates. A width alone would miss a field that is
        // narrow enough but starts too far to the right.
        const int right = field->mapTo(dialog, QPoint(field->width(), 0)).x();
        EXPECT_LE(right, dialog->width()) << field->objectName().toStdString() << " runs past the dialog";
    }
    EXPECT_LE(body->width(), dialog->width());
    EXPECT_EQ(cutTextsUnder(sentence->parentWidget()), QStringList());
    EXPECT_FALSE(dialog->consentBox()->isChecked());
    // The sentence is a label of its own beside the box and not the box's text, so ticking by a
    // click on it has to be provided by the dialog.
    QTest::mouseClick(sentence, Qt::LeftButton);
    EXPECT_TRUE(dialog->consentBox()->isChecked());
    dialog->reject();
}

TEST_F(SorvenaScreenTest, ChoosingAnotherPatientClearsTheConsentAndOffersThatPatientsRecords)
{
    SorvenaScreen* screen = open();
    SorvenaRequestDialog* dialog = openDialog(screen);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(choosePatientInPicker(dialog->patientField(), "Maria"));
    dialog->consentBox()->setChecked(true);
    // The records are offered some time after the patient was chosen, so the chips are awaited
    // before they are examined.
    ASSERT_TRUE(waitUntil([dialog] {
        return !findNamed<QWidget>(dialog, "sorvenaRecordsPicker")
                    ->findChildren<QPushButton*>("sorvenaShareChip")
                    .isEmpty();
    }));
    // The kinds carry a person at a place and a box; the shared entries a document and a file.
    QList<std::optional<AppIconKind>> kinds;
    for (auto* segment : dialog->findChildren<SegmentButton*>())
        kinds.append(segment->icon());
    EXPECT_EQ(kinds, (QList<std::optional<AppIconKind>> { AppIconKind::personPinCircle, AppIconKind::inventory }));
    for (const auto& [picker, icon] : { std::pair { "sorvenaRecordsPicker", u"description" },
             std::pair { "sorvenaExamsPicker", u"insert_drive_file" } }) {
        // Each picker is awaited by itself, since records and exams need not arrive together.
        ASSERT_TRUE(waitUntil([&] {
            return !findNamed<QWidget>(dialog, picker)->findChildren<QPushButton*>("sorvenaShareChip").isEmpty();
        }));
        // QIcon has no equality operator, so both icons are drawn at 16 pixels and their images
        // compared. Icon name and colour must both match for that.
        for (auto* chip : findNamed<QWidget>(dialog, picker)->findChildren<QPushButton*>("sorvenaShareChip"))
            EXPECT_EQ(chip->icon().pixmap(16).toImage(), themedIcon(icon, appColors().inkSoft).pixmap(16).toImage())
                << picker;
    }
    // The drawing must be built into the resources: a missing one would not show up in the
    // comparison of icon kinds above.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/icons/person_pin_circle.svg")));
    settleLayouts();
    grabToPng(dialog, QStringLiteral("sorvena_request_referral"));
    // The first patient is taken out before the second is picked, so the consent has to be cleared
    // somewhere along this path and must not come back with the new choice.
    ASSERT_TRUE(removePickedPatient(dialog->patientField()));
    ASSERT_TRUE(choosePatientInPicker(dialog->patientField(), "José Carlos"));
    EXPECT_FALSE(dialog->consentBox()->isChecked()) << "consent was given for another patient";
}

// The request goes out as it stood at "Enviar pedido": what is typed or chosen while it travels would be
// closed away unsent, so the form takes nothing until the service answered.
TEST_F(SorvenaScreenTest, TheRequestFormTakesNoEditsWhileItIsSending)
{
    using namespace std::chrono_literals;
    SorvenaScreen* screen = open();
    SorvenaRequestDialog* dialog = openDialog(screen);
    ASSERT_NE(dialog, nullptr);
    fillReferral(dialog, "Maria");
    dialog->consentBox()->setChecked(true);
    // The answer comes three seconds late, while the request is recorded on arrival. That leaves
    // time to try the form between sending and answer.
    service().injectFault("POST", "/v1/sorvena/requests", { FakeFault::Kind::late, 3000ms });
    click(dialog, "Enviar pedido");
    ASSERT_TRUE(waitUntil([this] { return !lastCreated().isEmpty(); }));

    auto* title = findNamed<QLineEdit>(dialog, "sorvenaTitle");
    // Typing goes to the field as a user would do it. The unchanged text afterwards shows that the
    // edit was refused and not just left out of the request.
    type(title, " e mensal");
    EXPECT_EQ(title->text(), u"Infusão semanal");
    EXPECT_FALSE(findNamed<AppSelectField>(dialog, "sorvenaService")->isEnabled());
    EXPECT_FALSE(dialog->consentBox()->isEnabled());

    // The dialog may be destroyed once the answer arrives, so it is watched through a QPointer,
    // which turns null then. A raw pointer would dangle inside the wait. Deleting the null pointer
    // afterwards does nothing.
    QPointer<SorvenaRequestDialog> alive(dialog);
    EXPECT_TRUE(waitUntil([this, alive] { return alive.isNull() || !alive->isVisible() || !notices().isEmpty(); }));
    delete alive.data();
}

TEST_F(SorvenaScreenTest, AnotherClinicsRequestIsAcceptedCompletedAndRatedAfterARefusal)
{
    SorvenaScreen* screen = open();
    SorvenaRequestCard* card = cardOf(screen, "Infusão de ácido alfalipoico");
    ASSERT_NE(card, nullptr);
    // The answer to the confirmation is queued before the click, because the click is what brings
    // up the question.
    answers().answerNext(confirmDialogKey, QVariant(true));
    click(card, "Aceitar");
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(QString::fromUtf8("Pedido aceito. Está em \"Aceitos por mim\".")); }));
    ASSERT_TRUE(waitUntil([screen] {
        return screen->box() == u"accepted"
            && titles(screen).contains(QString::fromUtf8("Infusão de ácido alfalipoico"));
    }));

    // The page has moved to the accepted box, so the card is looked up again there.
    card = cardOf(screen, "Infusão de ácido alfalipoico");
    ASSERT_TRUE(button(card, "Marcar como feito"));
    EXPECT_EQ(button(card, "Marcar como feito")->property("variant").toString(), u"tonal");
    click(card, "Marcar como feito");
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Marcado como feito."); }));
    ASSERT_TRUE(waitUntil([screen] {
        SorvenaRequestCard* done = cardOf(screen, "Infusão de ácido alfalipoico");
        return done && button(done, "Avaliar quem pediu");
    }));

    // The first rating is refused with 422 and the second is accepted, so one replaced route
    // covers both the refusal and the retry. The counter is captured by reference and has to live
    // as long as the handler is in use.
    int tries = 0;
    service().replace("POST", "/v1/sorvena/requests/{id}/rate", [this, &tries](const RecordedRequest& r) {
        if (++tries == 1)
            return FakeAnswer::json(
                QJsonObject { { "message", QString::fromUtf8("Avaliação indisponível agora.") } }, 422);
        const QJsonObject body = r.json().toObject();
        // The rating is written to the demo store as well as returned. The card would otherwise
        // lose it again when the list is read anew.
        const auto stored = devService().store().update(
            "sorvena_requests", r.params.value("id"), { { "my_rating", body.value("rating") } });
        return FakeAnswer::json(QJsonObject { { "request", *stored } });
    });
    click(cardOf(screen, "Infusão de ácido alfalipoico"), "Avaliar quem pediu");
    auto* rating = waitForDialog<SorvenaRatingDialog>();
    ASSERT_NE(rating, nullptr);
    EXPECT_TRUE(shows(rating, QString::fromUtf8("Como foi com a clínica que pediu?")));
    EXPECT_EQ(rating->stars()->rating(), 5);
    // The dialog starts at five stars, so choosing the third proves that the choice is sent and
    // not the starting value.
    rating->stars()->star(3)->click();
    auto* comment = findNamed<QPlainTextEdit>(rating, "sorvenaRatingComment");
    type(comment, "Boa parceria");
    click(rating, QString::fromUtf8("Enviar avaliação"));
    ASSERT_TRUE(waitUntil([rating] {
        return noticesOn(*rating).join('|').contains(QString::fromUtf8("Avaliação indisponível agora."));
    }));
    // The same dialog object has to be there still, with the comment intact, so that the retry
    // needs no new typing.
    EXPECT_EQ(visibleDialog<SorvenaRatingDialog>(), rating) << "a refused rating keeps the dialog";
    EXPECT_EQ(comment->toPlainText(), u"Boa parceria");
    click(rating, QString::fromUtf8("Enviar avaliação"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QString::fromUtf8("Avaliação enviada.")); }));
    // Two requests are expected, the refused one and the retry. The retry carries the stars and
    // comment chosen before the refusal.
    const auto sent = service().requestsTo("POST", "/v1/sorvena/requests/sv-101/rate");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back().json().toObject(), (QJsonObject { { "rating", 3 }, { "review", "Boa parceria" } }));
    ASSERT_TRUE(waitUntil([screen] {
        SorvenaRequestCard* rated = cardOf(screen, "Infusão de ácido alfalipoico");
        return rated && shows(rated, "Sua nota: 3/5") && !button(rated, "Avaliar quem pediu");
    }));
}

TEST_F(SorvenaScreenTest, AnAcceptWhoseAnswerIsLostIsToldAsUnconfirmedAndTheBoxIsReadAgain)
{
    SorvenaScreen* screen = open();
    // The service does the work and then loses the answer, so the request may already be accepted.
    // The page must not call that a failure, which would invite a second attempt.
    service().injectFault("POST", "/v1/sorvena/requests/{id}/{action}", { FakeFault::Kind::dropAfterWork });
    // Counted before the click, so that a higher number later proves a new read and not the one
    // made on opening.
    const size_t reads = service().requestsTo("GET", "/v1/sorvena/requests").size();
    answers().answerNext(confirmDialogKey, QVariant(true));
    click(cardOf(screen, QString::fromUtf8("Infusão de ácido alfalipoico")), "Aceitar");
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_FALSE(notices().contains(QString::fromUtf8("Não foi possível concluir.")));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/sorvena/requests").size() > reads; }));
    // The card's busy mark has to go even though no answer came, or its buttons would stay
    // disabled.
    EXPECT_TRUE(screen->runningIds().isEmpty());
}

TEST_F(SorvenaScreenTest, TwoActionsAtOnceKeepBothCardsBusy)
{
    SorvenaScreen* screen = open();
    // Answers that never arrive keep both actions running, so the test does not depend on how fast
    // one of them ends.
    service().replace(
        "POST", "/v1/sorvena/requests/{id}/{action}", [](const RecordedRequest&) { return FakeAnswer::hanging(); });
    answers().answerNext(confirmDialogKey, QVariant(true));
    click(cardOf(screen, QString::fromUtf8("Infusão de ácido alfalipoico")), "Aceitar");
    ASSERT_TRUE(waitUntil([screen] { return screen->runningIds().contains("sv-101"); }));
    // Each queued answer serves one confirmation, so the second card needs its own.
    answers().answerNext(confirmDialogKey, QVariant(true));
    click(cardOf(screen, QString::fromUtf8("Implante de silástico")), "Aceitar");
    // Two ids must be held at once: a single "current" id would be overwritten by the second
    // action and free the first card too early.
    ASSERT_TRUE(waitUntil([screen] { return screen->runningIds().size() == 2; }));
    EXPECT_FALSE(button(cardOf(screen, QString::fromUtf8("Infusão de ácido alfalipoico")), "Aceitar")->isEnabled());
    EXPECT_FALSE(button(cardOf(screen, QString::fromUtf8("Implante de silástico")), "Aceitar")->isEnabled());
}

TEST_F(SorvenaScreenTest, TheTabsLoadTheirBoxesAndTheNetworkTabListsClinicsWithoutACall)
{
    SorvenaScreen* screen = open();
    EXPECT_EQ(titles(screen),
        QStringList({ QString::fromUtf8("Infusão de ácido alfalipoico"), QString::fromUtf8("Implante de silástico") }));
    // The header's create button is the compact pill.
    const auto* create = findNamed<AppCreateButton>(screen, "sorvenaCreate");
    ASSERT_TRUE(create);
    EXPECT_FALSE(create->isButtonForm());
    click(screen, QString::fromUtf8("Só em São Paulo"));
    // The city goes to the service as a query value, so the filtering is asked of the list call
    // and not just done on the cards already loaded.
    ASSERT_TRUE(waitUntil([this] {
        return service().requestsTo("GET", "/v1/sorvena/requests").back().queryValue("city")
            == QString::fromUtf8("São Paulo");
    }));
    ASSERT_TRUE(waitUntil([screen] { return screen->cards().size() == 1; }));
    // A filter chip: selected (with its check) while the city filters the list.
    const auto* cityChip = screen->findChild<AppTabChip*>(QStringLiteral("sorvenaCityChip"));
    ASSERT_TRUE(cityChip);
    EXPECT_TRUE(cityChip->isSelected());
    grabToPng(screen, "sorvena_city_chip");
    // Taken after the city filter made its own call, so the comparison below covers the network
    // tab alone.
    const qsizetype listCalls = service().requestsTo("GET", "/v1/sorvena/requests").size();
    click(screen, QString::fromUtf8("Clínicas da rede"));
    ASSERT_TRUE(
        waitUntil([screen] { return screen->box() == u"network" && screen->pageStatus() == PageStatus::data; }));
    EXPECT_TRUE(waitUntil([screen] {
        return shows(
            screen, QString::fromUtf8("Cambuí, Campinas, SP · Atendimento 4.8/5 (12) · Como parceira 5/5 (3)"));
    })) << shownTexts(screen).join(" | ").toStdString();
    EXPECT_EQ(service().requestsTo("GET", "/v1/sorvena/requests").size(), listCalls);
    EXPECT_EQ(service().requestsTo("GET", "/v1/sorvena/meta").size(), 1u) << "the catalogue is read once per visit";

    selectTab(screen, "Aceitos por mim", "accepted");
    click(cardOf(screen, QString::fromUtf8("Infusão de vitamina C")), "Hemograma completo.pdf");
    ASSERT_TRUE(waitUntil([this] { return !desktop.opened.isEmpty(); }));
    // Clicking the exam's name on the card hands its address to the desktop service, which
    // recorded it here.
    EXPECT_EQ(desktop.opened.front().toString(), u"https://files.oravela.dev/sorvena/sv-301/att-1.pdf");
}

TEST_F(SorvenaScreenTest, LoadFailuresAndABlockedClinicAreSaid)
{
    // The switch is set before the page opens, because the page learns of it while loading.
    devService().store().update("sorvena_switches", "demo", { { "not_released", true } });
    {
        SorvenaScreen* screen = open(PageStatus::error);
        EXPECT_TRUE(shows(screen, QString::fromUtf8("O Sorvena ainda não está liberado para a sua clínica.")));
        // A clinic without access gets no further than that: the list is not asked for, and
        // creating is disabled.
        EXPECT_TRUE(service().requestsTo("GET", "/v1/sorvena/requests").empty());
        EXPECT_FALSE(button(screen, "Novo pedido")->isEnabled());
    }
    devService().store().update("sorvena_switches", "demo",
        { { "not_released", false },
            { "blocked_reason", QString::fromUtf8("Regularize a fatura em aberto para pedir.") } });
    // A blocked clinic still gets its page and list. Its create button can be clicked, but tells
    // the reason and opens no dialog.
    SorvenaScreen* screen = open();
    EXPECT_TRUE(shows(screen, QString::fromUtf8("Regularize a fatura em aberto para pedir.")));
    click(screen, "Novo pedido");
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(QString::fromUtf8("Regularize a fatura em aberto para pedir.")); }));
    EXPECT_EQ(visibleDialog<SorvenaRequestDialog>(), nullptr);
}

// An exam or a rating link the system could not hand to its application is told, not dropped.
TEST_F(SorvenaScreenTest, AnExamOrRatingLinkThatDidNotOpenIsTold)
{
    // The request needs a patient phone, because without one there is no WhatsApp link to open and
    // the failure could not be reached.
    devService().store().update(QStringLiteral("sorvena_requests"), QStringLiteral("sv-203"),
        { { "patient", QJsonObject { { "full_name", "Ana Beatriz Souza" }, { "phone", "(11) 98174-1422" } } } });
    // From here on every attempt to open something fails, for the exam file as well as for the
    // WhatsApp link.
    desktop.opens = false;
    SorvenaScreen* screen = open();

    selectTab(screen, "Aceitos por mim", "accepted");
    EXPECT_TRUE(clickTells(cardOf(screen, QString::fromUtf8("Infusão de vitamina C")), "Hemograma completo.pdf",
        QString::fromUtf8("Não foi possível abrir o exame.")));

    selectTab(screen, "Meus pedidos", "sent");
    EXPECT_TRUE(clickTells(cardOf(screen, "Implante hormonal"), QString::fromUtf8("Pedir a avaliação do paciente"),
        QString::fromUtf8("Não foi possível abrir o WhatsApp.")));
    // The failed attempts are recorded too. The last one is the WhatsApp link, since the exam was
    // tried first.
    ASSERT_FALSE(desktop.opened.isEmpty());
    EXPECT_EQ(desktop.opened.last().scheme(), u"https");
}

// A request or a rating whose answer was lost may be stored: left with "Cancelar" or "Voltar", the page reads
// its list again (a new request then shows in "Meus pedidos" rather than being made twice unseen), without
// telling it sent.
TEST_F(SorvenaScreenTest, ARequestLeftAfterALostAnswerIsReadAgainInMyRequestsWithoutASentNotice)
{
    SorvenaScreen* screen = open();
    SorvenaRequestDialog* dialog = openDialog(screen);
    ASSERT_NE(dialog, nullptr);
    fillReferral(dialog, "Maria");
    dialog->consentBox()->setChecked(true);
    // The request is stored and its answer lost, which is why the page can find it later in the
    // list.
    service().injectFault("POST", "/v1/sorvena/requests", { FakeFault::Kind::dropAfterWork });
    click(dialog, "Enviar pedido");
    // The warning appears on the dialog, which stays open, so the user decides whether to leave or
    // to send again.
    ASSERT_TRUE(waitUntil([dialog] { return noticesOn(*dialog).contains(ErrorTexts::unconfirmedSave); }));
    click(dialog, "Cancelar");
    // Cancelling here differs from cancelling an unsent form: the page moves to the sent box and
    // reads it, and the stored request shows up.
    ASSERT_TRUE(waitUntil([screen] {
        return screen->box() == u"sent" && titles(screen).contains(QString::fromUtf8("Infusão semanal"));
    }));
    EXPECT_FALSE(notices().contains(u"Pedido enviado para a rede."));
}

TEST_F(SorvenaScreenTest, ARatingLeftAfterALostAnswerIsReadAgainWithoutASentNotice)
{
    SorvenaScreen* screen = open();
    selectTab(screen, "Meus pedidos", "sent");
    SorvenaRequestCard* done = cardOf(screen, "Implante hormonal");
    ASSERT_NE(done, nullptr);
    const QString rateLabel = QStringLiteral("Avaliar quem atendeu");
    ASSERT_TRUE(button(done, rateLabel)) << shownTexts(done).join(" | ").toStdString();
    service().injectFault("POST", "/v1/sorvena/requests/{id}/rate", { FakeFault::Kind::dropAfterWork });
    // Counted after the tab was loaded, so a larger number can come just from the read that
    // follows leaving the dialog.
    const size_t reads = service().requestsTo("GET", "/v1/sorvena/requests").size();
    click(done, rateLabel);
    auto* rating = waitForDialog<SorvenaRatingDialog>();
    ASSERT_NE(rating, nullptr);
    click(rating, QString::fromUtf8("Enviar avaliação"));
    ASSERT_TRUE(waitUntil([rating] { return noticesOn(*rating).contains(ErrorTexts::unconfirmedSave); }));
    // "Voltar" is awaited until it is enabled, since a click on a disabled button would do nothing
    // and leave the dialog open.
    ASSERT_TRUE(waitUntil([rating] { return button(rating, "Voltar")->isEnabled(); }));
    click(rating, "Voltar");
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/sorvena/requests").size() > reads; }));
    // The stars were not touched, so the starting value of five is what the service stored and the
    // card shows after the new read.
    ASSERT_TRUE(waitUntil([screen] {
        SorvenaRequestCard* rated = cardOf(screen, "Implante hormonal");
        return rated && shows(rated, "Sua nota: 5/5");
    }));
    EXPECT_FALSE(notices().contains(QString::fromUtf8("Avaliação enviada.")));
}
