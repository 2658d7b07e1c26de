// The patient form driven as a user would against the development service: a new patient with a photo,
// an address from the postcode and a custom field; validation; editing with a file (multipart with
// "_method" = "PUT"); failed saves; the postcode answers that arrive late; the CPF warning.

#include "core/api/http_client.h"
#include "core/api/patient/patient_api.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/theme/app_theme.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/camera/camera_capture_dialog.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/segment_button.h"
#include "core/widgets/notices/app_notice_host.h"
#include "core/widgets/notices/app_overlay.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/rich_text/rich_text_toolbar.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/form/patient_address_block.h"
#include "features/patients/form/patient_address_section.h"
#include "features/patients/form/patient_country_code_select.h"
#include "features/patients/form/patient_custom_fields_section.h"
#include "features/patients/form/patient_document_field.h"
#include "features/patients/form/patient_file_field.h"
#include "features/patients/form/patient_form_actions.h"
#include "features/patients/form/patient_insurance_section.h"
#include "features/patients/form/patient_origin_section.h"
#include "features/patients/form/patient_personal_section.h"
#include "features/patients/form/patient_photo_picker.h"
#include "features/patients/form/patient_referral_block.h"
#include "features/patients/form/patient_responsible_section.h"
#include "features/patients/form/patient_tag_chips.h"
#include "features/patients/form/patient_yes_no_question.h"
#include "features/patients/patient_form_dialog.h"
#include "features/patients/screens/patient_form_screen.h"
#include "features/patients/services/cep_lookup_service.h"
#include "features/patients/widgets/registration_link_dialog.h"

#include "answered.h"
#include "fake_cameras.h"
#include "keyboard_focus.h"
#include "manual_clock.h"
#include "painted_pixels.h"
#include "restyle_counter.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// The file the fake picker hands out next.
class PatientFormTestPicker : public FilePicker
{
public:
    // Binds to the caller's string instead of copying it, so the picker hands out whatever path
    // that string holds when a file is asked for. The string must outlive the picker; a temporary
    // passed here would leave the member dangling.
    explicit PatientFormTestPicker(const QString& path)
        : m_path(path)
    {
    }
    // Answers at once with one path and ignores the options, so neither the file filters nor a
    // cancelled pick are played through this picker. A test that needs other behaviour has to
    // supply another FilePicker.
    QCoro::Task<std::optional<QStringList>> choosePaths(QWidget*, FilePickOptions) override
    {
        co_return QStringList { m_path };
    }

private:
    // A reference on purpose: the fixture changes its string between picks, and a copy would go on
    // handing out the path known when the picker was made.
    const QString& m_path;
};

using PatientFormDialogResult = std::shared_ptr<std::optional<std::optional<QString>>>;

// Runs the dialog to its end and reports through shared state, which has three readings: outer
// optional empty, the dialog is still open; outer set with an empty inner one, it closed without a
// patient; both set, the inner string is the patient's id. The shared pointer is taken by value,
// so the slot lives as long as this coroutine even if the test moves on to another slot.
QCoro::Task<> runPatientFormDialog(QWidget* context, PatientFormInputs inputs, PatientFormDialogResult out)
{
    QCoro::Task<std::optional<QString>> task = showPatientFormDialog(context, std::move(inputs));
    // The awaited value is itself an optional, and assigning it to the slot wraps it: even an
    // empty answer sets the outer optional. That is what lets a test wait on has_value() for
    // "closed" and look inside for "saved".
    auto awaitedOut = co_await std::move(task);
    *out = std::move(awaitedOut);
}

// Reads the JSON carried as the "payload" part of a multipart request. A request without that
// part, or with a body that is not a JSON object, gives an empty object, so a comparison on the
// result fails plainly instead of crashing.
QJsonObject patientFormPayloadPart(const RecordedRequest& request)
{
    for (const auto& part : request.parts) {
        if (part.name == u"payload")
            return QJsonDocument::fromJson(part.body).object();
    }
    return {};
}

// The frame around a form input (a patient text field frames a row holding its line edit).
AppFieldFrame* patientFrameOf(const QWidget* input)
{
    // Starts at the parent and climbs until a frame turns up, however many rows lie between. A
    // null input or an unframed one gives nullptr, and the tests use the result directly, so they
    // must pass inputs that do stand in a frame.
    for (QWidget* up = input ? input->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto* frame = qobject_cast<AppFieldFrame*>(up))
            return frame;
    }
    return nullptr;
}

// The form's parts, found by their names.
template <typename T> T* formPart(QWidget* root, const char* name) { return root->findChild<T*>(QLatin1String(name)); }

// The lookup needs both the object name and the type to match and searches all levels below the
// given widget; otherwise it gives nullptr. The tests chain these helpers without a check, so
// renaming an object in the form shows up here as a crash rather than a failed expectation.
PatientFormScreen* formOf(QWidget* dialog) { return formPart<PatientFormScreen>(dialog, "patientFormScreen"); }
PatientPersonalSection* personalOf(QWidget* form)
{
    return formPart<PatientPersonalSection>(form, "patientPersonalSection");
}
PatientAddressSection* addressOf(QWidget* form)
{
    return formPart<PatientAddressSection>(form, "patientAddressSection");
}
PatientCustomFieldsSection* customFieldsOf(QWidget* form)
{
    return formPart<PatientCustomFieldsSection>(form, "patientCustomFieldsSection");
}
PatientOriginSection* originOf(QWidget* form) { return formPart<PatientOriginSection>(form, "patientOriginSection"); }
// The line of text of a field key ("email", "mother_name").
QLineEdit* patientFieldOf(QWidget* form, const char* key)
{
    // Form inputs are named by prefix and field key: "email" is looked up as
    // "patient-field-email". The keys are those of the service's field settings, such as
    // "mother_name".
    return form->findChild<QLineEdit*>(QStringLiteral("patient-field-") + QLatin1String(key));
}

// Replaces the clock, the file picker and the postcode service before a form exists, then offers
// helpers to open the dialog and read what it sent. Tests on the dialog follow its outcome in
// m_result; tests that show the screen as a page watch its navigationRequested signal instead.
class PatientFormScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Time seen through this provider moves when a test calls clock.advance(). The pause
        // before the CPF search can thus be checked exactly, with no real waiting and no chance of
        // the search starting early on a slow machine.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        // The picker gets the fixture's m_nextPath by reference, so a test can call nextFile()
        // after the dialog is open, and again before a later pick, without touching the provider.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<PatientFormTestPicker>(m_nextPath));
        });
        scope().overrideWith(cepLookupServiceProvider, [this](ProviderScope& s) {
            // Both lookups are pointed at the local development service, taking its origin and
            // changing the path alone, so no test depends on a public postcode service. The code
            // 01310100 is then asked for at "/dev/postcode/primary/ws/01310100/json", the path
            // some tests replace to delay the answer.
            QUrl primary = service().origin();
            primary.setPath(QStringLiteral("/dev/postcode/primary"));
            QUrl fallback = service().origin();
            fallback.setPath(QStringLiteral("/dev/postcode/fallback"));
            return std::make_unique<CepLookupService>(
                s.read(httpClientProvider), CepServiceBases { primary, fallback });
        });
        // Wide enough for the paired layout, which starts at 600 pixels. Tests about the compact
        // form resize the window themselves.
        resizeWindow(1280, 860);
        session();
    }

    // A dialog still open ends here, so its waiting coroutines finish before the scope goes.
    void TearDown() override
    {
        if (auto* dialog = visibleDialog<PatientFormDialog>()) {
            dialog->forceReject();
            // Waits on the slot m_result points at now. A test that opens several dialogs must
            // therefore reset the slot or put a new one in place before each, or this wait ends at
            // once on an older outcome while the last dialog is still closing.
            EXPECT_TRUE(waitUntil([this] { return m_result->has_value(); }));
        }
        ScreenTest::TearDown();
    }

    // Writes the bytes to a file in the temporary folder and makes it the picker's next answer.
    // The file closes when this method returns, so its content is on disk before anything can pick
    // it. Call it before the click that opens the picker.
    void nextFile(const QString& name, const QByteArray& bytes)
    {
        m_nextPath = m_folder.filePath(name);
        QFile file(m_nextPath);
        // An ASSERT in a helper leaves the helper and not the test: when the file cannot be
        // written the failure is recorded, yet the test runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Makes a genuine, small PNG of one colour, since the form and the picker work with a picture
    // that has to decode; arbitrary bytes under a ".png" name would not do.
    static QByteArray pngBytes()
    {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // Opens the form in its dialog and returns once it can be used: visible, settings asked for,
    // record loaded, custom fields built, layout at rest. A test that replaces the field settings
    // must do so before this call and must leave at least one custom field in them, or the last
    // wait runs out. The pointer is borrowed and is good only while the dialog lives.
    PatientFormDialog* openDialog(PatientFormInputs inputs = {})
    {
        // The task is not awaited. It runs up to its first suspension, then continues from the
        // event loop that the waits below keep turning, and its outcome arrives in m_result.
        runPatientFormDialog(&window(), std::move(inputs), m_result);
        PatientFormDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<PatientFormDialog>()) != nullptr; }));
        // Requests are counted from the start of the test, so for a second dialog this holds at
        // once; there the two waits that follow do the work.
        EXPECT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/patient-field-settings").empty(); }));
        EXPECT_TRUE(waitUntil([dialog] { return dialog && !formOf(dialog)->isLoading(); }));
        // The demo clinic defines custom fields: their arrival tells that the field settings were applied.
        EXPECT_TRUE(waitUntil([dialog] { return !customFieldsOf(formOf(dialog))->definitions().isEmpty(); }));
        // Adding the custom fields changes sizes and positions. Without this a test would measure
        // or click widgets that are still about to move.
        settleLayouts();
        return dialog;
    }

    // Types through the fields like a user, so the form counts as changed and will ask before it
    // is left. Most saving tests start here because an empty or one-letter first name blocks the
    // save.
    static void typeNames(PatientFormScreen* form, const QString& first, const QString& last)
    {
        type(personalOf(form)->firstName(), first);
        type(personalOf(form)->lastName(), last);
    }

    // Lists the recorded requests of one method and path, oldest first. It is used for reads and
    // deletions as well as saves. The cast lets this const method call the fixture's non-const
    // service().
    std::vector<RecordedRequest> saves(const QByteArray& method, const QString& path) const
    {
        return const_cast<PatientFormScreenTest*>(this)->service().requestsTo(method, path);
    }

    ManualClock clock;
    // Where the dialog's coroutine leaves its outcome. Each run keeps its own hold on the slot it
    // was given, so a test may point this at a fresh slot before it opens another dialog.
    PatientFormDialogResult m_result = std::make_shared<std::optional<std::optional<QString>>>();
    QTemporaryDir m_folder;
    // The picker holds a reference to this string, so it is changed in place and must stay a
    // member; see nextFile().
    QString m_nextPath;
};

} // namespace

// The personal, origin and address fields are made in the pairs that show them, not moved into them.
TEST_F(PatientFormScreenTest, ThePairedFieldsAreStyledOnlyWhereTheyShow)
{
    // The theme is read before the counter is made, so any styling that this first read sets off
    // is not counted against the form.
    scope().read(appThemeProvider);
    const RestyleCounter counter;
    PatientFormScreen* form = formOf(openDialog());
    // Climbs from a widget to the first of the three sections and tells whether a field pair lay
    // on the way. A widget outside those sections is answered with false, even if it stands in a
    // pair of its own. The classes are compared by name, so their headers are not needed.
    const auto inMadeInPlacePair = [](const QWidget* widget) {
        bool paired = false;
        for (const QWidget* part = widget; part; part = part->parentWidget()) {
            // Remembered rather than returned at once: a pair counts only if one of the three
            // sections is found above it.
            paired = paired || part->inherits("oravela::PatientFieldPair");
            if (part->inherits("oravela::PatientPersonalSection") || part->inherits("oravela::PatientOriginSection")
                || part->inherits("oravela::PatientAddressSection"))
                return paired;
        }
        return false;
    };
    // The predicate is negated so that widgets outside the made-in-place pairs are left out. What
    // remains are names of paired fields styled before they stood in their final place, and there
    // should be none.
    const QStringList moved
        = counter.namesInside(form, [&inMadeInPlacePair](const QWidget* widget) { return !inMadeInPlacePair(widget); });
    EXPECT_TRUE(moved.isEmpty()) << moved.join(u' ').toStdString();
    // Guards against an empty success: with no form on show there would be nothing to restyle and
    // the list above would be empty too.
    EXPECT_TRUE(personalOf(form)->firstName()->isVisible());
}

TEST_F(PatientFormScreenTest, TheResponsibleDoctorShowsItsIconAndExplanation)
{
    PatientFormScreen* form = formOf(openDialog());
    auto* doctor = form->findChild<AppSelectField*>(QStringLiteral("patientResponsibleUser"));
    ASSERT_NE(doctor, nullptr);
    const auto* icon = doctor->findChild<QLabel*>(QStringLiteral("patientResponsibleIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(doctor->searchableBox()->isVisible());
    EXPECT_EQ(doctor->frame()->helperText(), QStringLiteral("Médico que acompanha este paciente"));
    // first() needs a list with something in it, so the test stops here if the options have not
    // come. "Nenhum", the choice of no doctor, has to stand at the head of them.
    ASSERT_FALSE(doctor->options().isEmpty());
    EXPECT_EQ(doctor->options().first().label, QStringLiteral("Nenhum"));
}

TEST_F(PatientFormScreenTest, ThePhoneCountryCodesStandInsideTheirFieldsBeforeTheText)
{
    PatientFormScreen* form = formOf(openDialog());
    for (const char* name : { "patient-field-phone", "patient-field-whatsapp" }) {
        SCOPED_TRACE(name);
        auto* edit = formPart<QLineEdit>(form, name);
        ASSERT_NE(edit, nullptr);
        // The country code is a child of the line edit itself, not a neighbour in the row, which
        // is why it is searched for inside the field and its position is relative to the field's
        // left edge.
        auto* code = edit->findChild<QComboBox*>();
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(code->accessibleName(), QStringLiteral("Código do país"));
        EXPECT_EQ(code->currentText(), QStringLiteral("+55"));
        EXPECT_TRUE(code->isVisible());
        EXPECT_EQ(code->x(), 12);
        // The text has no layout to keep it clear of the code, so the field's left text margin has
        // to do it. A margin smaller than the code's width would let the number run underneath.
        EXPECT_GE(edit->textMargins().left(), code->width()) << "the typed number starts after the code";
    }
    auto* whatsappCode = formPart<QLineEdit>(form, "patient-field-whatsapp")->findChild<QComboBox*>();
    // With "same as phone" ticked the WhatsApp number is not the user's to choose, so its country
    // code is locked as well; the second click must give it back.
    formPart<QCheckBox>(form, "patientSameWhatsapp")->click();
    EXPECT_FALSE(whatsappCode->isEnabled());
    formPart<QCheckBox>(form, "patientSameWhatsapp")->click();
    EXPECT_TRUE(whatsappCode->isEnabled());
}

// Walks through the whole creation: photo, postcode, custom field and formatted notes go in, then
// the recorded requests are checked, and at the end the patient is read back through the API to
// show that the service really stored it.
TEST_F(PatientFormScreenTest, NewPatientWithPhotoAddressAndCustomFieldIsCreatedAndListed)
{
    PatientFormDialog* dialog = openDialog();
    PatientFormScreen* form = formOf(dialog);
    // The header's actions stay packed together rather than spread over the dialog's width.
    const QAbstractButton* readDocument = button(form, QStringLiteral("Ler CNH ou RG"));
    ASSERT_NE(readDocument, nullptr);
    // Measured from the form's left edge. Stretched over a dialog of this width, the action would
    // start much further right than 120 pixels.
    EXPECT_LT(readDocument->mapTo(form, QPoint()).x(), 120);
    typeNames(form, QStringLiteral("Joana"), QStringLiteral("Prado Lima"));
    nextFile(QStringLiteral("rosto.png"), pngBytes());
    ASSERT_TRUE(
        chooseMenuEntry(formPart<QPushButton>(form, "patientPhotoChange"), QStringLiteral("Escolher da galeria")));
    // The pick and the reading of the file finish later, in the event loop. Saving before the
    // picker has the photo would create the patient without it.
    ASSERT_TRUE(waitUntil([form] { return personalOf(form)->photoPicker()->hasPhoto(); }));

    PatientAddressBlock* address = addressOf(form)->block();
    type(address->cep(), QStringLiteral("01310100"));
    // The house number goes in while the postcode lookup may still be under way. The check on it
    // further down shows that the answer fills the street, city and state and leaves alone what
    // the user typed.
    type(address->number(), QStringLiteral("1000"));
    ASSERT_TRUE(waitUntil([address] { return address->street()->text() == u"Avenida Paulista"; }));
    EXPECT_EQ(address->city()->text(), QStringLiteral("São Paulo"));
    EXPECT_EQ(address->state()->text(), QStringLiteral("SP"));
    EXPECT_EQ(address->number()->text(), QStringLiteral("1000"));
    type(customFieldsOf(form)->textInput(QStringLiteral("profissao")), QStringLiteral("Arquiteta"));
    RichTextEditor* notes = formPart<RichTextEditor>(form, "patient-notes");
    type(notes->textEdit(), QStringLiteral("Prefere manhã"));
    // Ctrl+Shift+Left selects the last word, so bold is applied to "manhã" alone and the notes are
    // sent as "Prefere <strong>manhã</strong>". Without the selection there would be no marked
    // word to look for.
    QTest::keyClick(notes->textEdit(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    notes->toolbar()->button(QStringLiteral("Negrito"))->click();
    grabToPng(dialog, QStringLiteral("patient_form_new_wide"));

    ASSERT_TRUE(click(form, QStringLiteral("Cadastrar paciente")));
    ASSERT_TRUE(waitUntil([this] { return m_result->has_value(); }));
    // The outer optional says the dialog is over, the inner one that it closed with a patient. The
    // id is taken out only after both have been checked.
    ASSERT_TRUE(m_result->value().has_value());
    const QString id = *m_result->value();

    // The body is plain JSON because the chosen photo is no part of this request. A patient
    // without an id has nowhere to store a photo, so it follows in a second request once the
    // answer brings the id.
    const QJsonObject sent = saves("POST", "/v1/patients").front().json().toObject();
    EXPECT_EQ(sent.value(u"first_name"), QJsonValue("Joana"));
    EXPECT_EQ(sent.value(u"cep"), QJsonValue("01310-100"));
    EXPECT_EQ(sent.value(u"street"), QJsonValue("Avenida Paulista"));
    EXPECT_EQ(sent.value(u"custom_fields").toObject().value(u"profissao"), QJsonValue("Arquiteta"));
    EXPECT_TRUE(sent.value(u"notes").toString().contains(u"Prefere <strong>manhã</strong>"))
        << sent.value(u"notes").toString().toStdString();
    // The id is the service's to give; a new patient must not bring one.
    EXPECT_FALSE(sent.contains(u"id"));
    // The path is built from the id the dialog returned, which also ties that id to the patient
    // whose photo was uploaded.
    const auto photos = saves("POST", QStringLiteral("/v1/patients/%1/photo").arg(id));
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos.front().parts.front().name, QStringLiteral("photo"));
    EXPECT_TRUE(noticesOn(window()).contains(QStringLiteral("Paciente cadastrado")));

    const JsonList listed = waitForTask(api().patients().getPatients(QStringLiteral("Joana Prado")));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().value(u"full_name"), QJsonValue("Joana Prado Lima"));
    EXPECT_TRUE(listed.first().value(u"photo_url").toString().contains(u"/dev/patient-photos/"));
}

TEST_F(PatientFormScreenTest, ValidationFollowsFieldSettingsAndBlocksTheSave)
{
    // Must come before the dialog opens, as the form asks for these settings then. They make "rg"
    // required, hide "mother_name" and add two required custom fields: a text and a choice.
    service().replace("GET", "/v1/patient-field-settings",
        FakeAnswer::json(QJsonObject { { "fields",
                                           QJsonArray { QJsonObject { { "key", "rg" }, { "required", true } },
                                               QJsonObject { { "key", "mother_name" }, { "visible", false } } } },
            { "custom_fields",
                QJsonArray { QJsonObject { { "key", "k" }, { "label", "Cor" }, { "required", true } },
                    QJsonObject { { "key", "lado" }, { "label", "Lado" }, { "type", "select" }, { "required", true },
                        { "options", QJsonArray { "Direito", "Esquerdo" } } } } } }));
    PatientFormScreen* form = formOf(openDialog());
    PatientPersonalSection* personal = personalOf(form);
    // A required choice carries the mark but never blocks the save.
    auto* side = qobject_cast<AppSelectField*>(customFieldsOf(form)->inputOf(QStringLiteral("lado")));
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->frame()->label(), QStringLiteral("Lado *"));
    EXPECT_EQ(patientFrameOf(personal->rg())->label(), QStringLiteral("RG *"));
    // Either form of hiding will do. isHidden() sees the field hidden itself, while
    // isVisibleTo(form) also sees it hidden through a frame or row around it, and does not depend
    // on whether the window is on screen.
    EXPECT_TRUE(
        patientFieldOf(form, "mother_name")->isHidden() || !patientFieldOf(form, "mother_name")->isVisibleTo(form));

    // One wrong entry for each rule. "31022000" is a full date, but February has no 31st; "2105"
    // stops after day and month; "119876543" has nine digits, too few for a phone with its area
    // code; the single space shows that blank text does not satisfy a required field.
    const struct
    {
        QLineEdit* input;
        const char* text;
        const char* error;
    } cases[] = {
        { personal->firstName(), "A", "Informe o primeiro nome" },
        { personal->birthDate(), "31022000", "Data inválida" },
        { personal->birthDate(), "2105", "Informe a data completa (dd/mm/aaaa)" },
        { patientFieldOf(form, "phone"), "119876543", "Informe um telefone válido" },
        { patientFieldOf(form, "email"), "ana.exemplo.com", "E-mail inválido" },
        { personal->rg(), "", "Informe o RG" },
        { customFieldsOf(form)->textInput(QStringLiteral("k")), " ", "Campo obrigatório" },
    };
    for (const auto& c : cases) {
        // Other required fields stay empty throughout, so the save is blocked in each round
        // whatever this one holds. Hence just the message under the case's own field is compared,
        // not the whole form.
        retype(c.input, QString::fromUtf8(c.text));
        click(form, QStringLiteral("Cadastrar paciente"));
        EXPECT_EQ(patientFrameOf(c.input)->errorText(), QString::fromUtf8(c.error)) << c.text;
        // Emptied again so that one case's text does not carry over into the next; the birth date
        // is used by two cases in a row.
        retype(c.input, QString());
        EXPECT_TRUE(side->frame()->errorText().isEmpty()) << c.text;
    }
    // One check at the end covers the whole loop: no click in it may have let a request through.
    EXPECT_TRUE(saves("POST", "/v1/patients").empty());
}

// The clinic's own fields arrive after the form was built: Tab still reaches them where they stand, after
// the fields above and before the form's buttons, also once a reload of the settings built them again.
TEST_F(PatientFormScreenTest, TheClinicsOwnFieldsTakeTabWhereTheyStand)
{
    PatientFormDialog* dialog = openDialog();
    PatientFormScreen* form = formOf(dialog);
    // Puts the focus on the first name and lists the stops that Tab makes from there. The first
    // name is added at the head by hand, so an index in the list tells how far down the form a
    // widget is reached.
    const auto order = [&] {
        QLineEdit* first = personalOf(form)->firstName();
        first->setFocus(Qt::TabFocusReason);
        QList<QWidget*> stops { first };
        stops.append(tabStops(dialog, 300));
        return stops;
    };
    // Run twice, before and after the fields are rebuilt. An ASSERT inside leaves this lambda and
    // not the test, so a failure in the first run does not keep the second from running.
    const auto check = [&] {
        // Both are made again when their answers arrive and shown a turn later: wait until Tab can reach them.
        QLineEdit* custom = nullptr;
        // Looked up again at every attempt of the wait below, because the form may delete these
        // widgets and make new ones in the meantime; a pointer found earlier could point at a
        // deleted widget.
        QPushButton* vip = nullptr;
        QList<QWidget*> stops;
        ASSERT_TRUE(waitUntil([&] {
            custom = customFieldsOf(form)->textInput(QStringLiteral("profissao"));
            vip = form->findChild<QPushButton*>(QStringLiteral("patientTag-VIP"));
            if (!custom || !custom->isVisible() || !vip || !vip->isVisible())
                return false;
            // Being visible is not enough: the stops are listed inside the wait because a new
            // widget gets its place in the focus chain in a step of its own.
            stops = order();
            return stops.contains(custom) && stops.contains(vip);
        }));
        const qsizetype at = stops.indexOf(custom);
        const qsizetype submit = stops.indexOf(form->findChild<QPushButton*>(QStringLiteral("patientFormSubmit")));
        const qsizetype notes = stops.indexOf(formPart<RichTextEditor>(form, "patient-notes")->textEdit());
        // indexOf() gives -1 for a widget that Tab does not reach, and -1 sorts before every real
        // stop. These two positions are therefore confirmed before they are compared.
        ASSERT_GE(at, 0) << "Tab reaches the clinic's field";
        ASSERT_GE(submit, 0);
        EXPECT_LT(notes, at) << "after the fields above it";
        EXPECT_LT(at, submit) << "before the form's buttons";
        // The tag chips, made again when the clinic's lists arrive, stand before the notes under them.
        EXPECT_LT(stops.indexOf(vip), notes);
        // A phone's country code stands before its number, and Tab reaches it first.
        auto* phone = form->findChild<QLineEdit*>(QStringLiteral("patient-field-phone"));
        // Exactly one apart: no other stop may lie between the country code and its number.
        EXPECT_EQ(stops.indexOf(phone->findChild<PatientCountryCodeSelect*>()) + 1, stops.indexOf(phone));
        // The buttons in the order they stand: "Cancelar", the link, then the submit button.
        const auto* actions = form->findChild<PatientFormActions*>();
        EXPECT_LT(at, stops.indexOf(actions->cancelButton()));
        EXPECT_LT(stops.indexOf(actions->cancelButton()), stops.indexOf(actions->linkButton()));
        EXPECT_LT(stops.indexOf(actions->linkButton()), submit);
    };
    check();
    // The settings read again (as after "Gerenciar campos do cadastro") build the fields anew.
    const JsonList definitions = customFieldsOf(form)->definitions();
    // Handing back the same definitions is enough to have the fields built anew. They are taken as
    // a separate list first, so the section does not read from a list it is replacing.
    customFieldsOf(form)->setDefinitions(definitions);
    check();
}

TEST_F(PatientFormScreenTest, ALongTextFieldIsFourLinesTallAndKeepsItsLineBreaks)
{
    // A single required "textarea" field. It also serves openDialog(), which waits for at least
    // one custom field definition.
    service().replace("GET", "/v1/patient-field-settings",
        FakeAnswer::json(QJsonObject { { "custom_fields",
            QJsonArray { QJsonObject { { "key", "obs" }, { "label", "Observações para a recepção" },
                { "type", "textarea" }, { "required", true } } } } }));
    PatientFormScreen* form = formOf(openDialog());
    ASSERT_TRUE(waitUntil([form] { return customFieldsOf(form)->textArea(QStringLiteral("obs")) != nullptr; }));
    QPlainTextEdit* area = customFieldsOf(form)->textArea(QStringLiteral("obs"));
    EXPECT_EQ(patientFrameOf(area)->label(), QStringLiteral("Observações para a recepção *"));
    settleLayouts();
    // Kept to compare with the height after more lines are typed, so it has to be read when the
    // layout is at rest.
    const int tall = area->height();
    EXPECT_GE(tall, 4 * area->fontMetrics().lineSpacing());

    // The names are empty too and would stop the save by themselves; what counts here is the
    // message under the text area.
    click(form, QStringLiteral("Cadastrar paciente"));
    EXPECT_EQ(patientFrameOf(area)->errorText(), QStringLiteral("Campo obrigatório"));
    area->setFocus();
    type(area, QStringLiteral("Chega de cadeira de rodas"));
    // Return inside the area has to break the line and not press the form's submit button; the
    // value read below then holds "\n" between the two sentences.
    QTest::keyClick(area, Qt::Key_Return);
    type(area, QStringLiteral("Prefere manhã"));
    EXPECT_EQ(customFieldsOf(form)->values().value(u"obs"), QJsonValue("Chega de cadeira de rodas\nPrefere manhã"));
    // More lines scroll inside the four.
    for (int i = 0; i < 5; ++i) {
        // Five more lines on top of the two make seven, well past the four that fit, so an area
        // that grew with its text would be caught below.
        QTest::keyClick(area, Qt::Key_Return);
        type(area, QStringLiteral("mais"));
    }
    settleLayouts();
    EXPECT_EQ(area->height(), tall);
    EXPECT_TRUE(saves("POST", "/v1/patients").empty());
}

TEST_F(PatientFormScreenTest, EditingWithAFileSendsOneMultipartPut)
{
    PatientFormInputs inputs;
    inputs.patientId = QStringLiteral("1");
    PatientFormDialog* dialog = openDialog(inputs);
    PatientFormScreen* form = formOf(dialog);
    // The stored record has to be in the fields before anything is changed: the form later sends
    // only what differs from it.
    EXPECT_EQ(personalOf(form)->firstName()->text(), QStringLiteral("Maria"));
    EXPECT_EQ(personalOf(form)->document()->edit()->text(), QStringLiteral("803.692.581-85"));
    EXPECT_EQ(
        originOf(form)->notes()->toPlainText(), QStringLiteral("Hipertensa controlada. Prefere consultas pela manhã."));
    // Below 600 pixels the fields stand one under another, so the rest of the test also runs on
    // the compact form.
    resizeWindow(560, 860);
    settleLayouts();
    grabToPng(dialog, QStringLiteral("patient_form_edit_compact"));

    nextFile(QStringLiteral("carta.pdf"), QByteArray("%PDF-1.4 demo"));
    // inputOf() serves all kinds of custom field, so the cast checks that the settings' file type
    // was turned into a file field.
    auto* file = qobject_cast<PatientFileField*>(customFieldsOf(form)->inputOf(QStringLiteral("encaminhamento")));
    ASSERT_NE(file, nullptr);
    formPart<QPushButton>(file, "patientFilePick")->click();
    // The name appears when the picking coroutine is done. Saving earlier would send the form
    // without the file.
    ASSERT_TRUE(waitUntil([file] { return file->shownName() == u"carta.pdf"; }));
    EXPECT_EQ(formPart<QPushButton>(file, "patientFilePick")->text(), QStringLiteral("Trocar arquivo"));
    EXPECT_FALSE(formPart<QPushButton>(file, "patientFilePick")->icon().isNull()) << "the paper clip";
    EXPECT_EQ(formPart<ElidedLabel>(file, "patientFileName")->text(), QStringLiteral("carta.pdf"));
    retype(personalOf(form)->lastName(), QStringLiteral("Aparecida Souza"));
    ASSERT_TRUE(click(form, QStringLiteral("Salvar alterações")));
    ASSERT_TRUE(waitUntil([this] { return m_result->has_value(); }));
    EXPECT_EQ(m_result->value(), QStringLiteral("1"));

    // A file needs a multipart body, and that travels as POST with a "_method" part naming the
    // real method. So a recorded PUT would mean that the record was sent a second time, or without
    // its file.
    EXPECT_TRUE(saves("PUT", "/v1/patients/1").empty());
    const auto posts = saves("POST", "/v1/patients/1");
    ASSERT_EQ(posts.size(), 1u);
    QStringList names;
    for (const auto& part : posts.front().parts)
        names.append(part.name);
    EXPECT_TRUE(names.contains(QStringLiteral("_method")));
    // The field's key stands in brackets in the part's name, which is how the service knows to
    // which custom field the file belongs.
    EXPECT_TRUE(names.contains(QStringLiteral("custom_field_files[encaminhamento]")));
    // Only what was changed travels: the notes and custom fields left alone stay as stored.
    const QJsonObject payload = patientFormPayloadPart(posts.front());
    // Compared as a whole object, so any further key would fail the test. The file is not
    // mentioned here either, since it has its own part beside the payload.
    EXPECT_EQ(payload, (QJsonObject { { "id", 1 }, { "last_name", "Aparecida Souza" } }));
    const QJsonObject stored = waitForTask(api().patients().getPatient(QStringLiteral("1")));
    EXPECT_EQ(stored.value(u"custom_fields").toObject().value(u"encaminhamento").toObject().value(u"original_name"),
        QJsonValue("carta.pdf"));
}

TEST_F(PatientFormScreenTest, APatientSavedUntouchedStaysAsStoredWithItsConsentUnanswered)
{
    // Maria came by referral with no referral type, and never answered the AI consent.
    const QJsonObject before = *devService().store().find(QStringLiteral("patients"), QStringLiteral("1"));
    ASSERT_FALSE(before.contains(u"ai_assistants_enabled"));
    ASSERT_FALSE(before.contains(u"referral_type"));
    PatientFormInputs inputs;
    inputs.patientId = QStringLiteral("1");
    PatientFormScreen* form = formOf(openDialog(inputs));
    EXPECT_FALSE(originOf(form)->aiSwitch()->isChecked()) << "an unanswered consent shows off";
    ASSERT_TRUE(click(form, QStringLiteral("Salvar alterações")));
    ASSERT_TRUE(waitUntil([this] { return m_result->has_value(); }));
    const auto puts = saves("PUT", "/v1/patients/1");
    ASSERT_EQ(puts.size(), 1u);
    // The id alone: opening and saving must not turn a default shown on screen, such as the switch
    // being off, into an answer the patient never gave.
    EXPECT_EQ(puts.front().json().toObject(), (QJsonObject { { "id", 1 } }));
    QJsonObject after = *devService().store().find(QStringLiteral("patients"), QStringLiteral("1"));
    // The service may stamp the record on any save, so this one key is levelled out before the two
    // records are compared in full.
    after.insert("updated_at", before.value(u"updated_at"));
    EXPECT_EQ(after, before);

    // Switched on by the user, the answer is sent; a new patient sends none until the user gives it.
    runPatientFormDialog(&window(), inputs, m_result = std::make_shared<std::optional<std::optional<QString>>>());
    // m_result points at a new slot by now. The first dialog's slot already holds an outcome and
    // would end the wait for this second dialog before it was even saved.
    PatientFormDialog* again = nullptr;
    ASSERT_TRUE(waitUntil([&again] { return (again = visibleDialog<PatientFormDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([again] { return !formOf(again)->isLoading(); }));
    // The same switch sends nothing while untouched and "true" once clicked: what counts is that
    // the user answered, not what the switch happens to show.
    QTest::mouseClick(originOf(formOf(again))->aiSwitch(), Qt::LeftButton);
    ASSERT_TRUE(click(formOf(again), QStringLiteral("Salvar alterações")));
    ASSERT_TRUE(waitUntil([this] { return m_result->has_value(); }));
    EXPECT_EQ(saves("PUT", "/v1/patients/1").back().json().toObject(),
        (QJsonObject { { "id", 1 }, { "ai_assistants_enabled", true } }));

    // A new slot again, this time before openDialog(), which passes on whatever m_result points
    // at.
    m_result = std::make_shared<std::optional<std::optional<QString>>>();
    PatientFormScreen* fresh = formOf(openDialog());
    EXPECT_FALSE(originOf(fresh)->aiSwitch()->isChecked());
    typeNames(fresh, QStringLiteral("Joana"), QStringLiteral("Lima"));
    ASSERT_TRUE(click(fresh, QStringLiteral("Cadastrar paciente")));
    ASSERT_TRUE(waitUntil([this] { return m_result->has_value(); }));
    // The key has to be absent and not false, since false would record a refusal that the user
    // never expressed.
    EXPECT_FALSE(saves("POST", "/v1/patients").back().json().toObject().contains(u"ai_assistants_enabled"));
}

// Who referred is one segmented choice: a record without a type shows the patient picker; "Outro" takes a name.
TEST_F(PatientFormScreenTest, TheReferralKindIsASegmentedChoice)
{
    PatientFormInputs inputs;
    inputs.patientId = QStringLiteral("1");
    PatientFormScreen* form = formOf(openDialog(inputs));
    PatientReferralBlock* referral = originOf(form)->referral();
    // The block shows because this stored patient came by referral. The test changes the kind
    // alone and relies on the origin being set already.
    ASSERT_TRUE(referral->isVisible());
    EXPECT_TRUE(referral->findChild<AppSegmentedBar*>(QStringLiteral("patientReferralKinds")));
    const QWidget* picker = referral->findChild<QWidget*>(QStringLiteral("patientReferralPatient"));
    const QWidget* partnership = referral->findChild<QWidget*>(QStringLiteral("patientReferralPartnership"));
    const QWidget* note = referral->note();
    // "other" comes up twice, reached once from the partnership and once from the patient, so a
    // field left showing from the choice before would be noticed. The last case leaves the name
    // field open for the typing that follows.
    const struct
    {
        const char* kind;
        const QWidget* shown;
    } cases[] = { { "partnership", partnership }, { "other", note }, { "patient", picker }, { "other", note } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QWidget* segment = referral->segment(QString::fromLatin1(c.kind));
        ASSERT_TRUE(segment);
        QTest::mouseClick(segment, Qt::LeftButton);
        // All three fields are checked after every click: the one that belongs to the kind is
        // shown and the other two are not.
        for (const QWidget* field : { picker, partnership, note })
            EXPECT_EQ(field->isVisible(), field == c.shown);
    }
    type(referral->note(), QStringLiteral("Dra. Helena"));
    grabToPng(referral, QStringLiteral("patient_form_referral_other"));
    ASSERT_TRUE(click(form, QStringLiteral("Salvar alterações")));
    ASSERT_TRUE(waitUntil([this] { return m_result->has_value(); }));
    const auto puts = saves("PUT", "/v1/patients/1");
    ASSERT_EQ(puts.size(), 1u);
    const QJsonObject sent = puts.front().json().toObject();
    // Kind and name travel together: the typed name is sent as "referral_note" and the type tells
    // the service how to read it.
    EXPECT_EQ(sent.value(u"referral_type"), QJsonValue("other"));
    EXPECT_EQ(sent.value(u"referral_note"), QJsonValue("Dra. Helena"));
}

TEST_F(PatientFormScreenTest, FailedSaveKeepsTheDialogOpenWithEverythingTyped)
{
    // The message is in Portuguese and meant for the user, so it is shown as it stands. Failures
    // with technical or English text are treated differently.
    service().replace("POST", "/v1/patients", FakeAnswer::json(QJsonObject { { "message", "CPF inválido." } }, 422));
    PatientFormDialog* dialog = openDialog();
    typeNames(formOf(dialog), QStringLiteral("Joana"), QStringLiteral("Lima"));
    ASSERT_TRUE(click(formOf(dialog), QStringLiteral("Cadastrar paciente")));
    ASSERT_TRUE(waitUntil([this] { return noticesOn(window()).contains(QStringLiteral("CPF inválido.")); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(personalOf(formOf(dialog))->firstName()->text(), QStringLiteral("Joana"));
    // The button is locked while a save travels; if it stayed locked after a refusal, the user
    // could not correct the data and try again.
    EXPECT_TRUE(formPart<QPushButton>(formOf(dialog), "patientFormSubmit")->isEnabled());

    // An answer without the new patient's id is no proof of a save.
    service().replace("POST", "/v1/patients", FakeAnswer::json(QJsonObject { { "message", "ok" } }, 201));
    ASSERT_TRUE(click(formOf(dialog), QStringLiteral("Cadastrar paciente")));
    // Waits for the second request as well as the notice, so that nothing left over from the first
    // attempt can satisfy it.
    ASSERT_TRUE(waitUntil([this] {
        return saves("POST", "/v1/patients").size() == 2 && noticesOn(window()).contains(ErrorTexts::unconfirmedSave);
    }));
    EXPECT_FALSE(noticesOn(window()).contains(QStringLiteral("CPF inválido."))) << "the newer outcome takes its place";
    EXPECT_TRUE(dialog->isVisible());
    // The outer optional is still empty, so the dialog's coroutine is still waiting and no patient
    // has been reported to the caller.
    EXPECT_FALSE(m_result->has_value());
}

TEST_F(PatientFormScreenTest, LatePostcodeAnswerNeverOverwritesANewerOne)
{
    // The answer to the first postcode is held back for three seconds, long enough for the second
    // postcode to be typed and answered. The older answer then comes in last, which is the order
    // the form has to withstand.
    service().replace("GET", "/dev/postcode/primary/ws/01310100/json",
        FakeAnswer::json(
            QJsonObject { { "logradouro", "Avenida Paulista" }, { "localidade", "São Paulo" }, { "uf", "SP" } })
            .after(3000ms));
    PatientFormScreen* form = formOf(openDialog());
    PatientAddressBlock* address = addressOf(form)->block();
    type(address->cep(), QStringLiteral("01310100"));
    // While it looks up, the ring turns at the end of the CEP field, after its text.
    auto* ring = address->findChild<BusySpinner*>();
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(waitUntil([ring] { return ring->isVisible(); }));
    // Ring and field may have different parents, so both are mapped to the address block before
    // they are compared. The ring has to start right of the middle of the field.
    EXPECT_GT(
        ring->mapTo(address, QPoint()).x(), address->cep()->mapTo(address, QPoint(address->cep()->width() / 2, 0)).x());
    retype(address->cep(), QStringLiteral("20040002"));
    ASSERT_TRUE(waitUntil([address] { return address->street()->text() == u"Rua da Assembleia"; }));
    ASSERT_TRUE(waitUntil([address] { return !address->isLookingUp(); }));
    // Without this wait the test could end before the slow answer was ever given, and the street
    // would be right simply because nothing had tried to overwrite it.
    ASSERT_TRUE(waitUntilAllAnswered(service(), "GET", "/dev/postcode/primary/ws/01310100/json"));
    EXPECT_EQ(address->street()->text(), QStringLiteral("Rua da Assembleia"));
    EXPECT_EQ(address->city()->text(), QStringLiteral("Rio de Janeiro"));
}

TEST_F(PatientFormScreenTest, UnknownPostcodeShowsItsReasonAndKeepsTheFields)
{
    PatientFormScreen* form = formOf(openDialog());
    PatientAddressBlock* address = addressOf(form)->block();
    // Typed before the postcode, so a failed lookup that cleared the address would be noticed.
    type(address->street(), QStringLiteral("Rua Digitada"));
    type(address->cep(), QStringLiteral("99999999"));
    ASSERT_TRUE(waitUntil([this] { return noticesOn(window()).contains(QStringLiteral("CEP não encontrado.")); }));
    EXPECT_EQ(address->street()->text(), QStringLiteral("Rua Digitada"));
}

TEST_F(PatientFormScreenTest, ACompleteCpfOfAStoredPatientIsNamedAfterAPause)
{
    PatientFormScreen* form = formOf(openDialog());
    PatientDocumentField* document = personalOf(form)->document();
    // Only digits are typed and the field sets the separators: 80369258185 becomes 803.692.581-85.
    // The search sends the bare digits again.
    type(document->edit(), QStringLiteral("80369258185"));
    EXPECT_EQ(document->edit()->text(), QStringLiteral("803.692.581-85"));
    // The same path also serves other searches for patients, so only those asking for exactly
    // these eleven digits are counted.
    const auto searches = [this] {
        size_t count = 0;
        for (const RecordedRequest& request : saves("GET", "/v1/patients"))
            count += request.queryValue(QStringLiteral("q")) == u"80369258185" ? 1 : 0;
        return count;
    };
    // The clock has not moved yet, so a complete CPF must not have been searched for. The half
    // second is then given by hand.
    EXPECT_EQ(searches(), 0u);
    clock.advance(500ms);
    ASSERT_TRUE(waitUntil([document] { return !document->duplicateName().isEmpty(); }));
    EXPECT_EQ(document->duplicateName(), QStringLiteral("Maria Aparecida da Silva"));
    // The name alone could be known and not displayed, so the full sentence is looked for on the
    // form too.
    EXPECT_TRUE(shows(form, QStringLiteral("Já existe um cadastro com este CPF: Maria Aparecida da Silva")));
    const auto* icon = formPart<QLabel>(form, "patientDuplicateIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible() && !icon->pixmap().isNull()) << "the information mark leads the warning";
    // As plain text, a name that holds markup is shown letter for letter and is not rendered.
    EXPECT_EQ(formPart<QLabel>(form, "patientDuplicateText")->textFormat(), Qt::PlainText)
        << "the name comes from the service";

    // One more keystroke withdraws the warning at once, without waiting for the pause, because it
    // spoke of the text as it was before.
    type(document->edit(), QStringLiteral("0"));
    EXPECT_TRUE(document->duplicateName().isEmpty());
    clock.advance(1s);
    // Still the one search from before, although twice the pause has gone by: the changed text is
    // not looked up as that CPF again.
    EXPECT_EQ(searches(), 1u);

    // A null "document" leaves the CPF field to say who it is.
    const QJsonObject stored { { "id", 9 }, { "full_name", "Joana Prado" }, { "document", QJsonValue() },
        { "cpf", "529.982.247-25" } };
    service().replace("GET", "/v1/patients", FakeAnswer::json(QJsonObject { { "patients", QJsonArray { stored } } }));
    // Cleared first so that the new number is a complete CPF of its own and not the tail of the
    // old text.
    document->edit()->clear();
    type(document->edit(), QStringLiteral("52998224725"));
    clock.advance(500ms);
    ASSERT_TRUE(waitUntil([document] { return !document->duplicateName().isEmpty(); }));
    EXPECT_EQ(document->duplicateName(), QStringLiteral("Joana Prado"));

    // "Abrir" leaves the form, so what was typed goes only once the user agrees; a leave refused is not taken
    // by a later close.
    AppRouter& router = readProvider(appRouterProvider);
    // Remembered so that the end of the test can show that the route is unchanged: an "Abrir" the
    // user refused must not take effect when the form is closed later.
    const QString before = router.current().location();
    answers().answerNext(UnsavedChangesPopScope::dialogKey, false);
    ASSERT_TRUE(click(form, QStringLiteral("Abrir")));
    // The prepared answer is used up when the question is asked. No answer pending is therefore
    // the sign that the form did ask.
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(UnsavedChangesPopScope::dialogKey); }));
    // Gives whatever follows the answer a turn to run. Checked without it, the form might still be
    // open merely because it had not got round to closing.
    QCoreApplication::processEvents();
    ASSERT_NE(visibleDialog<PatientFormDialog>(), nullptr) << "kept editing";
    answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
    ASSERT_TRUE(click(form, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<PatientFormDialog>() == nullptr; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(router.current().location(), before);
}

// On the page the same "Abrir" asks before the typed CPF is left behind, then opens that patient.
TEST_F(PatientFormScreenTest, OpeningTheSameCpfsPatientFromThePageAsksFirst)
{
    // Shown as a page and not through openDialog(), so the test waits for the loading itself and
    // follows the outcome through the navigation signal.
    auto* page = show(new PatientFormScreen(PatientFormInputs {}));
    QSignalSpy left(page, &PatientFormScreen::navigationRequested);
    ASSERT_TRUE(waitUntil([page] { return !page->isLoading(); }));
    PatientDocumentField* document = personalOf(page)->document();
    type(document->edit(), QStringLiteral("80369258185"));
    clock.advance(500ms);
    ASSERT_TRUE(waitUntil([document] { return !document->duplicateName().isEmpty(); }));
    answers().answerNext(UnsavedChangesPopScope::dialogKey, false);
    ASSERT_TRUE(click(page, QStringLiteral("Abrir")));
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(UnsavedChangesPopScope::dialogKey); }));
    QCoreApplication::processEvents();
    // After a refusal nothing may be asked of the router. The signal is checked only after the
    // events have run, so a late one would be counted.
    EXPECT_TRUE(left.isEmpty()) << "kept editing";
    answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
    ASSERT_TRUE(click(page, QStringLiteral("Abrir")));
    ASSERT_TRUE(waitUntil([&] { return left.size() == 1; }));
    // The signal's first argument is the location to go to. The check covers the patient route and
    // leaves open which id follows.
    EXPECT_TRUE(left.takeFirst().value(0).toString().startsWith(QStringLiteral("/pacientes/")));
}

// Follows the reading of a document from the locked button to the save: consent, the choice of
// source, the fields filled in, and the file that goes along with the new patient.
TEST_F(PatientFormScreenTest, ReadIdentityDocumentFillsOnlyEmptyFieldsAndTravelsWithTheSave)
{
    PatientFormScreen* form = formOf(openDialog());
    ASSERT_NE(formPart<QPushButton>(form, "patientReadDocument"), nullptr);
    EXPECT_FALSE(isBlank(formPart<QPushButton>(form, "patientReadDocument")->icon().pixmap(18)))
        << "the document scanner's mark";
    EXPECT_FALSE(formPart<QPushButton>(form, "patientReadDocument")->isEnabled()) << "no consent to AI yet";
    // The greyed-out button says what opens it, to the pointer and to a screen reader; once on, no reason.
    const QString needsConsent = QStringLiteral(
        "Para ler a CNH ou o RG com IA, marque \"Aceita o uso de inteligência artificial no atendimento\".");
    // The tooltip serves the pointer and the accessible description a screen reader. Both are
    // compared because they are separate properties and one could be left behind when the state
    // changes.
    EXPECT_EQ(formPart<QPushButton>(form, "patientReadDocument")->toolTip(), needsConsent);
    EXPECT_EQ(formPart<QPushButton>(form, "patientReadDocument")->accessibleDescription(), needsConsent);
    QTest::mouseClick(originOf(form)->aiSwitch(), Qt::LeftButton);
    EXPECT_TRUE(formPart<QPushButton>(form, "patientReadDocument")->isEnabled());
    EXPECT_TRUE(formPart<QPushButton>(form, "patientReadDocument")->toolTip().isEmpty());
    EXPECT_TRUE(formPart<QPushButton>(form, "patientReadDocument")->accessibleDescription().isEmpty());
    QTest::mouseClick(originOf(form)->aiSwitch(), Qt::LeftButton);
    EXPECT_EQ(formPart<QPushButton>(form, "patientReadDocument")->toolTip(), needsConsent) << "switched off again";
    // Third click: on, off and now on again, so the rest of the test runs with the consent given.
    QTest::mouseClick(originOf(form)->aiSwitch(), Qt::LeftButton);
    // Filled in before the reading. The document brings a first name too, and this one must
    // survive it.
    type(personalOf(form)->firstName(), QStringLiteral("Ana"));
    nextFile(QStringLiteral("cnh.png"), pngBytes());
    // The choice offers the file with the upload mark.
    formPart<QPushButton>(form, "patientReadDocument")->click();
    AppChoiceDialog* choice = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (choice = visibleDialog<AppChoiceDialog>()) != nullptr; }));
    // Gathered in a list and compared as a whole, which fails when the file card has another icon,
    // when there is no such card and when there are two.
    QList<AppIconKind> fileIcons;
    for (const AppChoiceCard* card : choice->cards()) {
        if (card->text() == u"Enviar arquivo")
            fileIcons.append(card->icon());
    }
    EXPECT_EQ(fileIcons, QList<AppIconKind> { AppIconKind::upload });
    choice->reject();
    // The choice opened by hand has to be gone before answers are prepared for the next ones, or
    // the test could meet the old dialog again.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppChoiceDialog>() == nullptr; }));
    // Closing the choice without picking reads nothing.
    answers().answerNext(AppChoiceDialog::dialogKey, std::nullopt);
    // The prepared answer is an empty optional, which stands for the dialog closed without a
    // choice. The click must then end without a request.
    formPart<QPushButton>(form, "patientReadDocument")->click();
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(AppChoiceDialog::dialogKey); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(saves("POST", "/v1/patients/read-document").empty());
    answers().answerNext(AppChoiceDialog::dialogKey, QStringLiteral("file"));
    formPart<QPushButton>(form, "patientReadDocument")->click();
    // The last name was empty, so its arrival shows that the reading is over and applied. The
    // other fields are compared after that.
    ASSERT_TRUE(waitUntil([form] { return personalOf(form)->lastName()->text() == u"Prado Lima"; }));
    EXPECT_EQ(personalOf(form)->firstName()->text(), QStringLiteral("Ana"));
    EXPECT_EQ(personalOf(form)->document()->edit()->text(), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(personalOf(form)->birthDate()->text(), QStringLiteral("21/05/1990"));
    EXPECT_TRUE(shows(form,
        QStringLiteral("Dados lidos com IA. Confira os campos antes de salvar. Campos já preenchidos "
                       "foram mantidos.")));

    ASSERT_TRUE(click(form, QStringLiteral("Cadastrar paciente")));
    ASSERT_TRUE(waitUntil([this] { return m_result->has_value(); }));
    const auto posts = saves("POST", "/v1/patients");
    ASSERT_EQ(posts.size(), 1u);
    QStringList names;
    for (const auto& part : posts.front().parts)
        names.append(part.name);
    // The exact list, in order: no "_method" part, since this is a new patient, and the document
    // that was read goes along as its own part.
    EXPECT_EQ(names, (QStringList { QStringLiteral("payload"), QStringLiteral("identity_document") }));
    EXPECT_EQ(patientFormPayloadPart(posts.front()).value(u"first_name"), QJsonValue("Ana"));
}

// For a patient that already has an id the photo does not wait for the form's save: choosing and
// removing each send a request of their own.
TEST_F(PatientFormScreenTest, AnExistingPatientsPhotoIsStoredAtOnce)
{
    PatientFormInputs inputs;
    inputs.patientId = QStringLiteral("1");
    PatientFormScreen* form = formOf(openDialog(inputs));
    PatientPhotoPicker* photo = personalOf(form)->photoPicker();
    nextFile(QStringLiteral("rosto.png"), pngBytes());
    // The circle itself opens the sources; a patient without a photo is offered nothing to remove.
    QAbstractButton* circle = formPart<QAbstractButton>(photo, "patientPhotoCircle");
    QTest::mouseClick(circle, Qt::LeftButton);
    QMenu* sources = nullptr;
    // The menu opens from the event loop, so it is waited for. It is closed again right after its
    // entries are read, as an open popup would take the next click.
    ASSERT_TRUE(waitUntil([&] { return (sources = visibleDialog<QMenu>()) != nullptr; }));
    QStringList offered;
    for (const QAction* action : sources->actions())
        offered.append(action->text());
    sources->close();
    // No camera is set up in this test and no photo is stored yet, which leaves the gallery as the
    // one source.
    EXPECT_EQ(offered, (QStringList { QStringLiteral("Escolher da galeria") }));
    EXPECT_FALSE(formPart<QPushButton>(photo, "patientPhotoRemove")->isVisible());
    // The 80 px circle carries a 24 px camera badge at its bottom right.
    const QWidget* camera = formPart<QWidget>(photo, "patientPhotoCameraBadge");
    EXPECT_TRUE(camera->isVisible());
    // The badge ends at the circle's bottom right corner: 80 - 24 = 56, both across and down.
    EXPECT_EQ(camera->geometry(), QRect(56, 56, 24, 24));
    EXPECT_EQ(formPart<QPushButton>(photo, "patientPhotoChange")->text(), QStringLiteral("Adicionar foto"));
    ASSERT_TRUE(
        chooseMenuEntry(formPart<QPushButton>(photo, "patientPhotoChange"), QStringLiteral("Escolher da galeria")));
    ASSERT_TRUE(waitUntil([this] { return noticesOn(window()).contains(QStringLiteral("Foto salva.")); }));
    EXPECT_TRUE(formPart<QPushButton>(photo, "patientPhotoRemove")->isVisible()) << "a photo brings its remove badge";
    // A 24 px circle at the circle's top right, whose close mark is as large as the camera's, 0.16 of the circle.
    EXPECT_EQ(formPart<QPushButton>(photo, "patientPhotoRemove")->geometry(), QRect(56, 0, 24, 24));
    // 0.16 of the 80 px circle is 12.8, rounded to 13 pixels.
    EXPECT_EQ(formPart<QPushButton>(photo, "patientPhotoRemove")->iconSize(), QSize(13, 13));
    grabToPng(photo, QStringLiteral("patient_photo_with_remove_badge"));
    EXPECT_EQ(formPart<QPushButton>(photo, "patientPhotoChange")->text(), QStringLiteral("Alterar foto"));
    ASSERT_EQ(saves("POST", "/v1/patients/1/photo").size(), 1u);
    // The upload locks the submit button while it runs; this shows that the lock was released.
    EXPECT_TRUE(formPart<QPushButton>(form, "patientFormSubmit")->isEnabled());
    formPart<QPushButton>(photo, "patientPhotoRemove")->click();
    ASSERT_TRUE(waitUntil([this] { return noticesOn(window()).contains(QStringLiteral("Foto removida.")); }));
    EXPECT_EQ(saves("DELETE", "/v1/patients/1/photo").size(), 1u);
    // No photo is stored any more, so removing again sends nothing.
    formPart<QPushButton>(photo, "patientPhotoRemove")->click();
    // click() also reaches a button that is hidden, so this tests the action itself and not just
    // that the badge has gone from view. The count of deletions stays at one.
    EXPECT_EQ(saves("DELETE", "/v1/patients/1/photo").size(), 1u);
}

// The photo may be stored though its answer was lost: the notice says the result is unknown, as a warning.
TEST_F(PatientFormScreenTest, APhotoWhoseAnswerWasLostIsToldAsUnknown)
{
    // Stored through the API before the answers are replaced below, because afterwards the same
    // upload would lose its answer too. It gives the form a photo to remove.
    waitForTask(api().patients().uploadPatientPhoto(QStringLiteral("1"), PickedFile { pngBytes(), "a.png" }));
    service().replace("POST", "/v1/patients/1/photo", FakeAnswer::dropped());
    service().replace("DELETE", "/v1/patients/{id}/photo", FakeAnswer::dropped());
    PatientFormInputs inputs;
    inputs.patientId = QStringLiteral("1");
    PatientFormScreen* form = formOf(openDialog(inputs));
    PatientPhotoPicker* photo = personalOf(form)->photoPicker();
    // Counts the notices that have both the right text and the warning type. The same words shown
    // as an error or a success would not count.
    const auto toldUnknown = [this] {
        int count = 0;
        for (const AppNoticeHost::Notice& notice : AppNoticeHost::of(*AppOverlay::rootOf(&window())).notices())
            count += notice.message == ErrorTexts::unconfirmedSave && notice.type == AppNoticeType::warning ? 1 : 0;
        return count;
    };
    formPart<QPushButton>(photo, "patientPhotoRemove")->click();
    // The count tells the two attempts apart: one after the lost removal, two after the lost
    // upload. Looking only for the text would let the first notice stand in for the second.
    ASSERT_TRUE(waitUntil([&] { return toldUnknown() == 1; })) << noticesOn(window()).join(u'|').toStdString();
    EXPECT_TRUE(photo->hasPhoto()) << "the stored photo is kept as shown until the service agrees";

    nextFile(QStringLiteral("rosto.png"), pngBytes());
    ASSERT_TRUE(
        chooseMenuEntry(formPart<QPushButton>(photo, "patientPhotoChange"), QStringLiteral("Escolher da galeria")));
    ASSERT_TRUE(waitUntil([&] { return toldUnknown() == 2; })) << noticesOn(window()).join(u'|').toStdString();
}

TEST_F(PatientFormScreenTest, WhileAPhotoTravelsNoOtherPhotoCanBeChosenNorTheFormSaved)
{
    // Three seconds in which the upload is under way, so the locked state can be looked at before
    // the answer ends it.
    service().replace("POST", "/v1/patients/1/photo",
        FakeAnswer::json(QJsonObject { { "photo_url", "https://fotos.exemplo/1.jpg" } }).after(3000ms));
    PatientFormInputs inputs;
    inputs.patientId = QStringLiteral("1");
    PatientFormScreen* form = formOf(openDialog(inputs));
    PatientPhotoPicker* photo = personalOf(form)->photoPicker();
    nextFile(QStringLiteral("rosto.png"), pngBytes());
    ASSERT_TRUE(
        chooseMenuEntry(formPart<QPushButton>(photo, "patientPhotoChange"), QStringLiteral("Escolher da galeria")));
    // The request has reached the service but its answer is still held back: this is the moment at
    // which picker and submit button must both be locked.
    ASSERT_TRUE(waitUntil([this] { return saves("POST", "/v1/patients/1/photo").size() == 1u; }));
    EXPECT_FALSE(photo->isEnabled()) << "neither another photo nor the remove badge while one is sent";
    EXPECT_FALSE(formPart<QPushButton>(form, "patientFormSubmit")->isEnabled());
    // The notice marks the end of the upload. Only then can the test tell whether both were
    // unlocked again.
    ASSERT_TRUE(waitUntil([this] { return noticesOn(window()).contains(QStringLiteral("Foto salva.")); }));
    EXPECT_TRUE(photo->isEnabled());
    EXPECT_TRUE(formPart<QPushButton>(form, "patientFormSubmit")->isEnabled());
}

// The camera is one of the sources only while one is plugged in; the photo it takes is stored at once, and
// a camera that fails says why.
TEST_F(PatientFormScreenTest, AnExistingPatientsPhotoIsTakenWithTheCameraAndUploaded)
{
    // Set up before the dialog so that the form finds the cameras when it asks for them, and kept
    // for the whole test because the camera in use is reached through it.
    FakeCameraDevices cameras(scope());
    PatientFormInputs inputs;
    inputs.patientId = QStringLiteral("1");
    PatientFormScreen* form = formOf(openDialog(inputs));
    PatientPhotoPicker* photo = personalOf(form)->photoPicker();
    QPushButton* change = formPart<QPushButton>(photo, "patientPhotoChange");
    // Opens the menu, notes its entries and closes it. It is called with and without cameras, as
    // the sources are put together anew each time the menu opens. When no menu appears the failure
    // is recorded and an empty list is returned.
    const auto offered = [change] {
        change->click();
        QMenu* sources = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (sources = visibleDialog<QMenu>()) != nullptr; }));
        QStringList labels;
        for (const QAction* action : sources ? sources->actions() : QList<QAction*>())
            labels.append(action->text());
        if (sources)
            sources->close();
        return labels;
    };
    EXPECT_EQ(offered(), (QStringList { QStringLiteral("Tirar foto"), QStringLiteral("Escolher da galeria") }));

    ASSERT_TRUE(chooseMenuEntry(change, QStringLiteral("Tirar foto")));
    ASSERT_TRUE(takePictureInCameraDialog());
    ASSERT_TRUE(waitUntil([this] { return noticesOn(window()).contains(QStringLiteral("Foto salva.")); }));
    const auto uploads = saves("POST", "/v1/patients/1/photo");
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_FALSE(uploads.front().parts.isEmpty());
    const RecordedPart& sent = uploads.front().parts.front();
    // The camera's picture goes to the same path and under the same part name as one from the
    // gallery. The file name is made up by the form, since a taken picture has none.
    EXPECT_EQ(sent.name, QStringLiteral("photo"));
    EXPECT_EQ(sent.fileName, QStringLiteral("foto.jpg"));
    // Decoding the bytes proves that a real JPEG was sent, and its size shows what the profile
    // photo was brought to before the upload.
    EXPECT_EQ(QImage::fromData(sent.body, "JPEG").size(), QSize(1200, 900));
    EXPECT_TRUE(photo->hasPhoto());

    ASSERT_TRUE(chooseMenuEntry(change, QStringLiteral("Tirar foto")));
    CameraCaptureDialog* dialog = nullptr;
    // The dialog can be visible before it has taken hold of the camera, and fail() needs the
    // source in use, so both are waited for.
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<CameraCaptureDialog>()) && cameras.heldSource(); }));
    cameras.heldSource()->fail(QStringLiteral("a câmera está em uso por outro programa."));
    ASSERT_TRUE(waitUntil([this] {
        return noticesOn(window()).contains(
            QStringLiteral("Erro ao selecionar foto: a câmera está em uso por outro programa."));
    }));
    // Still the one upload from the first picture: a camera that fails sends nothing and leaves
    // the stored photo as it was.
    EXPECT_EQ(saves("POST", "/v1/patients/1/photo").size(), 1u);

    cameras.unplugAll();
    // With the cameras gone "Tirar foto" is no longer offered, and "Remover foto" has joined the
    // list because a photo is now stored.
    EXPECT_EQ(offered(), (QStringList { QStringLiteral("Escolher da galeria"), QStringLiteral("Remover foto") }));
    // The pictures come with the photo-library mark; "Remover foto" is a row of the danger look with the bin, and a
    // click on it takes the photo away.
    change->click();
    QMenu* sources = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sources = visibleDialog<QMenu>()) != nullptr; }));
    // Icons cannot be compared with each other, so each is drawn at 18 pixels and the images are
    // compared. A difference in shape or in colour shows either way.
    const auto drawn = [](const QIcon& icon) { return icon.pixmap(18).toImage(); };
    for (const QAction* action : sources->actions()) {
        // The removal has its own look and is checked further down; entries without an icon, such
        // as separators, have nothing to compare.
        if (action->text() == u"Remover foto" || action->icon().isNull())
            continue;
        SCOPED_TRACE(action->text().toStdString());
        EXPECT_EQ(drawn(action->icon()), drawn(appIcon(AppIconKind::photoLibrary, appColors().inkSoft, 18)));
    }
    QPushButton* removal = nullptr;
    // This row is a push button placed in the menu, not a plain entry, so it is looked for among
    // the menu's child widgets and clicked directly.
    for (QPushButton* row : sources->findChildren<QPushButton*>()) {
        if (row->text() == u"Remover foto")
            removal = row;
    }
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->property("danger"), QVariant(true));
    EXPECT_EQ(drawn(removal->icon()), drawn(themedIcon(appIconName(AppIconKind::trash), appColors().danger)));
    QTest::mouseClick(removal, Qt::LeftButton);
    // The picker clears when the service has agreed, so the result is waited for and not read
    // right after the click.
    ASSERT_TRUE(waitUntil([photo] { return !photo->hasPhoto(); }));
}

// Photographed with the rear camera and read at the size it was taken.
TEST_F(PatientFormScreenTest, AnIdentityDocumentIsPhotographedAndRead)
{
    FakeCameraDevices cameras(scope());
    PatientFormScreen* form = formOf(openDialog());
    QTest::mouseClick(originOf(form)->aiSwitch(), Qt::LeftButton); // reading a document needs the AI consent
    formPart<QPushButton>(form, "patientReadDocument")->click();
    AppChoiceDialog* choice = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (choice = visibleDialog<AppChoiceDialog>()) != nullptr; }));
    // With a camera plugged in there are two ways, the camera first and the file second. The
    // position matters below, where the second card is looked at.
    ASSERT_EQ(choice->cards().size(), 2);
    EXPECT_EQ(choice->cards().at(1)->text(), QStringLiteral("Enviar arquivo"));
    ASSERT_TRUE(click(choice, QStringLiteral("Tirar foto")));
    ASSERT_TRUE(takePictureInCameraDialog());
    ASSERT_TRUE(waitUntil([form] { return personalOf(form)->lastName()->text() == u"Prado Lima"; }));
    const auto reads = saves("POST", "/v1/patients/read-document");
    ASSERT_EQ(reads.size(), 1u);
    ASSERT_FALSE(reads.front().parts.isEmpty());
    EXPECT_EQ(reads.front().parts.front().fileName, QStringLiteral("documento.jpg"));
    // Larger than the 1200 x 900 sent for a profile photo: the small print of a document would
    // suffer from being scaled down the same way.
    EXPECT_EQ(QImage::fromData(reads.front().parts.front().body, "JPEG").size(), QSize(1600, 1200));
    // The picture is not stored by the reading. The form announces that it is kept and goes into
    // the attachments with the save.
    EXPECT_TRUE(shows(form, QStringLiteral("documento.jpg será guardado nos Anexos ao salvar o paciente.")));

    cameras.unplugAll();
    formPart<QPushButton>(form, "patientReadDocument")->click();
    ASSERT_TRUE(waitUntil([&] { return (choice = visibleDialog<AppChoiceDialog>()) != nullptr; }));
    // The list of ways is made anew for each click, so a camera pulled out while the form is open
    // is noticed.
    ASSERT_EQ(choice->cards().size(), 1) << "without a camera the file is the one way";
    choice->reject();
}

TEST_F(PatientFormScreenTest, RegistrationLinkSendsTheTypedDataShowsTheLinkAndCreatesNoPatient)
{
    PatientFormDialog* formDialog = openDialog();
    PatientFormScreen* form = formOf(formDialog);
    typeNames(form, QStringLiteral("Joana"), QStringLiteral("Lima"));
    ASSERT_TRUE(click(form, QStringLiteral("Gerar link p/ o paciente concluir")));
    RegistrationLinkDialog* link = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (link = visibleDialog<RegistrationLinkDialog>()) != nullptr; }));
    // A link made from the form belongs to the data typed there, unlike the general one that any
    // new patient may use.
    EXPECT_FALSE(link->isGeneral());
    EXPECT_FALSE(link->url().isEmpty());
    EXPECT_FALSE(noticesOn(window()).contains(QStringLiteral("Link de cadastro copiado!")));
    // The order matters: the form's coroutine goes on only after the link dialog is closed, so the
    // outcome must still be open at this point.
    EXPECT_FALSE(m_result->has_value()) << "the form waits for the link dialog";
    link->reject();
    ASSERT_TRUE(waitUntil([this] { return m_result->has_value(); }));
    // Closed without a patient: the inner optional is empty, as the record will be made when the
    // patient completes the registration.
    EXPECT_FALSE(m_result->value().has_value());
    const auto links = saves("POST", "/v1/patients/registration-links");
    ASSERT_EQ(links.size(), 1u);
    const QJsonObject patient = links.front().json().toObject().value(u"patient").toObject();
    EXPECT_EQ(patient.value(u"first_name"), QJsonValue("Joana"));
    // The typed data travel under "patient" without an id, and the check below confirms that no
    // patient was created on the side.
    EXPECT_FALSE(patient.contains(u"id"));
    EXPECT_TRUE(saves("POST", "/v1/patients").empty());
}

TEST_F(PatientFormScreenTest, ALinkWithoutAnAddressIsAFailureAndTheFormStays)
{
    // The request succeeds and the answer has a link object, but no address in it. Success by
    // status alone must not open a dialog with nothing to share.
    service().replace("POST", "/v1/patients/registration-links",
        FakeAnswer::json(QJsonObject { { "link", QJsonObject { { "type", "patient" } } } }));
    PatientFormDialog* formDialog = openDialog();
    PatientFormScreen* form = formOf(formDialog);
    typeNames(form, QStringLiteral("Joana"), QStringLiteral("Lima"));
    ASSERT_TRUE(click(form, QStringLiteral("Gerar link p/ o paciente concluir")));
    ASSERT_TRUE(waitUntil([this] { return !noticesOn(window()).isEmpty(); }));
    // The whole list is compared, so this must be the one notice, with no success message beside
    // it.
    EXPECT_EQ(noticesOn(window()), QStringList { QStringLiteral("Erro ao gerar link: O link veio vazio.") });
    EXPECT_EQ(visibleDialog<RegistrationLinkDialog>(), nullptr);
    EXPECT_TRUE(formDialog->isVisible());
    EXPECT_FALSE(m_result->has_value());
    EXPECT_TRUE(formPart<QPushButton>(form, "patientFormSubmit")->isEnabled());
}

// A link whose answer was lost may exist: the form says so, and asking again with the same data sends the
// first key, so the service hands back that link instead of making a second one.
TEST_F(PatientFormScreenTest, ALinkWhoseAnswerWasLostIsAskedAgainUnderItsFirstKey)
{
    PatientFormDialog* formDialog = openDialog();
    PatientFormScreen* form = formOf(formDialog);
    typeNames(form, QStringLiteral("Joana"), QStringLiteral("Lima"));
    // The service does the work and then drops the connection, so the link exists although the
    // form cannot know it. The fault hits one request; the second click gets a normal answer.
    service().injectFault("POST", "/v1/patients/registration-links", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(form, QStringLiteral("Gerar link p/ o paciente concluir")));
    ASSERT_TRUE(waitUntil([&] { return !noticesOn(window()).isEmpty(); }));
    EXPECT_EQ(noticesOn(window()).last(), ErrorTexts::unconfirmedSave);
    EXPECT_EQ(noticeTypeOf(window(), ErrorTexts::unconfirmedSave), AppNoticeType::warning);
    EXPECT_TRUE(formDialog->isVisible());
    // The form is locked while it waits for the answer. Asking again before it is free would have
    // no effect.
    ASSERT_TRUE(waitUntil([&] { return formPart<QPushButton>(form, "patientFormSubmit")->isEnabled(); }));

    ASSERT_TRUE(click(form, QStringLiteral("Gerar link p/ o paciente concluir")));
    RegistrationLinkDialog* link = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (link = visibleDialog<RegistrationLinkDialog>()) != nullptr; }));
    link->reject();
    ASSERT_TRUE(waitUntil([this] { return m_result->has_value(); }));
    const auto links = saves("POST", "/v1/patients/registration-links");
    ASSERT_EQ(links.size(), 2u);
    // Checked before the comparison, since two absent headers would be equal as well.
    EXPECT_FALSE(links[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(links[0].header("Idempotency-Key"), links[1].header("Idempotency-Key"));
}

TEST_F(PatientFormScreenTest, LeavingWithTypedChangesAsksFirst)
{
    PatientFormDialog* dialog = openDialog();
    // Two letters are enough to count as a change; nothing is saved in this test, so the name need
    // not be complete.
    type(personalOf(formOf(dialog))->firstName(), QStringLiteral("Jo"));
    answers().answerNext(UnsavedChangesPopScope::dialogKey, false);
    ASSERT_TRUE(click(formOf(dialog), QStringLiteral("Cancelar")));
    EXPECT_TRUE(dialog->isVisible());
    answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
    ASSERT_TRUE(click(formOf(dialog), QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([this] { return m_result->has_value(); }));
    // Leaving by agreement closes the dialog with an outcome that holds no patient, which a caller
    // can tell apart from a save.
    EXPECT_FALSE(m_result->value().has_value());
}

// The edit page's back button returns to the page it was opened over; without one it goes to the patient.
TEST_F(PatientFormScreenTest, TheEditPagesBackReturnsToThePageBeneath)
{
    AppRouter& router = readProvider(appRouterProvider);
    // go() sets the page at the bottom and push() lays the edit page over it, which gives the back
    // button something to return to.
    router.go(QStringLiteral("/agenda"));
    router.push(QStringLiteral("/pacientes/1/editar"));
    ASSERT_TRUE(router.canPop());
    PatientFormInputs inputs;
    inputs.patientId = QStringLiteral("1");
    // The screen is shown by the test itself and not by the router. The two are linked only
    // through the router's stack, which the back button consults.
    auto* page = show(new PatientFormScreen(inputs));
    QSignalSpy left(page, &PatientFormScreen::navigationRequested);
    ASSERT_TRUE(waitUntil([page] { return !page->isLoading(); }));
    AppIconButton* back = nullptr;
    for (AppIconButton* button : page->findChildren<AppIconButton*>()) {
        // The button has an icon and no text, so it is told from the other icon buttons by its
        // tooltip.
        if (button->toolTip() == u"Voltar")
            back = button;
    }
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&router] { return !router.canPop(); }));
    EXPECT_EQ(router.current().location(), QStringLiteral("/agenda"));
    // Going back here is a step down the router's stack. A navigation signal as well would move
    // the user twice.
    EXPECT_TRUE(left.isEmpty());
}

TEST_F(PatientFormScreenTest, TheEditPageAsksBeforeItsButtonsDropTypedChanges)
{
    PatientFormInputs inputs;
    inputs.patientId = QStringLiteral("1");
    auto* page = show(new PatientFormScreen(inputs));
    QSignalSpy left(page, &PatientFormScreen::navigationRequested);
    // The name is waited for as well as the end of loading, because the stored text is needed as
    // the base for all later comparisons.
    ASSERT_TRUE(waitUntil([page] { return !page->isLoading() && !personalOf(page)->firstName()->text().isEmpty(); }));
    const QString stored = personalOf(page)->firstName()->text();
    // Loading the record is no change of the user's: the page goes at once.
    ASSERT_TRUE(click(page, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return left.size() == 1; }));
    // takeFirst() empties the spy again, so every later wait for a size of one speaks of a new
    // signal.
    EXPECT_EQ(left.takeFirst().value(0).toString(), QStringLiteral("/pacientes"));

    type(personalOf(page)->firstName(), QStringLiteral("x"));
    // One way of leaving the page: a name for the trace, the click that does it, and the location
    // it should ask for once the user agrees.
    struct Way
    {
        const char* name;
        std::function<bool()> leave;
        QString location;
    };
    // No route was pushed in this test, so "Voltar" has no page beneath it and goes to the
    // patient, while "Cancelar" goes to the list.
    const std::vector<Way> ways {
        { "Cancelar", [page] { return click(page, QStringLiteral("Cancelar")); }, QStringLiteral("/pacientes") },
        { "Voltar",
            [page] {
                for (AppIconButton* back : page->findChildren<AppIconButton*>()) {
                    if (back->toolTip() == u"Voltar") {
                        QTest::mouseClick(back, Qt::LeftButton);
                        return true;
                    }
                }
                return false;
            },
            QStringLiteral("/pacientes/1") },
    };
    // Each way is refused first and then accepted. Nothing acts on the navigation signal here, so
    // the page stays with the typed "x" in place and the second way starts from the same state as
    // the first.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        answers().answerNext(UnsavedChangesPopScope::dialogKey, false);
        ASSERT_TRUE(way.leave());
        ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(UnsavedChangesPopScope::dialogKey); }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(left.isEmpty()) << "kept editing";
        // Refusing must also leave the text alone: the stored name with the typed letter behind
        // it.
        EXPECT_EQ(personalOf(page)->firstName()->text(), stored + "x");
        answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
        ASSERT_TRUE(way.leave());
        ASSERT_TRUE(waitUntil([&] { return left.size() == 1; }));
        EXPECT_EQ(left.takeFirst().value(0).toString(), way.location);
    }
    // Typing the stored text back leaves nothing to discard.
    retype(personalOf(page)->firstName(), stored);
    // No answer is prepared for a question this time. The signal arriving by itself shows that the
    // form compares with the stored record instead of remembering that a key was pressed.
    ASSERT_TRUE(click(page, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return left.size() == 1; }));
}

TEST_F(PatientFormScreenTest, NotesTypedInTheEditorCountAsUnsaved)
{
    PatientFormDialog* dialog = openDialog();
    // The notes are kept in an editor of their own kind and not in a line of text, so their
    // changes have to reach the form's check for unsaved data by a separate way.
    type(originOf(formOf(dialog))->notes(), QStringLiteral("Retorno"));
    answers().answerNext(UnsavedChangesPopScope::dialogKey, false);
    ASSERT_TRUE(click(formOf(dialog), QStringLiteral("Cancelar")));
    EXPECT_TRUE(dialog->isVisible());
}

// The window's width decides whether fields stand in pairs, not the page's beside the sidebar.
TEST_F(PatientFormScreenTest, FieldsStandInPairsFromAWindowOf600Pixels)
{
    // In the first case the page itself is 760 - 224 = 536 pixels wide, less than the limit, and
    // still shows pairs because the window counts. 600 is the limit and belongs to the wide side;
    // 590 lies below it.
    const struct
    {
        int window;
        int sidebar;
        bool wide;
    } cases[] = { { 760, 224, true }, { 600, 0, true }, { 590, 0, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        resizeWindow(c.window, 800);
        auto* page = showBeside(new PatientFormScreen(PatientFormInputs {}), c.sidebar);
        settleLayouts();
        EXPECT_EQ(personalOf(page)->isWide(), c.wide);
        EXPECT_EQ(addressOf(page)->isWide(), c.wide);
    }
}

// The insurance and responsible questions read in the large body type beside one segmented "Não"/"Sim"
// choice, "Não" at first.
TEST_F(PatientFormScreenTest, TheYesNoQuestionsReadLargeBesideNaoAndSim)
{
    auto* page = show(new PatientFormScreen(PatientFormInputs {}));
    settleLayouts();
    for (const char* name : { "patientInsuranceQuestion", "patientResponsibleQuestion" }) {
        SCOPED_TRACE(name);
        QWidget* question = formPart<QWidget>(page, name);
        const QLabel* text = question->findChild<QLabel*>(QStringLiteral("yesNoQuestionText"));
        ASSERT_NE(text, nullptr);
        // QFontInfo tells the size of the font really used, so it does not matter whether the
        // style gave it in points or pixels.
        EXPECT_EQ(QFontInfo(text->font()).pixelSize(), 16);
        // One segmented choice, "Não" selected at first.
        auto* no = qobject_cast<SegmentButton*>(button(question, QStringLiteral("Não")));
        auto* yes = qobject_cast<SegmentButton*>(button(question, QStringLiteral("Sim")));
        ASSERT_TRUE(no && yes);
        EXPECT_TRUE(no->isSelected());
        EXPECT_FALSE(yes->isSelected());
        // The same parent means that both are segments of one bar, not two separate buttons that
        // could be selected together.
        EXPECT_EQ(no->parentWidget(), yes->parentWidget());
        // The right edge of the text is compared with the left edge of "Não", both in the
        // question's own coordinates.
        EXPECT_LT(text->mapTo(question, QPoint(text->width(), 0)).x(), no->mapTo(question, QPoint()).x())
            << "the question first, then the choice";
        QTest::mouseClick(yes, Qt::LeftButton);
        // Looked up again after the click, so the check holds whether the choice changes its
        // buttons or makes new ones.
        EXPECT_TRUE(qobject_cast<SegmentButton*>(button(question, QStringLiteral("Sim")))->isSelected());
    }
}

// The clinic's four built-in tags are wider than a narrow form: the line scrolls sideways, no chip is cut.
TEST_F(PatientFormScreenTest, TheTagLineScrollsSidewaysRatherThanCuttingAChip)
{
    resizeWindow(560, 700);
    auto* page = show(new PatientFormScreen(PatientFormInputs {}));
    auto* chips = page->findChild<PatientTagChips*>();
    ASSERT_NE(chips, nullptr);
    settleLayouts();
    const QScrollBar* sideways = chips->findChild<QScrollArea*>()->horizontalScrollBar();
    // A scroll bar has a maximum above zero only when the content is wider than what is visible,
    // so this shows that the chips were given their room instead of being squeezed.
    EXPECT_TRUE(waitUntil([sideways] { return sideways->maximum() > 0; }));
    for (const QString& text : { QStringLiteral("Retorno Agendado"), QStringLiteral("Tratamento em Andamento") }) {
        const QPushButton* chip = chips->chip(text);
        ASSERT_NE(chip, nullptr);
        // The size hint is the width the chip needs for its text; anything narrower would cut the
        // label.
        EXPECT_GE(chip->width(), chip->sizeHint().width()) << text.toStdString();
    }
}

TEST_F(PatientFormScreenTest, FormPictures)
{
    // Makes pictures for a person to look at. The checks in it only see to it that the form is
    // complete before it is drawn.
    resizeWindow(560, 860);
    auto* page = show(new PatientFormScreen(PatientFormInputs {}));
    ASSERT_TRUE(waitUntil([page] { return !customFieldsOf(page)->definitions().isEmpty(); }));
    settleLayouts();
    grabToPng(&window(), QStringLiteral("patient_form_new_compact"));
    // Both questions are answered with "Sim" so that the fields which depend on them are in the
    // pictures too.
    ASSERT_TRUE(click(formPart<QWidget>(page, "patientInsuranceQuestion"), QStringLiteral("Sim")));
    ASSERT_TRUE(click(formPart<QWidget>(page, "patientResponsibleQuestion"), QStringLiteral("Sim")));
    settleLayouts();
    // The parent of the first section holds the whole form, so the picture also shows what lies
    // below the visible part of the page.
    grabToPng(personalOf(page)->parentWidget(), QStringLiteral("patient_form_new_compact_whole"));
    grabToPng(originOf(page), QStringLiteral("patient_form_origin_with_notes"));
    resizeWindow(1280, 860);
    PatientFormInputs inputs;
    inputs.patientId = QStringLiteral("1");
    grabToPng(openDialog(inputs), QStringLiteral("patient_form_edit_wide"));
}

// The chat's button floats over the window's bottom right corner: at the end of the page, the form's buttons
// stand above it, whatever the window's width.
TEST_F(PatientFormScreenTest, AtTheEndOfThePageTheButtonsStandAboveTheFloatingCorner)
{
    resizeWindow(1366, 768);
    auto* page = show(new PatientFormScreen(PatientFormInputs {}));
    ASSERT_TRUE(waitUntil([page] { return !customFieldsOf(page)->definitions().isEmpty(); }));
    auto* submit = formPart<QPushButton>(page, "patientFormSubmit");
    // Climbs from the submit button to the nearest scroll area, since the page has others inside
    // it, such as the line of tags.
    QScrollArea* scroll = nullptr;
    for (QWidget* up = submit->parentWidget(); up && !scroll; up = up->parentWidget())
        scroll = qobject_cast<QScrollArea*>(up);
    ASSERT_TRUE(scroll);
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        SCOPED_TRACE(size.width());
        resizeWindow(size.width(), size.height());
        settleLayouts();
        // The end of the scroll range is known only after the layout for the new size, and
        // scrolling may move things once more; hence the settling before and after.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        settleLayouts();
        const QWidget* viewport = scroll->viewport();
        // The room between the button's lower edge and the bottom of the visible area. With a
        // viewport 600 high and the button ending at 540 this would be 60, enough for the 54 asked
        // for.
        const int below = viewport->height() - submit->mapTo(viewport, QPoint(0, submit->height())).y();
        EXPECT_GE(below, 54) << "room under the buttons for the 46 px button and its 8 px gap";
    }
}

// Each failure names its own cause: "check the data" only where the service judged the data, its field errors
// under their fields, and never its technical or English text.
TEST_F(PatientFormScreenTest, AFailedSaveNamesItsCauseInPortuguese)
{
    const QString context = QStringLiteral("Não foi possível salvar o paciente: ");
    struct Case
    {
        const char* name;
        FakeAnswer answer;
        QString notice;
        // Empty when the service blamed no field; then there is nothing to look for on the form
        // beside the notice.
        QString underField;
    };
    // The cause is told from the status: 500 and 502 are the server's, 403 a lack of permission,
    // 404 a record that is gone, 429 too many attempts. Each follows the common opening words.
    // Only 422 speaks of the data, with the field's own message if there is one and a general
    // request to check the data if not.
    const Case cases[] = {
        { "SQL error",
            FakeAnswer::json(QJsonObject { { "message", "SQLSTATE[23000]: Integrity constraint violation" } }, 500),
            context + "Erro no servidor. Tente novamente em instantes.", {} },
        { "HTML error page", FakeAnswer::text("<html><body>Bad Gateway</body></html>", 502, "text/html"),
            context + "Erro no servidor. Tente novamente em instantes.", {} },
        { "forbidden in English", FakeAnswer::json(QJsonObject { { "message", "This action is unauthorized." } }, 403),
            context + "Você não tem permissão para esta ação.", {} },
        { "missing model",
            FakeAnswer::json(QJsonObject { { "message", "No query results for model [App\\Models\\Patient] 5" } }, 404),
            context + "Registro não encontrado.", {} },
        { "empty 429", FakeAnswer::text("", 429), context + "Muitas tentativas. Aguarde um instante e tente novamente.",
            {} },
        { "422 in English with a field error",
            FakeAnswer::json(QJsonObject { { "message", "The given data was invalid." },
                                 { "errors", QJsonObject { { "email", QJsonArray { "O e-mail já está em uso." } } } } },
                422),
            "O e-mail já está em uso.", "O e-mail já está em uso." },
        { "empty 422", FakeAnswer::text("", 422),
            "Não foi possível salvar o paciente. Verifique os dados e tente novamente.", {} },
    };
    PatientFormDialog* dialog = openDialog();
    PatientFormScreen* form = formOf(dialog);
    typeNames(form, QStringLiteral("Joana"), QStringLiteral("Lima"));
    // All cases run on one open dialog, so the form also has to come back into a usable state
    // after each failure for the next click to work.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().replace("POST", "/v1/patients", c.answer);
        const size_t before = saves("POST", "/v1/patients").size();
        ASSERT_TRUE(click(form, QStringLiteral("Cadastrar paciente")));
        // The new request, the free button and a notice together mean that this attempt is over.
        // The count is compared with the one before the click because earlier cases have left
        // requests behind.
        ASSERT_TRUE(waitUntil([&] {
            return saves("POST", "/v1/patients").size() > before
                && formPart<QPushButton>(form, "patientFormSubmit")->isEnabled() && !noticesOn(window()).isEmpty();
        }));
        // The newest notice is the last of the list; older ones may still be on screen.
        EXPECT_EQ(noticesOn(window()).last(), c.notice);
        if (!c.underField.isEmpty()) {
            EXPECT_TRUE(shows(form, c.underField));
        }
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(formPart<QPushButton>(form, "patientFormSubmit")->isEnabled());
    }
}

// An answer lost after the service registered the patient says the result is unconfirmed; saving again sends
// the same key, so the service answers with the patient it made instead of registering a second one.
TEST_F(PatientFormScreenTest, ASaveWhoseAnswerWasLostIsRetriedWithoutASecondPatient)
{
    struct Case
    {
        const char* name;
        FakeFault fault;
    };
    const Case cases[] = {
        { "connection closed after the work", { FakeFault::Kind::dropAfterWork } },
        { "JSON cut in half", { FakeFault::Kind::truncatedJson } },
        { "body cut on the way", { FakeFault::Kind::cutBody } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The requests of earlier cases stay recorded, and each case adds two. So this is 0, then
        // 2, then 4, and it marks where the case's own requests begin.
        const size_t sentBefore = saves("POST", "/v1/patients").size();
        *m_result = std::nullopt;
        // The slot was emptied just before. It still held the previous case's id, and the wait
        // after the retry would have ended on that at once.
        PatientFormDialog* dialog = openDialog();
        // The last name is cut from the case's name, "connection c" or "JSON cut in ", so each
        // round registers a different patient.
        typeNames(formOf(dialog), QStringLiteral("Joana"), QString::fromUtf8(c.name).left(12));
        service().injectFault("POST", "/v1/patients", c.fault);
        ASSERT_TRUE(click(formOf(dialog), QStringLiteral("Cadastrar paciente")));
        // The button being free again after a new request marks the end of the first attempt; the
        // dialog stays open, so there is no outcome to wait for yet.
        ASSERT_TRUE(waitUntil([&] {
            return saves("POST", "/v1/patients").size() > sentBefore
                && formPart<QPushButton>(formOf(dialog), "patientFormSubmit")->isEnabled();
        }));
        EXPECT_EQ(noticesOn(window()).last(), ErrorTexts::unconfirmedSave);
        EXPECT_EQ(noticeTypeOf(window(), ErrorTexts::unconfirmedSave), AppNoticeType::warning);
        EXPECT_TRUE(dialog->isVisible());
        // Nothing is changed between the two clicks. The same data under the same key is what lets
        // the service recognise the repeat.
        ASSERT_TRUE(click(formOf(dialog), QStringLiteral("Cadastrar paciente")));
        ASSERT_TRUE(waitUntil([this] { return m_result->has_value(); }));
        // The later outcome takes the place of the unconfirmed one: no "Tentar de novo" beside it.
        EXPECT_FALSE(noticesOn(window()).contains(ErrorTexts::unconfirmedSave));
        EXPECT_TRUE(noticesOn(window()).last().startsWith(u"Paciente cadastrado"));
        const std::vector<RecordedRequest> sent = saves("POST", "/v1/patients");
        // Exactly two: the lost attempt and its repeat. The form must not have tried again by
        // itself in between.
        ASSERT_EQ(sent.size(), sentBefore + 2);
        EXPECT_FALSE(sent[sentBefore].header("Idempotency-Key").isEmpty());
        EXPECT_EQ(sent[sentBefore].header("Idempotency-Key"), sent[sentBefore + 1].header("Idempotency-Key"));
        ASSERT_TRUE(m_result->value().has_value());
        // A different patient needs a different key, or the service would answer with the first
        // one. The first round has no earlier request to compare with; the second compares number
        // 2 with number 0, the third number 4 with number 0.
        if (sentBefore > 0) {
            EXPECT_NE(sent[sentBefore].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
        }
    }
}

// A save that takes its time shows a ring on its button until the answer comes.
TEST_F(PatientFormScreenTest, ASlowSaveShowsARingOnItsButton)
{
    // The delay keeps the save under way long enough for the ring to be seen and drawn.
    service().replace("POST", "/v1/patients",
        FakeAnswer::json(QJsonObject { { "patient", QJsonObject { { "id", 900 } } } }, 201).after(3000ms));
    PatientFormDialog* dialog = openDialog();
    typeNames(formOf(dialog), QStringLiteral("Joana"), QStringLiteral("Lima"));
    // The ring is there from the start and merely hidden, so the pointer taken before the click is
    // good for the whole test.
    const auto* ring = formPart<QWidget>(formOf(dialog), "patientFormSubmitRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->isVisible());
    // At rest the button carries its person mark; the ring takes its place while saving.
    const auto* submit = formPart<QPushButton>(formOf(dialog), "patientFormSubmit");
    EXPECT_FALSE(submit->icon().isNull());
    ASSERT_TRUE(click(formOf(dialog), QStringLiteral("Cadastrar paciente")));
    ASSERT_TRUE(waitUntil([ring] { return ring->isVisible(); }));
    EXPECT_TRUE(submit->icon().isNull());
    settleLayouts();
    grabToPng(formPart<QPushButton>(formOf(dialog), "patientFormSubmit")->parentWidget(), "patient-form-saving");
    ASSERT_TRUE(waitUntil([this] { return m_result->has_value(); }));
    // The service sends the id as a number; the dialog hands it on as text.
    EXPECT_EQ(m_result->value(), QStringLiteral("900"));
}

// What is typed while the record travels would close away with the form, unsent; a refusal gives the
// fields back as typed.
TEST_F(PatientFormScreenTest, TheFormTakesNoEditsWhileItsSaveTravels)
{
    // The answering function counts in this variable by reference, and the wait below reads it to
    // learn that the first save has arrived.
    int posts = 0;
    // Answers by turn: the first save is refused after three seconds, leaving time to try typing
    // meanwhile, and the second is accepted at once.
    service().replace("POST", "/v1/patients", [&posts](const RecordedRequest&) {
        return ++posts == 1 ? FakeAnswer::json(QJsonObject { { "message", "Tente mais tarde" } }, 422).after(3000ms)
                            : FakeAnswer::json(QJsonObject { { "patient", QJsonObject { { "id", 901 } } } }, 201);
    });
    PatientFormDialog* dialog = openDialog();
    PatientFormScreen* form = formOf(dialog);
    typeNames(form, QStringLiteral("Joana"), QStringLiteral("Lima"));
    ASSERT_TRUE(click(form, QStringLiteral("Cadastrar paciente")));
    ASSERT_TRUE(waitUntil([&posts] { return posts == 1; }));
    EXPECT_FALSE(personalOf(form)->lastName()->isEnabled());
    // Keys sent to a disabled field have no effect, so the name stays "Lima" and nothing is added
    // that the travelling request does not hold.
    type(personalOf(form)->lastName(), QStringLiteral(" Souza"));
    EXPECT_EQ(personalOf(form)->lastName()->text(), QStringLiteral("Lima"));

    // Looks for the words within the notices, so other text around the service's message does not
    // matter.
    ASSERT_TRUE(waitUntil([this] { return !notices().filter(u"Tente mais tarde").isEmpty(); }));
    ASSERT_TRUE(personalOf(form)->lastName()->isEnabled());
    type(personalOf(form)->lastName(), QStringLiteral(" Souza"));
    ASSERT_TRUE(click(form, QStringLiteral("Cadastrar paciente")));
    ASSERT_TRUE(waitUntil([this] { return m_result->has_value(); }));
    // The same typing that was ignored before now counts, which makes the second request carry
    // "Lima Souza".
    EXPECT_EQ(saves("POST", "/v1/patients").back().json().toObject().value(u"last_name").toString(), "Lima Souza");
}

// The service refusing the session under an open form: the form closes, the session ends at the login, and
// the login's notice says the typed changes could not be kept rather than dropping them unnamed.
TEST_F(PatientFormScreenTest, ARefusedSessionClosesTheFormAndSaysTheChangesWereNotKept)
{
    PatientFormDialog* dialog = openDialog();
    typeNames(formOf(dialog), QStringLiteral("Joana"), QStringLiteral("Lima"));
    service().replace("POST", "/v1/patients", FakeAnswer::json(QJsonObject { { "message", "Unauthenticated." } }, 401));
    ASSERT_TRUE(click(formOf(dialog), QStringLiteral("Cadastrar paciente")));
    // No answer was prepared for the question about unsaved changes. That the dialog ends anyway
    // shows that a lost session closes it without asking.
    ASSERT_TRUE(waitUntil([this] { return m_result->has_value(); }));
    EXPECT_FALSE(m_result->value().has_value());
    const AuthNotifier& auth = scope().read(authProvider);
    // The form closing and the session ending are separate steps, so the second is waited for on
    // its own.
    ASSERT_TRUE(waitUntil([&] { return !auth.isAuthenticated(); }));
    EXPECT_EQ(auth.error(),
        QStringLiteral("Sua sessão expirou. Entre novamente. Alterações que não estavam salvas não puderam ser "
                       "guardadas."));
    // The login must not be left with the patient form still lying over it.
    EXPECT_EQ(visibleDialog<PatientFormDialog>(), nullptr);
}

// A custom date is typed (or picked through its visible calendar button) and saved as the service's day;
// a date that does not exist blocks the save.
TEST_F(PatientFormScreenTest, ACustomDateIsTypedAndSavedAsADay)
{
    PatientFormScreen* form = formOf(openDialog());
    // This field comes from the demo clinic's own settings, so the test replaces none. A date
    // field is reached as a text input because it can be typed into.
    QLineEdit* date = customFieldsOf(form)->textInput(QStringLiteral("ultima_revisao"));
    ASSERT_NE(date, nullptr);
    EXPECT_FALSE(date->isReadOnly());
    // The calendar is the single action inside the line edit. The count is checked first because
    // first() needs an entry.
    ASSERT_EQ(date->actions().size(), 1);
    EXPECT_FALSE(date->actions().first()->icon().isNull()) << "the calendar button can be seen";
    typeNames(form, QStringLiteral("Rita"), QStringLiteral("Moraes"));

    // 2024 is a leap year, but February still ends on the 29th, so the 31st is refused. The names
    // are filled in already, which leaves the date as the reason for the block.
    retype(date, QStringLiteral("31022024"));
    click(form, QStringLiteral("Cadastrar paciente"));
    EXPECT_EQ(patientFrameOf(date)->errorText(), QStringLiteral("Data inválida"));
    EXPECT_TRUE(saves("POST", "/v1/patients").empty());

    // The same value has three forms: 15032024 as typed, 15/03/2024 as shown and 2024-03-15 as
    // sent.
    retype(date, QStringLiteral("15032024"));
    EXPECT_EQ(date->text(), QStringLiteral("15/03/2024"));
    ASSERT_TRUE(click(form, QStringLiteral("Cadastrar paciente")));
    ASSERT_TRUE(waitUntil([this] { return !saves("POST", "/v1/patients").empty(); }));
    const QJsonObject sent = saves("POST", "/v1/patients").front().json().toObject();
    EXPECT_EQ(sent.value(u"custom_fields").toObject().value(u"ultima_revisao"), QJsonValue("2024-03-15"));
}

// Removing a stored photo clears the picker once the service agrees; a refused removal keeps it.
TEST_F(PatientFormScreenTest, RemovingAStoredPhotoClearsThePickerOnlyWhenTheServiceAgrees)
{
    const struct
    {
        const char* what;
        bool refused;
    } cases[] = { { "removed", false }, { "refused", true } };
    // The refused case has to come last, because its replaced answer stays in force for every
    // deletion that follows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Done again in each round, since the first one ends with the photo removed. It must come
        // before the dialog opens, as the form takes the photo from the loaded record.
        waitForTask(api().patients().uploadPatientPhoto(QStringLiteral("1"), PickedFile { pngBytes(), "a.png" }));
        if (c.refused)
            service().replace("DELETE", "/v1/patients/{id}/photo",
                FakeAnswer::json(QJsonObject { { "message", "Sem permissão." } }, 403));
        PatientFormInputs inputs;
        inputs.patientId = QStringLiteral("1");
        PatientFormDialog* dialog = openDialog(inputs);
        PatientPhotoPicker* photo = personalOf(formOf(dialog))->photoPicker();
        ASSERT_TRUE(photo->hasPhoto());
        // Notices from the round before may still be showing, so the test waits for their number
        // to grow and not just for there to be one.
        const qsizetype told = noticesOn(window()).size();
        formPart<QPushButton>(photo, "patientPhotoRemove")->click();
        ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).size() > told; }));
        settleLayouts();
        // A refused removal leaves everything as it was: the photo, its remove badge and the
        // wording of the button. All three have to agree.
        EXPECT_EQ(photo->hasPhoto(), c.refused);
        EXPECT_EQ(formPart<QPushButton>(photo, "patientPhotoRemove")->isVisible(), c.refused);
        EXPECT_EQ(formPart<QPushButton>(photo, "patientPhotoChange")->text(),
            c.refused ? QStringLiteral("Alterar foto") : QStringLiteral("Adicionar foto"));
        if (!c.refused) {
            EXPECT_TRUE(noticesOn(window()).contains(QStringLiteral("Foto removida.")));
        }
        dialog->reject();
        // Waits for the dialog to go and not for m_result, which already holds an outcome from the
        // first round on. Nothing was typed, so no question comes up on the way.
        ASSERT_TRUE(waitUntil([] { return visibleDialog<PatientFormDialog>() == nullptr; }));
    }
}

namespace {

// From 560 px the bar is one right-aligned line of outlined buttons; below, "Cancelar" sits left of the submit
// button and the link goes under them, both as text buttons; without the link there is none in either.
TEST(PatientTagChipsTest, OptionsComeFirstAndAnUnofferedTagLeavesOnceUnselected)
{
    PatientTagChips chips(nullptr);
    chips.setOptions({ QStringLiteral("VIP"), QStringLiteral("Retorno") });
    chips.setTags({ QStringLiteral("Antigo"), QStringLiteral("VIP") });
    chips.show();
    // Each chip is noted in display order, with "*" behind it when it is selected, so one
    // comparison covers texts, order and state.
    QStringList shown;
    for (const QPushButton* chip : chips.findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^patientTag-"))))
        shown << chip->text() + (chip->isChecked() ? QStringLiteral("*") : QString());
    // "Antigo" is on the patient but not offered by the clinic, so it follows the offered ones,
    // still selected; otherwise saving would lose a tag nobody had taken off.
    EXPECT_EQ(shown, QStringList({ "VIP*", "Retorno", "Antigo*" }));
    EXPECT_EQ(chips.findChild<QLabel*>()->property("textRole").toString(), QStringLiteral("subtitle"));

    chips.chip(QStringLiteral("Retorno"))->click();
    chips.chip(QStringLiteral("Antigo"))->click();
    // A chip that is no longer wanted is taken away in a later turn of the event loop, not within
    // its own click.
    QCoreApplication::processEvents();
    EXPECT_EQ(chips.tags(), QStringList({ "VIP", "Retorno" }));
    // Once unselected, "Antigo" has no reason left to be shown, as it is neither chosen nor
    // offered. "Retorno" below is offered and stays after being unselected.
    EXPECT_EQ(chips.chip(QStringLiteral("Antigo")), nullptr);
    chips.chip(QStringLiteral("Retorno"))->click();
    QCoreApplication::processEvents();
    ASSERT_NE(chips.chip(QStringLiteral("Retorno")), nullptr);
    EXPECT_FALSE(chips.chip(QStringLiteral("Retorno"))->isChecked());
    EXPECT_EQ(chips.tags(), QStringList({ "VIP" }));

    // A clinic's tag with "&" reads as written, with no letter made a shortcut, and is chosen as it is.
    chips.setOptions({ QStringLiteral("P&D") });
    QPushButton* research = chips.chip(QStringLiteral("P&D"));
    ASSERT_NE(research, nullptr);
    // In a button's text a single "&" marks a shortcut letter and "&&" is drawn as one "&". The
    // chip is still found, and reported as a tag, by its real name with one "&".
    EXPECT_EQ(research->text(), QStringLiteral("P&&D"));
    research->click();
    // "VIP" is no longer offered after the new options but remains selected, so it is kept ahead
    // of the new tag.
    EXPECT_EQ(chips.tags(), QStringList({ "VIP", "P&D" }));
}

// Under the program's theme, where the three buttons need about 660 px side by side.
class PatientFormActionsTest : public ScreenTest
{
};

TEST_F(PatientFormActionsTest, TheBarStacksBelow560PixelsWithTextButtons)
{
    // The bar is made once with the link and once without, in a host of its own that takes it
    // along when the round ends.
    for (const bool link : { true, false }) {
        SCOPED_TRACE(link);
        QWidget host;
        // The form's own submit button: filled, with its mark.
        QPushButton* submit = makeFilledButton(QStringLiteral("Cadastrar paciente"));
        submit->setIcon(appIcon(AppIconKind::personAdd, Qt::white, 18));
        auto* bar = new PatientFormActions(submit, link, &host);
        host.resize(800, 200);
        host.show();
        const auto buttonOf = [bar](const QString& text) { return tests::button(bar, text); };
        // From 560 px the line wraps where its buttons do not fit: none is squeezed or pushed past the bar,
        // and the last one ends at the bar's right edge.
        for (const int width : { 900, 560, 559 }) {
            SCOPED_TRACE(width);
            bar->resize(width, 160);
            tests::settleLayouts();
            QPushButton* cancel = qobject_cast<QPushButton*>(buttonOf(QStringLiteral("Cancelar")));
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(isTextButton(cancel), width < 560);
            // The three buttons need about 660 pixels, so at 560 the line may wrap and the buttons
            // need not share a line. At 900 they fit, and at 559 "Cancelar" and the submit button
            // form the upper row.
            if (width != 560) {
                // Centres are compared and not top edges, as the buttons may differ in height; one
                // pixel is allowed for rounding.
                EXPECT_LE(std::abs(cancel->mapTo(bar, cancel->rect().center()).y()
                              - submit->mapTo(bar, submit->rect().center()).y()),
                    1);
            }
            QPushButton* generate
                = qobject_cast<QPushButton*>(buttonOf(QStringLiteral("Gerar link p/ o paciente concluir")));
            EXPECT_EQ(generate != nullptr, link);
            // The link's button is null in the round without it and is passed over.
            for (QPushButton* shown : { cancel, generate, submit }) {
                if (!shown)
                    continue;
                // The position is taken relative to the bar, so the check holds for buttons that
                // sit deeper inside it.
                const QRect at(shown->mapTo(bar, QPoint()), shown->size());
                EXPECT_TRUE(bar->rect().contains(at)) << shown->text().toStdString();
                EXPECT_GE(shown->width(), shown->sizeHint().width()) << shown->text().toStdString();
            }
            // The right edge of a QRect is the last pixel inside it: in a bar 560 wide that is
            // 559, hence the minus one.
            EXPECT_EQ(submit->mapTo(bar, submit->rect().topRight()).x(), bar->width() - 1);
            if (!generate)
                continue;
            EXPECT_EQ(generate->property("variant").toString(), width < 560 ? u"text" : u"tonal");
            // The top of the link's button is compared with the bottom of the submit button: lower
            // only in the stacked bar, where the link has its own line.
            EXPECT_EQ(
                generate->mapTo(bar, QPoint()).y() > submit->mapTo(bar, submit->rect().bottomLeft()).y(), width < 560)
                << "on a line of its own below";
            // Tab goes through the buttons as they stand: along the line, or the row first, then the link.
            const auto nextStop = [](QWidget* from) {
                // Widgets that take no focus are also part of the chain and are skipped. The chain
                // is a ring, so coming back to the start ends the search even if no other widget
                // can take the focus.
                QWidget* next = from->nextInFocusChain();
                while (next != from && next->focusPolicy() == Qt::NoFocus)
                    next = next->nextInFocusChain();
                return next;
            };
            // The order follows what is seen. When stacked, the submit button stands in the row
            // above the link, so Tab has to reach it first.
            const QList<QWidget*> expected = width < 560 ? QList<QWidget*> { cancel, submit, generate }
                                                         : QList<QWidget*> { cancel, generate, submit };
            EXPECT_EQ(nextStop(expected[0]), expected[1]);
            EXPECT_EQ(nextStop(expected[1]), expected[2]);
        }
    }
}

} // namespace
