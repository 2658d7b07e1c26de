// The public self-registration page against the development service, as a patient uses it: a general link
// filled from nothing (with a file for one of the clinic's questions), an individual link prefilled and then
// used up, the failures; and the rules behind it as tables.

#include "core/api/http_client.h"
#include "core/api/patient/patient_api.h"
#include "core/diagnostics/error_message.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/form/patient_custom_fields_section.h"
#include "features/patients/form/patient_file_field.h"
#include "features/patients/form/patient_text_field.h"
#include "features/patients/form/whatsapp_same_as_phone_addon.h"
#include "features/patients/models/public_registration_rules.h"
#include "features/patients/screens/public_patient_registration_screen.h"
#include "features/patients/services/cep_lookup_service.h"
#include "features/patients/widgets/public_registration_form.h"

#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractAnimation>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Stands in for the system's file dialog: it answers each request with one path and ignores both
// the parent widget and the options. The path is read when the choice is asked for, not when the
// picker is built, so a test can name another file between two clicks.
class PublicRegistrationTestPicker : public FilePicker
{
public:
    explicit PublicRegistrationTestPicker(const QString& path)
        : m_path(path)
    {
    }
    // The list holds exactly one path and is never `nullopt`, so a dismissed dialog is not
    // something this picker can act out.
    QCoro::Task<std::optional<QStringList>> choosePaths(QWidget*, FilePickOptions) override
    {
        co_return QStringList { m_path };
    }

private:
    // A reference, not a copy: it follows later changes to the fixture's path, and the string it
    // names must outlive the picker's last call.
    const QString& m_path;
};

// Reads the registration out of a recorded request in either of its two shapes. With a picked file
// it travels as the multipart part named "payload"; without one the whole body is the JSON. A body
// that is not a JSON object comes back as an empty object, so checks on its values fail rather
// than crash.
QJsonObject publicRegistrationSentPayload(const RecordedRequest& request)
{
    for (const auto& part : request.parts) {
        if (part.name == u"payload")
            return QJsonDocument::fromJson(part.body).object();
    }
    return request.json().toObject();
}

// Runs the real page and form against the test service, with file choice and postcode lookup
// redirected. `nextFile` sets the path that the picker reads, and `open` records where the page
// asks to go in `m_went`.
class PublicPatientRegistrationTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Only the innermost picker is replaced; the `SafeFilePicker` around it is the real one,
        // so a chosen file still passes through it. `m_nextPath` is handed over by reference,
        // which is what lets `nextFile` take effect after the picker exists.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<PublicRegistrationTestPicker>(m_nextPath));
        });
        // Both postcode addresses keep the test service's scheme, host and port and change only
        // the path. Without this override a typed postcode would be looked up at the bases the app
        // itself uses, and the city expected below would depend on them.
        scope().overrideWith(cepLookupServiceProvider, [this](ProviderScope& s) {
            QUrl primary = service().origin();
            primary.setPath(QStringLiteral("/dev/postcode/primary"));
            QUrl fallback = service().origin();
            fallback.setPath(QStringLiteral("/dev/postcode/fallback"));
            return std::make_unique<CepLookupService>(
                s.read(httpClientProvider), CepServiceBases { primary, fallback });
        });
        resizeWindow(1024, 700);
    }

    // Shows the page for one link token and keeps the last location it asks for. The page is also
    // the connection's context object, so the connection ends with it. `m_went` is not cleared
    // here: a test that opens several pages sees the latest request of any of them.
    PublicPatientRegistrationScreen* open(const QString& token)
    {
        auto* page = show(new PublicPatientRegistrationScreen(token));
        QObject::connect(page, &PublicPatientRegistrationScreen::navigationRequested, page,
            [this](const QString& location) { m_went = location; });
        return page;
    }

    // The form appears only once the link's answer has been handled, so this waits for it. On a
    // timeout it returns null, which callers must assert on before using the form.
    PublicRegistrationForm* formOf(PublicPatientRegistrationScreen* page)
    {
        if (!waitUntil([page] { return page->form() != nullptr; }))
            return nullptr;
        return page->form();
    }

    // Gives null when the form has no field under that key, which is how a test checks that a
    // field is not shown. Pass the result on only for keys the link is known to ask for.
    static QLineEdit* input(PublicRegistrationForm* form, const char* key)
    {
        PatientTextField* field = form->field(QString::fromLatin1(key));
        return field ? field->edit() : nullptr;
    }

    // The token is appended to the path as it stands, so requests for other links are not counted
    // and a token needing URL escaping would have to be escaped by the caller.
    std::vector<RecordedRequest> sent(const QString& token)
    {
        return service().requestsTo("POST", QStringLiteral("/v1/public/patient-registration/") + token);
    }

    // Writes the file that the next choice will return, so it has to run before the pick button is
    // clicked. `ASSERT_TRUE` leaves only this helper, not the calling test. The bytes are flushed
    // when `file` closes at the end of the scope.
    void nextFile(const QString& name, const QByteArray& bytes)
    {
        m_nextPath = m_folder.filePath(name);
        QFile file(m_nextPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Holds the files written by `nextFile` and is deleted from disk together with the fixture.
    QTemporaryDir m_folder;
    QString m_nextPath;
    QString m_went;
};

} // namespace

TEST(PublicRegistrationRulesTest, FieldsAreCheckedWhenSent)
{
    // Each row is a key, the text in the field, whether it is required, and the message expected;
    // `nullopt` means the text is accepted. A blank text is judged by `required`, except that a
    // blank WhatsApp passes even then. A text that is present is checked for its form whether
    // required or not: nine phone digits are refused, ten pass.
    const struct
    {
        const char* key;
        const char* text;
        bool required;
        std::optional<QString> error;
    } cases[] = {
        { "first_name", "  ", true, QStringLiteral("Campo obrigatório") },
        { "first_name", "", false, std::nullopt },
        { "phone", "", true, QStringLiteral("Informe um telefone") },
        { "phone", "(11) 9123-456", false, QStringLiteral("Telefone inválido") },
        { "phone", "(11) 9123-4567", false, std::nullopt },
        { "whatsapp", "", true, std::nullopt },
        { "email", "ana.exemplo.com", false, QStringLiteral("E-mail inválido") },
        { "email", "", true, QStringLiteral("Informe o e-mail") },
        { "birth_date", "20/05/19", false, QStringLiteral("Data incompleta (dd/mm/aaaa)") },
        { "birth_date", "31/02/2020", true, QStringLiteral("Data inválida") },
        { "birth_date", "", true, QStringLiteral("Informe a data de nascimento") },
        { "birth_date", "29/02/2024", true, std::nullopt },
        { "document", "803.692.581-85", true, std::nullopt },
        { "document", "803.692.581-86", true, QStringLiteral("CPF inválido") },
        { "document", "111.111.111-11", false, QStringLiteral("CPF inválido") },
        { "cep", "", true, QStringLiteral("Informe o CEP") },
        { "state", "", true, QStringLiteral("Informe o estado") },
    };
    for (const auto& row : cases) {
        // Names the failing row, since the expectation below is the same line for all of them. In
        // the table, 803.692.581-86 differs from the accepted CPF only in its last check digit,
        // while 111.111.111-11 satisfies the check-digit arithmetic and must be refused for its
        // repeated digits.
        SCOPED_TRACE(std::string(row.key) + " " + row.text);
        EXPECT_EQ(publicRegistrationFieldError(QString::fromLatin1(row.key), QString::fromUtf8(row.text), row.required),
            row.error);
    }
}

// The two directions of conversion: stored values into what the fields show, and a typed date back
// into what is sent.
TEST(PublicRegistrationRulesTest, PrefillIsShownMaskedAndDatesGoBackAsDays)
{
    EXPECT_EQ(publicRegistrationDisplayValue("birth_date", "1990-05-20"), u"20/05/1990");
    // A date already in display form passes through unchanged, so applying the conversion twice
    // does no harm.
    EXPECT_EQ(publicRegistrationDisplayValue("birth_date", "20/05/1990"), u"20/05/1990");
    EXPECT_EQ(publicRegistrationDisplayValue("phone", "11981371211"), u"(11) 98137-1211");
    EXPECT_EQ(publicRegistrationDisplayValue("document", "80369258185"), u"803.692.581-85");
    // A JSON number is taken by its digits and masked from the left without padding: 1310100 has
    // seven, so five stand before the hyphen and two after it.
    EXPECT_EQ(publicRegistrationDisplayValue("cep", 1310100), u"13101-00");
    EXPECT_EQ(publicRegistrationDisplayValue("how_found", "Instagram"), u"Instagram");
    EXPECT_EQ(publicRegistrationIsoDate("20/05/1990"), u"1990-05-20");
    // A date without a four-digit year is returned as typed instead of being given a guessed
    // century.
    EXPECT_EQ(publicRegistrationIsoDate("20/05/90"), u"20/05/90");
}

TEST(PublicRegistrationRulesTest, PayloadKeepsTheAskedOrderAndLeavesEmptyOnesOut)
{
    // Each asked key shows one rule. The name is trimmed to "Ana"; `gender` has neither text nor
    // prefill and is left out; `rg` is only spaces and is left out too. The WhatsApp number typed
    // here loses to the phone because the "same as phone" flag is set. `email` has a prefill but
    // is not among the keys, so it must not leak into the payload.
    PublicRegistrationEntries entries;
    entries.keys = { "first_name", "gender", "phone", "whatsapp", "birth_date", "rg", "insurance_name" };
    entries.texts = { { "first_name", " Ana " }, { "phone", "(11) 91234-5678" }, { "whatsapp", "(11) 90000-0000" },
        { "birth_date", "20/05/1990" }, { "rg", "   " } };
    entries.whatsappSameAsPhone = true;
    entries.prefill = QJsonObject { { "insurance_name", "Unimed" }, { "email", "nao@vai.com" } };
    const QJsonObject payload = publicRegistrationPayload(entries);
    EXPECT_EQ(payload,
        (QJsonObject { { "consent", true }, { "first_name", "Ana" }, { "phone", "(11) 91234-5678" },
            { "whatsapp", "(11) 91234-5678" }, { "birth_date", "1990-05-20" }, { "insurance_name", "Unimed" } }))
        << "a key asked for without an input goes with its prefill; one not asked for never goes";
    EXPECT_EQ(publicRegistrationPayload(PublicRegistrationEntries {}), (QJsonObject { { "consent", true } }))
        << "a reply asking for nothing sends the consent alone";

    // What becomes of each type: text is trimmed, a date turns into its ISO form, and a file
    // without a value is sent as null. The boolean `news` has no value and is left out, whereas
    // `ok` is kept because false is an answer. A select holding null counts as unanswered and is
    // left out.
    const JsonList definitions { QJsonObject { { "key", "phone" }, { "type", "text" } },
        QJsonObject { { "key", "doc" }, { "type", "file" } }, QJsonObject { { "key", "news" }, { "type", "boolean" } },
        QJsonObject { { "key", "ok" }, { "type", "boolean" } }, QJsonObject { { "key", "pick" }, { "type", "select" } },
        QJsonObject { { "key", "when" }, { "type", "date" } } };
    const QJsonObject custom
        = publicRegistrationCustomValues(definitions, QJsonObject { { "ok", false }, { "pick", QJsonValue::Null } },
            { { "phone", " 3333 " }, { "when", "01/02/2020" } });
    EXPECT_EQ(custom,
        (QJsonObject { { "phone", "3333" }, { "doc", QJsonValue::Null }, { "ok", false }, { "when", "2020-02-01" } }));
}

// A patient opens the clinic's general link, answers what is asked (a file among the clinic's questions),
// and becomes a patient of the clinic.
TEST_F(PublicPatientRegistrationTest, AGeneralLinkRegistersANewPatientWithAFile)
{
    PublicPatientRegistrationScreen* page = open(QStringLiteral("clinica-demo"));
    PublicRegistrationForm* form = formOf(page);
    ASSERT_NE(form, nullptr);
    // `findChildren` also returns labels further down the page, so only the first two are
    // compared: the clinic's name and the page's title.
    QStringList brand;
    for (const ElidedLabel* line : page->findChildren<ElidedLabel*>())
        brand.append(line->text());
    EXPECT_EQ(brand.mid(0, 2), (QStringList { "Clínica Demonstração", "Cadastro de paciente" }));
    EXPECT_TRUE(shows(page, QStringLiteral("Faça seu cadastro")));
    EXPECT_TRUE(shows(page, QStringLiteral("Informações adicionais")));
    EXPECT_EQ(input(form, "mother_name"), nullptr) << "a field hidden from patients is not shown";
    EXPECT_EQ(form->field("first_name")->label(), u"Primeiro nome *");

    // Sending the untouched form must stop at the page's own checks: the messages appear on the
    // fields and no request leaves.
    ASSERT_TRUE(click(page, QStringLiteral("Enviar cadastro")));
    EXPECT_EQ(form->field("first_name")->errorText(), u"Campo obrigatório");
    EXPECT_EQ(form->field("phone")->errorText(), u"Informe um telefone");
    EXPECT_TRUE(sent("clinica-demo").empty());

    type(input(form, "first_name"), QStringLiteral("Lúcia"));
    type(input(form, "last_name"), QStringLiteral("Ferraz"));
    type(input(form, "document"), QStringLiteral("52998224725"));
    // The digits alone are typed and the field's mask adds the slashes. 31/02/2020 is complete, so
    // it gets past the length check and is refused by the calendar.
    type(input(form, "birth_date"), QStringLiteral("31022020"));
    type(input(form, "phone"), QStringLiteral("11987654321"));
    ASSERT_TRUE(click(page, QStringLiteral("Enviar cadastro")));
    EXPECT_EQ(form->field("birth_date")->errorText(), u"Data inválida") << "a day the calendar lacks is refused";
    retype(input(form, "birth_date"), QStringLiteral("20051990"));
    type(input(form, "cep"), QStringLiteral("01310100"));
    // Looked for directly after typing, before the wait for the city gives the lookup time to
    // finish and hide the ring.
    auto* lookingUp = input(form, "cep")->findChild<BusySpinner*>();
    ASSERT_NE(lookingUp, nullptr) << "the lookup's ring turns inside the postcode field";
    EXPECT_TRUE(lookingUp->isVisibleTo(form));
    grabToPng(page, QStringLiteral("public_registration_cep_lookup"));
    // The city is the sign that the answer has arrived, so the state can be read without a wait of
    // its own afterwards.
    ASSERT_TRUE(waitUntil([form] { return input(form, "city")->text() == u"São Paulo"; }));
    EXPECT_TRUE(waitUntil([lookingUp, form] { return !lookingUp->isVisibleTo(form); }));
    EXPECT_EQ(input(form, "state")->text(), u"SP");
    auto* sameWhatsapp = form->findChild<WhatsappSameAsPhoneAddon*>();
    ASSERT_NE(sameWhatsapp, nullptr);
    EXPECT_EQ(sameWhatsapp->toolTip(), u"WhatsApp igual ao telefone");
    EXPECT_TRUE(shows(sameWhatsapp, QStringLiteral("WA igual")));
    // Both rectangles are mapped into the form's coordinates; each widget's own geometry is
    // relative to its parent, and comparing those would mean nothing.
    const QRect phoneBox(form->field("phone")->edit()->mapTo(form, QPoint()), form->field("phone")->edit()->size());
    EXPECT_TRUE(sameWhatsapp->isVisibleTo(form));
    EXPECT_TRUE(phoneBox.contains(QRect(sameWhatsapp->mapTo(form, QPoint()), sameWhatsapp->size())))
        << "the switch sits inside the phone field";
    // Turning the switch on copies the phone into the WhatsApp field and locks it, which the two
    // expectations on that field below confirm.
    QTest::mouseClick(sameWhatsapp->toggle(), Qt::LeftButton);
    // The sex choices start on "Não informado", in the order of the registration form.
    QStringList genders;
    for (const QRadioButton* radio : form->findChildren<QRadioButton*>()) {
        genders.append(radio->text());
        EXPECT_EQ(radio->isChecked(), radio->text() == u"Não informado") << radio->text().toStdString();
    }
    EXPECT_EQ(genders, QStringList({ "Não informado", "Feminino", "Masculino" }));
    EXPECT_EQ(input(form, "whatsapp")->text(), u"(11) 98765-4321");
    EXPECT_FALSE(input(form, "whatsapp")->isEnabled());

    auto* custom = form->findChild<PatientCustomFieldsSection*>();
    ASSERT_NE(custom, nullptr);
    auto* file = qobject_cast<PatientFileField*>(custom->inputOf(QStringLiteral("encaminhamento")));
    ASSERT_NE(file, nullptr);
    // The file must be in place before the click, because the picker reads the path when it is
    // asked. The choice itself is a coroutine, so the shown name is waited for rather than read at
    // once.
    nextFile(QStringLiteral("encaminhamento.pdf"), QByteArray("%PDF-1.4 demo"));
    file->findChild<QPushButton*>(QStringLiteral("patientFilePick"))->click();
    ASSERT_TRUE(waitUntil([file] { return file->shownName() == u"encaminhamento.pdf"; }));

    // All fields are valid by now, so the missing consent is the only thing left to stop the
    // registration, and it must do so before any request is made.
    ASSERT_TRUE(click(page, QStringLiteral("Enviar cadastro")));
    EXPECT_TRUE(
        waitUntil([this] { return notices().contains("É necessário aceitar o tratamento dos dados (LGPD)."); }));
    EXPECT_TRUE(sent("clinica-demo").empty());
    // The picture shows the switch where its slide ends.
    EXPECT_TRUE(waitUntil([sameWhatsapp] {
        // A switch without an animation object counts as having arrived, so the wait does not hang
        // on one that jumps straight to its end.
        const auto* slide = sameWhatsapp->toggle()->findChild<QAbstractAnimation*>();
        return !slide || slide->state() == QAbstractAnimation::Stopped;
    }));
    grabToPng(page, QStringLiteral("public_registration_form_1024"));
    resizeWindow(1366, 768);
    settleLayouts();
    grabToPng(page, QStringLiteral("public_registration_form_1366"));

    ASSERT_TRUE(click(form, QStringLiteral("Autorizo o tratamento dos meus dados para atendimento, conforme a LGPD.")));
    ASSERT_TRUE(click(page, QStringLiteral("Enviar cadastro")));
    ASSERT_TRUE(waitUntil([page] { return shows(page, QStringLiteral("Cadastro enviado!")); }));
    EXPECT_TRUE(
        shows(page, QStringLiteral("Clínica Demonstração entrará em contato. Você já pode fechar esta página.")));
    grabToPng(page, QStringLiteral("public_registration_sent"));

    const auto posts = sent("clinica-demo");
    ASSERT_EQ(posts.size(), 1u);
    // The page is public, so the registration must not carry a signed-in user's credentials.
    EXPECT_TRUE(posts.front().headers.isEmpty() || !posts.front().hasHeader("Authorization"));
    QStringList parts;
    for (const auto& part : posts.front().parts)
        parts.append(part.name);
    // The file's bytes travel in a part of their own, whose name carries the field's key in
    // brackets.
    EXPECT_TRUE(parts.contains(QStringLiteral("custom_field_files[encaminhamento]")));
    const QJsonObject payload = publicRegistrationSentPayload(posts.front());
    EXPECT_EQ(payload.value(u"consent"), QJsonValue(true));
    EXPECT_EQ(payload.value(u"document"), QJsonValue("529.982.247-25"));
    EXPECT_EQ(payload.value(u"birth_date"), QJsonValue("1990-05-20"));
    EXPECT_EQ(payload.value(u"whatsapp"), QJsonValue("(11) 98765-4321"));
    // In the payload the file's key stays present with the value null. `isNull` is false for an
    // absent key, so this also fails if the key is dropped.
    EXPECT_TRUE(payload.value(u"custom_fields").toObject().value(u"encaminhamento").isNull());

    // Reads the patient back through the clinic's side of the API, which shows that the service
    // stored the record and tied the uploaded file to its question.
    const JsonList patients = waitForTask(api().patients().getPatients(QStringLiteral("Lúcia Ferraz")));
    ASSERT_EQ(patients.size(), 1);
    EXPECT_EQ(
        patients.front().value(u"custom_fields").toObject().value(u"encaminhamento").toObject().value(u"original_name"),
        QJsonValue("encaminhamento.pdf"));
}

// An individual link opens with what the clinic knows; once sent it is used up, and the page then leads to
// the clinic's general link.
TEST_F(PublicPatientRegistrationTest, AnIndividualLinkIsPrefilledAndUsedOnce)
{
    PublicPatientRegistrationScreen* page = open(QStringLiteral("paciente-1"));
    PublicRegistrationForm* form = formOf(page);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(input(form, "first_name")->text(), u"Maria");
    EXPECT_EQ(input(form, "document")->text(), u"803.692.581-85");
    EXPECT_EQ(input(form, "birth_date")->text(), u"14/03/1958");
    // The choice is found by its visible text, and the assertion after the loop guards against a
    // missing button before it is dereferenced.
    QRadioButton* female = nullptr;
    for (QRadioButton* radio : form->findChildren<QRadioButton*>()) {
        if (radio->text() == u"Feminino")
            female = radio;
    }
    ASSERT_NE(female, nullptr);
    EXPECT_TRUE(female->isChecked()) << "the prefilled gender is picked";
    ASSERT_TRUE(click(form, QStringLiteral("Autorizo o tratamento dos meus dados para atendimento, conforme a LGPD.")));
    ASSERT_TRUE(click(page, QStringLiteral("Enviar cadastro")));
    ASSERT_TRUE(waitUntil([page] { return shows(page, QStringLiteral("Cadastro enviado!")); }));
    const auto posts = sent("paciente-1");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_TRUE(posts.front().parts.isEmpty()) << "without a picked file the registration goes as JSON";
    const QJsonObject payload = posts.front().json().toObject();
    // The payload carries the stored code, not the label "Feminino", and the date shown as
    // 14/03/1958 goes back as 1958-03-14. Nothing was typed, so this also shows that prefilled
    // values are sent.
    EXPECT_EQ(payload.value(u"gender"), QJsonValue("female"));
    EXPECT_EQ(payload.value(u"birth_date"), QJsonValue("1958-03-14"));
    EXPECT_FALSE(payload.contains(u"mother_name"));

    // The same token is opened afresh, so the used state comes from the service and not from
    // anything the first page remembers.
    PublicPatientRegistrationScreen* again = open(QStringLiteral("paciente-1"));
    ASSERT_TRUE(waitUntil([again] { return shows(again, QStringLiteral("Este link de cadastro já foi usado.")); }));
    grabToPng(again, QStringLiteral("public_registration_used"));
    ASSERT_TRUE(click(again, QStringLiteral("Fazer meu cadastro")));
    // Filled by the connection made in `open`; the page only asks for the navigation, so no other
    // screen is opened here.
    EXPECT_EQ(m_went, u"/autocadastro/clinica-demo");
}

TEST_F(PublicPatientRegistrationTest, FailuresAreShownAndTheFormKeepsItsValues)
{
    PublicPatientRegistrationScreen* unknown = open(QStringLiteral("nao-existe"));
    EXPECT_TRUE(
        waitUntil([unknown] { return shows(unknown, QStringLiteral("Link de cadastro inválido ou expirado.")); }));

    // The route pattern covers every token, so from here on any link gets this answer until it is
    // replaced again. The order of the blocks in this test therefore matters, and the unknown link
    // had to be opened first.
    service().replace("GET", QStringLiteral("/v1/public/patient-registration/{token}"), [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "message", "Já usado." } }, 410);
    });
    PublicPatientRegistrationScreen* used = open(QStringLiteral("antigo"));
    ASSERT_TRUE(waitUntil([used] { return shows(used, QStringLiteral("Já usado.")); }));
    EXPECT_TRUE(shows(used,
        QStringLiteral("Se você já preencheu, seu cadastro está com a clínica. É outra pessoa? "
                       "Peça um link novo para a clínica.")));
    // The answer holds only a message and names no general link, so there is nowhere to lead the
    // patient and the button is absent.
    EXPECT_EQ(button(used, QStringLiteral("Fazer meu cadastro")), nullptr);

    // With no fields to fill and the consent given, the unfinished captcha is the only obstacle,
    // so the notice can be pinned on it and nothing may be posted.
    service().replace("GET", QStringLiteral("/v1/public/patient-registration/{token}"), [](const RecordedRequest&) {
        return FakeAnswer::json(
            QJsonObject { { "fields", QJsonArray {} }, { "captcha", QJsonObject { { "enabled", true } } } });
    });
    PublicPatientRegistrationScreen* captcha = open(QStringLiteral("com-captcha"));
    PublicRegistrationForm* form = formOf(captcha);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(click(form, QStringLiteral("Autorizo o tratamento dos meus dados para atendimento, conforme a LGPD.")));
    ASSERT_TRUE(click(captcha, QStringLiteral("Enviar cadastro")));
    EXPECT_TRUE(waitUntil([this] { return notices().contains("Complete a verificação anti-spam."); }));
    EXPECT_TRUE(sent("com-captcha").empty());

    // This answer has no captcha entry, so the registration gets as far as the service, whose 422
    // message must reach the patient word for word.
    service().replace("GET", QStringLiteral("/v1/public/patient-registration/{token}"), [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "fields", QJsonArray { QJsonObject { { "key", "first_name" } } } } });
    });
    service().replace("POST", QStringLiteral("/v1/public/patient-registration/{token}"), [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "message", "CPF inválido." } }, 422);
    });
    PublicPatientRegistrationScreen* refused = open(QStringLiteral("recusado"));
    form = formOf(refused);
    ASSERT_NE(form, nullptr);
    type(input(form, "first_name"), QStringLiteral("Caio"));
    ASSERT_TRUE(click(form, QStringLiteral("Autorizo o tratamento dos meus dados para atendimento, conforme a LGPD.")));
    ASSERT_TRUE(click(refused, QStringLiteral("Enviar cadastro")));
    EXPECT_TRUE(waitUntil([this] { return notices().contains("CPF inválido."); }));
    // After a refusal the typed text stays and the field can be edited again, so the patient can
    // correct it and resend without starting over.
    EXPECT_EQ(input(form, "first_name")->text(), u"Caio");
    EXPECT_TRUE(input(form, "first_name")->isEnabled());
}

// A registration whose answer was lost says it is unknown and goes again under its key: the clinic gets one.
TEST_F(PublicPatientRegistrationTest, ARegistrationWhoseAnswerWasLostIsStoredOnce)
{
    service().replace("GET", QStringLiteral("/v1/public/patient-registration/{token}"), [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "fields", QJsonArray { QJsonObject { { "key", "first_name" } } } } });
    });
    // The shared counter tells how many registrations were really stored, as opposed to how many
    // requests arrived; the two differ when an answer is lost after storing.
    const std::shared_ptr<int> stored
        = storeLosingAnswers(service(), "POST", QStringLiteral("/v1/public/patient-registration/{token}"),
            [](const RecordedRequest&, int) { return QJsonObject {}; });
    PublicPatientRegistrationScreen* page = open(QStringLiteral("perdido"));
    PublicRegistrationForm* form = formOf(page);
    ASSERT_NE(form, nullptr);
    type(input(form, "first_name"), QStringLiteral("Caio"));
    ASSERT_TRUE(click(form, QStringLiteral("Autorizo o tratamento dos meus dados para atendimento, conforme a LGPD.")));
    ASSERT_TRUE(click(page, QStringLiteral("Enviar cadastro")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_EQ(input(form, "first_name")->text(), u"Caio");
    // The second send waits until the field is enabled again, because the notice alone does not
    // tell that the form is ready for another click.
    ASSERT_TRUE(waitUntil([form] { return input(form, "first_name")->isEnabled(); }));
    ASSERT_TRUE(click(page, QStringLiteral("Enviar cadastro")));
    ASSERT_TRUE(waitUntil([page] { return shows(page, QStringLiteral("Cadastro enviado!")); }));
    // Two requests were made but one was stored. The equal keys below are the reason: the service
    // can recognise the second as a repeat, which a fresh key per click would prevent.
    EXPECT_EQ(*stored, 1);
    const QList<QByteArray> keys = idempotencyKeys(sent("perdido"));
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys.at(0), keys.at(1));
}

// Each kind of custom field, required and left blank, as the send button checks it.
TEST_F(PublicPatientRegistrationTest, ARequiredCustomFieldIsCheckedByItsType)
{
    // An empty message means no error is expected: a required yes/no question may be left
    // unticked.
    const struct
    {
        const char* type;
        const char* error;
    } cases[] = {
        { "text", "Campo obrigatório" },
        { "date", "Campo obrigatório" },
        { "select", "Campo obrigatório" },
        { "boolean", "" },
    };
    JsonList definitions;
    // The type doubles as key and label, so each input can later be found by its type alone.
    // Options are given to every row for simplicity of the loop, and the select below chooses from
    // them.
    for (const auto& c : cases)
        definitions.append(QJsonObject { { "key", QString::fromLatin1(c.type) }, { "type", c.type },
            { "label", c.type }, { "required", true }, { "options", QJsonArray { "Sim", "Não" } } });
    // The section is placed on a bare widget, so the shared validation is tested without a page, a
    // link or a request.
    auto* form = show(new QWidget);
    auto* section = new PatientCustomFieldsSection(false, form);
    section->setDefinitions(definitions);
    section->setValues({});
    settleLayouts();
    EXPECT_FALSE(validateAndScrollToFirstError(form));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        QWidget* input = section->inputOf(QString::fromLatin1(c.type));
        auto* select = qobject_cast<AppSelectField*>(input);
        // A select holds its frame inside, while a framed text or date input is the frame itself.
        // An input with neither yields an empty string, which is what the yes/no row expects.
        const AppFieldFrame* frame = select ? select->frame() : qobject_cast<AppFieldFrame*>(input);
        EXPECT_EQ(frame ? frame->errorText() : QString(), QString::fromUtf8(c.error));
    }
    auto* select = section->findChild<AppSelectField*>();
    ASSERT_TRUE(select);
    // A real option is chosen first so that picking the dash is a change back to blank, not just
    // the untouched starting state.
    ASSERT_TRUE(chooseOption(select, QStringLiteral("Sim")));
    ASSERT_TRUE(chooseOption(select, QStringLiteral("—")));
    // The result is not checked here, since the text and date fields are still blank and keep the
    // whole form invalid; only the select's own message matters.
    validateAndScrollToFirstError(form);
    EXPECT_EQ(select->frame()->errorText(), u"Campo obrigatório") << "the dash is no answer";
    ASSERT_TRUE(chooseOption(select, QStringLiteral("Não")));
    validateAndScrollToFirstError(form);
    EXPECT_TRUE(select->frame()->errorText().isEmpty());
}

// The clinic's questions go under `custom_fields`, a long text included, apart from a standard field of the
// same key; a date of six digits is refused even when it is not required.
TEST_F(PublicPatientRegistrationTest, CustomAnswersGoApartFromTheStandardOnes)
{
    // The key "phone" appears both as a standard field and as a clinic question, so the two
    // answers would overwrite each other if they shared one object. The clinic's "phone" has no
    // type and is treated as plain text.
    service().replace("GET", QStringLiteral("/v1/public/patient-registration/{token}"), [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "fields", QJsonArray { QJsonObject { { "key", "phone" } } } },
            { "custom_fields",
                QJsonArray { QJsonObject { { "key", "historia" }, { "type", "textarea" }, { "label", "História" } },
                    QJsonObject { { "key", "phone" }, { "label", "Telefone do trabalho" } },
                    QJsonObject { { "key", "desde" }, { "type", "date" }, { "label", "Desde" } },
                    QJsonObject { { "key", "novidades" }, { "type", "boolean" }, { "label", "Aceita novidades" },
                        { "required", true } } } } });
    });
    PublicPatientRegistrationScreen* page = open(QStringLiteral("perguntas"));
    PublicRegistrationForm* form = formOf(page);
    ASSERT_NE(form, nullptr);
    auto* custom = form->findChild<PatientCustomFieldsSection*>();
    ASSERT_NE(custom, nullptr);
    type(input(form, "phone"), QStringLiteral("11987654321"));
    type(custom->textInput(QStringLiteral("phone")), QStringLiteral("1133334444"));
    // The outer spaces are there to be trimmed, while the line break inside the text must survive
    // into the payload.
    custom->textArea(QStringLiteral("historia"))->setPlainText(QStringLiteral("  Dor nas costas\nhá 2 anos "));
    // Six digits fill the mask only as far as 01/02/20, so the year is short and the send is
    // refused although the question is not required.
    type(custom->textInput(QStringLiteral("desde")), QStringLiteral("010220"));
    ASSERT_TRUE(click(form, QStringLiteral("Autorizo o tratamento dos meus dados para atendimento, conforme a LGPD.")));
    ASSERT_TRUE(click(page, QStringLiteral("Enviar cadastro")));
    const auto* desde = qobject_cast<AppFieldFrame*>(custom->inputOf(QStringLiteral("desde")));
    ASSERT_NE(desde, nullptr);
    EXPECT_EQ(desde->errorText(), u"Data incompleta (dd/mm/aaaa)");
    EXPECT_TRUE(sent("perguntas").empty());

    retype(custom->textInput(QStringLiteral("desde")), QStringLiteral("01022020"));
    // A yes/no question is a box before its label.
    QAbstractButton* news = button(custom, QStringLiteral("Aceita novidades *"));
    ASSERT_NE(qobject_cast<QCheckBox*>(news), nullptr);
    QTest::mouseClick(news, Qt::LeftButton);
    grabToPng(custom, QStringLiteral("public_registration_custom_fields"));
    ASSERT_TRUE(click(page, QStringLiteral("Enviar cadastro")));
    // Waits for the recorded request itself, as the checks below concern what was sent and not
    // what the page shows afterwards.
    ASSERT_TRUE(waitUntil([this] { return !sent("perguntas").empty(); }));
    const QJsonObject payload = sent("perguntas").front().json().toObject();
    EXPECT_EQ(payload.value(u"phone"), QJsonValue("(11) 98765-4321"));
    // The whole object is compared, so an extra or missing key fails too. The clinic's phone goes
    // as typed, 1133334444, whereas the standard one above carries its mask.
    EXPECT_EQ(payload.value(u"custom_fields").toObject(),
        (QJsonObject { { "historia", "Dor nas costas\nhá 2 anos" }, { "phone", "1133334444" },
            { "desde", "2020-02-01" }, { "novidades", true } }));
}
