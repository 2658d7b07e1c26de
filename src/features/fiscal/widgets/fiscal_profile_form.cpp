/*
 * Edits one fiscal profile: fill() writes a profile into the widgets, profile() reads them back,
 * and validate() checks the sections on show. The fields are created once, in the constructor, and
 * live either in the hidden m_store or in m_content. arrange() throws m_content away and builds it
 * again with the fields that apply to the current provider, tax regime and message switches, so
 * fields keep their text across a change of layout. The four select fields keep their values in
 * members, which the layout, the labels, the validators and profile() read. A postcode typed by
 * the user starts an asynchronous lookup that fills part of the address.
 */
#include "features/fiscal/widgets/fiscal_profile_form.h"

#include "core/async/while_alive.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/field_affix.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/lookup_fill.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_field.h"
#include "features/fiscal/models/fiscal_config_rules.h"
#include "features/fiscal/models/fiscal_json.h"
#include "features/patients/postcode_lookup.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Width in pixels from which the grids use two columns: 720 gives two, 719 gives one.
// resizeEvent() compares against it.
constexpr int profileFormTwoColumnsFrom = 720;

// Gives a value even for an empty field. A profile filled from std::nullopt therefore comes back
// from profile() with an empty string in its place.
std::optional<QString> profileFormText(const QLineEdit* edit) { return edit->text(); }

QString profileFormShown(const std::optional<QString>& text) { return text.value_or(QString()); }

// A missing percentage leaves the field empty instead of showing 0, and profileFormPercentValue()
// turns the empty field back into std::nullopt.
QString profileFormPercent(const std::optional<double>& value) { return value ? fiscalDecimalText(*value) : QString(); }

std::optional<double> profileFormPercentValue(const QLineEdit* edit)
{
    // Blank means that no percentage was given, which is not the same as zero: a field with only
    // spaces gives std::nullopt, while "0" goes on to the parser.
    const QString text = edit->text().trimmed();
    return text.isEmpty() ? std::nullopt : fiscalDecimalFromText(text);
}

// Limits typing to digits. The pattern also matches empty text, so the field can be cleared. A
// maxLength of 0 sets no limit of its own. The edit is the validator's parent and deletes it.
void profileFormDigitsOnly(QLineEdit* edit, int maxLength = 0)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
}

QPlainTextEdit* profileFormArea(const QString& name)
{
    auto* area = new QPlainTextEdit;
    area->setObjectName(name);
    keepTextAreaLines(area, 2, 4);
    return area;
}

void profileFormSelect(AppSelectField* field, const QVariant& value)
{
    // A saved value the list does not know stays as it is; the field then shows no choice.
    field->setValue(value);
}

} // namespace

// Every widget has to exist before the closing fill(), because that call writes to all the fields,
// sets the labels and then runs the first arrange(), which moves them out of the store.
FiscalProfileForm::FiscalProfileForm(QWidget* parent)
    : QWidget(parent)
    , m_store(new QWidget(this))
    , m_fill(new LookupFill(this))
{
    setObjectName(QStringLiteral("fiscalProfileForm"));
    // The store is a parking place for fields the current layout does not use. It stays hidden, so
    // whatever is parked in it is not seen but keeps its value.
    m_store->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    buildChoices();
    // These keys are the names by which fill(), profile(), setValidators() and arrange() find a
    // field. A lookup with a key that is not listed here gives a null pointer, so a renamed key
    // must change in all of them. The two blank labels are set by updateLabels(), since they
    // depend on the provider.
    for (const auto& [key, label] :
        std::initializer_list<std::pair<const char*, const char*>> { { "legal_name", "Razão social" },
            { "cnpj", "CNPJ" }, { "municipal_registration", "Inscrição municipal (opcional)" },
            { "default_iss_rate", "Alíquota ISS padrão (%) (opcional)" },
            { "nacional_tot_trib_fed_pct", "Tributos federais aproximados (%) (opcional)" },
            { "nacional_tot_trib_mun_pct", "Tributos municipais aproximados (%) (opcional)" },
            { "cnae", "CNAE (opcional)" }, { "city_name", "Município" }, { "city_ibge_code", "" },
            { "nacional_ibscbs_cst", "CST do IBS/CBS" },
            { "nacional_ibscbs_class_trib", "Classificação tributária (cClassTrib)" },
            { "nacional_cnbs", "Código NBS do serviço" },
            { "nacional_ibscbs_ind_op", "Indicador da operação (opcional)" }, { "address_cep", "CEP" },
            { "address_street", "Logradouro" }, { "address_number", "Número" },
            { "address_complement", "Complemento (opcional)" }, { "address_neighborhood", "Bairro" },
            { "default_service_code", "" }, { "default_service_description", "Descrição padrão do serviço (opcional)" },
            { "rps_serie", "Série do RPS (opcional)" } })
        addText(QString::fromLatin1(key), QString::fromUtf8(label));
    // The two text areas are not line edits, so they have no entry in m_texts: fill() and
    // profile() reach them through their own members. They are still in m_frames, which is how
    // arrange() parks and places them and how fill() clears their errors.
    m_observacoes = profileFormArea(QStringLiteral("fiscalObservacoes"));
    m_frames.insert(QStringLiteral("observacoes"),
        new AppFieldFrame(QStringLiteral("Observações (opcional)"), m_observacoes, m_store));
    m_template = profileFormArea(QStringLiteral("fiscalDeliveryTemplate"));
    auto* templateFrame = new AppFieldFrame(QStringLiteral("Mensagem ao paciente (opcional)"), m_template, m_store);
    templateFrame->setHelperText(
        QStringLiteral("Placeholders: {paciente}, {numero}, {valor}, {link}, {clinica}.\nVazio usa o texto padrão."),
        2);
    m_frames.insert(QStringLiteral("patient_delivery_template"), templateFrame);
    buildSwitches();

    installInputFormatter(m_texts.value(QStringLiteral("cnpj")), AppMasks::cnpj());
    installInputFormatter(m_texts.value(QStringLiteral("address_cep")), AppMasks::newCep());
    // The pattern only limits which characters can be typed, so "5,25" passes but so does "1,,2".
    // Whether the text is a usable percentage is decided by the field's validator from
    // setValidators().
    for (const char* key : { "default_iss_rate", "nacional_tot_trib_fed_pct", "nacional_tot_trib_mun_pct" }) {
        QLineEdit* edit = m_texts.value(QLatin1String(key));
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), edit));
    }
    profileFormDigitsOnly(m_texts.value(QStringLiteral("city_ibge_code")));
    profileFormDigitsOnly(m_texts.value(QStringLiteral("nacional_ibscbs_cst")), 3);
    profileFormDigitsOnly(m_texts.value(QStringLiteral("nacional_ibscbs_class_trib")), 6);
    profileFormDigitsOnly(m_texts.value(QStringLiteral("nacional_ibscbs_ind_op")), 6);
    // Twelve characters is the length of the pattern in the placeholder, dots included: 1 + 1 + 4
    // + 1 + 2 + 1 + 2. The digits-only validator is not used here because it would refuse the
    // dots.
    m_texts.value(QStringLiteral("nacional_cnbs"))->setMaxLength(12);
    m_texts.value(QStringLiteral("nacional_cnbs"))->setPlaceholderText(QStringLiteral("0.0000.00.00"));

    QLineEdit* cep = m_texts.value(QStringLiteral("address_cep"));
    auto* cepEnd = new QWidget;
    cepEnd->setFixedSize(20, 20);
    // The icon and the spinner share one fixed 20 by 20 box and a stacked layout shows one of them
    // at a time, so the field does not change size during a lookup. The icon is added first, which
    // makes it the current one at the start.
    auto* cepMarks = new QStackedLayout(cepEnd);
    m_cepSearch = new QLabel(cepEnd);
    m_cepSearch->setObjectName(QStringLiteral("fiscalCepSearch"));
    m_cepSearch->setPixmap(iconPixmap(u"search", appColors().inkMuted, 18));
    m_cepSearch->setAlignment(Qt::AlignCenter);
    m_cepSpinner = new BusySpinner(16, currentAccent().primary, cepEnd);
    m_cepSpinner->setObjectName(QStringLiteral("fiscalCepSpinner"));
    cepMarks->addWidget(m_cepSearch);
    cepMarks->addWidget(m_cepSpinner);
    new FieldAffix(cep, cepEnd, FieldAffix::Side::end);
    // Only what the user types looks up: filling the form never does.
    connect(cep, &QLineEdit::textEdited, this, &FiscalProfileForm::lookUpCep);

    // The button starts in the store like the fields. arrange() places it under the service code
    // for the national provider and leaves it parked otherwise.
    auto* menuButton = new QPushButton(QStringLiteral("Ver códigos mais usados"), m_store);
    menuButton->setObjectName(QStringLiteral("fiscalServiceCodesMenu"));
    menuButton->setFlat(true);
    menuButton->setCursor(Qt::PointingHandCursor);
    menuButton->setIcon(themedIcon(u"list", currentAccent().primary));
    menuButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: 600; border: none; "
                                             "text-align: left; padding: 0; }")
                                  .arg(currentAccent().primary.name()));
    auto* codes = new QMenu(menuButton);
    // The code is captured by value because the loop variable is gone by the time an action is
    // triggered. Choosing an entry replaces whatever the service code field holds.
    for (const FiscalServiceCode& code : fiscalCommonServiceCodes()) {
        codes->addAction(code.code + QStringLiteral(" — ") + code.label, this,
            [this, value = code.code] { m_texts.value(QStringLiteral("default_service_code"))->setText(value); });
    }
    menuButton->setMenu(codes);
    m_serviceCodeMenu = menuButton;
    // Filling with no profile loads a default FiscalProfile, which gives the provider, the regime
    // and the other choice members their first values. The labels and the first layout depend on
    // them.
    setValidators();
    fill(std::nullopt);
}

FiscalProfileForm::~FiscalProfileForm() = default;

// Registers the field under the same key twice: m_texts is used for its text, m_frames for its
// label, errors and place in the layout. The key "cnae" also gives the object name "fiscal_cnae".
// The new frame stays in the store until arrange() places it.
QLineEdit* FiscalProfileForm::addText(const QString& key, const QString& label)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("fiscal_") + key);
    m_texts.insert(key, edit);
    m_frames.insert(key, new AppFieldFrame(label, edit, m_store));
    return edit;
}

AppSwitchRow* FiscalProfileForm::addSwitch(const QString& title, const QString& subtitle)
{
    auto* row = new AppSwitchRow(title, subtitle, m_store);
    // A user's toggle rebuilds the sections, since the message template depends on two of the
    // switches. fill() sets all six switches and arranges once they are done; without the
    // m_filling test, each switch that changed would rebuild the form halfway through the fill.
    connect(row->toggle(), &AppSwitch::toggled, this, [this] {
        if (!m_filling)
            arrange();
    });
    return row;
}

// Creates the four select fields and copies each choice into its member. profile() reads the
// members and not the fields, and the handlers ignore an empty choice. Together this keeps a saved
// value that the list does not offer: the field shows nothing, the member still holds the value,
// and saving returns it unchanged.
void FiscalProfileForm::buildChoices()
{
    const auto select = [this](const QString& label, const QString& name, QList<AppSelectOption> options) {
        auto* field = new AppSelectField(label, m_store);
        field->setObjectName(name);
        field->setOptions(std::move(options));
        return field;
    };
    m_providerField
        = select(QStringLiteral("Provedor fiscal"), QStringLiteral("fiscalProvider"), fiscalProviderOptions());
    connect(m_providerField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (value.toString().isEmpty())
            return;
        // The provider changes the wording of some fields as well as which fields are shown, so
        // both are renewed. The validators read m_provider when they run and need no update.
        m_provider = value.toString();
        updateLabels();
        arrange();
    });
    m_regimeField
        = select(QStringLiteral("Regime tributário"), QStringLiteral("fiscalTaxRegime"), fiscalTaxRegimeOptions());
    connect(m_regimeField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (value.toString().isEmpty())
            return;
        // The regime changes no label, but together with the provider it decides whether the
        // IBS/CBS section is shown.
        m_taxRegime = value.toString();
        arrange();
    });
    m_regEspField = select(
        QStringLiteral("Regime especial de tributação"), QStringLiteral("fiscalRegEspTrib"), fiscalRegEspTribOptions());
    m_regEspField->setHelperText(QStringLiteral("Quem responde por este campo é a sua contabilidade. Sociedade de "
                                                "profissionais paga ISS por profissional, não sobre o valor da nota."));
    connect(m_regEspField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // This choice is a number, so only a null value counts as no choice. Zero is a valid entry
        // and is stored like the others.
        if (!value.isNull())
            m_regEspTrib = value.toInt();
    });
    m_piscofinsField
        = select(QStringLiteral("CST do PIS/COFINS"), QStringLiteral("fiscalPiscofins"), fiscalPiscofinsOptions());
    m_piscofinsField->setHelperText(QStringLiteral(
        "Situação da nota diante do PIS/COFINS. Confirme com a contabilidade — o padrão é sem incidência."));
    connect(m_piscofinsField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (!value.toString().isEmpty())
            m_piscofins = value.toString();
    });
}

void FiscalProfileForm::buildSwitches()
{
    // This switch is placed only for the national provider, while the others are placed for every
    // provider. Its state survives while it is parked, and profile() returns it either way.
    m_reter = addSwitch(QStringLiteral("Reter IR, PIS, COFINS e CSLL em nota para empresa"),
        QStringLiteral("Só vale quando o cliente é CNPJ. Nota de paciente nunca tem retenção. Confirme com a "
                       "contabilidade."));
    m_issRetido = addSwitch(QStringLiteral("ISS retido"), QString());
    m_autoDraft = addSwitch(QStringLiteral("Gerar NF pré-pronta a cada recebimento"),
        QStringLiteral("Ao quitar um recebimento no caixa, a NFS-e fica pré-pronta aguardando sua aprovação "
                       "(individual ou em lote)."));
    m_hospital = addSwitch(QStringLiteral("Emissor de equiparação hospitalar"),
        QStringLiteral("Plano com a nota separada por procedimento emite por aqui a parte dos serviços "
                       "equiparáveis, com a alíquota deste emissor. A outra parte sai pelo emissor normal. Confirme "
                       "com o seu contador."));
    m_email = addSwitch(
        QStringLiteral("Enviar e-mail ao paciente"), QStringLiteral("Envia a NFS-e por e-mail quando emitida."));
    m_whatsapp = addSwitch(QStringLiteral("Enviar WhatsApp ao paciente"),
        QStringLiteral("Envia a NFS-e pelo WhatsApp da clínica quando emitida."));
}

// Attaches the checks to the frames once, in the constructor. They read the edits and m_provider
// each time they run, so neither a change of provider nor a new fill() calls for attaching them
// again.
void FiscalProfileForm::setValidators()
{
    // For fields that are required whatever the provider. The text is trimmed before the test, so
    // a field holding only spaces counts as empty and gets the message.
    const auto required = [this](const char* key, const char* message) {
        QLineEdit* edit = m_texts.value(QLatin1String(key));
        m_frames.value(QLatin1String(key))
            ->setValidator([edit, text = QString::fromUtf8(message)]() -> std::optional<QString> {
                if (edit->text().trimmed().isEmpty())
                    return text;
                return std::nullopt;
            });
    };
    required("legal_name", "Informe a razão social");
    required("cnpj", "Informe o CNPJ");
    required("city_name", "Informe o município");
    // These fields pass the provider along with their text, so the same field can be required for
    // one provider and optional for another. The second string is the part of the message that
    // names the missing item.
    for (const auto& [key, what] : std::initializer_list<std::pair<const char*, const char*>> {
             { "city_ibge_code", "o código IBGE" }, { "address_cep", "o CEP" }, { "address_street", "o logradouro" },
             { "address_number", "o número" }, { "address_neighborhood", "o bairro" } }) {
        QLineEdit* edit = m_texts.value(QLatin1String(key));
        m_frames.value(QLatin1String(key))->setValidator([this, edit, what = QString::fromUtf8(what)] {
            return fiscalRequiredForNacional(m_provider, edit->text(), what);
        });
    }
    QLineEdit* code = m_texts.value(QStringLiteral("default_service_code"));
    m_frames.value(QStringLiteral("default_service_code"))->setValidator([this, code] {
        return fiscalServiceCodeError(m_provider, code->text());
    });
    for (const char* key : { "default_iss_rate", "nacional_tot_trib_fed_pct", "nacional_tot_trib_mun_pct" }) {
        QLineEdit* edit = m_texts.value(QLatin1String(key));
        // A percentage that does not read is refused, never dropped on the way.
        m_frames.value(QLatin1String(key))->setValidator([edit] { return fiscalPercentError(edit->text()); });
    }
}

// Must run after each change of m_provider, which fill() and the provider's handler both do. Only
// the IBGE code and the service code have wording that depends on the provider; the helper texts
// further down are the same for all.
void FiscalProfileForm::updateLabels()
{
    const bool nacional = isNacionalProvider(m_provider);
    AppFieldFrame* ibge = m_frames.value(QStringLiteral("city_ibge_code"));
    ibge->setLabel(
        nacional ? QStringLiteral("Código IBGE do município") : QStringLiteral("Código IBGE do município (opcional)"));
    ibge->setHelperText(nacional ? QStringLiteral("Preenchido automaticamente pelo CEP.") : QString());
    AppFieldFrame* code = m_frames.value(QStringLiteral("default_service_code"));
    code->setLabel(nacional ? QStringLiteral("Código de serviço nacional")
                            : QStringLiteral("Código de serviço padrão (opcional)"));
    code->setHelperText(nacional ? QStringLiteral("São 6 dígitos, sem ponto (ex.: 040101 para consulta médica).\nNa "
                                                  "dúvida, confirme com sua contabilidade.")
                                 : QString(),
        2);
    m_frames.value(QStringLiteral("nacional_tot_trib_fed_pct"))
        ->setHelperText(QStringLiteral("Percentual que sai impresso na nota (Lei 12.741). Sua contabilidade informa; "
                                       "em branco, a nota não mostra percentual."));
    m_frames.value(QStringLiteral("nacional_ibscbs_cst"))
        ->setHelperText(QStringLiteral("3 dígitos. O seu contador informa."));
    m_frames.value(QStringLiteral("nacional_ibscbs_class_trib"))
        ->setHelperText(QStringLiteral("6 dígitos. O seu contador informa."));
    m_frames.value(QStringLiteral("nacional_cnbs"))
        ->setHelperText(QStringLiteral("Nomenclatura Brasileira de Serviços. O seu contador informa."));
    m_frames.value(QStringLiteral("nacional_ibscbs_ind_op"))
        ->setHelperText(QStringLiteral("Em branco, atendimento de saúde feito na clínica usa 030101.\nTeleconsulta "
                                       "ou outro serviço: o contador informa."),
            2);
}

// Adds a heading, an optional note and an empty grid to the column, and returns the grid for the
// caller to fill. arrange() must have created m_content first, as it is the parent of all three.
// The grid takes the current column count at once, because resizeEvent() acts only when that count
// changes, and it is listed in m_grids so that later changes reach it.
FormFieldGrid* FiscalProfileForm::addSection(QVBoxLayout* column, const QString& title, const QString& text)
{
    auto* heading = new QLabel(title, m_content);
    heading->setTextFormat(Qt::PlainText);
    heading->setProperty("textRole", QStringLiteral("subtitle"));
    column->addWidget(heading);
    if (!text.isEmpty()) {
        auto* note = new QLabel(text, m_content);
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        note->setProperty("textRole", QStringLiteral("caption"));
        column->addWidget(note);
    }
    auto* grid = new FormFieldGrid(m_content);
    grid->setTwoColumns(m_twoColumns);
    m_grids.append(grid);
    column->addWidget(grid);
    return grid;
}

// Rebuilds the visible sections from m_provider, m_taxRegime and the two message switches. It can
// run from inside a signal of a field that is on show: that field has been moved to the store
// before the old sections are deleted, so it outlives its own signal.
void FiscalProfileForm::arrange()
{
    // The fields move back to the store before the old sections go, so nothing typed is lost.
    const QList<QWidget*> parts { m_providerField, m_regimeField, m_regEspField, m_piscofinsField, m_reter, m_issRetido,
        m_autoDraft, m_hospital, m_email, m_whatsapp, m_serviceCodeMenu };
    // Deleting m_content deletes whatever is still inside it. The frames are covered by m_frames;
    // any other widget that is to outlive a rebuild must be in this list, or its member is left
    // pointing at a deleted object.
    for (QWidget* part : parts)
        part->setParent(m_store);
    for (AppFieldFrame* frame : m_frames)
        frame->setParent(m_store);
    delete m_content;
    // The listed grids were children of the deleted m_content, so the pointers must go before
    // addSection() adds the new ones.
    m_grids.clear();
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("fiscalProfileSections"));
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const bool nacional = isNacionalProvider(m_provider);
    QList<QWidget*> placed;
    // Places a widget and remembers it for the show() loop at the end. Qt hides a widget when its
    // parent changes, so a field that is placed but not remembered would stay invisible.
    const auto field = [&placed](FormFieldGrid* grid, QWidget* widget, bool full = false) {
        if (full)
            grid->addFullWidthField(widget);
        else
            grid->addField(widget);
        placed.append(widget);
    };
    const auto frame = [this](const char* key) -> QWidget* { return m_frames.value(QLatin1String(key)); };

    FormFieldGrid* issuer = addSection(column, QStringLiteral("Dados do emitente"));
    field(issuer, m_providerField, true);
    for (const char* key : { "legal_name", "cnpj", "municipal_registration" })
        field(issuer, frame(key));
    field(issuer, m_regimeField);
    field(issuer, frame("default_iss_rate"));
    if (nacional) {
        field(issuer, m_regEspField);
        field(issuer, m_piscofinsField);
        field(issuer, frame("nacional_tot_trib_fed_pct"));
        field(issuer, frame("nacional_tot_trib_mun_pct"));
        field(issuer, m_reter, true);
    }
    for (const char* key : { "cnae", "city_name", "city_ibge_code" })
        field(issuer, frame(key));
    // Depends on the regime as well as the provider, which is why this section is not part of the
    // national block below. When it is left out, its four codes stay in the store and are still
    // returned by profile().
    if (fiscalIbsCbsShown(m_provider, m_taxRegime)) {
        FormFieldGrid* ibs = addSection(column, QStringLiteral("IBS e CBS (reforma tributária)"),
            QStringLiteral("Desde 01/10/2026 a nota de quem não é do Simples leva o IBS e a CBS. Peça ao seu contador "
                           "os três primeiros códigos; enquanto estiverem em branco, a nota sai como antes."));
        for (const char* key :
            { "nacional_ibscbs_cst", "nacional_ibscbs_class_trib", "nacional_cnbs", "nacional_ibscbs_ind_op" })
            field(ibs, frame(key));
    }
    if (nacional) {
        FormFieldGrid* address = addSection(column, QStringLiteral("Endereço fiscal"),
            QStringLiteral("Endereço do prestador que aparece na nota. Digite o CEP e o restante é preenchido "
                           "automaticamente."));
        for (const char* key :
            { "address_cep", "address_street", "address_number", "address_complement", "address_neighborhood" })
            field(address, frame(key));
    }
    FormFieldGrid* custom = addSection(column, QStringLiteral("Customização da NFS-e"));
    if (nacional) {
        // The box puts the service code and its menu button into a single grid cell, one under the
        // other. It is a child of m_content and is deleted at the next rebuild, after the frame
        // and the button have been moved out.
        auto* codeBox = new QWidget(m_content);
        auto* codeColumn = new QVBoxLayout(codeBox);
        codeColumn->setContentsMargins(0, 0, 0, 0);
        codeColumn->setSpacing(4);
        codeColumn->addWidget(frame("default_service_code"));
        codeColumn->addWidget(m_serviceCodeMenu, 0, Qt::AlignLeft);
        // The box is remembered by field(), but its two contents were hidden by their own change
        // of parent and need a show() of their own.
        placed.append({ frame("default_service_code"), m_serviceCodeMenu });
        field(custom, codeBox);
    } else {
        field(custom, frame("default_service_code"));
    }
    field(custom, frame("default_service_description"));
    field(custom, frame("rps_serie"));
    field(custom, frame("observacoes"), true);
    for (AppSwitchRow* row : { m_issRetido, m_autoDraft, m_hospital, m_email, m_whatsapp })
        field(custom, row, true);
    // The message is offered while at least one of the two channels is on. With both off it is
    // parked with its text, so turning one on again brings back what was typed.
    if (m_email->toggle()->isChecked() || m_whatsapp->toggle()->isChecked())
        field(custom, frame("patient_delivery_template"), true);
    // The constructor installed a QVBoxLayout, so the cast holds. The previous m_content left this
    // layout when it was deleted, which leaves the new one as its only item.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_content);
    for (QWidget* widget : placed)
        widget->show();
    // A new widget starts out enabled. The store carries the lock set by setLocked(), so a rebuild
    // of a locked form stays locked.
    m_content->setEnabled(m_store->isEnabled());
}

// Replaces everything in the form, including text not yet saved. With no profile given, the fields
// show the values of a default FiscalProfile. The keys below have to match those given to
// addText(), since each edit is used without a null check.
void FiscalProfileForm::fill(const std::optional<FiscalProfile>& saved)
{
    m_filling = true;
    const FiscalProfile profile = saved.value_or(FiscalProfile {});
    const NfseCustomization& custom = profile.customization;
    const QHash<QString, QString> texts {
        { QStringLiteral("legal_name"), profile.legalName },
        { QStringLiteral("cnpj"), profile.cnpj },
        { QStringLiteral("municipal_registration"), profileFormShown(profile.municipalRegistration) },
        { QStringLiteral("default_iss_rate"), profileFormPercent(profile.defaultIssRate) },
        { QStringLiteral("nacional_tot_trib_fed_pct"), profileFormPercent(profile.nacionalTotTribFedPct) },
        { QStringLiteral("nacional_tot_trib_mun_pct"), profileFormPercent(profile.nacionalTotTribMunPct) },
        { QStringLiteral("nacional_ibscbs_cst"), profileFormShown(profile.nacionalIbscbsCst) },
        { QStringLiteral("nacional_ibscbs_class_trib"), profileFormShown(profile.nacionalIbscbsClassTrib) },
        { QStringLiteral("nacional_cnbs"), profileFormShown(profile.nacionalCnbs) },
        { QStringLiteral("nacional_ibscbs_ind_op"), profileFormShown(profile.nacionalIbscbsIndOp) },
        { QStringLiteral("cnae"), profileFormShown(profile.cnae) },
        { QStringLiteral("city_name"), profile.cityName },
        { QStringLiteral("city_ibge_code"), profileFormShown(profile.cityIbgeCode) },
        { QStringLiteral("address_cep"), profileFormShown(profile.addressCep) },
        { QStringLiteral("address_street"), profileFormShown(profile.addressStreet) },
        { QStringLiteral("address_number"), profileFormShown(profile.addressNumber) },
        { QStringLiteral("address_complement"), profileFormShown(profile.addressComplement) },
        { QStringLiteral("address_neighborhood"), profileFormShown(profile.addressNeighborhood) },
        { QStringLiteral("default_service_code"), profileFormShown(custom.defaultServiceCode) },
        { QStringLiteral("default_service_description"), profileFormShown(custom.defaultServiceDescription) },
        { QStringLiteral("rps_serie"), profileFormShown(custom.rpsSerie) },
    };
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        QLineEdit* edit = m_texts.value(it.key());
        // These two fields carry an input formatter from the constructor, so their text is set
        // through the helper for masked fields. Neither way of setting the text emits a user edit
        // for plain fields, so their order does not matter.
        if (it.key() == u"cnpj" || it.key() == u"address_cep")
            setMaskedText(edit, it.value());
        else
            edit->setText(it.value());
    }
    m_observacoes->setPlainText(profileFormShown(custom.observacoes));
    m_template->setPlainText(profileFormShown(custom.patientDeliveryTemplate));
    // The members are set directly and not left to the select fields' handlers, because those skip
    // an empty choice and would keep the previous profile's value.
    m_provider = profile.provider;
    m_taxRegime = profile.taxRegime;
    // A profile without these two values takes 0 and "08" here, and profile() then returns them as
    // set values even if the user touched neither field.
    m_regEspTrib = profile.nacionalRegEspTrib.value_or(0);
    m_piscofins = profile.nacionalPiscofinsCst.value_or(QStringLiteral("08"));
    profileFormSelect(m_providerField, m_provider);
    profileFormSelect(m_regimeField, m_taxRegime);
    profileFormSelect(m_regEspField, m_regEspTrib);
    profileFormSelect(m_piscofinsField, m_piscofins);
    m_reter->toggle()->setChecked(profile.nacionalReterFederaisPj);
    m_issRetido->toggle()->setChecked(custom.issRetido);
    m_autoDraft->toggle()->setChecked(custom.autoDraftOnPayment);
    m_hospital->toggle()->setChecked(custom.hospitalEquivalent);
    m_email->toggle()->setChecked(custom.sendEmailToPatient);
    m_whatsapp->toggle()->setChecked(custom.sendWhatsappToPatient);
    // A postcode filled in was never looked up: typed again, it is.
    m_lastCep.clear();
    // The errors on show belong to the values just replaced.
    for (AppFieldFrame* frame : m_frames)
        frame->setErrorText({});
    // Switches may rearrange the form again from here on. The labels and the sections are then
    // brought in line with the provider and regime just loaded.
    m_filling = false;
    updateLabels();
    arrange();
}

// Builds a new FiscalProfile from all the fields, including those parked in the store, so values
// entered for one provider are kept while another is selected. It checks nothing itself; that is
// the job of validate(). A field added to FiscalProfile needs a line both here and in fill(), or a
// save returns its default in place of the loaded value.
FiscalProfile FiscalProfileForm::profile() const
{
    const auto text = [this](const char* key) { return m_texts.value(QLatin1String(key))->text(); };
    const auto optional = [this](const char* key) { return profileFormText(m_texts.value(QLatin1String(key))); };
    const auto trimmed = [this](const char* key) -> std::optional<QString> {
        return m_texts.value(QLatin1String(key))->text().trimmed();
    };
    FiscalProfile profile;
    profile.provider = m_provider;
    profile.legalName = text("legal_name");
    profile.cnpj = text("cnpj");
    profile.municipalRegistration = optional("municipal_registration");
    profile.taxRegime = m_taxRegime;
    profile.nacionalRegEspTrib = m_regEspTrib;
    profile.nacionalPiscofinsCst = m_piscofins;
    // These four codes lose spaces at both ends, so a field holding only spaces comes back as an
    // empty string. The fields read through text() and optional() are returned exactly as they
    // stand.
    profile.nacionalIbscbsCst = trimmed("nacional_ibscbs_cst");
    profile.nacionalIbscbsClassTrib = trimmed("nacional_ibscbs_class_trib");
    profile.nacionalCnbs = trimmed("nacional_cnbs");
    profile.nacionalIbscbsIndOp = trimmed("nacional_ibscbs_ind_op");
    // Unlike the text fields, an empty percentage comes back as std::nullopt.
    profile.nacionalTotTribFedPct = profileFormPercentValue(m_texts.value(QStringLiteral("nacional_tot_trib_fed_pct")));
    profile.nacionalTotTribMunPct = profileFormPercentValue(m_texts.value(QStringLiteral("nacional_tot_trib_mun_pct")));
    profile.nacionalReterFederaisPj = m_reter->toggle()->isChecked();
    profile.defaultIssRate = profileFormPercentValue(m_texts.value(QStringLiteral("default_iss_rate")));
    profile.cnae = optional("cnae");
    profile.cityName = text("city_name");
    profile.cityIbgeCode = optional("city_ibge_code");
    profile.addressCep = optional("address_cep");
    profile.addressStreet = optional("address_street");
    profile.addressNumber = optional("address_number");
    profile.addressNeighborhood = optional("address_neighborhood");
    profile.addressComplement = optional("address_complement");
    NfseCustomization& custom = profile.customization;
    custom.defaultServiceCode = optional("default_service_code");
    custom.defaultServiceDescription = optional("default_service_description");
    custom.issRetido = m_issRetido->toggle()->isChecked();
    custom.sendEmailToPatient = m_email->toggle()->isChecked();
    custom.sendWhatsappToPatient = m_whatsapp->toggle()->isChecked();
    custom.autoDraftOnPayment = m_autoDraft->toggle()->isChecked();
    custom.hospitalEquivalent = m_hospital->toggle()->isChecked();
    custom.patientDeliveryTemplate = m_template->toPlainText();
    custom.rpsSerie = optional("rps_serie");
    custom.observacoes = m_observacoes->toPlainText();
    return profile;
}

// Only m_content is handed over, so fields parked in the store, which the user cannot see or
// correct, are not part of the check.
bool FiscalProfileForm::validate() { return validateAndScrollToFirstError(m_content); }

// Sets the lock on the sections now on show and on the store, from which arrange() copies it to
// the sections it builds later.
void FiscalProfileForm::setLocked(bool locked)
{
    m_store->setEnabled(!locked);
    if (m_content)
        m_content->setEnabled(!locked);
}

// Acts only when the width crosses the limit: going from 700 to 710 changes nothing, going from
// 710 to 720 switches to two columns. The existing grids are told to reflow, so the sections are
// not rebuilt while the window is being dragged.
void FiscalProfileForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool two = event->size().width() >= profileFormTwoColumnsFrom;
    if (two == m_twoColumns)
        return;
    m_twoColumns = two;
    for (FormFieldGrid* grid : m_grids)
        grid->setTwoColumns(two);
}

void FiscalProfileForm::lookUpCep()
{
    // Runs on every edit of the field. Text that gives no postcode to look up returns without
    // touching m_lastCep, so removing a digit and typing the same one again asks nothing. Going
    // from one postcode to a second and back does ask again, since only the latest is remembered.
    const std::optional<QString> digits = fiscalCepToLookUp(m_texts.value(QStringLiteral("address_cep"))->text());
    if (!digits || *digits == m_lastCep)
        return;
    // Looked up once, whatever the answer.
    m_lastCep = *digits;
    ++m_cepLookups;
    static_cast<QStackedLayout*>(m_cepSpinner->parentWidget()->layout())->setCurrentWidget(m_cepSpinner);
    // The answer arrives later, when the field may hold something else. The callback keeps its own
    // copy of the postcode asked for, so that applyCep() can compare the two.
    const QString asked = *digits;
    whileAlive(
        this, lookupCep(asked),
        [this, asked](const CepLookupResult& address) {
            applyCep(asked, address);
            finishCepLookup();
        },
        [this](std::exception_ptr) {
            // A postcode the services do not know, or that they could not answer in time, leaves the
            // fields as they are, with nothing said.
            finishCepLookup();
        });
}

void FiscalProfileForm::finishCepLookup()
{
    // Takes back the count added by one lookup, whether it succeeded or failed, and never goes
    // below zero.
    m_cepLookups = std::max(0, m_cepLookups - 1);
    static_cast<QStackedLayout*>(m_cepSearch->parentWidget()->layout())->setCurrentWidget(m_cepSearch);
}

void FiscalProfileForm::applyCep(const QString& digits, const CepLookupResult& address)
{
    // An answer for a CEP that is no longer in the field fills nothing.
    if (fiscalCepToLookUp(m_texts.value(QStringLiteral("address_cep"))->text()) != digits)
        return;
    // The street number and the complement are left to the user. The city and its IBGE code sit in
    // the issuer section, not among the address fields, so an answer changes both sections.
    m_fill->put(m_texts.value(QStringLiteral("address_street")), address.street);
    m_fill->put(m_texts.value(QStringLiteral("address_neighborhood")), address.neighbourhood);
    m_fill->put(m_texts.value(QStringLiteral("city_name")), address.city);
    m_fill->put(m_texts.value(QStringLiteral("city_ibge_code")), address.ibgeCode);
}

} // namespace oravela

#include "moc_fiscal_profile_form.cpp"
