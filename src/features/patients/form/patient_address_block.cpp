/*
 * Lays out seven address fields in four rows and connects them to a postcode lookup that fills
 * street, neighbourhood, city and state. The fields live in one list whose order is fixed by
 * AddressFieldIndex, and the accessors read from it by position. A governed block also takes its
 * required marks from the settings and reports the lookup through a spinner and the lookupFailed
 * signal. When settings are applied, visibility goes from fields to rows to the block itself.
 */
#include "features/patients/form/patient_address_block.h"

#include "core/theme/accent_palette.h"
#include "core/utils/app_masks.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/patients/form/patient_field_pair.h"
#include "features/patients/form/patient_text_field.h"
#include "features/patients/models/patient_field_settings.h"
#include "features/patients/postcode_autofill.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Positions in m_fields. The order must match the addField calls in the constructor and the keys
// in nameFields, otherwise an accessor such as city() returns another field's line edit.
enum AddressFieldIndex {
    cepIndex,
    numberIndex,
    streetIndex,
    complementIndex,
    neighborhoodIndex,
    cityIndex,
    stateIndex
};

} // namespace

PatientAddressBlock::PatientAddressBlock(bool governed, const PatientFieldSettings* settings, QWidget* parent)
    : QWidget(parent)
    , m_governed(governed)
    , m_settings(settings)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The rows first: each field is made in its row.
    for (int row = 0; row < 4; ++row)
        m_pairs.append(new PatientFieldPair(this));
    // These calls append to m_fields in enum order, and accessors such as cep() work only after
    // them. The CEP field is kept aside because the spinner is later placed in it.
    PatientTextField* cepField
        = addField(QStringLiteral("CEP"), QStringLiteral("cep"), QStringLiteral("Informe o CEP"), m_pairs[0]);
    addField(QStringLiteral("Número"), QStringLiteral("number"), QStringLiteral("Informe o número"), m_pairs[0]);
    addField(QStringLiteral("Rua"), QStringLiteral("street"), QStringLiteral("Informe a rua"), m_pairs[1]);
    addField(QStringLiteral("Complemento"), QStringLiteral("complement"), QStringLiteral("Informe o complemento"),
        m_pairs[2]);
    addField(QStringLiteral("Bairro"), QStringLiteral("neighborhood"), QStringLiteral("Informe o bairro"), m_pairs[2]);
    addField(QStringLiteral("Cidade"), QStringLiteral("city"), QStringLiteral("Informe a cidade"), m_pairs[3]);
    addField(QStringLiteral("Estado"), QStringLiteral("state"), QStringLiteral("Informe o estado"), m_pairs[3]);
    installInputFormatter(cep(), AppMasks::cep());
    cep()->setInputMethodHints(Qt::ImhDigitsOnly);
    // The length limit also cuts text set by code, while the validator keeps typed characters to
    // letters.
    state()->setMaxLength(2);
    state()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]{0,2}")), state()));
    // textEdited fires for the user's typing and not for setText, so replacing "sp" with "SP" does
    // not call this handler again.
    connect(state(), &QLineEdit::textEdited, this, [edit = state()](const QString& text) {
        if (text != text.toUpper())
            edit->setText(text.toUpper());
    });
    // Places two fields side by side in a row; a second index of -1 leaves the first one alone, as
    // for the street.
    const auto pair = [this, layout](int row, int first, int second) {
        m_pairs[row]->setMembers(m_fields.at(first), second < 0 ? nullptr : m_fields.at(second));
        layout->addWidget(m_pairs[row]);
    };
    pair(0, cepIndex, numberIndex);
    pair(1, streetIndex, -1);
    pair(2, complementIndex, neighborhoodIndex);
    pair(3, cityIndex, stateIndex);
    // The lookup exists in both kinds of block, so isLookingUp and setStoredCep work in either;
    // just the spinner, the error signal and the Enter key are reserved for the governed one.
    m_postcode = new PostcodeAutofill(cep(), PostcodeTargets { street(), neighborhood(), city(), state() }, this);
    if (m_governed) {
        m_spinner = new BusySpinner(18, currentAccent().primary);
        // The ring turns at the field's end, where a hidden CEP shows its lock.
        cepField->addTrailing(m_spinner);
        // Hidden at the start, since lookingUpChanged shows it only once a lookup changes state.
        m_spinner->hide();
        connect(m_postcode, &PostcodeAutofill::lookingUpChanged, m_spinner, &QWidget::setVisible);
        connect(m_postcode, &PostcodeAutofill::lookupFailed, this, &PatientAddressBlock::lookupFailed);
        connect(cep(), &QLineEdit::returnPressed, m_postcode, &PostcodeAutofill::lookUp);
    }
}

PatientTextField* PatientAddressBlock::addField(
    const QString& label, const QString& key, const QString& requiredMessage, QWidget* row)
{
    // A block that is not governed gives its fields an empty key and never reads m_settings, so
    // that pointer may be null there.
    auto* field = new PatientTextField(label, m_governed ? key : QString(), row);
    if (m_governed)
        field->requireBySettings(m_settings, requiredMessage);
    m_fields.append(field);
    return field;
}

QLineEdit* PatientAddressBlock::cep() const { return m_fields.at(cepIndex)->edit(); }
QLineEdit* PatientAddressBlock::number() const { return m_fields.at(numberIndex)->edit(); }
QLineEdit* PatientAddressBlock::street() const { return m_fields.at(streetIndex)->edit(); }
QLineEdit* PatientAddressBlock::complement() const { return m_fields.at(complementIndex)->edit(); }
QLineEdit* PatientAddressBlock::neighborhood() const { return m_fields.at(neighborhoodIndex)->edit(); }
QLineEdit* PatientAddressBlock::city() const { return m_fields.at(cityIndex)->edit(); }
QLineEdit* PatientAddressBlock::state() const { return m_fields.at(stateIndex)->edit(); }

void PatientAddressBlock::nameFields(const QString& prefix)
{
    // Same order as AddressFieldIndex, because the keys are matched to m_fields by position.
    const QStringList keys { QStringLiteral("cep"), QStringLiteral("number"), QStringLiteral("street"),
        QStringLiteral("complement"), QStringLiteral("neighborhood"), QStringLiteral("city"), QStringLiteral("state") };
    for (qsizetype i = 0; i < keys.size(); ++i)
        m_fields.at(i)->edit()->setObjectName(prefix + keys.at(i));
}

void PatientAddressBlock::setStoredCep(const QString& text) { m_postcode->putStoredCep(text); }

bool PatientAddressBlock::isLookingUp() const { return m_postcode->isLookingUp(); }

QList<QObject*> PatientAddressBlock::textFields() const
{
    return { cep(), street(), number(), complement(), neighborhood(), city(), state() };
}

void PatientAddressBlock::setWide(bool wide)
{
    for (PatientFieldPair* row : std::as_const(m_pairs))
        row->setWide(wide);
}

void PatientAddressBlock::applySettings(const PatientFieldSettings& settings)
{
    // The order matters: fields take the settings, rows then update what they show, and the block
    // looks at its rows last.
    for (PatientTextField* field : std::as_const(m_fields))
        field->applySettings(settings);
    for (PatientFieldPair* row : std::as_const(m_pairs))
        row->updateShown();
    // isHidden tells whether the row itself was hidden. isVisible would be false for every row
    // while the form is not on screen, and the block would then hide itself by mistake.
    const bool any
        = std::any_of(m_pairs.cbegin(), m_pairs.cend(), [](const PatientFieldPair* row) { return !row->isHidden(); });
    setHidden(!any);
}

} // namespace oravela

#include "moc_patient_address_block.cpp"
