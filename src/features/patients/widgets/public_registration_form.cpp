/*
 * Builds a registration form from a server reply and gathers its entries into a JSON payload. The
 * constructor reads which fields are asked, then builds the standard sections, the custom fields
 * and the footer in that order, since later steps look up widgets made by earlier ones. Standard
 * text inputs are shared through m_inputs, keyed by field, and the postcode, WhatsApp, sending and
 * payload code all find them there. The form itself sends nothing: it emits sendRequested and
 * offers consented, payload and files to its user.
 */
#include "features/patients/widgets/public_registration_form.h"

#include "core/theme/accent_palette.h"
#include "core/theme/hex_color.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/email_typo_hint.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/patients/form/patient_custom_fields_section.h"
#include "features/patients/form/patient_field_pair.h"
#include "features/patients/form/patient_form_section.h"
#include "features/patients/form/patient_text_field.h"
#include "features/patients/form/whatsapp_same_as_phone_addon.h"
#include "features/patients/postcode_autofill.h"
#include "features/public_forms/captcha_widget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A section of the public form whose rows are laid out by the form itself.
class PublicRegistrationSection : public PatientFormSection
{
public:
    using PatientFormSection::addPair;
    using PatientFormSection::PatientFormSection;
};

// Plain text format shows markup characters as written, and the fixed vertical policy keeps the
// line from taking spare height.
QLabel* publicRegistrationLine(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return label;
}

} // namespace

PublicRegistrationForm::PublicRegistrationForm(
    const QJsonObject& reply, const std::optional<QColor>& brandColor, bool showCaptcha, QWidget* parent)
    : QWidget(parent)
    , m_asked(readPublicRegistrationAsked(reply))
    , m_prefill(reply.value(u"prefill").toObject())
{
    setObjectName(QStringLiteral("publicRegistrationForm"));
    // Must be read before buildSections, because buildGender picks the checked radio from
    // m_gender. A missing, non-text or empty value counts as not given.
    const QJsonValue gender = m_prefill.value(u"gender");
    if (gender.isString() && !gender.toString().isEmpty())
        m_gender = gender.toString();
    // This layout has to exist before the build methods run, since they add their widgets through
    // layout().
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 24);
    column->setSpacing(20);
    QLabel* title = publicRegistrationLine(QStringLiteral("Faça seu cadastro"), this);
    title->setProperty("textRole", QStringLiteral("title"));
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(title);
    heading->addWidget(publicRegistrationLine(QStringLiteral("Leva menos de um minuto."), this));
    column->addLayout(heading);
    buildSections();
    m_custom = new PatientCustomFieldsSection(true, this, QStringLiteral("Informações adicionais"));
    m_custom->setYesNoAsCheckBox(true);
    m_custom->setDefinitions(readList(reply, u"custom_fields"));
    // Anything but an object, such as a null or a missing key, is treated as no prefilled values.
    const QJsonValue customPrefill = m_prefill.value(u"custom_fields");
    m_custom->setValues(customPrefill.isObject() ? customPrefill.toObject() : QJsonObject());
    column->addWidget(m_custom);
    // m_send is created here. setWhatsappSameAsPhone reads its enabled state, so that slot must
    // not run before this point.
    buildFooter(brandColor, showCaptcha);
    column->addStretch(1);
}

void PublicRegistrationForm::buildSections()
{
    const QStringList& titles = publicRegistrationSectionTitles();
    const QList<PublicRegistrationField>& fields = publicRegistrationFields();
    for (int section = 0; section < titles.size(); ++section) {
        auto* frame = new PublicRegistrationSection(titles.at(section), this);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const PublicRegistrationField& field = fields.at(i);
            // Rows are started only by fields marked first; a row's second field is picked up
            // through its neighbour below and skipped here.
            if (field.section != section || !field.first)
                continue;
            // A partner must directly follow in the list with the same row and section. Row
            // numbers can repeat between sections, so the section check stops the last field of
            // one from pairing with the first of the next.
            const bool paired
                = i + 1 < fields.size() && fields.at(i + 1).row == field.row && fields.at(i + 1).section == section;
            QWidget* first = buildStandard(field);
            QWidget* second = paired ? buildStandard(fields.at(i + 1)) : nullptr;
            // Either side may be null when its field is not asked, and the pair is still added
            // with the other. Only a row with neither field is dropped.
            if (!first && !second)
                continue;
            PatientFieldPair* pair
                = frame->addPair(first, second, field.row == 3 && section == 0 ? Qt::AlignVCenter : Qt::AlignTop);
            // The postcode needs less room than the street beside it.
            if (section == 1 && field.row == 1)
                pair->setStretch(2, 3);
        }
        frame->updateShown();
        layout()->addWidget(frame);
        m_sections.append(frame);
    }
    // Runs after all sections because it looks up the address inputs in m_inputs, and the postcode
    // may be built before them.
    buildPostcode();
}

// A key with no entry in the required map counts as optional and gets no star.
QString PublicRegistrationForm::labelOf(const PublicRegistrationField& field) const
{
    const QString label = QString::fromUtf8(field.label);
    return m_asked.required.value(QString::fromLatin1(field.key)) ? label + QStringLiteral(" *") : label;
}

// Returns null for a field that is not asked, which callers must allow for. The returned widget
// may be a wrapper, as with the e-mail, while m_inputs keeps the text field itself.
QWidget* PublicRegistrationForm::buildStandard(const PublicRegistrationField& field)
{
    const QString key = QString::fromLatin1(field.key);
    if (!m_asked.keys.contains(key))
        return nullptr;
    if (key == u"gender")
        return buildGender(labelOf(field));
    PatientTextField* input = buildText(field, labelOf(field));
    if (key == u"phone" && m_asked.keys.contains(QStringLiteral("whatsapp")))
        return buildPhone(input);
    if (key == u"email")
        return new EmailTypoHint(input->edit(), input, this);
    return input;
}

PatientTextField* PublicRegistrationForm::buildText(const PublicRegistrationField& field, const QString& label)
{
    const QString key = QString::fromLatin1(field.key);
    auto* input = new PatientTextField(label, QString(), this);
    input->setObjectName(QStringLiteral("public-") + key);
    // Gender never gets here, so it has no entry in m_inputs and is kept in m_gender instead.
    m_inputs.insert(key, input);
    formatInput(key, input);
    const QJsonValue prefilled = m_prefill.value(key);
    // Null and missing values leave the input blank; any other value goes through the display
    // conversion for its key first.
    if (!prefilled.isNull() && !prefilled.isUndefined())
        input->edit()->setText(publicRegistrationDisplayValue(key, prefilled));
    if (key != u"whatsapp") {
        const bool required = m_asked.required.value(key);
        QLineEdit* edit = input->edit();
        // The validator reads the text each time it runs, but the required flag is the copy taken
        // while building. The whatsapp input gets no validator.
        input->setValidator(
            [key, edit, required] { return publicRegistrationFieldError(key, edit->text(), required); });
    }
    return input;
}

void PublicRegistrationForm::formatInput(const QString& key, PatientTextField* field)
{
    QLineEdit* edit = field->edit();
    if (key == u"document") {
        installInputFormatter(edit, AppMasks::newCpf());
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
    } else if (key == u"birth_date") {
        installInputFormatter(edit, AppMasks::newDate());
        edit->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
        edit->setInputMethodHints(Qt::ImhDate);
    } else if (key == u"phone" || key == u"whatsapp") {
        installInputFormatter(edit, AppMasks::phone());
        edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    } else if (key == u"email") {
        edit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    } else if (key == u"cep") {
        installInputFormatter(edit, AppMasks::newCep());
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
    } else if (key == u"state") {
        edit->setMaxLength(2);
        edit->setInputMethodHints(Qt::ImhUppercaseOnly);
        // textEdited fires for user edits and not for setText, so the correction does not call
        // itself again: typing "sp" becomes "SP" in one pass. For the same reason a prefilled
        // state is not changed by this handler.
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
            if (text != text.toUpper())
                edit->setText(text.toUpper());
        });
    }
}

QWidget* PublicRegistrationForm::buildGender(const QString& label)
{
    auto* choices = new QWidget;
    auto* row = new QHBoxLayout(choices);
    row->setContentsMargins(0, 0, 0, 0);
    m_genderGroup = new QButtonGroup(this);
    // The empty code stands for no answer and is stored as nullopt, not as an empty string.
    const QList<std::pair<QString, QString>> options { { QString(), QStringLiteral("Não informado") },
        { QStringLiteral("female"), QStringLiteral("Feminino") },
        { QStringLiteral("male"), QStringLiteral("Masculino") } };
    for (const auto& [code, text] : options) {
        auto* radio = new QRadioButton(text, choices);
        // A prefilled code outside this list checks no radio, and m_gender keeps that code until
        // the user picks one. The check is set before the connection, so it does not write to
        // m_gender.
        radio->setChecked(m_gender.value_or(QString()) == code);
        m_genderGroup->addButton(radio);
        row->addWidget(radio);
        // Changing the choice toggles two radios, the one switched off and the one switched on;
        // only the latter may store its code.
        connect(radio, &QRadioButton::toggled, this, [this, code](bool on) {
            if (on)
                m_gender = code.isEmpty() ? std::nullopt : std::optional(code);
        });
    }
    row->addStretch(1);
    return new AppFieldFrame(label, choices, this);
}

QWidget* PublicRegistrationForm::buildPhone(PatientTextField* phone)
{
    m_sameWhatsapp = new WhatsappSameAsPhoneAddon(phone->edit());
    phone->addInnerTrailing(m_sameWhatsapp);
    connect(m_sameWhatsapp, &WhatsappSameAsPhoneAddon::toggled, this, &PublicRegistrationForm::setWhatsappSameAsPhone);
    // While the box is checked, each change of the phone is copied over. The whatsapp input is
    // looked up at that moment, since it may not exist yet when the phone is built.
    connect(phone->edit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_sameWhatsapp->isChecked())
            if (PatientTextField* whatsapp = m_inputs.value(QStringLiteral("whatsapp")))
                whatsapp->edit()->setText(text);
    });
    return phone;
}

// Switching on copies the phone and locks the whatsapp input. Switching off unlocks it but leaves
// the copied number there to edit.
void PublicRegistrationForm::setWhatsappSameAsPhone(bool on)
{
    PatientTextField* whatsapp = m_inputs.value(QStringLiteral("whatsapp"));
    PatientTextField* phone = m_inputs.value(QStringLiteral("phone"));
    if (!whatsapp || !phone)
        return;
    if (on)
        whatsapp->edit()->setText(phone->edit()->text());
    // A disabled send button means a send is running, and then the input stays locked even with
    // the box off.
    whatsapp->edit()->setEnabled(!on && m_send->isEnabled());
}

void PublicRegistrationForm::buildPostcode()
{
    PatientTextField* cep = m_inputs.value(QStringLiteral("cep"));
    if (!cep)
        return;
    // Gives null for an address field that is not asked, so the autofill targets can be partly
    // empty.
    const auto edit = [this](const char* key) {
        PatientTextField* field = m_inputs.value(QString::fromLatin1(key));
        return field ? field->edit() : nullptr;
    };
    auto* autofill = new PostcodeAutofill(
        cep->edit(), PostcodeTargets { edit("street"), edit("neighborhood"), edit("city"), edit("state") }, this);
    // The spinner takes the accent colour once, while building, and stays hidden until the
    // autofill reports a lookup.
    m_cepSpinner = new BusySpinner(18, currentAccent().primary, cep->edit());
    cep->addInnerTrailing(m_cepSpinner);
    m_cepSpinner->hide();
    connect(autofill, &PostcodeAutofill::lookingUpChanged, m_cepSpinner, &QWidget::setVisible);
    connect(autofill, &PostcodeAutofill::lookupFailed, this, &PublicRegistrationForm::postcodeFailed);
    connect(cep->edit(), &QLineEdit::returnPressed, autofill, &PostcodeAutofill::lookUp);
}

void PublicRegistrationForm::buildFooter(const std::optional<QColor>& brandColor, bool showCaptcha)
{
    m_consent = new QCheckBox(
        QStringLiteral("Autorizo o tratamento dos meus dados para atendimento, conforme a LGPD."), this);
    layout()->addWidget(m_consent);
    // The widget is not kept in a member; the token reaches the form again only as the argument of
    // payload.
    if (showCaptcha)
        layout()->addWidget(new CaptchaWidget(this));
    m_send = makeFilledButton(QStringLiteral("Enviar cadastro"), this);
    m_send->setObjectName(QStringLiteral("publicRegistrationSend"));
    m_send->setMinimumHeight(44);
    // HexArgb keeps the alpha of the text colour, so a white at alpha 0xCC becomes "#ccffffff".
    // The spinner below takes the same foreground, or white without a brand colour.
    if (brandColor) {
        m_send->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; }")
                                  .arg(brandColor->name(), brandForeground(*brandColor).name(QColor::HexArgb)));
    }
    // A layout inside the button centres the spinner over it; setSending blanks the label at the
    // same time so the two do not overlap.
    auto* inside = new QHBoxLayout(m_send);
    inside->setContentsMargins(0, 0, 0, 0);
    m_sendSpinner = new BusySpinner(20, brandColor ? brandForeground(*brandColor) : QColor(Qt::white), m_send);
    m_sendSpinner->hide();
    inside->addWidget(m_sendSpinner, 0, Qt::AlignCenter);
    layout()->addWidget(m_send);
    // The click is passed on without looking at the consent box or the validators; the state of
    // the box is available through consented.
    connect(m_send, &QPushButton::clicked, this, &PublicRegistrationForm::sendRequested);
}

void PublicRegistrationForm::setWide(bool wide)
{
    for (PatientFormSection* section : std::as_const(m_sections))
        section->setWide(wide);
    m_custom->setWide(wide);
}

void PublicRegistrationForm::setSending(bool sending)
{
    for (PatientTextField* field : std::as_const(m_inputs))
        field->edit()->setEnabled(!sending);
    // Must follow the loop above. When sending ends, the loop enables every input, and this locks
    // the whatsapp one again while it mirrors the phone.
    if (m_sameWhatsapp && m_sameWhatsapp->isChecked())
        m_inputs.value(QStringLiteral("whatsapp"))->edit()->setEnabled(false);
    // The group exists only when gender was asked, and the same goes for the addon below, which
    // needs both phone and whatsapp.
    if (m_genderGroup)
        for (QAbstractButton* radio : m_genderGroup->buttons())
            radio->setEnabled(!sending);
    if (m_sameWhatsapp)
        m_sameWhatsapp->setEnabled(!sending);
    m_custom->setSaving(sending);
    m_custom->setEnabled(!sending);
    m_consent->setEnabled(!sending);
    // setWhatsappSameAsPhone also reads this state to tell whether a send is running.
    m_send->setEnabled(!sending);
    m_send->setText(sending ? QString() : QStringLiteral("Enviar cadastro"));
    m_sendSpinner->setVisible(sending);
}

bool PublicRegistrationForm::consented() const { return m_consent->isChecked(); }

QJsonObject PublicRegistrationForm::payload(const std::optional<QString>& captchaToken) const
{
    PublicRegistrationEntries entries;
    entries.keys = m_asked.keys;
    // Takes the text as displayed, from disabled inputs too, so a whatsapp number locked to the
    // phone is included.
    for (auto it = m_inputs.cbegin(); it != m_inputs.cend(); ++it)
        entries.texts.insert(it.key(), it.value()->edit()->text());
    entries.gender = m_gender;
    entries.whatsappSameAsPhone = m_sameWhatsapp && m_sameWhatsapp->isChecked();
    entries.prefill = m_prefill;
    QHash<QString, QString> customTexts;
    // Typed custom fields are also collected as raw text, from a line edit or else a text area. A
    // definition with neither adds nothing here and is represented only by values().
    for (const QJsonObject& definition : m_custom->definitions()) {
        const QString key = readText(definition, u"key");
        if (const QLineEdit* edit = m_custom->textInput(key))
            customTexts.insert(key, edit->text());
        else if (const QPlainTextEdit* area = m_custom->textArea(key))
            customTexts.insert(key, area->toPlainText());
    }
    entries.customFields = publicRegistrationCustomValues(m_custom->definitions(), m_custom->values(), customTexts);
    entries.captchaToken = captchaToken;
    return publicRegistrationPayload(entries);
}

// Picked files are handed out on their own, keyed by text, and payload does not collect them.
QList<QPair<QString, PickedFile>> PublicRegistrationForm::files() const { return m_custom->files(); }

} // namespace oravela

#include "moc_public_registration_form.cpp"
