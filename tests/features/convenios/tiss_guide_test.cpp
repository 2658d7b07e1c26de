// The appointment's insurance block and the guide editor against the development service: what each guide
// shows, the token that takes the reason's place, a refused save that keeps the dialog, a date the guide holds
// in a form no one can read that saving leaves alone, and a guide that can no longer change.

#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/select/app_select_field.h"
#include "features/convenios/appointment_insurance_section.h"
#include "features/convenios/widgets/tiss_guide_dialog.h"
#include "features/convenios/widgets/tiss_labels.h"

#include "lost_save_retry.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Shared steps for the guide tests: show a section for a stored appointment, open its guide
// dialog, and read a label by its object name. The waits in these helpers use EXPECT, so a timeout
// is reported but the helper still returns; callers must check a returned dialog before using it.
class TissGuideTest : public ScreenTest
{
protected:
    // The id must exist in the development store, because the result of find is dereferenced
    // without a check. The caller gets its own copy, which a test may alter without touching the
    // store.
    QJsonObject appointment(const QString& id) { return *devService().store().find("appointments", id); }

    // Returns once the section has stopped loading, so a test can assert on its labels straight
    // away. An answer replaced on the service must be set before this call if the first read is to
    // meet it.
    AppointmentInsuranceSection* openSection(const QString& id)
    {
        session();
        auto* section = show(new AppointmentInsuranceSection);
        section->setAppointment(appointment(id));
        EXPECT_TRUE(waitUntil([section] { return !section->isLoading(); }));
        return section;
    }

    // Gives null when no dialog becomes visible in time, which is why the tests follow it with
    // ASSERT_TRUE.
    TissGuideDialog* openGuide(AppointmentInsuranceSection* section)
    {
        section->openGuide();
        TissGuideDialog* dialog = nullptr;
        // The predicate stores the dialog while it polls, so the pointer that ends the wait is the
        // one returned.
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TissGuideDialog>()) != nullptr; }));
        return dialog;
    }

    // A missing label gives a null string, which compares equal to an empty one. Where a label
    // must be absent, the tests therefore look for the widget itself.
    static QString labelText(QWidget* root, const QString& name)
    {
        const auto* label = findNamed<QLabel>(root, name);
        return label ? label->text() : QString();
    }
};

} // namespace

// One section is taken through five appointments in turn, so each step also proves that nothing
// from the previous guide stays on screen.
TEST_F(TissGuideTest, EachGuideShowsItsStatusLineAndWhatIsMissing)
{
    AppointmentInsuranceSection* section = openSection(QStringLiteral("13"));
    EXPECT_EQ(labelText(section, QStringLiteral("appointmentInsurerName")), u"Odonto Vida");
    const QList<QLabel*> labels = section->findChildren<QLabel*>();
    // The heading is looked up by its text among all the labels of the section.
    const auto heading
        = std::find_if(labels.begin(), labels.end(), [](const QLabel* label) { return label->text() == u"Convênio"; });
    // The test has to stop here when the heading is missing, since the iterator is dereferenced
    // next. Polishing then applies the style, without which the font weight read below might still
    // be the default one.
    ASSERT_NE(heading, labels.end());
    (*heading)->ensurePolished();
    EXPECT_GE((*heading)->font().weight(), QFont::DemiBold) << "the heading in the small title style";
    // Three parts joined by a middle dot: the guide number, the type and the code of an item.
    // Parts without a value drop out, as the guide without number or items shows further down.
    EXPECT_EQ(labelText(section, QStringLiteral("appointmentGuideLine")), u"Guia 2026008 · SP/SADT · código 82000182");
    EXPECT_EQ(
        findNamed<QLabel>(section, QStringLiteral("appointmentGuideLine"))->property("textRole").toString(), u"caption")
        << "the body in small muted text";
    EXPECT_TRUE(section->findChild<TissIssuesList*>()) << "a draft with issues lists them";
    EXPECT_TRUE(shows(section, QStringLiteral("Número da carteirinha não informado.")));
    // Pending layout work must be done before positions are read, or the check below would measure
    // old geometry.
    settleLayouts();
    const auto* open = findNamed<QWidget>(section, QStringLiteral("appointment-tiss-guide"));
    ASSERT_TRUE(open);
    // Maps the bottom edge of the button into the section's coordinates and allows it 8 pixels
    // beyond the preferred height. If the content spread over the spare height, the button would
    // land lower than that.
    EXPECT_LE(open->mapTo(section, QPoint(0, open->height())).y(), section->sizeHint().height() + 8)
        << "given more height than its own, the block stays together at the top";
    const auto* issueText = findNamed<QLabel>(section, QStringLiteral("tissIssueText"));
    ASSERT_TRUE(issueText);
    EXPECT_TRUE(issueText->alignment() & Qt::AlignTop) << "its first line beside the icon";
    grabToPng(&window(), "appointment_insurance_draft");

    // The wait that follows depends on setAppointment marking the section as loading before it
    // returns; otherwise it would end at once, with the previous guide still shown.
    section->setAppointment(appointment(QStringLiteral("33")));
    ASSERT_TRUE(waitUntil([section] { return !section->isLoading(); }));
    EXPECT_EQ(labelText(section, QStringLiteral("appointmentInsuranceHint")),
        u"Nada pendente: a guia fica pronta quando o atendimento for concluído.");

    section->setAppointment(appointment(QStringLiteral("2")));
    ASSERT_TRUE(waitUntil([section] { return !section->isLoading(); }));
    // findChild also finds hidden children, so the list made for appointment 13 must have left the
    // widget tree, not just be out of sight.
    EXPECT_FALSE(section->findChild<TissIssuesList*>()) << "a batched guide shows no issues";
    EXPECT_FALSE(findNamed<QLabel>(section, QStringLiteral("appointmentInsuranceHint")));

    // This appointment still gets a block with a hint, but no button to open a guide, unlike the
    // one without an insurer below, where the whole block hides.
    section->setAppointment(appointment(QStringLiteral("22")));
    ASSERT_TRUE(waitUntil([section] { return !section->isLoading(); }));
    EXPECT_EQ(labelText(section, QStringLiteral("appointmentInsuranceHint")),
        u"Cartão de desconto: o paciente paga o preço do cartão, sem guia de convênio.");
    EXPECT_FALSE(findNamed<QWidget>(section, QStringLiteral("appointment-tiss-guide")));

    // Counted before the change, so that the comparison at the end shows whether this appointment
    // caused a read.
    const std::size_t reads = service().requestsTo("GET", "/v1/appointments/3/tiss-guide").size();
    section->setAppointment(appointment(QStringLiteral("3")));
    // Checked without a wait: the block hides within the call itself.
    EXPECT_FALSE(section->isVisible()) << "no insurer, no block";
    EXPECT_EQ(service().requestsTo("GET", "/v1/appointments/3/tiss-guide").size(), reads);
}

// Follows the stored absence reason "03" through a typed token, a refused save and the erased
// token. The reason leaves the field but not the dialog, which can therefore put it back at the
// end.
TEST_F(TissGuideTest, ATokenTakesTheReasonsPlaceAndARefusedSaveKeepsTheDialog)
{
    AppointmentInsuranceSection* section = openSection(QStringLiteral("9"));
    TissGuideDialog* dialog = openGuide(section);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->reasonField()->value().toString(), u"03");
    EXPECT_TRUE(dialog->reasonField()->isEnabled());
    // The care type field does not exist at all for this kind of guide, so its accessor gives
    // null. The consultation type field exists in both kinds and is shown or hidden.
    EXPECT_FALSE(dialog->careTypeField()) << "a consultation guide asks no care type";
    EXPECT_TRUE(dialog->consultationTypeField()->isVisible());
    auto* token = dialog->findChild<QLineEdit*>(QStringLiteral("tissGuideToken"));
    type(token, QStringLiteral("4829"));
    EXPECT_FALSE(dialog->reasonField()->value().isValid()) << "with a token the reason shows empty";
    EXPECT_FALSE(dialog->reasonField()->isEnabled());
    EXPECT_EQ(dialog->reasonField()->frame()->helperText(), u"Com o token, não precisa de motivo.");
    grabDialogToPng(dialog, "tiss_guide_dialog");

    // Set before the click, so the save meets the refusal. The notice awaited below is the message
    // from this body.
    service().replace("PUT", "/v1/appointments/9/tiss-guide",
        FakeAnswer::json(QJsonObject { { "message", "Token recusado pela operadora." } }, 422));
    click(dialog, QStringLiteral("Salvar"));
    // Read right after the click, before any wait, so the field has to be disabled as part of
    // starting the save.
    EXPECT_FALSE(token->isEnabled()) << "what is typed while it travels would not be saved";
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Token recusado pela operadora.")); }));
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays with what was typed";
    EXPECT_TRUE(token->isEnabled());
    EXPECT_EQ(token->text(), u"4829");
    // The reason travels as an explicit null. Since unchanged fields are left out of the body,
    // leaving it out as well would not tell the service that the reason is gone.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/appointments/9/tiss-guide").front().json().toObject(),
        (QJsonObject { { "validation_code", "4829" }, { "validation_absence_reason", QJsonValue::Null } }))
        << "only what changed goes";

    retype(token, QString());
    EXPECT_EQ(dialog->reasonField()->value().toString(), u"03") << "erasing the token brings the reason back";
    // The payload is the difference from the guide as it was read. The refused save must not have
    // moved that base: with the token empty and the reason "03" again, nothing differs.
    EXPECT_TRUE(dialog->payload().isEmpty());
}

// The guide of appointment 13 holds "31/12/2026" as its authorization date. Two other fields are
// changed and saved, and the date must neither travel in the request nor change in the store.
TEST_F(TissGuideTest, SavingOtherFieldsLeavesAnUnreadableStoredDate)
{
    AppointmentInsuranceSection* section = openSection(QStringLiteral("13"));
    TissGuideDialog* dialog = openGuide(section);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->careTypeField()) << "an SP/SADT guide";
    EXPECT_FALSE(dialog->consultationTypeField()->isVisible()) << "no care type yet: no consultation type";
    // Choosing this care type is what makes the consultation type field appear; it is also what
    // puts "04" in the request below.
    ASSERT_TRUE(chooseOption(dialog->careTypeField(), QStringLiteral("Consulta")));
    EXPECT_TRUE(dialog->consultationTypeField()->isVisible());
    type(dialog->findChild<QLineEdit*>(QStringLiteral("tissGuideCardNumber")), QStringLiteral("6161 7171"));
    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<TissGuideDialog>(); }));
    // Read after the dialog has closed, when the request has been recorded; front() needs at least
    // one entry.
    const QJsonObject sent = service().requestsTo("PUT", "/v1/appointments/13/tiss-guide").front().json().toObject();
    // The whole body is compared, so any extra key fails. The care character "1" goes along
    // although the test never sets it, while the consultation type, now visible but not chosen,
    // stays out, as does the authorization date.
    EXPECT_EQ(sent, (QJsonObject { { "card_number", "6161 7171" }, { "care_type", "04" }, { "care_character", "1" } }));
    EXPECT_EQ(devService().store().find("tiss_guides", "tg13")->value(u"authorization_date").toString(), u"31/12/2026");
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Guia do convênio salva")); }));
    EXPECT_FALSE(shows(section, QStringLiteral("Número da carteirinha não informado.")))
        << "the answer replaces the guide";
}

// Covers both grounds for a read-only dialog, the state of the guide and the permissions of the
// user, each with its own note.
TEST_F(TissGuideTest, AGuideInABatchOpensOnlyToBeRead)
{
    AppointmentInsuranceSection* section = openSection(QStringLiteral("2"));
    TissGuideDialog* dialog = openGuide(section);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(labelText(dialog, QStringLiteral("tissGuideReadOnlyNote")),
        u"A guia não muda mais: ela já entrou num lote ou foi cancelada.");
    EXPECT_EQ(
        findNamed<QLabel>(dialog, QStringLiteral("tissGuideReadOnlyNote"))->property("textRole").toString(), u"caption")
        << "the note in small muted text";
    // The save button is not there at all, whereas the input fields remain and are disabled.
    EXPECT_FALSE(button(dialog, QStringLiteral("Salvar")));
    EXPECT_FALSE(dialog->findChild<QLineEdit*>(QStringLiteral("tissGuidePassword"))->isEnabled());
    EXPECT_TRUE(dialog->findChild<QWidget*>(QStringLiteral("tissGuideIndication")));
    grabDialogToPng(dialog, "tiss_guide_dialog_read_only");
    click(dialog, QStringLiteral("Fechar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<TissGuideDialog>(); }));

    // A user who may not change the agenda reads even a ready guide.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.view" } } });
    // The section made for the earlier user is kept, so the permissions in force when the guide is
    // opened must decide, not those from when the section was built.
    section->setAppointment(appointment(QStringLiteral("14")));
    ASSERT_TRUE(waitUntil([section] { return !section->isLoading(); }));
    dialog = openGuide(section);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(labelText(dialog, QStringLiteral("tissGuideReadOnlyNote")),
        u"Seu perfil vê a guia, mas não edita o agendamento.");
}

// Two reads overlap and the first one answers last. openSection is not used, because it would wait
// for the first read to finish.
TEST_F(TissGuideTest, AnotherAppointmentWhileLoadingNeverShowsTheFirstGuide)
{
    session();
    // The delayed answer carries the id "old", which tells it apart from the stored guide of
    // appointment 14.
    service().replace("GET", "/v1/appointments/13/tiss-guide",
        FakeAnswer::json(QJsonObject { { "guide", QJsonObject { { "id", "old" }, { "insurer_name", "Antigo" } } } })
            .after(400ms));
    auto* section = show(new AppointmentInsuranceSection);
    section->setAppointment(appointment(QStringLiteral("13")));
    section->setAppointment(appointment(QStringLiteral("14")));
    ASSERT_TRUE(waitUntil([section] { return !section->isLoading(); }));
    // The condition never holds, so this spends the full 800 ms, long enough for the answer
    // delayed by 400 ms to arrive and do its harm if it were accepted.
    waitUntil([] { return false; }, 800ms);
    ASSERT_TRUE(section->guide());
    EXPECT_EQ(section->guide()->value(u"id").toString(), u"tg14");
}

// The same address answers in three ways in turn: a failure, no guide, and a guide with little in
// it. Each replacement is made before the step that triggers the next read.
TEST_F(TissGuideTest, AFailedReadOffersARetryAndAGoneInsurerReadsAsConvenio)
{
    service().replace("GET", "/v1/appointments/13/tiss-guide",
        FakeAnswer::json(QJsonObject { { "message", "Serviço fora do ar." } }, 503));
    AppointmentInsuranceSection* section = openSection(QStringLiteral("13"));
    EXPECT_EQ(labelText(section, QStringLiteral("appointmentInsuranceError")),
        u"Não foi possível carregar a guia do convênio.")
        << "the same sentence whatever the cause";
    EXPECT_FALSE(findNamed<QWidget>(section, QStringLiteral("appointment-tiss-guide")));

    // No guide yet, and the appointment's insurer is no longer among the clinic's.
    service().replace(
        "GET", "/v1/appointments/13/tiss-guide", FakeAnswer::json(QJsonObject { { "guide", QJsonValue::Null } }));
    // With an empty list there is no insurer name to find, and the block falls back to the general
    // word "Convênio".
    service().replace("GET", "/v1/health-insurers", FakeAnswer::json(QJsonObject { { "insurers", QJsonArray {} } }));
    click(section, QStringLiteral("Tentar novamente"));
    ASSERT_TRUE(waitUntil([section] { return !section->isLoading(); }));
    EXPECT_EQ(labelText(section, QStringLiteral("appointmentInsurerName")), u"Convênio");
    EXPECT_EQ(labelText(section, QStringLiteral("appointmentInsuranceHint")),
        u"A guia do convênio aparece aqui depois que o agendamento é salvo com o paciente.");
    EXPECT_FALSE(findNamed<QWidget>(section, QStringLiteral("appointment-tiss-guide")));
    EXPECT_FALSE(section->findChild<StatusBadge*>()) << "no guide, no status";

    // A change of status reads the guide again: one without number or items.
    service().replace("GET", "/v1/appointments/13/tiss-guide",
        FakeAnswer::json(QJsonObject { { "guide",
            QJsonObject { { "id", "tg13" }, { "status", "ready" }, { "type", "sp_sadt" },
                { "provider_guide_number", "  " }, { "items", QJsonArray {} } } } }));
    // Same appointment id with another status: that difference alone must be enough for the
    // section to read again.
    QJsonObject confirmed = appointment(QStringLiteral("13"));
    confirmed.insert(QStringLiteral("status"), QStringLiteral("confirmed"));
    section->setAppointment(confirmed);
    // The previous answer held no guide, so a guide being present proves that the new one has
    // arrived.
    ASSERT_TRUE(waitUntil([section] { return section->guide().has_value(); }));
    // A number made of blanks counts as none, and an empty item list gives no code, so just the
    // type is left after the word "Guia".
    EXPECT_EQ(labelText(section, QStringLiteral("appointmentGuideLine")), u"Guia · SP/SADT");
    EXPECT_EQ(
        labelText(section, QStringLiteral("appointmentInsuranceHint")), u"Pronta para entrar no lote do convênio.");
    EXPECT_TRUE(shows(section, QStringLiteral("Pronta")));
}

// Left after saves whose answers were lost, the guide may hold what was typed: the block reads it again and
// shows what the service holds, without telling it saved.
TEST_F(TissGuideTest, AGuideLeftAfterALostSaveIsReadAgain)
{
    AppointmentInsuranceSection* section = openSection(QStringLiteral("13"));
    // The missing card message has to be there at the start, or its absence at the end would prove
    // nothing.
    ASSERT_TRUE(shows(section, QStringLiteral("Número da carteirinha não informado.")));
    TissGuideDialog* dialog = openGuide(section);
    ASSERT_TRUE(dialog);
    const QString path = QStringLiteral("/v1/appointments/13/tiss-guide");
    // The fault is set for two requests, one for each save made below: the service does the work,
    // but the dialog gets no answer.
    service().injectFault("PUT", path, { FakeFault::Kind::dropAfterWork }, 2);
    type(dialog->findChild<QLineEdit*>(QStringLiteral("tissGuideCardNumber")), QStringLiteral("6161 7171"));
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, QStringLiteral("Salvar"), "PUT", path));
    // Counted after the saves and before leaving, so that a higher count can be put down to
    // closing the dialog.
    const std::size_t reads = service().requestsTo("GET", path).size();
    click(dialog, QStringLiteral("Cancelar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<TissGuideDialog>(); }));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", path).size() > reads; }));
    // A second wait is needed because a recorded request does not mean that its answer is already
    // on screen.
    EXPECT_TRUE(waitUntil([section] {
        return !shows(section, QStringLiteral("Número da carteirinha não informado."));
    })) << "the guide as the service holds it";
    EXPECT_FALSE(notices().contains(QStringLiteral("Guia do convênio salva")));
}
