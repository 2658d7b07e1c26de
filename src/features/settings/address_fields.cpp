/*
 * Builds the address block's rows, fills them from the stored value and hands the text fields to
 * the shared postcode lookup. Construction order matters: the CEP field and its spinner come
 * first, then the fields the lookup writes into, then the lookup object, and last a snapshot of
 * the shown values. That snapshot is the baseline against which a later save decides which parts
 * were changed.
 */
#include "features/settings/address_fields.h"

#include "core/theme/accent_palette.h"
#include "core/utils/app_masks.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patients/postcode_autofill.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Holds only for an edit made by addField, whose parent widget is the AppFieldFrame built around
// it; the cast is unchecked, so an edit with another parent must not be passed.
AppFieldFrame* fieldFrameOfAddress(QLineEdit* edit) { return static_cast<AppFieldFrame*>(edit->parentWidget()); }

} // namespace

AddressFields::AddressFields(const QJsonValue& stored, QWidget* parent)
    : QWidget(parent)
    , m_stored(stored)
{
    setObjectName(QStringLiteral("addressFields"));
    const AddressValues start = addressValuesFromStored(stored);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QWidget* first = addRow();
    addCep(first);
    m_complement = addField(first, 3, QStringLiteral("Complemento"), "addressComplement", start.complement);
    QWidget* second = addRow();
    m_street = addField(second, 4, QStringLiteral("Logradouro"), "addressStreet", start.street);
    m_number = addField(second, 1, QStringLiteral("Número"), "addressNumber", start.number);
    QWidget* third = addRow();
    m_neighborhood = addField(third, 5, QStringLiteral("Bairro"), "addressNeighborhood", start.neighborhood);
    m_city = addField(third, 5, QStringLiteral("Cidade"), "addressCity", start.city);
    m_state = addField(third, 2, QStringLiteral("UF"), "addressState", start.state);
    m_state->setMaxLength(2);
    m_state->setInputMethodHints(Qt::ImhUppercaseOnly);
    // textEdited fires for typing but not for setText, so writing the upper-case text back does
    // not call this slot again. Typing "sp" ends as "SP".
    connect(m_state, &QLineEdit::textEdited, this, [edit = m_state](const QString& text) {
        if (text != text.toUpper())
            edit->setText(text.toUpper());
    });

    // Needs the CEP field and the four target fields to exist already, because their pointers are
    // copied into the lookup here.
    m_postcode = new PostcodeAutofill(m_cep, PostcodeTargets { m_street, m_neighborhood, m_city, m_state }, this);
    // The stored CEP goes in through the lookup object; addCep leaves the field empty.
    m_postcode->putStoredCep(start.cep);
    connect(m_postcode, &PostcodeAutofill::lookingUpChanged, m_spinner, &QWidget::setVisible);
    connect(m_postcode, &PostcodeAutofill::lookupFailed, this,
        [this](const QString& message) { AppNotice::show(this, message); });
    connect(m_cep, &QLineEdit::returnPressed, m_postcode, &PostcodeAutofill::lookUp);
    // Must stay after the stored CEP is in place. The snapshot then holds the text as the fields
    // show it, so an untouched block compares equal to values().
    m_opened = values();
}

// One row of fields side by side, 8 px apart, aligned at the top, each taking its share of the width.
QWidget* AddressFields::addRow()
{
    auto* line = new QWidget(this);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->setAlignment(Qt::AlignTop);
    static_cast<QVBoxLayout*>(this->layout())->addWidget(line);
    return line;
}

// The share is a stretch factor, relative to the others in the row: street 4 and number 1 give the
// street four fifths of the width left after spacing.
QLineEdit* AddressFields::addField(QWidget* row, int share, const QString& label, const char* name, const QString& text)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(QLatin1String(name));
    auto* frame = new AppFieldFrame(label, edit, row);
    static_cast<QHBoxLayout*>(row->layout())->addWidget(frame, share, Qt::AlignTop);
    return edit;
}

void AddressFields::addCep(QWidget* row)
{
    m_cep = addField(row, 2, QStringLiteral("CEP"), "addressCep", {});
    m_cep->setInputMethodHints(Qt::ImhDigitsOnly);
    m_cep->setPlaceholderText(AppMasks::cepPattern);
    installInputFormatter(m_cep, AppMasks::newCep());
    fieldFrameOfAddress(m_cep)->setHelperText(QStringLiteral("Preenche o endereço automaticamente."));
    // The spinner sits inside the field, at its end, while a lookup runs.
    m_spinner = new BusySpinner(18, currentAccent().primary, m_cep);
    // A layout set on the line edit itself keeps the spinner at the right end, 12 px from the
    // edge, whatever the field's width.
    auto* inside = new QHBoxLayout(m_cep);
    inside->setContentsMargins(0, 0, 12, 0);
    inside->addStretch(1);
    inside->addWidget(m_spinner, 0, Qt::AlignVCenter);
    m_spinner->hide();
}

AddressValues AddressFields::values() const
{
    return AddressValues { m_cep->text(), m_street->text(), m_number->text(), m_complement->text(),
        m_neighborhood->text(), m_city->text(), m_state->text() };
}

bool AddressFields::isLookingUp() const { return m_postcode->isLookingUp(); }

} // namespace oravela

#include "moc_address_fields.cpp"
